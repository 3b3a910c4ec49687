/*
 * Draws a one-octave piano keyboard of 13 keys with octave arrows and turns touches into notes. A
 * key's tag is its semitone offset, so its note is baseNote_ plus the tag; setNote and moveOctave
 * move the base, while touches change only the note. Touches and arrows meet in selectNote, which
 * reports and sounds the note; setNote does neither. After the base is set, preloadNotes has a
 * worker thread render the notes that are not ready, under the host's loading dialog.
 */
#include "sound/PENotePicker.h"

#include <algorithm>
#include <thread>

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Touch.h"
#include "sound/PESynthesizer.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogHelper.h"
#include "ui/PELabel.h"
#include "utils/PESpriteUtils.h"

namespace {

const engine::Color3B kFrameColour(98, 105, 101);
const engine::Color3B kInk(30, 40, 34);
const engine::Color3B kSelectedKey(183, 214, 251);
const engine::Color3B kWhiteKey(255, 255, 255);
// Semitone offsets of the keys from the octave's C, in the order they are added.
constexpr int kWhiteTags[] = {0, 2, 4, 5, 7, 9, 11, 12};
// Paired by index with kBlackSlots: offset 6 goes with slot 4, the boundary between F (5) and G
// (7).
constexpr int kBlackTags[] = {1, 3, 6, 8, 10};
// The black keys sit on the boundaries after these white keys (1-based).
constexpr int kBlackSlots[] = {1, 2, 4, 5, 6};

int clampNote(int note) { return std::clamp(note, PENotePicker::kLowestNote, PENotePicker::kHighestNote); }
int clampBase(int base) {
  return std::clamp(base, PENotePicker::kLowestNote, PENotePicker::kHighestBaseNote);
}

// A 9-slice of the shared frame shown at the size in points; an empty one when
// the frame is missing, so the layout and the touches still work.
engine::ui::Scale9Sprite* frameOfSize(const std::string& image, const engine::Size& size) {
  engine::ui::Scale9Sprite* frame = createScale9SpriteOfSize(image, size);
  frame->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  return frame;
}

}  // namespace

const char* const PENotePicker::kInstrument = "01-piano";

// The thread is detached and nothing joins it, so the work itself must keep alive whatever it
// uses.
std::function<void(std::function<void()>)> PENotePicker::workerStarter = [](std::function<void()> work) {
  std::thread(std::move(work)).detach();
};

std::string PENotePicker::getNoteName(double note) {
  return PESynthesizer::getNoteName(static_cast<float>(note));
}

// The host is held through a weak handle, so the picker does not keep it alive; without a host,
// notes load with no dialog.
PENotePicker* PENotePicker::create(const engine::Size& size, PEDialogHelper* host) {
  auto* picker = new PENotePicker();
  if (!picker->init(size)) {
    delete picker;
    return nullptr;
  }
  if (host != nullptr) picker->host_ = host->getWeakHandle();
  picker->autorelease();
  return picker;
}

PENotePicker::~PENotePicker() {
  if (synthesizer_ != nullptr) synthesizer_->release();
  if (touchListener_ != nullptr && _eventDispatcher != nullptr)
    _eventDispatcher->removeEventListener(touchListener_);
  onChanged_ = nullptr;
  pendingCompletion_ = nullptr;
}

