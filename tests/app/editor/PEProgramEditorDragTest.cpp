// Dragging blocks on the scripts canvas of the programming scene, driven by
// synthetic touches through the window: taking blocks out of the palette,
// previews and connections, argument slots, shaking, deleting on the palette,
// tapping to run, and undo and redo of all of it.
#include <algorithm>
#include <string>
#include <vector>

#include "app/editor/EditorSceneFixture.h"
#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "editor/PEConnectionPlace.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "script/PEVariableScope.h"
#include "ui/PEKeyboard.h"
#include "stage/PEHistoryRecord.h"
#include "ui/PEScrollingLayer.h"

namespace editortest {
namespace {

class DragTest : public ShippedLibrarySceneTest {
 protected:
  // Opens the project with the code view on Cat's scripts: the programs are put
  // on the canvas one under another, the palette lists the blocks the project
  // names from the shipped library, as a child's does. A teacher (role 1) has
  // the block chooser too, and a palette of the teachers' list under tabs.
  void openScripts(int role = 0) {
    setRole(role);
    offerFixtureBlocks();
    open();
    openCodeView(cat);
    editor->getBlockPicker()->setCharacter(cat, false);
    editor->getBlockPicker()->refresh(false);
    canvas = editor->getScriptsCanvas();
    inner = canvas->innerNode;
    inner->setScale(1);
    // The content's origin near the canvas' top-left corner.
    inner->setPosition(inner->getPosition() + (engine::Vec2(360, 480) - inner->convertToWorldSpace(engine::Vec2::ZERO)));
    // A scroll rectangle around that place, so the canvas stays where it is.
    const engine::Vec2 at = inner->getPosition();
    canvas->setScrollRect(engine::Rect(-at.x - 100, canvas->getContentSize().height - at.y + 100, 4000, 4000));
    // The palette's last blocks scrolled into view.
    engine::Node* list = editor->getBlockPicker()->blocksArea->innerNode;
    list->setPositionY(list->getPositionY() + 320);
    float y = -20;
    float far = -20;
    for (PEBlock* program : sortedPrograms(cat)) {
      program->measure();
      // The include library's programs lie out of the way.
      if (program->isBuiltIn()) {
        program->setPosition(engine::Vec2(3000, far));
        far -= chainHeight(program) + 20;
      } else {
        program->setPosition(engine::Vec2(40, y));
        y -= chainHeight(program) + 60;
      }
      show(program);
    }
    frame();
  }

  // The canvas keeps no sprite of the characters once the scene goes, as
  // closing the code view leaves it.
  void TearDown() override {
    if (editor != nullptr) {
      editor->clearEditing();
      for (PECharacter* who : {cat, dog}) {
        for (PEBlock* program : who->getPrograms()) program->detachSpritesRecursive();
      }
    }
    EditorSceneTest::TearDown();
  }

  static bool played(const std::string& path) {
    for (const auto& request : PEAudio::takeRequests()) {
      if (request.path == path) return true;
    }
    return false;
  }

  static float chainHeight(PEBlock* program) {
    float height = 0;
    for (PEBlock* block = program; block != nullptr; block = block->getNext()) height += block->getHeight();
    return height;
  }

  void show(PEBlock* program) {
    program->measure();
    program->addToLayer(inner, true);
    editor->topDepth = program->layout(editor->topDepth + 1);
  }

  // The character's programs, "~onStart" first, then by their text.
  static std::vector<PEBlock*> sortedPrograms(PECharacter* who) {
    std::vector<PEBlock*> list(who->getPrograms().begin(), who->getPrograms().end());
    std::sort(list.begin(), list.end(), [](PEBlock* a, PEBlock* b) {
      return PEBlock::toText(a, true) < PEBlock::toText(b, true);
    });
    return list;
  }

  // Every program as compact text with its position, in a stable order.
  static std::vector<std::string> scripts(PECharacter* who) {
    std::vector<std::string> texts;
    for (PEBlock* program : who->getPrograms()) {
      texts.push_back(PEBlock::toText(program, true) + " @" + std::to_string(static_cast<int>(program->getX())) +
                      "," + std::to_string(static_cast<int>(program->getY())));
    }
    std::sort(texts.begin(), texts.end());
    return texts;
  }

  PEBlock* programNamed(const std::string& name) const {
    for (PEBlock* program : cat->getPrograms()) {
      if (program->getName() == name) return program;
    }
    return nullptr;
  }

  // A point on the block (inside its top-left corner) in the scene's space.
  engine::Vec2 on(PEBlock* block, const engine::Vec2& offset = engine::Vec2(6, -6)) const {
    engine::Node* parent = block->getSprite(PEBlock::FRAME_SPRITE) != nullptr
                               ? block->getSprite(PEBlock::FRAME_SPRITE)->getParent()
                               : inner;
    return parent->convertToWorldSpace(engine::Vec2(block->getX(), block->getY()) + offset);
  }
  engine::Vec2 canvasPoint(const engine::Vec2& content) const { return inner->convertToWorldSpace(content); }

