// Speech balloons, the question asked through the stage's prompt, the label
// typed on the keyboard and the label chosen from a list.
#include "editor/PEProgramEditor.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/FadeOut.h"
#include "engine/2d/Label.h"
#include "engine/2d/RemoveSelf.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Sprite.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPoseImage.h"
#include "stage/PEStage.h"
#include "ui/PEKeyboard.h"
#include "ui/PESelectBox.h"
#include "ui/PESelectBoxItem.h"
#include "utils/PEBalloon.h"
#include "utils/PELog.h"

namespace {

constexpr float kKeyboardDismissDelay = 0.1f;
constexpr float kBalloonFade = 0.3f;
// Longer than kBalloonFade, so the fade has ended by the time the balloon is removed.
constexpr float kBalloonRemoveAfterFade = 0.5f;
constexpr int kLabelKeyboardKind = 2;

// A refused prompt still answers, so the processor waiting on it goes on.
void refuse(const char* line, const PEInstance::TextCallback& callback) {
  PELog("%s", line);
  if (callback) callback("");
}

}  // namespace

engine::Node* PEInstance::createSpeechBalloon(engine::Node* parent, const std::string& text) {
  if (!parent || !_character) return nullptr;
  float quality = 1.0f;
  const std::vector<PEPoseImage*>& poses = _character->getPoseImages();
  // An index outside the list, as with a character without poses, leaves the quality at 1.
  if (_poseIndex >= 0 && _poseIndex < static_cast<int32_t>(poses.size()))
    quality = poses[_poseIndex]->quality;
  PEProgramEditor* editor = PEProgramEditor::getInstance();
  engine::Node* balloon =
      showBalloon(parent, text, static_cast<int>(fontSize), quality, editor ? editor->projectFolder : "");
  if (!balloon) return nullptr;
  balloon->setName("speech");
  parent->addChild(balloon);
  if (isBackdropInstance() && _stage) {
    // The backdrop's sprite covers the stage: speak from its centre, upright.
    balloon->setRotation(-parent->getRotation());
    // The centre is taken in stage coordinates, (240, 160) on a 480 by 320 stage, then passed
    // through world space into the parent's, because a child's position is relative to its parent.
    const engine::Size& size = _stage->getContentSize();
    balloon->setPosition(parent->convertToNodeSpace(
        _stage->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2))));
  }
  return balloon;
}

void PEInstance::say(const std::string& text, float seconds) {
  engine::Node* balloon = createSpeechBalloon(_sprite, text);
  if (!balloon) return;
  auto fade = engine::CallFunc::create([balloon]() {
    // The pattern reaches descendants at every depth, and each gets a fade of its own. Returning
    // false keeps the search going; true would end it at the first node.
    balloon->enumerateChildren("//.*", [](engine::Node* node) {
      node->runAction(engine::FadeOut::create(kBalloonFade));
      return false;
    });
  });
  // With seconds = 2 the fade starts at 2.0, ends at 2.3 and the balloon goes at 2.5. The sequence
  // runs on the balloon itself, so the pointer captured by the fade step is valid when that step
  // runs.
  balloon->runAction(engine::Sequence::create(engine::DelayTime::create(seconds), fade,
                                              engine::DelayTime::create(kBalloonRemoveAfterFade),
                                              engine::RemoveSelf::create(true), nullptr));
}

void PEInstance::ask(const std::string& text, const TextCallback& callback) {
  // A stored askCallback is the mark of an open question; a second one is answered with an empty
  // text at once and leaves the first untouched.
  if (askCallback) return refuse("waiting preceding question", callback);
  if (!_stage || !createSpeechBalloon(_sprite, text)) {
    if (callback) callback("");
    return;
  }
  // Stored before the stage is asked, so an answer that comes back immediately already finds it.
  askCallback = callback;
  PEInstance* self = this;
  _stage->ask([self](const std::string& answer) {
    if (!isAlive(self)) return;
    // Empty if cancelAsk ran in the meantime; then only the balloon is dismissed. The member is
    // set to null by hand because a moved-from std::function has no specified content.
    TextCallback pending = std::move(self->askCallback);
    self->askCallback = nullptr;
    if (pending) pending(answer);
    self->dismissSpeechLayer();
  });
}

void PEInstance::enterLabel(const engine::Color3B& colour, const TextCallback& callback, float size) {
  // Refused before the colour and size are touched, so the input still open keeps its look.
  if (inputCallback) return refuse("waiting preceding input", callback);
  labelColor = colour;
  labelFontSize = size;
  updateLabel(false);
  if (!_labelNode || !_stage) {
    if (callback) callback("");
    return;
  }
  inputCallback = callback;
  PEKeyboard::open(kLabelKeyboardKind, this, _stage->getRootLayer(), _stage, this, _labelNode, nullptr);
}

void PEInstance::onKeyboardTextChanged(void* /*userData*/, engine::Label* label) {
  if (label) labelText = label->getString();
}

// Answers with labelText, which onKeyboardTextChanged kept up to date while typing; if nothing was
// typed, that is the text the label had before. The callback is cleared before it is called, so it
// can open the next input without being refused.
void PEInstance::onDismissKeyboard(void* /*userData*/, engine::Label* /*label*/) {
  if (!inputCallback) return;
  TextCallback pending = std::move(inputCallback);
  inputCallback = nullptr;
  pending(labelText);
}

void PEInstance::selectLabel(const std::vector<std::string>& items, const engine::Color3B& colour, float size,
                             const TextCallback& callback) {
  if (selectCallback) return refuse("waiting preceding select", callback);
  labelColor = colour;
  labelFontSize = size;
  updateLabel(false);
  std::vector<PESelectBoxItem*> rows;
  for (const std::string& item : items) {
    // Empty items get no row: "a", "" and "b" make two. An empty answer is what the caller
    // receives when nothing was chosen.
    if (!item.empty()) rows.push_back(PESelectBoxItem::create(item, {}, item, 2 * size, size));
  }
  if (rows.empty() || !_stage) {
    labelText.clear();
    updateLabel(false);
    if (callback) callback("");
    return;
  }
  selectCallback = callback;
  PEInstance* self = this;
  // Both callbacks compete for selectCallback, and the one that comes first takes it, so the
  // caller is answered once. They hold a plain pointer, hence the isAlive test before anything
  // else.
  PESelectBox::show(
      _stage, _sprite, this, rows,
      [self](engine::Node* anchor, PEObject* owner, const std::string& value) {
        if (isAlive(self)) self->onSelect(anchor, owner, value);
      },
      [self](engine::Node*, PEObject*) {
        if (!isAlive(self) || !self->selectCallback) return;
        TextCallback pending = std::move(self->selectCallback);
        self->selectCallback = nullptr;
        pending("");
      });
}

void PEInstance::onSelect(engine::Node* /*anchor*/, PEObject* /*owner*/, const std::string& value) {
  if (selectCallback) {
    TextCallback pending = std::move(selectCallback);
    selectCallback = nullptr;
    pending(value);
  }
  labelText = value;
  updateLabel(true);
  // Closed last: selectCallback is already empty here, so a closing callback finds nothing pending
  // and cannot send an empty answer after the chosen one.
  PESelectBox::close();
}

// Drops the question without answering it, unlike refuse. Inputs and selections keep their
// callbacks.
void PEInstance::cancelAsk() {
  askCallback = nullptr;
  PEKeyboard::dismissCurrent(kKeyboardDismissDelay);
  dismissSpeechLayer();
}
