// Characters in the 1280 × 800 window: a new one from the list's add button
// through the real pose editor, the pose and sound editors opened from the
// code view, the teacher's block chooser and the project's list of shown
// blocks in both palettes, and characters kept from students; the palettes
// hold the include library the application ships.
#include <filesystem>
#include <string>
#include <vector>

#include "app/editor/EditorSceneFixture.h"
#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "character_editor/CharacterEditorScene.h"
#include "character_editor/PECharacterPickerLayer.h"
#include "projects/PEProjectRef.h"
#include "settings/Settings.h"
#include "sound/SoundEditorScene.h"

namespace editortest {
namespace {

class ProgrammingSceneCharactersTest : public ShippedLibrarySceneTest {
 protected:
  static std::string projectText() { return EditorProject::readText(EditorProject::folder() + "/project.json"); }
  static std::vector<std::string> poseFolders() {
    std::vector<std::string> names;
    const std::string root = EditorProject::folder() + "/characters";
    for (const auto& entry : std::filesystem::directory_iterator(root)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The scene pushed over the programming scene, once it runs.
  template <typename Scene>
  Scene* pushed() {
    for (int i = 0; i < 20; ++i) {
      if (auto* found = dynamic_cast<Scene*>(PEBaseScene::getRunningBaseScene())) return found;
      frame();
    }
    return nullptr;
  }
  void popBack() {
    director->popScene();
    frames(3);
  }
};

TEST_F(ProgrammingSceneCharactersTest, TheAddButtonOpensThePoseEditorAndOnlyASavedPoseAddsTheCharacter) {
  setRole(1);
  open();
  const size_t listed = editor->getCharacters().size();
  const std::string text = projectText();
  const std::vector<std::string> folders = poseFolders();
  PEButton* add = editor->getCharacterPicker()->getAddButton();
  ASSERT_TRUE(add->isVisible());

  // Left without a saved pose: nothing changes.
  tap(add);
  auto* poseEditor = pushed<CharacterEditorScene>();
  ASSERT_NE(poseEditor, nullptr);
  PECharacter* added = poseEditor->getCharacter();
  EXPECT_EQ(added->getId(), 10000004) << "the largest listed id plus one";
  EXPECT_TRUE(added->manualPose);
  ASSERT_EQ(added->getPoseImages().size(), 1u);
  EXPECT_TRUE(added->getPoseImages()[0]->canFlipX);
  popBack();
  EXPECT_EQ(editor->getCharacters().size(), listed);
  EXPECT_FALSE(editor->getCharacterPicker()->containsCharacter(added));
  editor->saveProject();
  EXPECT_EQ(projectText(), text);
  EXPECT_EQ(poseFolders(), folders);

  // A saved pose: the pose editor reports the pose with its picture written.
  tap(add);
  poseEditor = pushed<CharacterEditorScene>();
  ASSERT_NE(poseEditor, nullptr);
  added = poseEditor->getCharacter();
  PEPoseImage* pose = added->getPoseImages()[0];
  EditorProject::writePng(pose->getImagePathField(), 40, 40, engine::Color3B(250, 200, 0));
  pose->setImageExists(true);
  editor->onCharacterUpdated(added, pose, false);
  popBack();
  ASSERT_EQ(editor->getCharacters().size(), listed + 1);
  EXPECT_EQ(editor->findCharacter(added->getId()), added);
  EXPECT_NE(editor->getCharacterPicker()->getCharacterNode(added), nullptr);
  EXPECT_NE(added->findDefinition("~loop"), nullptr) << "the include library's blocks";
  EXPECT_FALSE(editor->keepReviewStatus);
  EXPECT_NE(projectText().find(std::to_string(added->getId())), std::string::npos);
  frames(2);
  screenshot("character-added");
}

// An editor's scene pushed after the delay is held by it meanwhile; dropped
// unrun, as when the programming scene goes within the delay (a Quit right
// after the tap), the delay lets the scene go with it.
TEST_F(ProgrammingSceneCharactersTest, AScenePushedLaterIsLetGoWhenThePushIsDroppedUnrun) {
  open();
  engine::Scene* pushedScene = engine::Scene::create();
  pushedScene->retain();
  // The creator's hold goes with the frame's pool first.
  frame();
  const auto held = pushedScene->getReferenceCount();
  engine::Node* runner = engine::Node::create();
  scene->addChild(runner);
  PEProgramEditor::pushSceneLater(runner, pushedScene);
  EXPECT_EQ(pushedScene->getReferenceCount(), held + 1) << "held while the delay runs";
  runner->removeFromParent();
  frames(2);
  EXPECT_EQ(pushedScene->getReferenceCount(), held) << "dropped with the delay";
  pushedScene->release();
}

TEST_F(ProgrammingSceneCharactersTest, ThePictureAndSoundButtonsFollowThePermissionsAndOpenTheirEditors) {
  fixture.attributes = R"("cameraEnabled":"0","recorderEnabled":"1")";
  setRole(0);
  open();
  tapInList(cat);
  settle();
  ASSERT_EQ(editor->getEditingState(), 1);
  EXPECT_FALSE(editor->getPictureButton()->isEnabled()) << "the camera is off for students";
  EXPECT_TRUE(editor->getSoundButton()->isEnabled());
  tap(editor->getSoundButton());
  auto* soundEditor = pushed<SoundEditorScene>();
  ASSERT_NE(soundEditor, nullptr) << "the sound editor for Cat";
  popBack();
  // A run disables both.
  tap(scene->getPlayButton());
  EXPECT_FALSE(editor->getPictureButton()->isEnabled());
  EXPECT_FALSE(editor->getSoundButton()->isEnabled());
  tap(scene->getStopButton());
  // Play closed the code view; open again, the sound button works again.
  tapInList(cat);
  settle();
  EXPECT_TRUE(editor->getSoundButton()->isEnabled());
}

TEST_F(ProgrammingSceneCharactersTest, TheBlockChooserWritesTheCharactersPaletteOrTheProjectsShownBlocks) {
  setRole(1);
  open();
  ASSERT_NE(editor->getBlockChooser(), nullptr);
  openCodeView(cat);
  // For all sprites with nothing chosen: the lesson level's full list.
  editor->getBlockChooser()->chosenList.clear();
  editor->onSaveShowBlockMenuTapped(PEProgramEditor::kForAllSpritesTag);
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  const std::vector<std::string> allowed = Settings::getAllowedNames(user->getLessonNo(), user->getRole());
  ASSERT_TRUE(editor->showblocks.is<picojson::array>());
  std::vector<std::string> stored;
  for (const picojson::value& name : editor->showblocks.get<picojson::array>()) stored.push_back(name.to_str());
  EXPECT_EQ(stored, allowed);
  EXPECT_EQ(editor->getBlockChooser()->getBlockNames(), allowed);

  // For all sprites with two chosen: their names.
  PEBlock* forever = cat->findDefinition("~loop");
  PEBlock* adding = cat->findDefinition("@addToVariable");
  ASSERT_NE(forever, nullptr);
  ASSERT_NE(adding, nullptr);
  editor->getBlockChooser()->chosenList = {adding, forever};
  editor->onSaveShowBlockMenuTapped(PEProgramEditor::kForAllSpritesTag);
  EXPECT_EQ(editor->showblocks.serialize(), R"(["@addToVariable","~loop"])");
  EXPECT_NE(editor->serializeProject().find(R"("showblocks":["@addToVariable","~loop"])"), std::string::npos);

  // For this sprite: Cat's own palette.
  editor->getBlockChooser()->chosenList = {forever};
  editor->onSaveShowBlockMenuTapped(PEProgramEditor::kForThisSpriteTag);
  ASSERT_EQ(cat->getShowBlocks().size(), 1u);
  EXPECT_EQ(cat->getShowBlocks()[0], forever);
}

// The project's list of shown blocks reaches both palettes as it opens. A
// child's palette offers the blocks it names, in its order (a name without
// its "@" finds the block, a name of no block is passed over). A teacher's
// palette offers the teachers' list whatever the project names, in that
// list's order under each tab, and the chooser beside it, where the teacher
// picks what children are offered, starts from the project's list.
class ProjectsShownBlocksTest : public ProgrammingSceneCharactersTest {
 protected:
  static std::vector<std::string> names(const std::vector<PEBlock*>& blocks) {
    std::vector<std::string> found;
    for (PEBlock* block : blocks) found.push_back(block->getName());
    return found;
  }
  void openNaming() {
    fixture.attributes = R"("showblocks":["@addToVariable","~loop","noSuchBlock","setVariable"])";
    open();
    EXPECT_EQ(editor->getBlockPicker()->getBlockNames(), named);
    openCodeView(cat);
  }
  const std::vector<std::string> named = {"@addToVariable", "~loop", "noSuchBlock", "setVariable"};
  const std::vector<std::string> offered = {"@addToVariable", "~loop", "@setVariable"};
};

TEST_F(ProjectsShownBlocksTest, AChildsPaletteOffersWhatTheProjectNames) {
  setRole(0);
  openNaming();
  EXPECT_EQ(names(editor->getBlockPicker()->getShownList()), offered);
  EXPECT_EQ(editor->getBlockChooser(), nullptr);
}

TEST_F(ProjectsShownBlocksTest, ATeachersPaletteOffersTheTeachersListAndTheChooserWhatTheProjectNames) {
  setRole(1);
  openNaming();
  PEBlockPickerLayer* palette = editor->getBlockPicker();
  PEBlockPickerLayer* chooser = editor->getBlockChooser();
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->getBlockNames(), named);
  // The tab shown first holds the teachers' list's blocks of its category,
  // in the list's order, before any block the list leaves out.
  std::vector<std::string> listed;
  for (const std::string& name : Settings::getAllowedNames(999, 1)) {
    for (PEBlock* definition : cat->getDefinitions()) {
      if ((definition->getName() == name || definition->getName() == "@" + name) &&
          definition->getCategory() == palette->currentCategory) {
        listed.push_back(definition->getName());
      }
    }
  }
  ASSERT_GT(listed.size(), 3u) << "the first tab holds few of the teachers' blocks";
  std::vector<std::string> shown = names(palette->getShownList());
  ASSERT_GE(shown.size(), listed.size());
  shown.resize(listed.size());
  EXPECT_EQ(shown, listed);
  EXPECT_NE(names(palette->getShownList()), offered);
  chooser->setCharacter(cat, true);
  EXPECT_EQ(names(chooser->chosenList), offered);
}

TEST_F(ProgrammingSceneCharactersTest, AProjectWithoutAListOffersATeacherTheWholeLibrary) {
  setRole(1);
  open();
  EXPECT_TRUE(editor->getBlockPicker()->getBlockNames().empty());
  openCodeView(cat);
  // Many blocks: the palette sorts them under its tabs.
  EXPECT_GT(editor->getBlockPicker()->getShownSet().size(), 20u);
  EXPECT_NE(cat->findDefinition("turnLeftN"), nullptr) << "the shipped library's own functions";
}

TEST_F(ProgrammingSceneCharactersTest, ACharacterKeptFromStudentsIsOnlyInATeachersList) {
  for (const int role : {0, 1}) {
    SCOPED_TRACE(role);
    setRole(role);
    fixture.write();
    const std::string path = EditorProject::folder() + "/project.json";
    std::string text = EditorProject::readText(path);
    const std::string name = R"("name":"Cat")";
    text.replace(text.find(name), name.size(), name + R"(,"invisibleOnPalet":"1")");
    EditorProject::writeText(path, text);
    openScene();
    ASSERT_NE(cat, nullptr);
    EXPECT_TRUE(cat->invisibleOnPalet);
    EXPECT_EQ(editor->getCharacterPicker()->getCharacterNode(cat) != nullptr, role != 0);
    EXPECT_NE(editor->getCharacterPicker()->getCharacterNode(dog), nullptr);
  }
}

}  // namespace
}  // namespace editortest