  // The palette's block of that name; a palette under tabs shows the tab of
  // the block's category first.
  PEBlock* paletteBlock(const std::string& name) {
    PEBlockPickerLayer* palette = editor->getBlockPicker();
    const auto shown = [&]() -> PEBlock* {
      for (PEBlock* block : palette->getShownList()) {
        if (block->getName() == name) return block;
      }
      return nullptr;
    };
    if (PEBlock* block = shown()) return block;
    for (PEBlock* definition : cat->getDefinitions()) {
      if (definition->getName() != name) continue;
      palette->currentCategory = definition->getCategory();
      palette->refresh(false);
      frame();
      break;
    }
    return shown();
  }

  // A finger down, moved through the points with a frame after each, kept down.
  void hold(const engine::Vec2& from, const std::vector<engine::Vec2>& path) {
    began(toWindow(from));
    frame();
    for (const engine::Vec2& p : path) {
      moved(toWindow(p));
      frame();
    }
  }
  void release(const engine::Vec2& at) {
    ended(toWindow(at));
    frame();
  }
  static std::vector<engine::Vec2> line(const engine::Vec2& from, const engine::Vec2& to, int steps) {
    std::vector<engine::Vec2> points;
    for (int i = 1; i <= steps; ++i) points.push_back(from + (to - from) * (static_cast<float>(i) / steps));
    return points;
  }
  // Drags the block by the offset through the canvas.
  void dragBy(PEBlock* block, const engine::Vec2& offset) {
    const engine::Vec2 from = on(block);
    drag(from, from + offset);
  }
  // Drags the block so that its top-left lands on the content point.
  void dragTo(PEBlock* block, const engine::Vec2& content) {
    const engine::Vec2 from = on(block);
    drag(from, canvasPoint(content + engine::Vec2(6, -6)), 10);
  }

  // A free program of the character, shown on the canvas at the content point.
  PEBlock* addProgram(PEBlock* program, const engine::Vec2& at) {
    cat->addProgram(program);
    program->setPosition(at);
    show(program);
    return program;
  }
  static PEBlock* variableReporter(const std::string& name) {
    PEBlock* block = PEBlock::create(PEBlockKind::VARIABLE, PEBlock::VARIABLE);
    block->setVariable(PEVariable::create(name, static_cast<int>(PEVariableScope::INSTANCE)));
    return block;
  }
  static PEBlock* labelled(PEBlockKind kind, int category, const std::string& text) {
    PEBlock* block = PEBlock::create(kind, category);
    PEBlock* label = PEBlock::create(PEBlockKind::LABEL, PEBlock::INTERNAL);
    label->setLabelText(text);
    if (kind == PEBlockKind::FUNCTION) {
      block->appendChild(label);
    } else {
      block->appendArgument(label);
    }
    return block;
  }
  // The argument slot of the "~onStop" program's setVariable that holds "1".
  PEBlock* valueSlot() const {
    PEBlock* set = programNamed("~onStop")->getNext();
    for (PEBlock* part = set->getArgumentLine(); part != nullptr; part = part->getNext()) {
      if (part->is(PEBlockKind::VALUE) && part->getValue() != nullptr && part->getValue()->getText() == "1") return part;
    }
    return nullptr;
  }

