/*
 * Lets the user change a block's colour or angle in a dialog that pairs a graphical control with
 * number fields. Each opener holds the tapped block, builds the control, opens the box with
 * beginValueDialog and only then fills the box's content layer. From there changes run both ways:
 * the control's event rewrites the fields, and typing in a field sets the control. The callbacks
 * find the fields again by tag under dialogBox, so the tags and the content layer tie the parts
 * together.
 */
#include <algorithm>
#include <cstdlib>
#include <string>

#include "blocks/PEBlock.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/Label.h"
#include "engine/2d/ProgressTimer.h"
#include "engine/2d/Sprite.h"
#include "engine/extension/ControlColourPicker.h"
#include "engine/extension/ControlPotentiometer.h"
#include "script/PEValue.h"
#include "translation/Tr.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PELabel.h"
#include "utils/PELog.h"
#include "utils/PENumberUtils.h"

// The colour and angle dialogs: a control coupled to number fields; only OK
// writes the value.

using engine::extension::ControlColourPicker;
using engine::extension::ControlEvent;
using engine::extension::controlHandler;
using engine::extension::ControlPotentiometer;

namespace {

// Also the side of the colour swatch and the spacing of the three colour rows, so a change here
// moves all of them.
constexpr float kFieldHeight = 50;
constexpr int kFieldFontSize = 20;
constexpr int kNumberKeyboard = 7;

PEInputBox* makeNumberField(PEProgramEditor* editor, PEDialogBox* box, float width, const std::string& text,
                            float margin) {
  PEInputBox* field = PEInputBox::create(editor->getRootLayer(), box->frameLayer,
                                         engine::Size(width, kFieldHeight), kFieldFontSize, text, nullptr);
  field->keyboardKind = kNumberKeyboard;
  field->setTextMargins(margin, margin);
  return field;
}

// Null when the box, its content layer or the child is missing. Control events can therefore
// arrive before the fields are added and simply find nothing to update.
engine::Node* contentChild(PEDialogBox* box, int tag) {
  return box != nullptr && box->contentLayer != nullptr ? box->contentLayer->getChildByTag(tag) : nullptr;
}

}  // namespace

// Turns one engine reference into shared ownership: a single retain here and a single release when
// the last copy is gone, however many callbacks copy the pointer. The block must not be null.
std::shared_ptr<PEBlock> PEProgramEditor::holdValueBlock(PEBlock* block) {
  block->retain();
  return std::shared_ptr<PEBlock>(block, [](PEBlock* held) { held->release(); });
}

// Must run after beginDialog, which sets dialogBox. The new handler does not use held in its body;
// capturing it is what keeps the block alive, so the capture has to stay.
void PEProgramEditor::keepUntilDismissed(const std::shared_ptr<PEBlock>& held) {
  // The box's own handler frees the helper's slot; the block goes with the box.
  std::function<void()> freeSlot = dialogBox->onDismiss;
  dialogBox->onDismiss = [freeSlot, held] {
    if (freeSlot) freeSlot();
  };
}

bool PEProgramEditor::beginValueDialog(const std::shared_ptr<PEBlock>& held, float width,
                                       const std::string& title, float contentHeight,
                                       const std::function<void(PEBlock*)>& write) {
  // The value is written first, so that the new layout and the history entry see it. endDialog
  // comes last because write may still read a field of the open box, as the angle dialog does.
  const bool opened = beginDialog(width, title, 24, "", 20, contentHeight,
                                  [this, held, write](int) {
                                    write(held.get());
                                    relayValueBlock(held.get());
                                    storeValueInHistory(held.get());
                                    endDialog();
                                  },
                                  {"OK"});
  // When no box was opened there is no handler to wrap, and the caller must not touch dialogBox
  // either.
  if (!opened) return false;
  keepUntilDismissed(held);
  dialogBox->modal = false;
  dialogBox->setCloseButton(30);
  return true;
}

