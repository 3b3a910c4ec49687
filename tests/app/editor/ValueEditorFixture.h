// The value editors' fixture: the programming scene of the fixture project
// with Cat's code view open on one program whose blocks carry a value of
// every kind the editors handle, and a tap on a value reproduced as the
// touch handler makes it (the block kept in `tappedValueBlock`, a value
// record pushed with the old value).
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/editor/EditorSceneFixture.h"
#include "blocks/PEBlock.h"
#include "script/PEListenerManager.h"
#include "script/PEValue.h"
#include "stage/PECharacter.h"
#include "stage/PEHistoryRecord.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PESelectBox.h"
#include "ui/PESelectBoxItem.h"
#include "utils/PEJsonUtils.h"

namespace editortest {

inline const char* kValueDefinitions = R"([
{"attributes":{"blockType":"defineListener","definitionId":"~onMessage","group":"Message"},
 "input":[{"type":"inLabel","value":"when I receive"},{"type":"inValue","value":"m","picker":"message"}]},
{"attributes":{"blockType":"defineListener","definitionId":"~onKeyPressed","group":"Message"},
 "input":[{"type":"inLabel","value":"when pressed"},{"type":"inValue","value":"k","picker":"key"}]},
{"attributes":{"blockType":"defineListener","definitionId":"~onKeyReleased","group":"Message"},
 "input":[{"type":"inLabel","value":"when released"},{"type":"inValue","value":"k","picker":"key"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@pick","group":"Motion"},
 "input":[{"type":"inLabel","value":"pick"},
  {"type":"inValue","value":"c","picker":"character"},{"type":"inValue","value":"p","picker":"pose"},
  {"type":"inValue","value":"s","picker":"sound"},{"type":"inValue","value":"j","picker":"project"},
  {"type":"inValue","value":"b","picker":"block"},
  {"type":"inValue","value":"o","picker":"select","options":{"a":"Apple","b":"Banana","n":["not","text"]}},
  {"type":"inValue","value":"col","picker":"color"},{"type":"inValue","value":"ang","picker":"angle"},
  {"type":"inValue","value":"note","picker":"note"},{"type":"inValue","value":"num"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@sendTo","group":"Message"},
 "input":[{"type":"inLabel","value":"send to"},{"type":"inValue","value":"c","picker":"character"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@stopProcessor","group":"Flow"},
 "input":[{"type":"inLabel","value":"stop"},
  {"type":"inValue","value":"w","picker":"select","options":{"all":"all","other":"other scripts","this":"this script"}}]}
])";

// The argument slots of "@pick", in display order.
enum PickSlot { CHARACTER, POSE, SOUND, PROJECT, BLOCK, SELECT, COLOR, ANGLE, NOTE, NUMBER };

class ValueEditorTest : public EditorSceneTest {
 protected:
  void TearDown() override {
    PESelectBox::close();
    if (editor != nullptr) editor->endDialog();
    // The canvas goes with the scene: the blocks put on it give their sprites
    // back first, as the canvas does when it is cleared.
    if (cat != nullptr) {
      for (PEBlock* program : cat->getPrograms()) program->removeSpritesRecursive();
    }
    EditorSceneTest::TearDown();
  }

  // Opens the scene with the value definitions in Cat and the program
  //   ~onMessage("hello") · @pick(Dog, "", "", "", "", a, #102030, 30, 60, 7)
  //   · @sendTo(Dog) · @stopProcessor(all)
  // shown in Cat's code view.
  void openValues() {
    open();
    cat->loadProgramsFromJson(parse(kValueDefinitions), false);
    listener = addProgram(
        R"({"call":"~onMessage","callArgs":["hello"]},)"
        R"({"call":"@pick","callArgs":["@character:10000003","","","","","a","@color:102030","30","60","7"]},)"
        R"({"call":"@sendTo","callArgs":["@character:10000003"]},{"call":"@stopProcessor","callArgs":["all"]})",
        300);
    ASSERT_NE(listener, nullptr);
    pick = listener->getNext();
    ASSERT_NE(pick, nullptr);
    openCodeView(cat);
    bringIntoView(listener);
  }

  // Scrolls the canvas so the block's top left corner lies near the canvas's
  // top left corner, where the child sees it and its choosers open beside it.
  void bringIntoView(PEBlock* block) {
    PEScrollingLayer* canvas = editor->getScriptsCanvas();
    const float s = canvas->innerNode->getScale();
    const float h = canvas->getContentSize().height;
    canvas->innerNode->setPosition(60 - block->getX() * s, h - 90 - block->getY() * s);
    editor->onScroll(canvas);
    frame();
  }

  static picojson::value parse(const std::string& text) {
    picojson::value json;
    EXPECT_EQ(picojson::parse(json, text), "");
    return json;
  }

  // A program of Cat from its statements, on the canvas; answers its top block.
  PEBlock* addProgram(const std::string& statements, int y) {
    const std::set<PEBlock*> before = cat->getPrograms();
    cat->loadProgramsFromJson(parse(R"([{"attributes":{"type":"program","x":20,"y":)" + std::to_string(y) +
                                    R"(},"program":[)" + statements + "]}]"),
                              false);
    PEBlock* top = nullptr;
    for (PEBlock* program : cat->getPrograms()) {
      if (before.count(program) == 0) top = program;
    }
    if (top == nullptr) return nullptr;
    top->addToLayer(editor->getScriptsCanvas()->innerNode, true);
    top->measure();
    top->layout(0);
    return top;
  }

  PEBlock* slot(PickSlot n) const { return pick->getValueArgument(static_cast<int>(n)); }
  PEBlock* sendSlot() const { return pick->getNext()->getValueArgument(0); }
  PEBlock* stopSlot() const { return pick->getNext()->getNext()->getValueArgument(0); }

  // What the touch handler does for a tap on a value block before it calls
  // the editor of the value's type.
  PEHistoryRecord* tapValue(PEBlock* value) {
    tapped = value;
    value->retain();
    editor->tappedValueBlock = value;
    PEHistoryRecord* record = editor->pushHistoryRecord(false);
    EXPECT_NE(record, nullptr);
    if (record != nullptr) {
      record->source = value->getId();
      record->fromValue = PEProgramEditor::getBlockValueJson(value);
    }
    return record;
  }
  // ... and after: the touch has ended.
  void endTap() {
    if (editor->tappedValueBlock != nullptr) editor->tappedValueBlock->release();
    editor->tappedValueBlock = nullptr;
  }
  template <class Open>
  void tapAndOpen(PEBlock* value, Open open) {
    tapValue(value);
    // Through std::invoke: GCC's vptr check reads a `->*` call's member
    // pointer as if it were the fixture and reports a false mismatch.
    std::invoke(open, editor);
    endTap();
  }

  // The open chooser lies inside the window, at least one row high, on its
  // white panel (read from the presented frame).
  void expectChooserOnScreen() {
    PESelectBox* box = PESelectBox::getCurrent();
    ASSERT_NE(box, nullptr);
    engine::Layer* list = box->getContentLayer();
    const engine::Vec2 low = list->getParent()->convertToWorldSpace(list->getPosition());
    const engine::Size size = list->getContentSize() * list->getScale();
    const engine::Size window = designSize();
    EXPECT_GE(low.x, 0);
    EXPECT_GE(low.y, 0);
    EXPECT_LE(low.x + size.width, window.width + 0.5f);
    EXPECT_LE(low.y + size.height, window.height + 0.5f);
    ASSERT_FALSE(box->getScrollingLayer()->innerNode->getChildren().empty());
    const float rowHeight = box->getScrollingLayer()->innerNode->getChildren().at(0)->getContentSize().height;
    EXPECT_GE(size.height + 0.5f, rowHeight * list->getScale());
    frames(2);
    const uitest::Rgb panel = pixel(static_cast<int>((low.x + 2) * view->getScaleX()),
                                    static_cast<int>((low.y + size.height - rowHeight * list->getScale() / 2) *
                                                     view->getScaleY()));
    EXPECT_GT(panel.r + panel.g + panel.b, 3 * 220) << panel;
  }

  // The open chooser's rows: value and text.
  static std::vector<std::pair<std::string, std::string>> rows() {
    std::vector<std::pair<std::string, std::string>> found;
    PESelectBox* box = PESelectBox::getCurrent();
    if (box == nullptr) return found;
    for (engine::Node* child : box->getScrollingLayer()->innerNode->getChildren()) {
      if (auto* row = dynamic_cast<PESelectBoxItem*>(child))
        found.emplace_back(row->getValue(), row->getText());
    }
    return found;
  }
  static std::vector<std::string> rowValues() {
    std::vector<std::string> values;
    for (const auto& row : rows()) values.push_back(row.first);
    return values;
  }
  static PESelectBoxItem* row(const std::string& value) {
    PESelectBox* box = PESelectBox::getCurrent();
    if (box == nullptr) return nullptr;
    for (engine::Node* child : box->getScrollingLayer()->innerNode->getChildren()) {
      auto* item = dynamic_cast<PESelectBoxItem*>(child);
      if (item != nullptr && item->getValue() == value) return item;
    }
    return nullptr;
  }
  // The row chosen, as the box reports a tap on it.
  void choose(const std::string& value) {
    PESelectBox* box = PESelectBox::getCurrent();
    ASSERT_NE(box, nullptr);
    box->onSelect(nullptr, tapped, value);
  }

  std::string text(PEBlock* block) const { return PEBlock::toText(block, true); }
  PEHistoryRecord* record() const { return cat->getCurrentHistory(); }

  PEBlock* listener = nullptr;
  PEBlock* pick = nullptr;
  PEBlock* tapped = nullptr;
};

}  // namespace editortest