  PEScrollingLayer* canvas = nullptr;
  engine::Node* inner = nullptr;
};

TEST_F(DragTest, PaletteBlockShowsItsPreviewUnderAProgramAndConnectsOnRelease) {
  openScripts();
  PEBlock* stop = programNamed("~onStop");
  ASSERT_NE(stop, nullptr);
  const size_t programCount = cat->getPrograms().size();
  PEBlock* last = stop->getLastInChain();
  PEBlock* drum = paletteBlock("@playDrum");
  ASSERT_NE(drum, nullptr);
  const engine::Vec2 grip = on(drum, engine::Vec2(0.7f * drum->getWidth(), -0.7f * drum->getHeight()));
  // The copy's top-left goes where the program's last block ends.
  const engine::Vec2 end = canvasPoint(engine::Vec2(last->getX(), last->getY() - last->getHeight()) +
                                       engine::Vec2(0.7f * drum->getWidth(), -0.7f * drum->getHeight()));
  hold(grip, line(grip, end, 12));
  ASSERT_NE(editor->draggedChain, nullptr);
  ASSERT_NE(editor->previewChain, nullptr);
  EXPECT_EQ(editor->hoverTarget, last);
  EXPECT_EQ(last->getNext(), editor->previewChain);
  EXPECT_NE(PEBlock::toText(stop, true).find("@playDrum"), std::string::npos);
  frame();
  screenshot("canvas-drag");
  release(end);
  EXPECT_EQ(editor->draggedChain, nullptr);
  EXPECT_EQ(editor->previewChain, nullptr);
  ASSERT_NE(last->getNext(), nullptr);
  EXPECT_EQ(last->getNext()->getName(), "@playDrum");
  EXPECT_NE(last->getNext()->getId(), 0);
  EXPECT_EQ(cat->getPrograms().size(), programCount);
  EXPECT_EQ(cat->historyIndex, 0);
}

TEST_F(DragTest, ABlockMovedToAnotherProgramIsUndoneAndRedoneExactly) {
  openScripts();
  PEBlock* start = programNamed("~onStart");
  PEBlock* stop = programNamed("~onStop");
  PEBlock* set = stop->getNext();
  const std::vector<std::string> before = scripts(cat);
  dragTo(set, engine::Vec2(start->getX(), start->getY() - start->getHeight()));
  EXPECT_EQ(start->getNext(), set);
  EXPECT_EQ(stop->getNext(), nullptr);
  const std::vector<std::string> after = scripts(cat);
  EXPECT_NE(after, before);
  EXPECT_EQ(cat->historyIndex, 0);
  EXPECT_TRUE(editor->getScriptsCanvas() != nullptr);

  editor->undoDraggedBlock(false);
  EXPECT_EQ(scripts(cat), before);
  EXPECT_EQ(stop->getNext(), set);
  EXPECT_EQ(cat->historyIndex, -1);
  EXPECT_EQ(cat->historyEnd, 1);
  editor->undoDraggedBlock(false);  // nothing left to undo
  EXPECT_EQ(scripts(cat), before);
  EXPECT_EQ(cat->historyIndex, -1);

  editor->undoDraggedBlock(true);
  EXPECT_EQ(scripts(cat), after);
  EXPECT_EQ(cat->historyIndex, 0);
  editor->undoDraggedBlock(true);  // nothing left to redo
  EXPECT_EQ(scripts(cat), after);
  editor->undoDraggedBlock(false);
  EXPECT_EQ(scripts(cat), before);
  // Each character keeps its own history.
  EXPECT_EQ(dog->historyIndex, -1);
  EXPECT_TRUE(dog->history.empty());
}

TEST_F(DragTest, AChainDroppedOnThePaletteIsDeletedAndComesBackWithUndo) {
  openScripts();
  PEBlock* stop = programNamed("~onStop");
  const std::vector<std::string> before = scripts(cat);
  const size_t count = cat->getPrograms().size();
  PEAudio::takeRequests();
  const engine::Vec2 from = on(stop);
  drag(from, engine::Vec2(150, from.y));
  EXPECT_EQ(cat->getPrograms().size(), count - 1);
  EXPECT_EQ(cat->getPrograms().count(stop), 0u);
  EXPECT_EQ(editor->draggedChain, nullptr);
  editor->undoDraggedBlock(false);
  EXPECT_EQ(scripts(cat), before);
  EXPECT_EQ(cat->getPrograms().count(stop), 1u);
  editor->undoDraggedBlock(true);
  EXPECT_EQ(cat->getPrograms().size(), count - 1);
}

TEST_F(DragTest, ATapWithoutMoveIsRecordedAndANewDragCutsTheRedoTail) {
  openScripts();
  PEBlock* stop = programNamed("~onStop");
  const std::vector<std::string> before = scripts(cat);
  press(on(stop), 2);
  EXPECT_EQ(cat->historyIndex, 0);
  EXPECT_EQ(scripts(cat), before);
  editor->undoDraggedBlock(false);
  EXPECT_EQ(scripts(cat), before);
  EXPECT_EQ(cat->historyIndex, -1);
  EXPECT_EQ(cat->historyEnd, 1);
  // A new drag after the undo: nothing is left to redo.
  press(on(stop->getNext()), 2);
  EXPECT_EQ(cat->historyIndex, 0);
  EXPECT_EQ(cat->historyEnd, 1);
  editor->undoDraggedBlock(true);
  EXPECT_EQ(cat->historyIndex, 0);
  EXPECT_EQ(scripts(cat), before);
}

TEST_F(DragTest, ValueRecordsPutTheOldAndTheNewValueBack) {
  openScripts();
  PEBlock* slot = valueSlot();
  ASSERT_NE(slot, nullptr);
  tap(on(slot));
  EXPECT_NE(PEKeyboard::getCurrent(), nullptr);
  PEKeyboard::dismissCurrent(0);
  ASSERT_EQ(cat->historyIndex, 0);
  PEHistoryRecord& record = cat->history[0];
  EXPECT_EQ(record.source, slot->getId());
  EXPECT_EQ(record.fromValue, picojson::value("1"));
  // What the keyboard writes when the child types 5.
  record.toValue = picojson::value("5");
  PEProgramEditor::setBlockValueJson(slot, record.toValue);
  editor->undoDraggedBlock(false);
  EXPECT_EQ(slot->getValue()->getText(), "1");
  EXPECT_EQ(cat->historyIndex, -1);
  editor->undoDraggedBlock(true);
  EXPECT_EQ(slot->getValue()->getText(), "5");
  editor->undoDraggedBlock(false);
  // A new edit after the undo starts from an empty record.
  tap(on(slot));
  PEKeyboard::dismissCurrent(0);
  ASSERT_EQ(cat->historyIndex, 0);
  EXPECT_EQ(cat->history[0].fromValue, picojson::value("1"));
  EXPECT_TRUE(cat->history[0].toValue.is<picojson::null>());
  // Without an after-value the record changes nothing but is passed over.
  editor->undoDraggedBlock(false);
  EXPECT_EQ(slot->getValue()->getText(), "1");
  EXPECT_EQ(cat->historyIndex, -1);
}

TEST_F(DragTest, AReporterKeepsTheSlotItReplacesAndGivesItBack) {
  openScripts();
  PEBlock* slot = valueSlot();
  ASSERT_NE(slot, nullptr);
  PEBlock* set = slot->getParent();
  PEBlock* score = addProgram(variableReporter("score"), engine::Vec2(300, -20));
  dragTo(score, engine::Vec2(slot->getX(), slot->getY()));
  EXPECT_EQ(score->getParent(), set);
  EXPECT_EQ(score->getDisplacedBlock(), slot);
  EXPECT_EQ(slot->getParent(), nullptr);
  EXPECT_EQ(cat->getPrograms().count(score), 0u);
  EXPECT_EQ(cat->history[0].out, slot->getId());
  dragTo(score, engine::Vec2(300, -20));
  EXPECT_EQ(slot->getParent(), set);
  EXPECT_EQ(score->getParent(), nullptr);
  EXPECT_EQ(score->getDisplacedBlock(), nullptr);
  EXPECT_EQ(cat->getPrograms().count(score), 1u);
  EXPECT_EQ(slot->getValue()->getText(), "1");
}

// A value dragged by its middle with the pointer over the middle of a slot of
// "say Hello! 2 secs" covers that slot, and lands in it; put back out of the
// block, it lands in the other slot the same way. Each slot is tried from two
// sides: the value dragged from the right of the block and from above it.
TEST_F(DragTest, AValueDroppedOverASlotLandsInTheSlotItCovers) {
  fixture.programs[kCatId].push_back(program("~onTap", R"({"call":"@say","callArgs":["Hello!","2"]})"));
  openScripts();
  PEBlock* say = programNamed("~onTap")->getNext();
  ASSERT_NE(say, nullptr);
  ASSERT_EQ(say->getName(), "@say");
  std::vector<PEBlock*> slots;
  for (PEBlock* part = say->getArgumentLine(); part != nullptr; part = part->getNext()) {
    if (part->is(PEBlockKind::VALUE)) slots.push_back(part);
  }
  ASSERT_EQ(slots.size(), 2u);
  PEBlock* score = addProgram(variableReporter("score"), engine::Vec2(say->getX() + 260, say->getY() + 50));
  const engine::Vec2 middleOf(score->getWidth() / 2, -score->getHeight() / 2);
  for (const engine::Vec2& away : {engine::Vec2(say->getX() + 260, say->getY() + 50),
                                   engine::Vec2(say->getX() + 60, say->getY() + 90)}) {
    for (size_t i = 0; i < slots.size(); ++i) {
      PEBlock* slot = slots[i];
      const std::string text = slot->getValue()->getText();
      // The pointer over the slot's middle, the value held by its middle.
      const engine::Vec2 over(slot->getX() + slot->getWidth() / 2, slot->getY() - slot->getHeight() / 2);
      const engine::Vec2 from = on(score, middleOf);
      drag(from, canvasPoint(over), 16);
      EXPECT_EQ(score->getParent(), say) << "dropped over \"" << text << "\"";
      EXPECT_EQ(score->getDisplacedBlock(), slot)
          << "dropped over \"" << text << "\", the value took the place of \""
          << (score->getDisplacedBlock() != nullptr && score->getDisplacedBlock()->getValue() != nullptr
                  ? score->getDisplacedBlock()->getValue()->getText()
                  : std::string("nothing"))
          << "\"";
      // Out again, to where the next drag starts.
      drag(on(score, middleOf), canvasPoint(away + middleOf), 10);
      ASSERT_EQ(score->getParent(), nullptr);
      ASSERT_EQ(slot->getParent(), say) << "\"" << text << "\" is not given back";
    }
  }
}

// A slot that blinked under a value held over it is whole again once the
// value has gone in and left it: dragged out again, or taken out by undo,
// and after a second drop that passes over it on the way to the other slot.
TEST_F(DragTest, ASlotThatBlinkedUnderAValueIsShownWholeWhenItComesBack) {
  fixture.programs[kCatId].push_back(program("~onTap", R"({"call":"@say","callArgs":["Hello!","2"]})"));
  openScripts();
  PEBlock* say = programNamed("~onTap")->getNext();
  ASSERT_NE(say, nullptr);
  std::vector<PEBlock*> slots;
  for (PEBlock* part = say->getArgumentLine(); part != nullptr; part = part->getNext()) {
    if (part->is(PEBlockKind::VALUE)) slots.push_back(part);
  }
  ASSERT_EQ(slots.size(), 2u);
  PEBlock* seconds = slots[1];
  const engine::Vec2 away(say->getX() + 260, say->getY() + 50);
  PEBlock* score = addProgram(variableReporter("score"), away);
  const engine::Vec2 middleOf(score->getWidth() / 2, -score->getHeight() / 2);
  const auto middleOfSlot = [](PEBlock* slot) {
    return engine::Vec2(slot->getX() + slot->getWidth() / 2, slot->getY() - slot->getHeight() / 2);
  };
  // Every part of the slot drawn fully opaque.
  const auto whole = [&] {
    bool all = true;
    for (engine::Node* node : {seconds->getSprite(PEBlock::FRAME_SPRITE), seconds->getValueLabel()}) {
      if (node != nullptr && node->getOpacity() != 255) all = false;
    }
    return all;
  };
  // Held over the seconds long enough to blink, then dropped in.
  const auto dropIntoSeconds = [&] {
    const engine::Vec2 from = on(score, middleOf);
    const engine::Vec2 to = canvasPoint(middleOfSlot(seconds));
    hold(from, line(from, to, 10));
    for (int i = 0; i < 20; ++i) {
      moved(toWindow(to + engine::Vec2(0, (i % 2) * 2.0f)));
      frame();
    }
    release(to);
  };
  struct Case {
    const char* way;
    bool byUndo;
  };
  for (const Case& c : {Case{"dragged out", false}, Case{"undone", true}}) {
    SCOPED_TRACE(c.way);
    dropIntoSeconds();
    ASSERT_EQ(score->getDisplacedBlock(), seconds);
    if (c.byUndo) {
      editor->undoDraggedBlock(false);
    } else {
      drag(on(score, middleOf), canvasPoint(away + middleOf), 10);
    }
    ASSERT_EQ(seconds->getParent(), say);
    frames(30);
    EXPECT_TRUE(whole()) << "\"2\" stays dimmed";
    // Next the value passes over the seconds into the text.
    const engine::Vec2 from = on(score, middleOf);
    const engine::Vec2 passing = canvasPoint(middleOfSlot(seconds));
    hold(from, line(from, passing, 8));
    frames(15);
    const engine::Vec2 text = canvasPoint(middleOfSlot(slots[0]));
    for (const engine::Vec2& p : line(passing, text, 8)) {
      moved(toWindow(p));
      frame();
    }
    release(text);
    ASSERT_EQ(score->getDisplacedBlock(), slots[0]);
    frames(30);
    EXPECT_TRUE(whole()) << "\"2\" stays dimmed after the value went into the text";
    drag(on(score, middleOf), canvasPoint(away + middleOf), 10);
    ASSERT_EQ(slots[0]->getParent(), say);
  }
}

TEST_F(DragTest, AFunctionInTheSlotIsPushedOutBesideItsHolder) {
  openScripts();
  PEBlock* slot = valueSlot();
  ASSERT_NE(slot, nullptr);
  PEBlock* set = slot->getParent();
  PEBlock* random = addProgram(labelled(PEBlockKind::FUNCTION, PEBlock::OPERATOR, "random"), engine::Vec2(300, -20));
  dragTo(random, engine::Vec2(slot->getX(), slot->getY()));
  ASSERT_EQ(random->getParent(), set);
  // Below the canvas' undo button, which keeps clear of the scene's corner buttons.
  PEBlock* score = addProgram(variableReporter("score"), engine::Vec2(300, -120));
  dragTo(score, engine::Vec2(random->getX() + 2, random->getY()));
  EXPECT_EQ(score->getParent(), set);
  EXPECT_EQ(random->getParent(), nullptr);
  EXPECT_EQ(cat->getPrograms().count(random), 1u);
  EXPECT_FLOAT_EQ(random->getX(), set->getX() + set->getWidth() + 10);
  EXPECT_FLOAT_EQ(random->getY(), set->getY() - 10);
  EXPECT_FALSE(random->isDeleteMode());
}

TEST_F(DragTest, ADefinitionDroppedOnThePaletteComesBackOnTheNextFrame) {
  openScripts();
  PEBlock* definition = labelled(PEBlockKind::DEFINE, PEBlock::INTERNAL, "jump");
  definition->setName("jump");
  addProgram(definition, engine::Vec2(300, -20));
  const size_t count = cat->getPrograms().size();
  PEAudio::takeRequests();
  const engine::Vec2 from = on(definition);
  began(toWindow(from));
  frame();
  for (const engine::Vec2& p : line(from, engine::Vec2(150, from.y), 8)) {
    moved(toWindow(p));
    frame();
  }
  ended(toWindow(engine::Vec2(150, from.y)));
  EXPECT_EQ(cat->getPrograms().count(definition), 0u);
  EXPECT_TRUE(played("se/cancel.m4a"));
  frame();
  frame();
  EXPECT_EQ(cat->getPrograms().count(definition), 1u);
  EXPECT_EQ(cat->getPrograms().size(), count);
  EXPECT_EQ(cat->historyEnd, cat->historyIndex + 1);
}

TEST_F(DragTest, PaletteAndTappedValueThresholds) {
  openScripts();
  // The thresholds are distances in the drag layer, which draws at the
  // canvas's scale: at scale 1 they are points of the window.
  editor->getScriptsCanvas()->innerNode->setScale(1);
  editor->onScroll(editor->getScriptsCanvas());
  frame();
  PEBlock* drum = paletteBlock("@playDrum");
  ASSERT_NE(drum, nullptr);
  const float w = editor->getBlockPicker()->tabBar->getContentSize().width +
                  editor->getBlockPicker()->blocksArea->getContentSize().width;
  const engine::Vec2 left = on(drum);
  // The edge rows start at the right end of the widest block, scrolled into
  // view: from there the palette's right edge lies within half its width.
  PEBlock* wide = drum;
  for (PEBlock* block : editor->getBlockPicker()->getShownList()) {
    if (block->getX() + block->getWidth() > wide->getX() + wide->getWidth()) wide = block;
  }
  engine::Node* list = editor->getBlockPicker()->blocksArea->innerNode;
  const float listTop = list->getPositionY();
  const engine::Vec2 right = [&] {
    list->setPositionY(editor->getBlockPicker()->blocksArea->getContentSize().height / 2 - wide->getY());
    return on(wide, engine::Vec2(wide->getWidth() - 4, -6));
  }();
  list->setPositionY(listTop);
  frame();
  // The palette's right edge in the scene: x = W + 80 in the drag layer.
  const float edge = editor->getDragLayer()->convertToWorldSpace(engine::Vec2(w + 80, 0)).x;
  const struct {
    const char* name;
    engine::Vec2 from;
    engine::Vec2 to;
    bool taken;
  } palette[] = {
      {"16 across", left, left + engine::Vec2(16, 0), false},
      {"17 across", left, left + engine::Vec2(17, 0), true},
      {"slanting, short of half the palette", left, left + engine::Vec2(w / 2 - 1, 20), false},
      {"slanting, past half the palette", left, left + engine::Vec2(w / 2 + 1, 20), true},
      {"short of the right edge", right, engine::Vec2(edge - 1, right.y + 20), false},
      {"past the right edge", right, engine::Vec2(edge + 1, right.y + 20), true},
  };
  for (const auto& row : palette) {
    SCOPED_TRACE(row.name);
    ASSERT_LT(std::abs(row.to.x - row.from.x), w / 2 + 2);
    list->setPositionY(row.from == right ? editor->getBlockPicker()->blocksArea->getContentSize().height / 2 - wide->getY()
                                         : listTop);
    frame();
    began(toWindow(row.from));
    frame();
    moved(toWindow(row.to));
    frame();
    EXPECT_EQ(editor->draggedChain != nullptr, row.taken);
    // Dropped back on the palette: nothing stays.
    release(row.from);
    EXPECT_EQ(editor->draggedChain, nullptr);
  }

  PEBlock* slot = valueSlot();
  const engine::Vec2 at = on(slot);
  const std::vector<std::string> before = scripts(cat);
  const struct {
    engine::Vec2 move;
    bool tap;
  } values[] = {{{16, 0}, true}, {{17, 0}, false}, {{0, -32}, true}, {{0, -33}, false}};
  for (const auto& row : values) {
    SCOPED_TRACE(row.move.x + row.move.y);
    began(toWindow(at));
    frame();
    moved(toWindow(at + row.move));
    frame();
    EXPECT_EQ(editor->tappedValueBlock == slot, row.tap);
    EXPECT_EQ(editor->draggedChain == slot->getParent() && editor->draggedChain != nullptr, !row.tap);
    release(at + row.move);
    PEKeyboard::dismissCurrent(0);
    // A tap leaves a value record, a drag a move: undo puts all back.
    editor->undoDraggedBlock(false);
    EXPECT_EQ(scripts(cat), before);
  }
}

TEST_F(DragTest, SixQuickReversalsBreakOffTheBlocksBelow) {
  openScripts();
  PEBlock* stop = programNamed("~onStop");
  PEBlock* set = stop->getNext();
  const size_t count = cat->getPrograms().size();
  const engine::Vec2 from = on(stop);
  std::vector<engine::Vec2> path;
  for (int i = 0; i < 6; ++i) {
    path.push_back(from + engine::Vec2(40, 0));
    path.push_back(from);
  }
  // Five reversals so far (right, left, ... , right, left is six moves apart).
  hold(from, std::vector<engine::Vec2>(path.begin(), path.begin() + 6));
  EXPECT_EQ(stop->getNext(), set);
  EXPECT_EQ(editor->shakeCount, 5);
  moved(toWindow(path[6]));
  frame();
  EXPECT_EQ(stop->getNext(), nullptr);
  EXPECT_EQ(cat->getPrograms().count(set), 1u);
  EXPECT_EQ(editor->shakeCount, -1);
  EXPECT_EQ(cat->historyIndex, 1);
  // A seventh reversal changes nothing more.
  moved(toWindow(path[7]));
  frame();
  moved(toWindow(path[8]));
  frame();
  EXPECT_EQ(cat->getPrograms().size(), count + 1);
  EXPECT_EQ(cat->historyIndex, 1);
  release(path[8]);
  // Undo joins the broken-off blocks again.
  editor->undoDraggedBlock(false);
  editor->undoDraggedBlock(false);
  EXPECT_EQ(stop->getNext(), set);
  EXPECT_EQ(cat->getPrograms().size(), count);
}

TEST_F(DragTest, APathTallerThan100NeverShakes) {
  openScripts();
  PEBlock* stop = programNamed("~onStop");
  PEBlock* set = stop->getNext();
  const engine::Vec2 from = on(stop);
  std::vector<engine::Vec2> path = {from + engine::Vec2(0, 101), from};
  for (int i = 0; i < 8; ++i) {
    path.push_back(from + engine::Vec2(40, 0));
    path.push_back(from);
  }
  hold(from, path);
  EXPECT_EQ(stop->getNext(), set);
  EXPECT_EQ(editor->shakeCount, -1);
  release(from);
}

TEST_F(DragTest, TheSameReversalsSlowlyDoNotShake) {
  openScripts();
  PEBlock* stop = programNamed("~onStop");
  PEBlock* set = stop->getNext();
  const engine::Vec2 from = on(stop);
  began(toWindow(from));
  frame();
  for (int i = 0; i < 8; ++i) {
    moved(toWindow(from + engine::Vec2(i % 2 == 0 ? 40 : 0, 0)));
    frames(40);
  }
  EXPECT_EQ(stop->getNext(), set);
  EXPECT_LE(editor->shakeCount, 1);
  release(from);
}

TEST_F(DragTest, TappedProgramsRunByTheProjectOption) {
  const struct {
    int option;
    const char* program;
    int runMode;
  } rows[] = {
      {0, "~onStop", PEProgramEditor::RUN_STOPPED},
      {1, "~onStop", PEProgramEditor::RUN_TAPPED_BLOCK},
      {2, "~onStop", PEProgramEditor::RUN_STOPPED},
      {2, "~onStart", PEProgramEditor::RUN_PLAY},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.option) + " " + row.program);
    fixture.attributes = R"("tapBlockToPlay":)" + std::to_string(row.option);
    openScripts();
    PEAudio::takeRequests();
    press(on(programNamed(row.program)), 2);
    EXPECT_EQ(editor->runMode, row.runMode);
    EXPECT_EQ(played("se/execute.m4a"), row.runMode != PEProgramEditor::RUN_STOPPED);
    editor->onButtonTappedStopProgram();
    frames(2);
    for (PEBlock* program : cat->getPrograms()) program->detachSpritesRecursive();
  }
}