// Does nothing while another dialog is open, as there is one dialogBox slot for all of them.
void PEProgramEditor::onTouchEndedValueColor() {
  if (tappedValueBlock == nullptr || tappedValueBlock->getValue() == nullptr || dialogBox != nullptr) return;
  std::shared_ptr<PEBlock> held = holdValueBlock(tappedValueBlock);
  const engine::Color3B colour = held->getValue()->getColor();
  ControlColourPicker* picker = ControlColourPicker::create();
  // Set before the target is registered, so the starting colour does not reach onColorChanged.
  picker->setColor(colour);
  picker->addTargetWithActionForControlEvents(this, controlHandler(&PEProgramEditor::onColorChanged),
                                              ControlEvent::VALUE_CHANGED);
  const engine::Size pickerSize = picker->getContentSize();
  // The content is at least three field rows high: a picker of 120 gives max(150, 120) = 150. OK
  // reads the picker and not the fields, so each accepted text has to be passed on to the picker.
  if (!beginValueDialog(held, 440, tr("Choose color"), std::max(3 * kFieldHeight, pickerSize.height),
                        [picker](PEBlock* block) { block->getValue()->setColor(picker->getColor()); }))
    return;

  engine::Layer* content = dialogBox->contentLayer;
  const engine::Size size = content->getContentSize();
  // Puts the picker's centre line so that its top edge meets the top of the content. A content
  // height of 200 and a picker of 180 give 110, with the colour rows at 160, 110 and 60.
  const float centre = size.height - pickerSize.height / 2;
  engine::Sprite* swatch = engine::Sprite::create();
  swatch->setTextureRect(engine::Rect(0, 0, kFieldHeight, kFieldHeight));
  swatch->setColor(colour);
  swatch->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  swatch->setPosition(size.width / 2, centre);
  swatch->setTag(kColourSwatchTag);
  content->addChild(swatch);
  picker->setPosition(size.width / 2 - pickerSize.width / 2 - 15, centre);
  content->addChild(picker);

  const struct {
    int tag;
    uint8_t component;
    const char* name;
    float dy;
  } channels[] = {{kRedBoxTag, colour.r, N_("Red"), kFieldHeight},
                  {kGreenBoxTag, colour.g, N_("Green"), 0},
                  {kBlueBoxTag, colour.b, N_("Blue"), -kFieldHeight}};
  for (const auto& channel : channels) {
    PEInputBox* field = makeNumberField(this, dialogBox, 80, std::to_string(channel.component), 10);
    field->maxLength = 3;
    field->setAnchorPoint(engine::Vec2(0, 0.5f));
    field->setPosition(size.width / 2 + 35, centre + channel.dy);
    field->setTag(channel.tag);
    // The picker takes a whole colour, so all three fields are read whichever one changed. Only
    // the edited field is rewritten, and only if its text differs from the clamped number: 300
    // becomes 255, while 120 is left alone.
    field->onTextChanged = [this, picker, swatch](PEInputBox* changed) {
      PEDialogBox* box = dialogBox;
      int components[3] = {0, 0, 0};
      for (int i = 0; i < 3; ++i) {
        // Relies on the red, green and blue tags being consecutive numbers in that order;
        // onColorChanged does the same.
        auto* each = dynamic_cast<PEInputBox*>(contentChild(box, kRedBoxTag + i));
        components[i] = std::clamp(each != nullptr ? toInt(each->getText()) : 0, 0, 255);
        if (each == changed && std::to_string(components[i]) != changed->getText()) {
          changed->setText(std::to_string(components[i]));
        }
      }
      const engine::Color3B chosen(static_cast<uint8_t>(components[0]), static_cast<uint8_t>(components[1]),
                                   static_cast<uint8_t>(components[2]));
      picker->setColor(chosen);
      swatch->setColor(chosen);
    };
    content->addChild(field);
    engine::Label* name = PELabel::create(tr(channel.name), kFieldFontSize);
    name->setColor(kInk);
    name->setAnchorPoint(engine::Vec2(0, 0.5f));
    name->setPosition(field->getPositionX() + 80 + 10, field->getPositionY());
    content->addChild(name);
  }
}

