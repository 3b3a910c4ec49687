#include "sound/PENotePicker.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/Label.h"
#include "engine/2d/LayerColor.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"
#include "sound/PESynthesizer.h"
#include "ui/PELabel.h"

namespace {

constexpr float kLabelHeight = 40;
constexpr int kOctaves = 2;
constexpr int kWhiteKeysPerOctave = 7;
// Semitones of an octave that are black keys.
constexpr bool kBlack[12] = {false, true, false, true, false, false, true, false, true, false, true, false};
const engine::Color4B kWhiteKey(255, 255, 255, 255);
const engine::Color4B kBlackKey(40, 40, 40, 255);
const engine::Color4B kChosenKey(2, 182, 135, 255);
const engine::Color4B kKeyEdge(170, 170, 170, 255);

}  // namespace

std::string PENotePicker::getNoteName(double note) {
  return PESynthesizer::getNoteName(static_cast<float>(note));
}

PENotePicker* PENotePicker::create(const engine::Size& size, PEDialogHelper* helper) {
  auto* picker = new PENotePicker();
  if (!picker->initPicker(size, helper)) {
    delete picker;
    return nullptr;
  }
  picker->autorelease();
  return picker;
}

PENotePicker::~PENotePicker() {
  if (touchListener_ != nullptr && _eventDispatcher != nullptr)
    _eventDispatcher->removeEventListener(touchListener_);
}

bool PENotePicker::initPicker(const engine::Size& size, PEDialogHelper* helper) {
  if (!engine::Layer::init()) return false;
  helper_ = helper;
  setContentSize(size);
  setIgnoreAnchorPointForPosition(false);
  noteLabel_ = PELabel::create("", 20);
  noteLabel_->setColor(engine::Color3B(30, 40, 34));
  noteLabel_->setPosition(size.width / 2, size.height - kLabelHeight / 2);
  addChild(noteLabel_);
  keyLayer_ = engine::Layer::create();
  addChild(keyLayer_);
  touchListener_ = engine::EventListenerTouchOneByOne::create();
  touchListener_->setSwallowTouches(true);
  touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
    return onTouchBegan_(touch);
  };
  touchListener_->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { onTouchEnded_(touch); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touchListener_, this);
  setNote(note_);
  return true;
}

int PENotePicker::setNote(int note) {
  note_ = std::clamp(note, kLowestNote, kHighestNote);
  // The strip starts at a C and shows the note; the last strip ends at 120.
  const int first = std::min(note_ / 12 * 12, kHighestNote - 12 * kOctaves + 1);
  if (first != firstNote_) {
    firstNote_ = std::max(first, kLowestNote);
    buildKeys();
  }
  for (Key& key : keys_)
    key.layer->setColor(engine::Color3B(key.note == note_ ? kChosenKey : key.black ? kBlackKey : kWhiteKey));
  noteLabel_->setString(getNoteName(note_));
  return note_;
}

void PENotePicker::buildKeys() {
  keyLayer_->removeAllChildren();
  keys_.clear();
  const engine::Size size = getContentSize();
  const float height = std::max(size.height - kLabelHeight, 1.0f);
  const float whiteWidth = size.width / (kOctaves * kWhiteKeysPerOctave + 1);
  const float blackWidth = whiteWidth * 0.6f;
  float x = 0;
  std::vector<Key> blacks;
  for (int note = firstNote_; note <= std::min(firstNote_ + 12 * kOctaves, kHighestNote); ++note) {
    if (kBlack[note % 12]) {
      blacks.push_back(
          {note, true, engine::Rect(x - blackWidth / 2, height * 0.4f, blackWidth, height * 0.6f), nullptr});
      continue;
    }
    keys_.push_back({note, false, engine::Rect(x + 1, 0, whiteWidth - 2, height), nullptr});
    x += whiteWidth;
  }
  // Black keys lie over the white ones, so they are drawn and hit first.
  keys_.insert(keys_.begin(), blacks.begin(), blacks.end());
  // The gaps between white keys show this edge colour.
  keyLayer_->addChild(engine::LayerColor::create(kKeyEdge, x, height));
  for (auto key = keys_.rbegin(); key != keys_.rend(); ++key) {
    key->layer = engine::LayerColor::create(key->black ? kBlackKey : kWhiteKey, key->rect.size.width,
                                            key->rect.size.height);
    key->layer->setPosition(key->rect.origin);
    keyLayer_->addChild(key->layer);
  }
}

int PENotePicker::noteAt(const engine::Vec2& point) const {
  for (const Key& key : keys_) {
    if (key.rect.containsPoint(point)) return key.note;
  }
  return -1;
}

bool PENotePicker::onTouchBegan_(engine::Touch* touch) {
  if (!isVisible()) return false;
  return noteAt(convertToNodeSpace(touch->getLocation())) >= 0;
}

void PENotePicker::onTouchEnded_(engine::Touch* touch) {
  const int note = noteAt(convertToNodeSpace(touch->getLocation()));
  if (note < 0) return;
  setNote(note);
  if (onNoteSelected_) onNoteSelected_(note_);
}