TEST_F(DragTest, ThePullTabWidensThePalette) {
  openScripts();
  engine::Node* tab = editor->getPullTab();
  ASSERT_NE(tab, nullptr);
  PEScrollingLayer* list = editor->getBlockPicker()->blocksArea;
  const float width = list->getContentSize().width;
  const engine::Vec2 from = canvas->convertToWorldSpace(tab->getPosition());
  // The palette's right edge, where the canvas starts, follows the finger.
  const engine::Vec2 to = from + engine::Vec2(60, 0);
  hold(from, {from + engine::Vec2(30, 0), to});
  EXPECT_EQ(editor->grabbedPullTab, tab);
  EXPECT_NEAR(canvas->getPositionX(), canvas->getParent()->convertToNodeSpace(to).x, 1.0f);
  EXPECT_GT(list->getContentSize().width, width + 50);
  release(to);
  EXPECT_EQ(editor->grabbedPullTab, nullptr);
}

TEST_F(DragTest, TheCodeTitleStaysReadableWhenThePullTabWidensThePalette) {
  openScripts();
  engine::Node* tab = editor->getPullTab();
  ASSERT_NE(tab, nullptr);
  ASSERT_NE(editor->codeTitle, nullptr);
  // The palette is pulled out until little more than the undo and redo
  // buttons are left of the canvas.
  const engine::Vec2 from = canvas->convertToWorldSpace(tab->getPosition());
  const engine::Vec2 to =
      canvas->convertToWorldSpace(engine::Vec2(canvas->getContentSize().width - 200, tab->getPositionY()));
  hold(from, line(from, to, 6));
  ASSERT_EQ(editor->grabbedPullTab, tab);
  ASSERT_LT(canvas->getContentSize().width, 300);
  // 12 points of the title's 24 at the least, the size of the tab labels.
  EXPECT_GE(editor->codeTitle->getScaleX(), 0.5f);
  EXPECT_EQ(editor->codeTitle->getScaleX(), editor->codeTitle->getScaleY());
  release(to);
}

