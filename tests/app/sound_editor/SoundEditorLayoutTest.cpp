// The sound editor's layout at two sizes, which controls each state enables,
// the effect, music and loop toggles, renaming and the two confirmations.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "SoundEditorFixture.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/MenuItemToggle.h"
#include "engine/platform/FileUtils.h"
#include "platform/Platform.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "support/MoCatalogue.h"
#include "translation/I18nUtils.h"
#include "ui/PEInputBox.h"

namespace soundeditortest {
namespace {

using Tag = PESoundEditor::Tag;

// Each row opens the editor afresh, since the offsets are not the same at both sizes: Delete is 40
// points in from the right and the top at 800 by 431, but 60 and 30 at 1000 by 600. Import is 60
// to the left of Delete in both.
TEST_F(SoundEditorTest, PlacesItsPartsForTheEditorsSize) {
  struct Case {
    Size size;
    Vec2 remove, import, ok, column;
    float innerTop;
  };
  const std::vector<Case> cases = {
      {Size(800, 431), Vec2(760, 391), Vec2(700, 391), Vec2(720, 35), Vec2(720, 175), 431},
      {Size(1000, 600), Vec2(940, 570), Vec2(880, 570), Vec2(870, 35), Vec2(870, 175), 525},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size.width);
    open(c.size);
    EXPECT_EQ(editor->getButton(Tag::kDeleteTag)->getPosition(), c.remove);
    EXPECT_EQ(editor->getButton(Tag::kImportTag)->getPosition(), c.import);
    EXPECT_FLOAT_EQ(editor->getButton(Tag::kOkTag)->getPositionX(), c.ok.x);
    EXPECT_EQ(editor->getPlayColumn()->getPosition(), c.column);
    EXPECT_FLOAT_EQ(editor->getInnerLayer()->getBoundingBox().getMaxY(), c.innerTop);
    // Only the x of the canvas follows the width: 800 gives 390 and 1000 gives 490, while y stays
    // 195.
    EXPECT_EQ(editor->getCanvas()->getPosition(), Vec2(c.size.width * 0.5f - 10, 195));
    close();
  }
  // A resize lays the same parts out again.
  open();
  // The values expected next are those of the 1000 by 600 row, so a resize has to end in the same
  // layout as opening at that size.
  editor->resize(Size(1000, 600));
  EXPECT_EQ(editor->getButton(Tag::kDeleteTag)->getPosition(), Vec2(940, 570));
  EXPECT_FLOAT_EQ(editor->getInnerLayer()->getBoundingBox().getMaxY(), 525);
}

TEST_F(SoundEditorTest, EnablesTheControlsThatFitEachState) {
  // The order here is the order of the expected vectors below; the state of the handles comes
  // after it as a seventh entry, so a tag added here needs a new entry in every row.
  const std::vector<int> tags = {Tag::kPlayTag, Tag::kStopTag, Tag::kRecordTag,
                                 Tag::kOkTag,   Tag::kDeleteTag, Tag::kImportTag};
  // The editor is looked up at each call, so the same lambda still works after close and open have
  // put another editor in its place.
  auto enabled = [&] {
    std::vector<bool> states;
    for (int tag : tags) states.push_back(editor->getButton(tag)->isEnabled());
    // One entry stands for both handles. True means both are visible; false means that at least
    // one is hidden.
    states.push_back(editor->getStartHandle()->isVisible() && editor->getEndHandle()->isVisible());
    return states;
  };
  // Play, Stop, Record, OK, Delete, Import, handles.
  open();
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true, false, true, true, false})) << "a new sound";
  EXPECT_EQ(editor->getDurationLabel()->getString(), "00:00.00");
  close();

  // The voice is given while no editor is open, so that the next open finds a sound that has one.
  giveVoice(1.0);
  struct Case {
    const char* state;
    std::function<void()> enter;
    std::vector<bool> expected;
  };
  // The rows run in this order on one editor, and each starts from the state the row before it
  // left. Moving a row changes what its step starts from.
  const std::vector<Case> cases = {
      {"idle", [] {}, {true, false, true, false, true, true, true}},
      {"playing", [this] { editor->setPlaying(true); }, {false, true, false, false, false, false, false}},
      {"stopped after an edit",
       [this] {
         // The edit is marked before playing stops, so the stop already finds an edited sound. The
         // row differs from idle in one entry, OK, which is now enabled.
         editor->setEdited(true);
         editor->setPlaying(false);
       },
       {true, false, true, true, true, true, true}},
      {"saving", [this] { editor->disableControls(); }, {false, false, false, false, false, true, false}},
      {"recording", [this] { editor->setRecording(true); }, {false, true, false, false, false, false, false}},
  };
  open();
  for (const Case& c : cases) {
    c.enter();
    EXPECT_EQ(enabled(), c.expected) << c.state;
  }
  close();

  // The flag changes between two editors, so it is the opening that has to respect it. Play and
  // Delete stay enabled, and the handles are hidden although the sound has a voice.
  sound->isProtected = true;
  open();
  EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false, false, true, false, false})) << "protected";
}

