/*
 * Holds three fixed name lists, each built on the first call of its function and then returned by
 * reference for the rest of the run. The large list is sorted and stripped of repeats while it is
 * built, so its source can stay grouped by use; the other two keep the order in which they are
 * written. The lists are tied by content: every colour word occurs inside names of the large list,
 * while none of the text image names is in it.
 */
#include "utils/PESpriteFrameNames.h"

#include <algorithm>

// The reference leads to a static that lives until the program ends, so a caller can hold it
// without copying. The first call pays for building and sorting; the language runs that
// initialisation once even when two threads arrive together.
const std::vector<std::string>& getSpriteFrameNames() {
  static const std::vector<std::string> names = [] {
    // A new name can go anywhere in the group it belongs to, as the order here has no effect on
    // the result. Names stay whole string literals, even those that differ by colour alone,
    // because the sheet generator works from this source text.
    std::vector<std::string> list = {
    // Nine-slice frames, stretched by the cap-inset table.
    "block2_action.png", "block2_action2.png", "block2_else.png", "block2_event.png", "block2_indent.png",
    "block2_loop.png", "block2_loopend.png", "block2_loopend2.png", "block2_value.png", "frame_thin.png",
    "home_status_child.png", "keyboard_white.png", "program_button_white.png", "program_seek_bar.png",
    "program_seek_bar_white.png", "tolva_button_radius16.png", "tolva_frame_project.png",
    "tolva_frame_selector.png", "tolva_frame_selector_bottom.png", "tolva_frame_selector_top.png",
    "tolva_rect_navi.png", "tolva_rect_radius16.png", "tolva_rect_radius16_bottom.png",
    "tolva_rect_radius16_top.png", "tolva_rect_radius24.png", "tolva_rect_radius24_bottom.png",
    "tolva_rect_radius24_top.png", "tolva_rect_radius8.png", "tolva_rect_radius8_bottom.png",
    "tolva_rect_radius8_top.png",
    // Block parts and the buttons around blocks.
    "block2_box.png", "block2_box_local.png", "block2_delete.png", "button_delete.png", "button_plus.png",
    // Shared marks, buttons and dialogs.
    "btn_desc_off.png", "btn_desc_on.png", "finger.png", "star.png", "star_small.png", "timeover.png",
    "bg_checker_16x16.png",
    "tolva_balloon_say.png", "tolva_button_play.png", "tolva_button_step.png", "tolva_button_white.png",
    "tolva_dialog_close.png", "tolva_icon_movie.png", "twinkle.png",
    // One of each per course colour: mascots, course medals and sample icons.
    "course_icon_black.png", "course_icon_blue.png", "course_icon_gray.png", "course_icon_green.png",
    "course_icon_orange.png", "course_icon_pink.png", "course_icon_purple.png", "course_small_icon_black.png",
    "course_small_icon_blue.png", "course_small_icon_gray.png", "course_small_icon_green.png",
    "course_small_icon_orange.png", "course_small_icon_pink.png", "course_small_icon_purple.png",
    "home_mascot_black1.png", "home_mascot_blue1.png", "home_mascot_gray1.png", "home_mascot_green1.png",
    "home_mascot_orange1.png", "home_mascot_pink1.png", "home_mascot_purple1.png", "mascot_black.png",
    "mascot_blue.png", "mascot_face_black.png", "mascot_face_blue.png", "mascot_face_gray.png",
    "mascot_face_green.png", "mascot_face_orange.png", "mascot_face_pink.png", "mascot_face_purple.png",
    "mascot_gray.png", "mascot_green.png", "mascot_orange.png", "mascot_pink.png", "mascot_purple.png",
    "mascot_right_walk_black1.png", "mascot_right_walk_black2.png", "mascot_right_walk_blue1.png",
    "mascot_right_walk_blue2.png", "mascot_right_walk_gray1.png", "mascot_right_walk_gray2.png",
    "mascot_right_walk_green1.png", "mascot_right_walk_green2.png", "mascot_right_walk_orange1.png",
    "mascot_right_walk_orange2.png", "mascot_right_walk_pink1.png", "mascot_right_walk_pink2.png",
    "mascot_right_walk_purple1.png", "mascot_right_walk_purple2.png", "sample_icon_black.png",
    "sample_icon_blue.png", "sample_icon_gray.png", "sample_icon_green.png", "sample_icon_orange.png",
    "sample_icon_pink.png", "sample_icon_purple.png",
    // Home screens and project lists.
    "course_icon_shadow.png", "home_button_arrow.png", "home_frame_star.png", "home_icon_assignments.png",
    "home_icon_back.png", "home_icon_classroom.png", "home_icon_course.png", "home_icon_favorites.png",
    "home_icon_featured.png", "home_icon_mystuff.png", "home_icon_new.png", "home_icon_quest.png",
    "home_icon_recommend.png", "home_icon_sample.png", "home_icon_shared.png", "home_icon_works.png",
    "project_icon_medal.png", "project_icon_search.png", "project_icon_settings.png", "project_icon_sort.png",
    "project_icon_tree.png", "quest_icon_lock.png", "quest_icon_medal.png", "sample_icon_school.png",
    "welcome_button_new.png",
    // System icons of menus and dialogs.
    "ic_attach_file_white_36dp.png", "ic_check_box_outline_blank_white_24dp.png",
    "ic_check_box_white_24dp.png", "ic_cloud_off_white_36dp.png", "ic_cloud_queue_white_36dp.png",
    "ic_delete_white_36dp.png", "ic_home_white_36dp.png", "ic_language_white_36dp.png",
    "ic_settings_white_36dp.png", "ic_shuffle_white_36dp.png", "ic_sync_white_36dp.png",
    // Faces of the on-screen keyboard keys.
    "keyboard_arrow_left.png", "keyboard_arrow_right.png", "keyboard_backspace.png", "keyboard_dakuten.png",
    "keyboard_handakuten.png", "keyboard_hiragana.png", "keyboard_katakana.png", "keyboard_komoji.png",
    "keyboard_number.png", "keyboard_return.png", "keyboard_system.png",
    // The program editor.
    "program_button_blank.png", "program_button_close.png", "program_button_redo.png",
    "program_button_screen_record_start.png", "program_button_screen_record_stop.png",
    "program_button_trash.png", "program_button_undo.png", "program_icon_arrow.png", "program_icon_bgm.png",
    "program_icon_build.png", "program_icon_camera.png", "program_icon_camera_small.png",
    "program_icon_edit.png", "program_icon_eraser.png", "program_icon_featured.png", "program_icon_flip.png",
    "program_icon_like_off.png", "program_icon_like_on.png", "program_icon_loop.png",
    "program_icon_loop_off.png", "program_icon_loop_on.png", "program_icon_magic_eraser.png",
    "program_icon_magic_pen.png", "program_icon_move.png", "program_icon_picture.png",
    "program_icon_record.png", "program_icon_rotate.png", "program_icon_scrap.png", "program_icon_se.png",
    "program_icon_settings.png", "program_icon_view.png", "program_icon_voice.png", "program_pull_tab.png",
    "program_seek_circle.png",
    // Block palette tabs, one per block category.
    "program_tab_Angle.png", "program_tab_Character.png", "program_tab_Flow.png", "program_tab_Message.png",
    "program_tab_Motion.png", "program_tab_Music.png", "program_tab_New.png", "program_tab_Operator.png",
    "program_tab_Pen.png", "program_tab_Sensing.png", "program_tab_Variable.png",
    };
    // Strings compare byte by byte: "bg_checker_16x16.png" moves to the front, and
    // "block2_action.png" comes before "block2_action2.png" because a full stop sorts below a
    // digit. A caller can run a binary search on the result with the default string comparison.
    std::sort(list.begin(), list.end());
    // std::unique drops a repeat when it stands next to its equal, which is why the sort comes
    // first. It moves the kept names forward and returns their new end, and erase cuts off the
    // leftover tail. A name entered in two groups thus ends up in the list once.
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
  }();
  return names;
}