TEST_F(DragTest, ASecondFingerDropsTheChainAndTakesTheBlockItTouches) {
  openScripts();
  PEBlock* start = programNamed("~onStart");
  PEBlock* stop = programNamed("~onStop");
  const engine::Vec2 from = on(stop);
  const engine::Vec2 to = from + engine::Vec2(120, 0);
  hold(from, line(from, to, 4));
  ASSERT_EQ(editor->draggedChain, stop);
  const engine::Vec2 second = on(start);
  began(toWindow(second), 1);
  frame();
  EXPECT_EQ(editor->draggedChain, start);
  EXPECT_EQ(cat->getPrograms().count(stop), 1u);
  EXPECT_NEAR(stop->getX(), 40 + 120, 0.01);
  moved(toWindow(second + engine::Vec2(0, -30)), 1);
  frame();
  ended(toWindow(second + engine::Vec2(0, -30)), 1);
  ended(toWindow(to), 0);
  frame();
  EXPECT_EQ(editor->draggedChain, nullptr);
  EXPECT_NEAR(start->getY(), -20 - 30, 0.01);
}

// A teacher chooses blocks by dragging them from the palette into the second
// palette: taken there, they are chosen where they land, and nothing stays on
// the canvas; a block already chosen, or dropped anywhere else, is cancelled.
TEST_F(DragTest, BlocksDraggedIntoTheChooserAreChosenAndNeverLandOnTheCanvas) {
  openScripts(1);
  PEBlockPickerLayer* chooser = editor->getBlockChooser();
  ASSERT_NE(chooser, nullptr);
  chooser->setCharacter(cat, true);
  chooser->getTrashButton()->tap();
  chooser->show();
  chooser->refresh(false);
  frame();
  ASSERT_TRUE(chooser->isVisible());
  const size_t programCount = cat->getPrograms().size();
  const engine::Vec2 inside =
      chooser->convertToWorldSpace(engine::Vec2(chooser->getWidth() / 2, chooser->getContentSize().height / 2));
  const auto chosenNames = [chooser] {
    std::vector<std::string> names;
    for (PEBlock* block : chooser->chosenList) names.push_back(block->getName());
    return names;
  };
  const auto dragOut = [&](const std::string& name, const engine::Vec2& to) {
    PEBlock* block = paletteBlock(name);
    if (block == nullptr) return false;
    const engine::Vec2 grip = on(block, engine::Vec2(0.7f * block->getWidth(), -0.7f * block->getHeight()));
    PEAudio::takeRequests();
    hold(grip, line(grip, to, 12));
    const bool dragging = editor->draggedChain != nullptr;
    release(to);
    return dragging;
  };

  ASSERT_TRUE(dragOut("@playDrum", inside));
  EXPECT_TRUE(played("se/connected.m4a"));
  EXPECT_EQ(chosenNames(), (std::vector<std::string>{"@playDrum"}));
  EXPECT_EQ(editor->draggedChain, nullptr);
  EXPECT_EQ(cat->getPrograms().size(), programCount);

  // Chosen once only.
  ASSERT_TRUE(dragOut("@playDrum", inside));
  EXPECT_TRUE(played("se/cancel.m4a"));
  EXPECT_EQ(chosenNames(), (std::vector<std::string>{"@playDrum"}));

  // Dropped on the canvas beside the chooser: nothing is chosen or placed.
  const engine::Vec2 beside = chooser->convertToWorldSpace(
      engine::Vec2(chooser->getWidth() + 60, chooser->getContentSize().height / 2));
  ASSERT_TRUE(dragOut("@say", beside));
  EXPECT_TRUE(played("se/cancel.m4a"));
  EXPECT_EQ(chosenNames(), (std::vector<std::string>{"@playDrum"}));
  EXPECT_EQ(editor->draggedChain, nullptr);
  EXPECT_EQ(cat->getPrograms().size(), programCount);
}

}  // namespace
}  // namespace editortest