bool PENotePicker::init(const engine::Size& size) {
  if (!engine::Node::init()) return false;
  const float w = size.width;
  const float h = size.height;
  setContentSize(size);

  touchListener_ = engine::EventListenerTouchOneByOne::create();
  touchListener_->setSwallowTouches(true);
  touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchBegan(touch); };
  touchListener_->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { onTouchMoved(touch); };
  touchListener_->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { onTouchEnded(touch); };
  touchListener_->onTouchCancelled = [this](engine::Touch* touch, engine::Event*) {
    onTouchCancelled(touch);
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touchListener_, this);

  // The balloon: its tail points up out of the top edge.
  if (engine::Sprite* tail = createSprite("tolva_balloon_say.png")) {
    tail->setScale(1.0f / getResourceScaleFactor());
    tail->setColor(kFrameColour);
    tail->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    tail->setPosition(w / 2, h);
    tail->setRotation(180);
    addChild(tail);
  }
  engine::ui::Scale9Sprite* body = frameOfSize("tolva_button_radius16.png", size);
  body->setColor(kFrameColour);
  body->setPosition(w / 2, h / 2);
  addChild(body);

  // For a size of 420 × 300, u is 50 and k is 220: white keys stand from y 20 to 240, and black
  // keys, 35 wide and 132 high, from 108 to 240, so the tops line up.
  const float u = (w - 20) / 8;
  const float k = h - 80;
  for (int i = 0; i < 8; ++i) {
    engine::ui::Scale9Sprite* key = frameOfSize("tolva_frame_selector_bottom.png", engine::Size(u, k));
    key->setPosition(10 + u / 2 + i * u, k / 2 + 20);
    key->setTag(kWhiteTags[i]);
    addChild(key);
    keys_.push_back(key);
  }
  // The black keys must be added after the white ones: they are drawn over them, and keyAt depends
  // on the same order in keys_.
  for (int i = 0; i < 5; ++i) {
    engine::ui::Scale9Sprite* key =
        frameOfSize("tolva_frame_selector_bottom.png", engine::Size(0.7f * u, 0.6f * k));
    key->setColor(kInk);
    key->setPosition(10 + kBlackSlots[i] * u, k / 2 + 20 + 0.2f * k);
    key->setTag(kBlackTags[i]);
    addChild(key);
    keys_.push_back(key);
  }

  auto* separator = engine::Sprite::create();
  separator->setTextureRect(engine::Rect(0, 0, w - 20, 5));
  separator->setColor(kInk);
  separator->setOpacity(128);
  separator->setPosition(w / 2, h - 62.5f);
  addChild(separator);

  lowLabel_ = PELabel::create(getNoteName(baseNote_), 15);
  lowLabel_->setColor(kInk);
  lowLabel_->setPosition(10 + u / 2, 40);
  addChild(lowLabel_);
  highLabel_ = PELabel::create(getNoteName(baseNote_ + 12), 15);
  highLabel_->setColor(kInk);
  highLabel_->setPosition(w - 10 - u / 2, 40);
  addChild(highLabel_);
  noteLabel_ = PELabel::create(getNoteName(note_), 30);
  noteLabel_->setColor(kInk);
  noteLabel_->setPosition(w / 2, h - 30);
  addChild(noteLabel_);

  auto arrow = [this](const std::string& image, float x, int semitones) {
    engine::Sprite* icon = createSprite(image);
    if (icon != nullptr) icon->setColor(kInk);
    PEButton* button = PEButton::createCircle(icon, 50);
    button->setPosition(x, getContentSize().height - 30);
    button->muted = true;
    button->consumesTouch = true;
    button->onTap = [this, semitones](PEButton*) { moveOctave(semitones); };
    addChild(button);
    return button;
  };
  downButton_ = arrow("keyboard_arrow_left.png", 35, -12);
  upButton_ = arrow("keyboard_arrow_right.png", w - 35, 12);

  synthesizer_ = PESynthesizer::create();
  synthesizer_->retain();
  // No key has the tag -1, so the keys stay plain until a note is chosen.
  colourKeys(-1);
  return true;
}

void PENotePicker::colourKeys(int selectedTag) {
  const float middle = getContentSize().height / 2;
  for (engine::ui::Scale9Sprite* key : keys_) {
    if (key->getTag() == selectedTag)
      key->setColor(kSelectedKey);
    else
      key->setColor(key->getPositionY() <= middle ? kWhiteKey : kInk);
  }
}

void PENotePicker::showEnds() {
  lowLabel_->setString(getNoteName(baseNote_));
  highLabel_->setString(getNoteName(baseNote_ + 12));
}

// Returns the note as clamped. Note 64 has offset 4, which gives base 60 and highlights the key of
// tag 4. The highest note is shown on the upper end key, offset 12, instead of opening an octave
// beyond the range.
int PENotePicker::setNote(int note) {
  note_ = clampNote(note);
  noteLabel_->setString(getNoteName(note_));
  const int offset = note_ >= kHighestNote ? 12 : note_ % 12;
  baseNote_ = clampBase(note_ - offset);
  showEnds();
  colourKeys(offset);
  preloadNotes(nullptr);
  return note_;
}

