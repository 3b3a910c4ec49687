// The programming scene in the 1280 × 800 window comes back from the pose
// editor (a pose rotated and saved with OK), the backdrop editor (the same)
// and the sound editor (left with back) with every part where it was left:
// the content layer, the stage, the character column, the name tab, the code
// view's panel, palette, canvas, title and undo and redo buttons.
#include <map>
#include <string>
#include <vector>

#include "app/editor/EditorSceneFixture.h"
#include "blocks/PEBlockPickerLayer.h"
#include "character_editor/CharacterEditorLayer.h"
#include "character_editor/CharacterEditorScene.h"
#include "character_editor/PECharacterEditor.h"
#include "sound/SoundEditorScene.h"
#include "stage/PEStage.h"
#include "stage/PEStageEditor.h"
#include "ui/PEScrollingLayer.h"

namespace editortest {
namespace {

class EditorsRoundTripTest : public EditorSceneTest {
 protected:
  // The boxes of the scene's parts in the window, by name.
  std::map<std::string, engine::Rect> layout() const {
    const std::vector<std::pair<std::string, const engine::Node*>> parts = {
        {"content layer", scene->getContentLayer()},
        {"stage", editor->stage},
        {"character column", editor->getCharacterColumn()},
        {"name tab", editor->getNameNode()},
        {"editor panel", editor->getEditorPanel()},
        {"button strip", editor->getButtonLayer()},
        {"palette", editor->getBlockPicker()},
        {"canvas", editor->getScriptsCanvas()},
        {"canvas title", editor->codeTitle},
        {"undo", editor->getUndoButton()},
        {"redo", editor->getRedoButton()},
        {"close", editor->getCloseButton()},
    };
    std::map<std::string, engine::Rect> boxes;
    for (const auto& [name, node] : parts) {
      if (node == nullptr || node->getParent() == nullptr) {
        ADD_FAILURE() << "no " << name;
        continue;
      }
      boxes[name] = worldBox(node);
    }
    return boxes;
  }

  // The scene pushed over the programming scene, once it runs.
  template <typename Scene>
  Scene* pushed() {
    for (int i = 0; i < 30; ++i) {
      if (auto* found = dynamic_cast<Scene*>(PEBaseScene::getRunningBaseScene())) return found;
      frame();
    }
    return nullptr;
  }
  bool backInProgrammingScene() {
    for (int i = 0; i < 600; ++i) {
      if (PEBaseScene::getRunningBaseScene() == scene) return true;
      platform::processNativeMessages();
      frame();
    }
    return false;
  }

  // Picture, a quarter turn, OK: the single pose is saved and the editor closes.
  void roundTripThroughPoseEditor(PECharacter* character, int rotateTag) {
    // A tap on the character shown closes the code view; on another, shows it.
    if (editor->getCurrentCharacter() != character) {
      tapInList(character);
      settle();
    }
    ASSERT_EQ(editor->getCurrentCharacter(), character);
    ASSERT_TRUE(editor->getPictureButton()->isEnabled());
    tap(editor->getPictureButton());
    auto* poses = pushed<CharacterEditorScene>();
    ASSERT_NE(poses, nullptr);
    frames(3);
    CharacterEditorLayer* layer = poses->getEditingLayer();
    ASSERT_NE(layer, nullptr);
    tap(layer->getButton(rotateTag));
    ASSERT_TRUE(layer->isEdited());
    tap(layer->getButton(PECharacterEditor::OK_TAG));
    ASSERT_TRUE(backInProgrammingScene()) << "OK closes the editor of a single pose";
  }

  void expectSameLayout(const std::map<std::string, engine::Rect>& before, const std::string& editorName) {
    const std::map<std::string, engine::Rect> after = layout();
    EXPECT_EQ(after.size(), before.size()) << "the same parts are shown after the " << editorName;
    for (const auto& [name, box] : before) {
      auto found = after.find(name);
      ASSERT_NE(found, after.end()) << name << " after the " << editorName;
      const engine::Rect& now = found->second;
      EXPECT_NEAR(now.origin.x, box.origin.x, 0.01) << name << " after the " << editorName;
      EXPECT_NEAR(now.origin.y, box.origin.y, 0.01) << name << " after the " << editorName;
      EXPECT_NEAR(now.size.width, box.size.width, 0.01) << name << " after the " << editorName;
      EXPECT_NEAR(now.size.height, box.size.height, 0.01) << name << " after the " << editorName;
    }
  }
};

TEST_F(EditorsRoundTripTest, TheSceneComesBackFromEachEditorAsItWasLeft) {
  fixture.attributes = R"("cameraEnabled":"1","recorderEnabled":"1")";
  setRole(0);
  open();
  ASSERT_NE(editor->background.get(), nullptr);
  tapInList(cat);
  settle();
  ASSERT_EQ(editor->getEditingState(), 1);
  frames(2);
  const std::map<std::string, engine::Rect> left = layout();
  // The content fills the window's design height, so nothing is out of sight.
  EXPECT_NEAR(left.at("content layer").size.height, designSize().height, 0.01);
  screenshot("editors-round-trip-before");

  roundTripThroughPoseEditor(cat, PECharacterEditor::ROTATE_TAG);
  settle();
  frames(2);
  screenshot("editors-round-trip-after-pose-editor");
  expectSameLayout(left, "pose editor");

  // The backdrop editor, from the backdrop's entry, over the same code view.
  roundTripThroughPoseEditor(editor->background.get(), PEStageEditor::ROTATE_TAG);
  tapInList(cat);
  settle();
  frames(2);
  screenshot("editors-round-trip-after-backdrop-editor");
  expectSameLayout(left, "backdrop editor");

  tap(editor->getSoundButton());
  ASSERT_NE(pushed<SoundEditorScene>(), nullptr);
  frames(3);
  key(engine::EventKeyboard::KeyCode::KEY_ESCAPE);
  ASSERT_TRUE(backInProgrammingScene()) << "back leaves an unchanged sound at once";
  settle();
  frames(2);
  expectSameLayout(left, "sound editor");
}

}  // namespace
}  // namespace editortest
