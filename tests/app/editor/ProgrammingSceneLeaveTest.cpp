// Leaving the programming scene while a block is still under a finger or the
// mouse: Escape then keeps the code view open, and once the chain is let go
// the next Escape closes the code view and the one after leaves about 0.1 s
// later. The chain must neither be read after the editor's layers went nor be
// lost. These are the shortest event sequences that once read freed memory on
// the way out.

// The fixture first: it brings epoxy, which must come before GLFW's GL header.
#include "app/editor/EditorSceneFixture.h"
// GLFW after epoxy.
#include <GLFW/glfw3.h>
#include <picojson.h>

#include <string>

#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "ui/PEScrollingLayer.h"

namespace editortest {
namespace {

using engine::Vec2;

class ProgrammingSceneLeaveTest : public EditorSceneTest {
 protected:
  // Opens the fixture project with the code view on Cat's scripts and her
  // blocks in the palette.
  void openCatsCode() {
    // The fixture's definitions are the developer's: a developer's palette lists them.
    setRole(2);
    open();
    openCodeView(cat);
    editor->getBlockPicker()->setCharacter(cat, false);
    editor->getBlockPicker()->refresh(false);
    frame();
  }

  // A point inside the first palette block a finger can take, in the scene's space.
  Vec2 onPaletteBlock() const {
    const engine::Size visible = director->getWinSize();
    for (PEBlock* block : editor->getBlockPicker()->getShownList()) {
      engine::Node* frame = block->getSprite(PEBlock::FRAME_SPRITE);
      if (block->is(PEBlockKind::NEW) || frame == nullptr || frame->getParent() == nullptr) continue;
      const Vec2 at = frame->getParent()->convertToWorldSpace(Vec2(block->getX(), block->getY()) + Vec2(6, -6));
      if (at.x > 0 && at.y > 0 && at.x < visible.width && at.y < visible.height) return at;
    }
    std::string seen;
    for (PEBlock* block : editor->getBlockPicker()->getShownList()) {
      engine::Node* frame = block->getSprite(PEBlock::FRAME_SPRITE);
      seen += block->getName() + (frame == nullptr ? " (no frame)" : "") + "; ";
    }
    ADD_FAILURE() << "no palette block in view among " << seen;
    return Vec2::ZERO;
  }
  Vec2 canvasCentre() const {
    PEScrollingLayer* canvas = editor->getScriptsCanvas();
    const engine::Size size = canvas->getContentSize();
    return canvas->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
  }

  // Escapes until the scene has gone: the first closes the code view, the
  // next one leaves.
  void escapeUntilGone() {
    for (int i = 0; i < 3 && ProgrammingScene::sharedObject() != nullptr; ++i) {
      escape();
      frames(30);
    }
  }

  // Escape through the window's key entry point, as a keyboard sends it.
  void escape() {
    view->onGLFWKeyCallback(view->getWindow(), GLFW_KEY_ESCAPE, 0, GLFW_PRESS, 0);
    view->onGLFWKeyCallback(view->getWindow(), GLFW_KEY_ESCAPE, 0, GLFW_RELEASE, 0);
  }
  // The mouse in design points, through the window's mouse entry points.
  void mouseTo(const Vec2& design) {
    const Vec2 at = toWindow(design);
    view->onGLFWMouseMoveCallBack(view->getWindow(), at.x, windowSize().height - at.y);
  }
  void mouseButton(int action) {
    view->onGLFWMouseCallBack(view->getWindow(), GLFW_MOUSE_BUTTON_LEFT, action, 0);
  }

