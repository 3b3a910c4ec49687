/*
 * Lets the user change a value block's number as a note, by typing it or choosing it on a picker.
 * Typed text goes to the picker, and the note it reports back corrects the field; a choice on the
 * picker goes straight into the field. The field's text is therefore what OK reads, writes to the
 * held block, relays and stores in the history, in that order. Dismissing the box frees the dialog
 * slot for the next tap.
 */
#include <algorithm>
#include <string>

#include "blocks/PEBlock.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/Label.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "script/PEValue.h"
#include "sound/PENotePicker.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PELabel.h"
#include "utils/PENumberUtils.h"

// The note dialog: a number field and a note picker kept in step; only its
// OK button writes the value. The box is made here rather than by the dialog
// helper, but it sits in the helper's slot so that no other dialog opens over it.

namespace {

const engine::Size kFieldSize(150, 50);
const engine::Size kPickerSize(700, 250);

}  // namespace

void PEProgramEditor::onTouchEndedValueNote() {
  if (tappedValueBlock == nullptr || tappedValueBlock->getValue() == nullptr || dialogBox != nullptr ||
      _rootLayer == nullptr)
    return;
  // The callbacks below capture this hold, so they still reach the same block if tappedValueBlock
  // changes while the dialog is open.
  std::shared_ptr<PEBlock> held = holdValueBlock(tappedValueBlock);
  const int note = held->getValue()->getInt();
  const std::string title = tr("Choose note");
  engine::Label* measured = PELabel::create(title, 24);
  const float titleHeight = measured->getContentSize().height * measured->getScaleY();
  const engine::Size boxSize(std::max(kPickerSize.width, kFieldSize.width) + 40,
                             titleHeight + kFieldSize.height + kPickerSize.height + 60);

  PEInputBox* field = PEInputBox::createEmpty();
  PENotePicker* picker = PENotePicker::create(kPickerSize, this);
  PEDialogBox* box = PEDialogBox::create(_rootLayer, nullptr, boxSize, title, "", 24, 20, 16);
  if (box == nullptr || picker == nullptr) return;
  dialogBox = box;
  box->modal = false;
  box->swallowTouches = true;
  box->setCloseButton(30);
  box->onDismiss = [this, picker, held] {
    picker->removeFromParent();
    dialogBox = nullptr;
  };

  engine::Layer* content = box->contentLayer;
  const engine::Size size = content->getContentSize();
  // The field fills the top of the content and the picker sits right below it: with a content
  // height of 320 the row is at 295, and the picker's centre at 295 - 25 - 125 = 145.
  const float row = size.height - kFieldSize.height / 2;
  field->init(_rootLayer, box->frameLayer, kFieldSize, 20, std::to_string(note), nullptr);
  field->keyboardKind = 7;
  field->setTextMargins(20, 20);
  field->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  field->setPosition(size.width / 2, row);
  // The text is rewritten only when it differs from the note shown: "007" becomes "7" if the
  // picker answers 7, while "7" is left alone.
  field->onTextChanged = [picker](PEInputBox* changed) {
    const int shown = picker->setNote(toInt(changed->getText()));
    if (changed->getText() != std::to_string(shown)) changed->setText(std::to_string(shown));
  };
  content->addChild(field);

  PEButton* ok = PEButton::createWithText(kFieldSize, "welcome_text_ok.png", 20, tr("OK"),
                                          engine::Color3B(2, 182, 135), engine::Color3B::WHITE);
  ok->setPosition(size.width * 3 / 4, row);
  ok->consumesTouch = true;
  // The block takes the new text first, so that the relay and the history work on it; the box goes
  // last because the field is read from it.
  ok->onTap = [this, held, field, box](PEButton*) {
    held->setValueText(field->getText());
    relayValueBlock(held.get());
    storeValueInHistory(held.get());
    box->dismiss(0);
  };
  content->addChild(ok);

  picker->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  picker->setPosition(size.width / 2, row - kFieldSize.height / 2 - kPickerSize.height / 2);
  picker->setOnChanged([field](int chosen) { field->setText(std::to_string(chosen)); });
  content->addChild(picker);

  // The picker shows the starting note from the next frame on.
  picker->retain();
  // The extra retain keeps the picker alive until this queued call has run, even if the box is
  // dismissed and the picker removed before then.
  engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([picker, note] {
    picker->setNote(note);
    picker->release();
  });
}