// Each word is the variable part of eight frame names: "blue" gives mascot_blue, mascot_face_blue,
// mascot_right_walk_blue1 and blue2, home_mascot_blue1, course_icon_blue, course_small_icon_blue
// and sample_icon_blue. A further colour therefore needs its eight names in getSpriteFrameNames
// too.
const std::vector<std::string>& getCourseColourNames() {
  static const std::vector<std::string> colours = {"blue", "green", "orange", "pink", "purple", "black", "gray"};
  return colours;
}

// These names have to stay out of getSpriteFrameNames. Once a sheet holds a frame under such a
// name, a screen finds the picture and no longer falls back to the translated text.
const std::vector<std::string>& getTextImageNames() {
  static const std::vector<std::string> names = {
      "assignment_settings_ok.png", "character_settings_ok.png", "language.png", "my_stuff_settings_ok.png",
      "ok.png", "project_text_agree.png", "project_text_cancel.png", "project_text_copy.png",
      "project_text_report.png", "project_text_rule.png", "project_text_save.png", "project_text_terms.png",
      "project_text_tos.png", "project_text_yes.png", "welcome_text_no.png", "welcome_text_ok.png",
      "welcome_text_parent1.png", "welcome_text_parent2.png", "welcome_text_yes.png",
  };
  return names;
}