  // Cat's programs in the text the editor writes now.
  size_t catsProgramsNow() { return catsPrograms(editor->serializeProject()); }
  // Cat's programs in the saved project file.
  static size_t catsProgramsSaved() {
    return catsPrograms(EditorProject::readText(EditorProject::folder() + "/project.json"));
  }
  static size_t catsPrograms(const std::string& json) {
    picojson::value document;
    EXPECT_EQ(picojson::parse(document, json), "");
    if (!document.is<picojson::object>() || !document.get("characters").is<picojson::array>()) return 0;
    for (const picojson::value& character : document.get("characters").get<picojson::array>()) {
      if (character.get("attributes").get("id").to_str() != std::to_string(kCatId)) continue;
      const picojson::value& programs = character.get("programs");
      return programs.is<picojson::array>() ? programs.get<picojson::array>().size() : 0;
    }
    return 0;
  }
};

class SmallWindowLeaveTest : public ProgrammingSceneLeaveTest {
 protected:
  engine::Size windowSize() const override { return engine::Size(640, 480); }
  engine::Size designSize() const override { return AppDelegate::designResolutionFor(640, 480); }
};

TEST_F(SmallWindowLeaveTest, EscapeAndASecondFingerWhileAPaletteBlockIsHeldSaveItAsAFreeProgram) {
  openCatsCode();
  const size_t before = catsProgramsNow();
  const Vec2 from = onPaletteBlock();
  began(toWindow(from));
  frame();
  moved(toWindow(canvasCentre()));
  frame();
  escape();
  began(toWindow(canvasCentre() + Vec2(30, -30)), 1);
  frames(75);
  EXPECT_NE(ProgrammingScene::sharedObject(), nullptr) << "a held chain keeps the code view open";
  ended(toWindow(canvasCentre()));
  ended(toWindow(canvasCentre() + Vec2(30, -30)), 1);
  frame();
  escapeUntilGone();
  // The scene left, and its last save holds the chain where it was dropped.
  EXPECT_EQ(ProgrammingScene::sharedObject(), nullptr);
  EXPECT_EQ(catsProgramsSaved(), before + 1);
}

TEST_F(ProgrammingSceneLeaveTest, EscapeWhileTheMouseHoldsAPaletteBlockSavesItAsAFreeProgram) {
  openCatsCode();
  const size_t before = catsProgramsNow();
  mouseTo(onPaletteBlock());
  mouseButton(GLFW_PRESS);
  frame();
  mouseTo(canvasCentre());
  frame();
  escape();
  frames(30);
  EXPECT_NE(ProgrammingScene::sharedObject(), nullptr) << "a held chain keeps the code view open";
  mouseButton(GLFW_RELEASE);
  frame();
  escapeUntilGone();
  EXPECT_EQ(ProgrammingScene::sharedObject(), nullptr);
  EXPECT_EQ(catsProgramsSaved(), before + 1);
}

TEST_F(ProgrammingSceneLeaveTest, TheBackButtonWhileAProgramOnTheCanvasIsHeldKeepsItWhereItWasDropped) {
  openCatsCode();
  frame();
  PEBlock* program = nullptr;
  for (PEBlock* each : cat->getPrograms()) {
    if (each->getSprite(PEBlock::FRAME_SPRITE) != nullptr && each->getSprite(PEBlock::FRAME_SPRITE)->getParent()) {
      program = each;
      break;
    }
  }
  ASSERT_NE(program, nullptr);
  const size_t before = catsProgramsNow();
  engine::Node* frameSprite = program->getSprite(PEBlock::FRAME_SPRITE);
  const Vec2 from =
      frameSprite->getParent()->convertToWorldSpace(Vec2(program->getX(), program->getY()) + Vec2(6, -6));
  began(toWindow(from));
  frame();
  moved(toWindow(from + Vec2(40, -40)));
  frame();
  // The back button with a second finger.
  PEButton* back = scene->getBackButton();
  const Vec2 backAt = back->getParent()->convertToWorldSpace(back->getPosition());
  began(toWindow(backAt), 1);
  step();
  ended(toWindow(backAt), 1);
  frames(30);
  EXPECT_NE(ProgrammingScene::sharedObject(), nullptr) << "a held chain keeps the code view open";
  ended(toWindow(from + Vec2(40, -40)));
  frame();
  escapeUntilGone();
  EXPECT_EQ(ProgrammingScene::sharedObject(), nullptr);
  EXPECT_EQ(catsProgramsSaved(), before);
}

}  // namespace
}  // namespace editortest
