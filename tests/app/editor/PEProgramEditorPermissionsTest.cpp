// Who may open the pose editor, the sound editor and the pose editor's camera
// from the code view, by role, the project's lock and options, a run, and the
// character's own blocks.
#include <string>
#include <vector>

#include "app/editor/EditorProjectFixture.h"
#include "blocks/PEBlock.h"
#include "blocks/PEBlockKind.h"

namespace editortest {
namespace {

using PEProgramEditorPermissionsTest = EditorProjectTest;

// A definition of a built-in the character offers.
PEBlock* definition(const std::string& name, int category) {
  // The category matters as much as the name: a block named @playSound counts for the sound editor
  // in the Character category, while @playSoundTrack in the Sound category does not.
  PEBlock* block = PEBlock::create(PEBlockKind::ACTION, category);
  block->setName(name);
  return block;
}

// The include library has to be in place before the table runs, because the names in a character's
// blocks are matched against its definitions. That is why myPose, which the library lacks, opens
// nothing.
TEST_F(PEProgramEditorPermissionsTest, TheEditorsFollowRoleLockRunOptionsAndTheCharactersAllowedBlocks) {
  const int character = PEBlock::getCategoryFromName("Character");
  const int sound = PEBlock::getCategoryFromName("Sound");
  // The include library defines the pose and sound blocks; a block of the
  // character's own with such a name is not one of them.
  PECharacter* include = PECharacter::create(PECharacter::kIncludeId, "");
  include->retain();
  include->addDefinition(definition("@nextPose", character), false);
  include->addDefinition(definition("@playSound", character), false);
  include->addDefinition(definition("@playSoundTrack", sound), false);
  editor->includeCharacter.reset(include);

  struct Case {
    const char* what;
    // 0 is a student, 1 a teacher and 2 a developer, as the case labels show. The palette, the
    // allowed blocks and the number of poses are varied for students.
    int role;
    bool lock;
    // 0 means that nothing runs. Both 1 and 3 close the pose and sound editors, but a run leaves
    // the answer on several poses as it was.
    int running;
    // For a student, 0 closes the pose editor even when an allowed pose block is there, 1 opens
    // it, and -1 opens it if the palette or an allowed block names a pose block. For a teacher, 2
    // leaves the pose editor open but rules out several poses.
    int camera;
    // For a student, 0 closes the sound editor, 1 opens it and -1 lets the palette and the allowed
    // blocks decide. A teacher may edit sounds even at 0.
    int recorder;
    bool showsPose;
    bool showsSound;
    std::vector<std::pair<std::string, int>> blocks;
    // With 2 poses and camera 1, a student gets the pose editor if manualPose is set and is
    // refused otherwise.
    int poses;
    bool manualPose;
    bool pose;
    bool sound;
    // A student needs both camera 1 and a pose block for this: the same block with camera -1 opens
    // the pose editor but still gives false here.
    bool multi;
  };
  const Case cases[] = {
      {"teacher", 1, false, 0, 0, 0, false, false, {}, 1, false, true, true, true},
      {"teacher, camera allowed", 1, false, 0, 1, 0, false, false, {}, 1, false, true, true, true},
      {"teacher, camera switched off entirely", 1, false, 0, 2, 0, false, false, {}, 1, false, true, true, false},
      {"teacher, locked", 1, true, 0, 1, 1, false, false, {}, 1, false, false, false, false},
      {"teacher, running", 1, false, 1, 1, 1, false, false, {}, 1, false, false, false, true},
      {"developer, locked", 2, true, 0, 2, 1, false, false, {}, 1, false, false, false, true},
      {"student, camera 0", 0, false, 0, 0, 1, true, false, {{"@nextPose", character}}, 1, false, false, true, false},
      {"student, camera 1", 0, false, 0, 1, -1, false, false, {}, 1, false, true, false, false},
      {"student, camera 1, palette names a pose block", 0, false, 0, 1, -1, true, false, {}, 1, false, true, false, true},
      {"student, camera 1, an allowed pose block", 0, false, 0, 1, -1, false, false, {{"@nextPose", character}}, 1, false, true, false, true},
      {"student, camera 1, several poses shown in turn", 0, false, 0, 1, -1, false, false, {}, 2, false, false, false, false},
      {"student, camera 1, several poses chosen by hand", 0, false, 0, 1, -1, false, false, {}, 2, true, true, false, false},
      {"student, camera -1, palette names a pose block", 0, false, 0, -1, -1, true, false, {}, 1, false, true, false, false},
      {"student, camera -1, an allowed pose block", 0, false, 0, -1, -1, false, false, {{"@nextPose", character}}, 1, false, true, false, false},
      {"student, camera -1, the own pose block is not allowed", 0, false, 0, -1, -1, false, false, {{"myPose", character}}, 1, false, false, false, false},
      {"student, recorder 0 even with a sound block named", 0, false, 0, 0, 0, false, true, {{"@playSound", character}}, 1, false, false, false, false},
      {"student, recorder 1", 0, false, 0, 0, 1, false, false, {}, 1, false, false, true, false},
      {"student, recorder -1, palette names a sound block", 0, false, 0, 0, -1, false, true, {}, 1, false, false, true, false},
      {"student, recorder -1, an allowed character sound block", 0, false, 0, 0, -1, false, false, {{"@playSound", character}}, 1, false, false, true, false},
      {"student, recorder -1, an allowed sound block of another category", 0, false, 0, 0, -1, false, false, {{"@playSoundTrack", sound}}, 1, false, false, false, false},
      {"student, locked", 0, true, 0, 1, 1, true, true, {}, 1, false, false, false, false},
      {"student, running", 0, false, 3, 1, 1, true, true, {}, 1, false, false, false, true},
  };
  for (const Case& c : cases) {
    // Each case sets every option again and builds a new character, so nothing carries over from
    // the case before.
    user->forceRole(c.role);
    editor->lock = c.lock;
    editor->runMode = c.running;
    editor->cameraEnabled = c.camera;
    editor->recorderEnabled = c.recorder;
    editor->showblocksHasPose = c.showsPose;
    editor->showblocksHasSound = c.showsSound;
    PECharacter* cat = PECharacter::create(kCatId, "Cat");
    for (const auto& [name, category] : c.blocks) cat->addDefinition(definition(name, category), false);
    // Each pose gets its own id, for example 10000010 and 10000011 for two poses, so that they
    // count as different ones.
    for (int i = 0; i < c.poses; ++i) {
      cat->setPoseImage(PEPoseImage::create("", 10000010 + i, "", true));
    }
    cat->manualPose = c.manualPose;
    EXPECT_EQ(editor->canEditPose(cat), c.pose) << c.what;
    EXPECT_EQ(editor->canEditSound(cat), c.sound) << c.what;
    EXPECT_EQ(editor->canHaveMultiPoses(cat), c.multi) << c.what;
  }
  // The last case left a run going and the recorder at 1, and either would decide the answer
  // before the blocks are looked at.
  editor->runMode = 0;
  user->forceRole(0);
  editor->recorderEnabled = -1;
  editor->showblocksHasSound = false;
  EXPECT_FALSE(editor->canEditSound(nullptr)) << "no character, no sound blocks to allow it";
  // Picking an image draws the line elsewhere than the pose editor: a student is refused at 2 but
  // allowed at 0, where the pose editor stays closed.
  editor->cameraEnabled = 2;
  EXPECT_FALSE(editor->canProcessPickImage());
  editor->cameraEnabled = 0;
  EXPECT_TRUE(editor->canProcessPickImage());
}

}  // namespace
}  // namespace editortest