// Copies the picker's colour to the three fields and the swatch. A child that is not there is
// skipped, since the cast of a null pointer is null.
void PEProgramEditor::onColorChanged(engine::Ref* sender, ControlEvent /*event*/) {
  auto* picker = dynamic_cast<ControlColourPicker*>(sender);
  if (picker == nullptr || dialogBox == nullptr) return;
  const engine::Color3B colour = picker->getColor();
  const uint8_t components[] = {colour.r, colour.g, colour.b};
  for (int i = 0; i < 3; ++i) {
    if (auto* field = dynamic_cast<PEInputBox*>(contentChild(dialogBox, kRedBoxTag + i))) {
      field->setText(std::to_string(components[i]));
    }
  }
  if (auto* swatch = dynamic_cast<engine::Sprite*>(contentChild(dialogBox, kColourSwatchTag))) {
    swatch->setColor(colour);
  }
}

void PEProgramEditor::onTouchEndedValueAngle() {
  if (tappedValueBlock == nullptr || tappedValueBlock->getValue() == nullptr || dialogBox != nullptr) return;
  std::shared_ptr<PEBlock> held = holdValueBlock(tappedValueBlock);
  const double angle = held->getValue()->getNumber();
  ControlPotentiometer* dial = ControlPotentiometer::create("extensions/potentiometerTrack.png",
                                                            "extensions/potentiometerProgress.png",
                                                            "extensions/potentiometerButton.png");
  // Without its images there may be no dial; no box has been opened yet, and held releases the
  // block on return.
  if (dial == nullptr) return;
  if (engine::ProgressTimer* progress = dial->getProgressTimer()) {
    progress->setReverseDirection(true);
    progress->setRotation(90);
  }
  dial->setMinimumValue(0);
  dial->setMaximumValue(360);
  // Set before the target is registered, so opening the dialog does not round a fractional angle
  // through onAngleChanged.
  dial->setValue(static_cast<float>(angle));
  dial->addTargetWithActionForControlEvents(this, controlHandler(&PEProgramEditor::onAngleChanged),
                                            ControlEvent::VALUE_CHANGED);
  const float dialHeight = dial->getContentSize().height;
  // The field does not exist yet when this callback is made, so it is looked up by tag when OK is
  // pressed.
  const bool opened = beginValueDialog(held, 400, tr("Choose angle"), dialHeight, [this](PEBlock* block) {
    // The text as typed, fraction and all.
    if (auto* field = dynamic_cast<PEInputBox*>(contentChild(dialogBox, kAngleBoxTag))) {
      block->setValueText(field->getText());
    }
  });
  if (!opened) return;

  engine::Layer* content = dialogBox->contentLayer;
  const engine::Size size = content->getContentSize();
  dial->setPosition(size.width * 0.25f, size.height - dialHeight / 2);
  content->addChild(dial);
  // Starts from the block's own text and not from the dial, so an angle such as 45.5 appears
  // unrounded.
  PEInputBox* box = makeNumberField(this, dialogBox, 150, held->getValue()->getText(), 20);
  box->setAnchorPoint(engine::Vec2(0, 0.5f));
  box->setPosition(size.width / 2, dial->getPositionY());
  box->setTag(kAngleBoxTag);
  // strtod reads the leading number and ignores the rest: "30x" turns the dial to 30, and a text
  // without a number turns it to 0.
  box->onTextChanged = [dial](PEInputBox* changed) {
    dial->setValue(static_cast<float>(std::strtod(changed->getText().c_str(), nullptr)));
  };
  content->addChild(box);
}

void PEProgramEditor::onAngleChanged(engine::Ref* sender, ControlEvent /*event*/) {
  auto* dial = dynamic_cast<ControlPotentiometer*>(sender);
  if (dial == nullptr) return;
  const int angle = static_cast<int>(dial->getValue());
  PELog("angle=%d", angle);
  auto* box = dynamic_cast<PEInputBox*>(contentChild(dialogBox, kAngleBoxTag));
  // The text is replaced only when the whole degrees differ. Typing 45.5 sets the dial to 45.5,
  // which gives 45 here, and the typed fraction survives if toInt also reads 45. Turning the dial
  // to 90.7 writes 90.
  if (box != nullptr && toInt(box->getText()) != angle) box->setText(std::to_string(angle));
}
