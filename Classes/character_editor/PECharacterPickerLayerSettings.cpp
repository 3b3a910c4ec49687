// The "Sprite Settings" dialog of the selected character: Yes/No rows for its
// flags, the backdrop's grid size and, for developers, its pickable
// characters and block limits as text. Nothing changes before OK.
#include <algorithm>
#include <memory>

#include "character_editor/PECharacterPickerLayer.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/Label.h"
#include "stage/PECharacter.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PESelectBox.h"
#include "utils/PEJsonUtils.h"
#include "utils/PENumberUtils.h"
#include "utils/PEStringUtils.h"

namespace {

const engine::Color4B kInk(30, 40, 34, 255);
// Captions start at this x, while controls end at kControlX because they are anchored on their
// right edge. A control 128 wide thus covers 372 to 500.
constexpr float kLabelX = 80;
constexpr float kControlX = 500;
constexpr int kGridKeyboardKind = 7;

// The rows' controls, found again on OK; any may be missing for this kind of character.
struct SettingsControls {
  // Filled in by showSettingsDialog. A pointer left null makes the OK handler leave the matching
  // setting as it is.
  PEInputBox* visible = nullptr;
  PEInputBox* grid = nullptr;
  PEInputBox* dragging = nullptr;
  PEInputBox* callCounts = nullptr;
  PEInputBox* frame = nullptr;
  PEInputBox* pickable = nullptr;
  PEInputBox* maxBlocks = nullptr;
};

// The translated word is both what the box shows and what the OK handler compares to read the
// answer back.
std::string yesOrNo(bool yes) { return tr(yes ? "Yes" : "No"); }

}  // namespace

// `whole` must not be null and must be checked by the caller: a returned 0 can mean either a real
// zero or a text that is not an integer.
int PECharacterPickerLayer::clampGridSizeText(const std::string& text, bool* whole) {
  *whole = isInteger(text);
  if (!*whole) return 0;
  // Clamped as a 64-bit number before narrowing, so a large value cannot wrap when it becomes an
  // int. A parsed 250 gives 100 and -5 gives 0.
  return static_cast<int>(std::clamp<int64_t>(toInt64(text), 0, 100));
}

bool PECharacterPickerLayer::applyMaxBlocksText(PECharacter* character, const std::string& text) {
  bool complete = false;
  const picojson::value limits = parseJson(text, &complete);
  // A text that is not one whole JSON object keeps the limits as they were.
  if (!complete || !limits.is<picojson::object>()) return false;
  // Reached just with a whole object, so a half-typed text such as one lacking its closing brace
  // never gets here and the result is false.
  character->setMaxBlocks(limits);
  return true;
}

// Turns ids into names, each followed by a comma, as in "Cat,Dog,". Ids that no longer belong to a
// character are left out, so pressing OK stores the list without them.
std::string PECharacterPickerLayer::pickableText(PECharacter* character) const {
  std::string text;
  for (int32_t id : character->pickableCharacters) {
    if (const PECharacter* pickable = findCharacterById(id)) text += pickable->getName() + ",";
  }
  return text;
}

// Reverse of pickableText, which also accepts ids typed by hand. Order and repetitions are kept,
// and pieces that match no character are dropped.
std::vector<int32_t> PECharacterPickerLayer::parsePickableText(const std::string& text) const {
  std::vector<int32_t> ids;
  // Commas separate one piece more than there are commas: "Cat,Dog," has two, which makes three
  // pieces, the last one empty.
  const int pieces = static_cast<int>(std::count(text.begin(), text.end(), ',')) + 1;
  for (const std::string& piece : split(text, ',', pieces)) {
    if (isInteger(piece)) {
      if (const PECharacter* character = findCharacterById(toInt(piece))) ids.push_back(character->getId());
    } else if (const PECharacter* character = findCharacterByName(piece)) {
      ids.push_back(character->getId());
    }
  }
  return ids;
}