// Searches from the last key added, so a black key wins where it overlaps a white one; a point off
// the keys gives null.
engine::ui::Scale9Sprite* PENotePicker::keyAt(const engine::Vec2& point) const {
  for (auto key = keys_.rbegin(); key != keys_.rend(); ++key) {
    if ((*key)->getBoundingBox().containsPoint(point)) return *key;
  }
  return nullptr;
}

int PENotePicker::noteAt(const engine::Vec2& point) const {
  const engine::ui::Scale9Sprite* key = keyAt(point);
  return key != nullptr ? baseNote_ + key->getTag() : -1;
}

bool PENotePicker::onTouchBegan(engine::Touch* touch) {
  engine::ui::Scale9Sprite* key = keyAt(convertToNodeSpace(touch->getLocation()));
  // A touch that starts off the keys is not claimed, so this swallowing listener leaves it to
  // others.
  if (key == nullptr) return false;
  selectKey(key);
  return true;
}

void PENotePicker::onTouchMoved(engine::Touch* touch) {
  engine::ui::Scale9Sprite* key = keyAt(convertToNodeSpace(touch->getLocation()));
  // Sliding sounds a key once on entering it; without the comparison every small move on the same
  // key would play it again.
  if (key == nullptr || baseNote_ + key->getTag() == note_) return;
  selectKey(key);
}

void PENotePicker::selectKey(engine::ui::Scale9Sprite* key) {
  colourKeys(key->getTag());
  selectNote(baseNote_ + key->getTag());
}

void PENotePicker::selectNote(int note) {
  note_ = clampNote(note);
  // The callback runs before the label and the sound are updated, and members are used after it,
  // so it must not destroy the picker.
  if (onChanged_) onChanged_(note_);
  noteLabel_->setString(getNoteName(note_));
  synthesizer_->playNote(kInstrument, static_cast<float>(note_), kNoteSeconds, kNoteVolume);
}

void PENotePicker::moveOctave(int semitones) {
  const int oldBase = baseNote_;
  baseNote_ = clampBase(baseNote_ + semitones);
  showEnds();
  // Shifts the note by what the base really moved after clamping. From base 60 and note 64, 12 up
  // gives 72 and 76; at the last octave the shift is 0 and the same note sounds again. The offset
  // in the octave stays the same, so the highlighted key needs no change.
  selectNote(note_ + (baseNote_ - oldBase));
  preloadNotes(nullptr);
}

void PENotePicker::preloadNotes(const std::function<void()>& completion) {
  if (pendingCompletion_) return;
  std::vector<int> missing;
  for (int note = baseNote_; note <= baseNote_ + 12; ++note) {
    if (!PESynthesizer::isNoteReady(kInstrument, static_cast<float>(note), kNoteSeconds))
      missing.push_back(note);
  }
  if (PESynthesizer::isReady() && missing.empty()) {
    // Here the completion runs before preloadNotes returns; when something has to be rendered it
    // runs later, from the scheduler.
    if (completion) completion();
    return;
  }
  if (const std::shared_ptr<PEDialogHelper> host = host_.lock()) host->beginLoadingDialog(tr("Loading"));
  pendingCompletion_ = completion;
  // The worker holds the picker until its hand-off has run on the main thread.
  retain();
  // The worker uses its own copy of missing and static calls of PESynthesizer, and only passes
  // this on, leaving the picker's members to the main thread.
  workerStarter([this, missing] {
    PESynthesizer::init();
    for (int note : missing) PESynthesizer::renderNote(kInstrument, static_cast<float>(note), kNoteSeconds);
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([this] {
      if (const std::shared_ptr<PEDialogHelper> host = host_.lock()) host->endLoadingDialog();
      if (pendingCompletion_) {
        // Moved out and cleared before the call, so that a completion may call preloadNotes again
        // and pass the check at its start. A moved-from std::function has no specified content,
        // hence the explicit nullptr.
        const std::function<void()> completion = std::move(pendingCompletion_);
        pendingCompletion_ = nullptr;
        completion();
      }
      // Comes last, as it may drop the final reference and delete the picker.
      release();
    });
  });
}