TEST_F(SoundEditorTest, TheKindAndLoopTogglesChangeTheSoundOnlyWhenItDiffers) {
  open();
  engine::MenuItemToggle* effect = editor->getToggle(Tag::kEffectTag);
  engine::MenuItemToggle* bgm = editor->getToggle(Tag::kBgmTag);
  engine::MenuItemToggle* loop = editor->getToggle(Tag::kLoopTag);
  ASSERT_NE(effect, nullptr);
  // A toggle's index is 1 when it is selected and 0 when it is not. Effect and BGM have to show
  // opposite values, as a sound is one kind or the other.
  EXPECT_EQ(effect->getSelectedIndex(), 1u);
  EXPECT_EQ(bgm->getSelectedIndex(), 0u);
  EXPECT_FALSE(loop->isEnabled()) << "an effect does not loop";
  // The panel holds its background and the three toggles, and nothing drawn
  // in the gap between Effect and BGM.
  engine::Node* panel = effect->getParent()->getParent();
  for (engine::Node* child : panel->getChildren()) {
    EXPECT_EQ(dynamic_cast<engine::LayerColor*>(child), nullptr) << "a bar between the kinds";
  }
  // Requests made up to here are taken away, because each round below expects to find exactly the
  // one made by its own tap.
  PEAudio::takeRequests();

  // The changes field is a running total over the rows, not the number for one tap.
  struct Case {
    int tag;
    bool bgm, loop, loopEnabled;
    int changes;
  };
  // The rows build on each other. The total goes 0, 1, 1, 2, 3: tapping the kind already selected
  // adds nothing, and the last row counts the return to Effect once.
  const std::vector<Case> cases = {
      {Tag::kEffectTag, false, false, false, 0},  // already selected: nothing changes
      {Tag::kBgmTag, true, false, true, 1},
      {Tag::kBgmTag, true, false, true, 1},
      {Tag::kLoopTag, true, true, true, 2},
      {Tag::kEffectTag, false, true, false, 3},  // the loop flag stays as it was
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    tapToggle(c.tag);
    const std::vector<PEAudio::EffectRequest> requests = PEAudio::takeRequests();
    // A tap is heard even when it changes nothing, as in the first row. This is an ASSERT because
    // the next line reads the first element.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "se/put.m4a");
    EXPECT_EQ(sound->bgm, c.bgm);
    EXPECT_EQ(sound->loop, c.loop);
    EXPECT_EQ(bgm->getSelectedIndex(), c.bgm ? 1u : 0u);
    EXPECT_EQ(effect->getSelectedIndex(), c.bgm ? 0u : 1u);
    // Whether Loop can be tapped depends on the kind, not on the flag: in the last row loop is
    // still true while its toggle is disabled.
    EXPECT_EQ(loop->isEnabled(), c.loopEnabled);
    EXPECT_EQ(changed, c.changes);
    EXPECT_FALSE(editor->isEdited()) << "kind and loop are not edits to save";
  }
}

TEST_F(SoundEditorTest, RenamingSavesTheProjectWithoutEnablingOk) {
  open();
  PEInputBox* name = editor->getNameBox();
  name->setText("Drums");
  // The handler is called directly, in place of a keyboard going away. It is the step that takes
  // the text over as the sound's name.
  name->onKeyboardDismissed();
  EXPECT_EQ(sound->getName(), "Drums");
  ASSERT_EQ(reportedChanges(), 1u);
  EXPECT_TRUE(programEditor->keepReviewStatus) << "a rename is no new recording";
  EXPECT_EQ(sound->updatedAt, 0);
  // An empty name gives the default name back.
  name->setText("");
  name->onKeyboardDismissed();
  EXPECT_EQ(sound->getName(), PESound::defaultName(sound->getId()));
  EXPECT_EQ(name->getText(), sound->getName());
  EXPECT_EQ(reportedChanges(), 2u);
  // The same name again is no rename.
  name->onKeyboardDismissed();
  // The count stays at 2 because the box already holds the default name that the sound was given
  // above.
  EXPECT_EQ(reportedChanges(), 2u);
  EXPECT_FALSE(editor->isEdited());
  EXPECT_FALSE(editor->getButton(Tag::kOkTag)->isEnabled());
}