// Fills the rows from the selected character's present values and leaves all writing to the OK
// handler, so closing the box another way discards the edits. The character is fixed here;
// selecting another one later does not redirect the dialog.
void PECharacterPickerLayer::showSettingsDialog() {
  PECharacter* character = _selectedCharacter;
  if (character == nullptr || _dialogParent == nullptr) return;
  PEProgramEditor* editor = PEProgramEditor::getInstance();
  // The title's size, then the message's, then the margin.
  PEDialogBox* box = PEDialogBox::create(_dialogParent, this, engine::Size(600, 370), tr("Sprite Settings"), "", 24,
                                         14, 16);
  if (box == nullptr) return;
  box->swallowTouches = true;
  box->modal = true;
  box->setCloseButton(30);
  const engine::Size content = box->contentLayer->getContentSize();
  // The lowest 80 units stay free for the OK button, which is 60 high and centred at 40, so it
  // covers 10 to 70.
  PEScrollingLayer* rows = PEScrollingLayer::create(0, content.width, content.height - 80);
  rows->setPosition(engine::Vec2(0, 80));
  box->contentLayer->addChild(rows);

  // Shared because the OK handler needs the pointers long after this function has returned; the
  // handler's copy keeps the struct alive.
  auto controls = std::make_shared<SettingsControls>();
  auto addRow = [&](const std::string& label, float y, const engine::Size& size, int fontSize,
                    const std::string& text) {
    if (engine::Label* caption = PELabel::create(tr(label), 20)) {
      caption->setTextColor(kInk);
      caption->setAnchorPoint(engine::Vec2(0, 0.5f));
      caption->setPosition(engine::Vec2(kLabelX, y));
      rows->innerNode->addChild(caption);
    }
    PEInputBox* input = PEInputBox::create(_dialogParent, box->frameLayer, size, fontSize, text, nullptr);
    // The control is named by the untranslated label, so it can be found under the same name in
    // every language. Only the caption goes through tr.
    input->setName(label);
    input->setAnchorPoint(engine::Vec2(1, 0.5f));
    input->setPosition(engine::Vec2(kControlX, y));
    input->setTextMargins(10, 10);
    rows->innerNode->addChild(input);
    return input;
  };
  auto addYesNo = [&](const std::string& label, float y, bool yes) {
    PEInputBox* input = addRow(label, y, engine::Size(128, 50), 20, yesOrNo(yes));
    PESelectBox::offerYesOrNo(box, input);
    return input;
  };

  const bool backdrop = character->isBackdrop();
  controls->visible = addYesNo(N_("Show to student"), -30, !character->invisibleOnPalet);
  if (backdrop) {
    const int grid = editor != nullptr ? editor->gridSize : 0;
    PEInputBox* input = addRow(N_("Grid size"), -90, engine::Size(128, 50), 20, std::to_string(grid));
    input->keyboardKind = kGridKeyboardKind;
    input->maxLength = 3;
    // The input is captured as a plain pointer, since the callback belongs to that same input. A
    // text that is not an integer is left as typed.
    input->onKeyboardDismissed = [input] {
      bool whole = false;
      const int value = clampGridSizeText(input->getText(), &whole);
      if (whole) input->setText(std::to_string(value));
    };
    controls->grid = input;
  } else {
    controls->dragging = addYesNo(N_("Enable dragging"), -90, !character->noManualMove);
  }
  controls->callCounts = addYesNo(N_("Enable call counts"), -150, character->enableCallCounts);
  if (!backdrop) controls->frame = addYesNo(N_("Show Sprite Frame"), -210, !character->noSpriteFrame);
  // Thirty units below the centre of the last row: -150 for a backdrop with its three rows, -210
  // for other characters with four.
  float bottom = backdrop ? -180 : -240;
  if (userRole() == 2) {
    controls->pickable = addRow(N_("Pickable Sprites"), bottom - 30, engine::Size(228, 50), 15, pickableText(character));
    controls->maxBlocks =
        addRow(N_("Max blocks"), bottom - 90, engine::Size(228, 50), 15, character->maxBlocksToJson().serialize(false));
    // Two more rows at 60 units each. A backdrop's list then ends at -300, another character's at
    // -360.
    bottom -= 120;
  }
  const float height = rows->getContentSize().height;
  rows->setScrollRect(engine::Rect(0, 0, 0, -bottom));
  rows->horizontalScrollEnabled = false;
  rows->verticalScrollEnabled = -bottom > height;
  // Rows have negative y values, so placing the inner node's origin at the top edge of the view
  // makes them hang down from there.
  rows->innerNode->setPosition(engine::Vec2(0, height));

  PEButton* ok = PEButton::createWithText(engine::Size(260, 60), "character_settings_ok.png", 20, tr("OK"),
                                          engine::Color3B(2, 182, 135), engine::Color3B(255, 255, 255));
  ok->setName("OK");
  ok->setPosition(engine::Vec2(content.width / 2, 40));
  box->contentLayer->addChild(ok);
  ok->onTap = [this, character, controls](PEButton*) {
    const std::string yes = tr("Yes");
    const std::string no = tr("No");
    // A text other than the translated "No" keeps the character visible, while the rows below turn
    // their feature on just for an exact "Yes".
    if (controls->visible != nullptr) character->invisibleOnPalet = controls->visible->getText() == no;
    if (controls->grid != nullptr) {
      if (PEProgramEditor* shown = PEProgramEditor::getInstance()) {
        // The number at the start of the text, leading spaces skipped.
        shown->gridSize = toInt(controls->grid->getText());
      }
    }
    if (controls->dragging != nullptr) character->noManualMove = controls->dragging->getText() != yes;
    if (controls->callCounts != nullptr) character->enableCallCounts = controls->callCounts->getText() == yes;
    if (controls->frame != nullptr) character->noSpriteFrame = controls->frame->getText() != yes;
    if (controls->pickable != nullptr) character->pickableCharacters = parsePickableText(controls->pickable->getText());
    if (controls->maxBlocks != nullptr) applyMaxBlocksText(character, controls->maxBlocks->getText());
    // Comes last because the values are read from controls that belong to this box.
    dismissTopmostBox();
  };
}