TEST_F(SoundEditorTest, DeletingAndOverwritingAskFirst) {
  giveVoice(1.0);
  open();
  PEAudio::takeRequests();
  // The deletions field is a running total, so the Record row still expects the 1 from the row
  // before it.
  struct Case {
    int button;
    const char* message;
    bool yes;
    int deletions;
    bool recording;
  };
  const std::vector<Case> cases = {
      {Tag::kDeleteTag, "Are you sure you want to delete this sound?", false, 0, false},
      {Tag::kDeleteTag, "Are you sure you want to delete this sound?", true, 1, false},
      {Tag::kRecordTag, "Are you sure you want to overwrite this sound?", false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    tapButton(c.button);
    frames(2);
    // This has to hold before the next line, as back() on an empty list is undefined. With no
    // dialog open the message is an empty string.
    ASSERT_EQ(latestMessage(), c.message);
    PEDialogBox* box = PEDialogBox::openDialogBoxes.back();
    engine::MenuItem* answer = nullptr;
    // The items are found by their tags anywhere in the box.
    std::function<void(engine::Node*)> find = [&](engine::Node* node) {
      if (auto* item = dynamic_cast<engine::MenuItem*>(node)) {
        if (item->getTag() == (c.yes ? Tag::kYesTag : Tag::kNoTag)) answer = item;
      }
      for (engine::Node* child : node->getChildren()) find(child);
    };
    find(box);
    ASSERT_NE(answer, nullptr);
    // The item is activated directly, so the test does not depend on where the dialog places its
    // answers.
    answer->activate();
    frames(3);
    EXPECT_EQ(deleted, c.deletions);
    EXPECT_EQ(editor->isRecording(), c.recording);
    EXPECT_EQ(latestMessage(), "") << "the dialog closed";
  }
  std::vector<std::string> effects;
  for (const PEAudio::EffectRequest& request : PEAudio::takeRequests()) effects.push_back(request.path);
  // Of the three rounds only the confirmed deletion plays this sound; both refusals leave it out.
  // Other effects requested by the taps are not counted.
  EXPECT_EQ(std::count(effects.begin(), effects.end(), "se/broken.m4a"), 1);
}

TEST_F(SoundEditorTest, FitsItsTextsInEnglishAndJapanese) {
  giveVoice(1.0);
  const std::string overlay = platform::getApplicationSupportPath("") + "/overlay/";
  // The folder has to exist first, since an ofstream does not create directories.
  platform::createDirectories(overlay + "lang");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before anything looks the catalogue up.
  std::ofstream(overlay + "lang/ja.mo", std::ios::binary)
      << halcytest::moCatalogue({{"Play", "さいせい"},
                                 {"Stop", "ていし"},
                                 {"Record", "ろくおん"},
                                 {"Effect", "こうかおん"},
                                 {"BGM", "BGM"},
                                 {"Duration:", "ながさ:"},
                                 {"Playback:", "さいせい:"},
                                 {"OK", "OK"},
                                 {"Sound", "サウンド"}});
  // The overlay comes first, so its ja.mo is found ahead of one in the resources folder, which
  // still supplies everything else.
  engine::FileUtils::getInstance()->setSearchPaths({overlay, resourcesFolder()});
  struct Case {
    engine::LanguageType language;
    const char* name;
    const char* play;
  };
  for (const Case& c : std::vector<Case>{{engine::LanguageType::ENGLISH, "sound-editor-en", "Play"},
                                          {engine::LanguageType::JAPANESE, "sound-editor-ja", "さいせい"}}) {
    // The language is set before the editor opens, so its texts are made in that language.
    AppDelegate::getInstance()->setLanguage(c.language);
    open();
    // Every label of the play column fits inside its button.
    for (int tag : {Tag::kPlayTag, Tag::kStopTag, Tag::kRecordTag}) {
      PEButton* button = editor->getButton(tag);
      for (engine::Node* child : button->getNode()->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) {
          // The content size is multiplied by the scale, so a label that was shrunk to fit is
          // measured at the width it is drawn with.
          EXPECT_LE(label->getContentSize().width * label->getScaleX(), 60) << c.name << " " << tag;
          if (tag == Tag::kPlayTag) {
            // This shows that the language really changed; without it the Japanese round could
            // pass by measuring English labels.
            EXPECT_EQ(label->getString(), c.play);
          }
        }
      }
    }
    frames(2);
    screenshot(c.name);
    close();
  }
  // The language and the catalogues belong to shared instances, so both are put back for the tests
  // that run afterwards.
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
  I18N::I18nUtils::getInstance()->removeAllMO();
}

}  // namespace
}  // namespace soundeditortest
