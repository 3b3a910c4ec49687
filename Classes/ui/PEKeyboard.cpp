/*
 * Puts an on-screen keyboard on a host layer and edits the client's label in place. open builds a
 * keyboard and makes it current; touches on its panel and physical keys then change the label and
 * a cursor index, and the delegate is told. The content slides up so that the edited spot stays
 * above the panel, and dismissal slides it back before the delegate's last call. The system text
 * field can take over from the panel, writing to the same label. A mutex guards the static current
 * keyboard and the set of live ones, and no delegate is called while it is held.
 */
#include "ui/PEKeyboard.h"

#include <algorithm>
#include <memory>

#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/FadeTo.h"
#include "engine/2d/Label.h"
#include "engine/2d/MoveTo.h"
#include "engine/2d/RemoveSelf.h"
#include "engine/2d/RepeatForever.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Touch.h"
#include "engine/renderer/Texture2D.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Scale9Sprite.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "ui/PEKeyboardButton.h"
#include "ui/PEKeyboardDelegate.h"
#include "ui/PELabel.h"
#include "utils/PELog.h"
#include "utils/PEStringUtils.h"

std::mutex PEKeyboard::lock_;
PEKeyboard* PEKeyboard::current_ = nullptr;
// current_ is the keyboard that takes input; live_ holds each one from open to its destructor, so
// also those already dismissed and still sliding back, whose delegate and label can vanish
// meanwhile.
std::set<PEKeyboard*> PEKeyboard::live_;

namespace {

using Key = engine::EventKeyboard::KeyCode;
using Kind = PEKeyboardButton::Kind;

// Game controllers' D-pad keys have no names of their own in the key codes.
constexpr Key kDpadLeft = static_cast<Key>(159);
constexpr Key kDpadRight = static_cast<Key>(160);
const engine::Color3B kCursorColor(30, 40, 34);
const engine::Color3B kPressedColor(128, 128, 128);
constexpr float kSlideDuration = 0.1f;
// Passed as a delay, but used as the duration of the slide back.
constexpr float kCloseDelay = 0.1f;

int topZOrder(const engine::Node* parent) {
  int top = 0;
  // Counting starts from 0, so children with negative orders do not matter: orders -1 and 3 give
  // 3, no children give 0, and open adds 1.
  for (const engine::Node* child : parent->getChildren()) top = std::max(top, child->getLocalZOrder());
  return top;
}

bool isJapanese() { return AppDelegate::getInstance()->getCurrentLanguage() == engine::LanguageType::JAPANESE; }

// The texts the physical keys type.
const char* typedByKey(Key code) {
  static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  const int value = static_cast<int>(code);
  if (value >= static_cast<int>(Key::KEY_0) && value <= static_cast<int>(Key::KEY_9)) {
    return kDigits[value - static_cast<int>(Key::KEY_0)];
  }
  switch (code) {
    case Key::KEY_SPACE: return " ";
    case Key::KEY_COMMA: return ",";
    case Key::KEY_MINUS: return "-";
    case Key::KEY_PERIOD: return ".";
    default: return nullptr;
  }
}

// The system text field draws no background of its own: one transparent pixel.
engine::ui::Scale9Sprite* transparentBackground() {
  static const unsigned char kPixel[4] = {0, 0, 0, 0};
  auto* texture = new engine::Texture2D();
  texture->initWithData(kPixel, sizeof(kPixel), engine::backend::PixelFormat::RGBA8888,
                        engine::backend::PixelFormat::RGBA8888, 1, 1, engine::Size(1, 1));
  engine::SpriteFrame* frame = engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 1, 1));
  // The frame goes on using the texture; this ends only the reference that new gave.
  texture->release();
  return engine::ui::Scale9Sprite::createWithSpriteFrame(frame);
}

}  // namespace

PEKeyboardDelegate::~PEKeyboardDelegate() { PEKeyboard::forgetDelegate(this); }

// A keyboard whose delegate goes stays open and keeps typing into its label, which is why each use
// of m_delegate checks it for null first.
void PEKeyboard::forgetDelegate(PEKeyboardDelegate* delegate) {
  std::lock_guard<std::mutex> guard(lock_);
  for (PEKeyboard* keyboard : live_) {
    if (keyboard->m_delegate == delegate) keyboard->m_delegate = nullptr;
  }
}

void PEKeyboard::forgetLabel(engine::Label* label) {
  std::lock_guard<std::mutex> guard(lock_);
  // The search covers all live keyboards, because one that is sliding back still keeps its label
  // for its last step. The delegate is dropped as well, so onDismissKeyboard is not called for a
  // label that is going.
  for (PEKeyboard* keyboard : live_) {
    if (keyboard->m_label != label) continue;
    // The field and the cursor lie beside the label, and what slides may go
    // with it: the keyboard takes no more keys, is no longer current and
    // hides, and stays in its host until the host goes.
    keyboard->removeListeners();
    if (keyboard->m_editBox != nullptr) keyboard->m_editBox->setDelegate(nullptr);
    keyboard->m_editBox = nullptr;
    keyboard->m_delegate = nullptr;
    keyboard->m_label = nullptr;
    keyboard->m_placeholder = nullptr;
    keyboard->m_moveTarget = nullptr;
    keyboard->m_userData = nullptr;
    keyboard->m_cursorHolder = nullptr;
    keyboard->m_cursor = nullptr;
    keyboard->m_pressedKey = nullptr;
    keyboard->setVisible(false);
    if (current_ == keyboard) current_ = nullptr;
  }
}

void PEKeyboard::open(int kind, PEKeyboardDelegate* delegate, engine::Layer* host, engine::Node* moveTarget,
                      void* userData, engine::Label* label, engine::Label* placeholder) {
  // With no delay, the old keyboard's onDismissKeyboard has run and its content is back in place
  // before the new positions are measured. This comes before the checks, so a refused call closes
  // the old keyboard too.
  dismissCurrent(0);
  if (host == nullptr || moveTarget == nullptr || moveTarget->getParent() == nullptr || label == nullptr ||
      label->getParent() == nullptr) {
    return;
  }
  auto* keyboard = new PEKeyboard();
  keyboard->m_delegate = delegate;
  keyboard->m_hostLayer = host;
  keyboard->m_moveTarget = moveTarget;
  keyboard->m_userData = userData;
  keyboard->m_label = label;
  keyboard->m_placeholder = placeholder;
  {
    std::lock_guard<std::mutex> guard(lock_);
    live_.insert(keyboard);
  }
  keyboard->Layer::init();
  keyboard->setContentSize(host->getContentSize());
  keyboard->setAnchorPoint(engine::Vec2(0, 0));
  host->addChild(keyboard, topZOrder(host) + 1);
  keyboard->initForKind(kind);
  // The reference from new lasts through initForKind; from here on the host's hold keeps the
  // keyboard alive.
  keyboard->autorelease();
  std::lock_guard<std::mutex> guard(lock_);
  current_ = keyboard;
}

bool PEKeyboard::dismissCurrent(float delay) {
  PEKeyboard* keyboard = nullptr;
  {
    std::lock_guard<std::mutex> guard(lock_);
    keyboard = current_;
    // current_ is cleared first, so a dismissal from within the callback finds nothing to dismiss.
    // onDismiss runs outside the lock because the delegate may call open or getCurrent, which take
    // the same non-recursive mutex.
    current_ = nullptr;
  }
  if (keyboard == nullptr) return false;
  keyboard->onDismiss(delay);
  return true;
}

PEKeyboard* PEKeyboard::getCurrent() {
  std::lock_guard<std::mutex> guard(lock_);
  return current_;
}

engine::Node* PEKeyboard::getCurrentCursor() {
  PEKeyboard* keyboard = getCurrent();
  return keyboard != nullptr ? keyboard->m_cursor : nullptr;
}

PEKeyboard::~PEKeyboard() {
  removeListeners();
  std::lock_guard<std::mutex> guard(lock_);
  if (current_ == this) current_ = nullptr;
  live_.erase(this);
}

void PEKeyboard::removeListeners() {
  if (_eventDispatcher != nullptr) {
    _eventDispatcher->removeEventListener(m_touchListener);
    _eventDispatcher->removeEventListener(m_keyListener);
  }
  m_touchListener = nullptr;
  m_keyListener = nullptr;
}

bool PEKeyboard::initForKind(int kind) {
  // m_kind keeps the kind asked for at open, whatever layout is shown later, and decides whether
  // Enter breaks the line or closes. Kinds other than LATIN_LOWER and NUMBER start with hiragana
  // in Japanese and with lower-case Latin otherwise. The layout has to come first because
  // slideContent below needs the panel's height.
  m_kind = kind;
  if (kind == LATIN_LOWER) {
    showLatinLayout(LATIN_LOWER);
  } else if (kind == NUMBER) {
    showNumberLayout();
  } else if (isJapanese()) {
    showJapaneseLayout(HIRAGANA);
  } else {
    showLatinLayout(LATIN_LOWER);
  }
  if (isJapanese()) {
    m_dakutenMap = readConversionTable("keyboard/ja_dakuten.json");
    m_handakutenMap = readConversionTable("keyboard/ja_handakuten.json");
    m_komojiMap = readConversionTable("keyboard/ja_komoji.json");
  }

  const float k = AppDelegate::getInstance()->getFontScaleFactor();
  const engine::Size measured = PELabel::measure(m_label);
  // At least one line is assumed, so an empty label cannot lead to a division by zero. Text 48
  // high in 2 lines gives a 24-high cursor.
  const int lines = std::max(1, m_label->getStringNumLines());
  const float lineHeight = measured.height / static_cast<float>(lines);
  m_cursor = engine::Sprite::create();
  m_cursor->setTextureRect(engine::Rect(0, 0, 2, lineHeight));
  m_cursor->setColor(kCursorColor);
  m_cursor->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  m_cursor->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::FadeTo::create(0.1f, 0), engine::DelayTime::create(0.4f), engine::FadeTo::create(0.1f, 255),
      engine::DelayTime::create(0.4f), nullptr)));
  m_cursorHolder = engine::Node::create();
  m_cursorHolder->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  m_cursorHolder->setPosition(m_label->getPosition() +
                              engine::Vec2(measured.width * 0.5f + 1, measured.height * 0.5f));
  m_cursorHolder->setContentSize(measured);
  m_cursorHolder->setScale(m_label->getScaleX() * k, m_label->getScaleY() * k);
  // The holder is the label's sibling, so it moves with the text; as a child of the label it would
  // be stripped by setLabelText at the next change.
  m_label->getParent()->addChild(m_cursorHolder, m_label->getLocalZOrder() + 1);
  m_cursorHolder->addChild(m_cursor);

  m_touchListener = engine::EventListenerTouchOneByOne::create();
  m_touchListener->setSwallowTouches(true);
  m_touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
  m_touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
  m_touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
  // A cancelled touch must clear m_pressedKey too, or onTouchBegan would ignore every later touch.
  m_touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(m_touchListener, this);

  // The positions are taken while the content is still at rest, since updateCursor can already
  // start a slide. The cursor then starts after the last character.
  rememberPositions();
  m_textLength = utf8Length(m_label->getString());
  m_cursorIndex = m_textLength;
  m_previousIndex = m_textLength;
  updateCursor();
  slideContent(m_panel->getContentSize().height, kSlideDuration);

  const float c = worldHeight(m_cursor);
  m_editBoxPadding = engine::Size(c, c);
  const float cursorHeight = m_cursor->getContentSize().height;
  // The system field's font size is the label's size times the ratio of the cursor's world height
  // to its own height: size 20 with heights 36 and 24 gives 30. A cursor without height gives 0.
  m_editBoxFontSize = cursorHeight > 0 ? PELabel::getFontSize(m_label, true) * c / cursorHeight : 0;
  PELog("m_editBoxFontSize=%.2f", m_editBoxFontSize);

  m_keyListener = engine::EventListenerKeyboard::create();
  m_keyListener->onKeyPressed = [this](Key code, engine::Event* e) { onKeyPressed(code, e); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(m_keyListener, this);
  return true;
}

float PEKeyboard::worldHeight(const engine::Node* node) const {
  if (node == nullptr || node->getParent() == nullptr) return 0;
  // The bounding box lies in the parent's space and so includes the node's own scale; converting
  // its edges to world space adds that of the ancestors.
  const engine::Rect box = node->getBoundingBox();
  const engine::Vec2 bottom = node->getParent()->convertToWorldSpace(engine::Vec2(box.getMinX(), box.getMinY()));
  const engine::Vec2 top = node->getParent()->convertToWorldSpace(engine::Vec2(box.getMinX(), box.getMaxY()));
  return top.y - bottom.y;
}

float PEKeyboard::worldBottom(const engine::Node* node) const {
  if (node == nullptr || node->getParent() == nullptr) return 0;
  const engine::Rect box = node->getBoundingBox();
  return node->getParent()->convertToWorldSpace(engine::Vec2(box.getMinX(), box.getMinY())).y;
}

engine::Node* PEKeyboard::nodeAboveKeyboard() const {
  return m_delegate != nullptr ? m_delegate->getNodeAboveKeyboard() : nullptr;
}

// The world y of the bottom of the label's box and its world height, an empty
// label counting with one measured line.
float PEKeyboard::referenceBottom(float* height) const {
  const engine::Rect box = m_label->getBoundingBox();
  engine::Rect measuredBox = box;
  if (m_label->getString().empty()) {
    const engine::Size one = PELabel::measure(m_label);
    measuredBox.size.height = one.height;
    // With an anchor of 0.5, a position of 20 and a 24-high line, the box starts at 20 - 12 = 8.
    measuredBox.origin.y = m_label->getPositionY() - one.height * m_label->getAnchorPoint().y;
  }
  const engine::Node* parent = m_label->getParent();
  const engine::Vec2 bottom = parent->convertToWorldSpace(engine::Vec2(measuredBox.getMinX(), measuredBox.getMinY()));
  const engine::Vec2 top = parent->convertToWorldSpace(engine::Vec2(measuredBox.getMinX(), measuredBox.getMaxY()));
  *height = top.y - bottom.y;
  return bottom.y;
}

void PEKeyboard::rememberPositions() {
  // Kept in world coordinates and taken once per keyboard: slideContent and slideBack both work
  // from this place, so repeated slides do not add up.
  m_startPosition = m_moveTarget->getParent()->convertToWorldSpace(m_moveTarget->getPosition());
  if (engine::Node* node = nodeAboveKeyboard()) {
    m_referenceY = worldBottom(node);
    m_referenceHeight = worldHeight(node);
  } else {
    m_referenceY = referenceBottom(&m_referenceHeight);
  }
}

void PEKeyboard::slideContent(float panelHeight, float duration) {
  m_moveTarget->stopAllActions();
  const float top = m_hostLayer->convertToWorldSpace(engine::Vec2(0, panelHeight)).y;
  // The height at which the kept area's bottom would lie with the content at
  // its starting place. A named node is a whole box holding the cursor: its
  // own bottom edge rests on the panel. The label alone keeps a further
  // cursor height of room below the cursor's line.
  float v = 0;
  if (engine::Node* node = nodeAboveKeyboard()) {
    // The remembered bottom is used because the present one already includes any rise. A node that
    // has grown by 20 since then counts as reaching 20 lower.
    v = m_referenceY + (m_referenceHeight - worldHeight(node));
  } else {
    float rh = 0;
    const float r = referenceBottom(&rh);
    const float c =
        m_cursor != nullptr ? m_cursor->getParent()->convertToWorldSpace(m_cursor->getPosition()).y : 0;
    // c - r is a difference, so the rise made so far cancels out. With the label's bottom at 100,
    // the cursor 12 above it and 24 high, v = 12 + 100 - 24 = 88; a panel top at 300 then asks for
    // a rise of 212.
    v = (c - r) + m_referenceY + (m_referenceHeight - rh) - worldHeight(m_cursor);
  }
  float rise = std::max(top - v, 0.0f);
  // The rise never carries the cursor out of the top of the window: a kept
  // area taller than the room above the panel shows its upper part, where
  // the text is typed. Nor does it carry the top of the node the client
  // keeps whole in the window (a dialog with its title) out of it.
  const float moved =
      m_moveTarget->getParent()->convertToWorldSpace(m_moveTarget->getPosition()).y - m_startPosition.y;
  const float windowTop = m_hostLayer->convertToWorldSpace(engine::Vec2(0, m_hostLayer->getContentSize().height)).y;
  const auto keepTopInWindow = [&](const engine::Node* node) {
    if (node == nullptr || node->getParent() == nullptr) return;
    // Subtracting moved puts the node's top back where it was at rest. With the window's top at
    // 640 and a dialog's top at 560, a rise of 120 is cut to 80; a node already reaching above the
    // window allows no rise.
    const float nodeTop = worldBottom(node) + worldHeight(node) - moved;
    rise = std::min(rise, std::max(windowTop - nodeTop, 0.0f));
  };
  keepTopInWindow(m_cursor);
  keepTopInWindow(m_delegate != nullptr ? m_delegate->getNodeKeptInWindow() : nullptr);
  const engine::Vec2 target =
      m_moveTarget->getParent()->convertToNodeSpace(m_startPosition + engine::Vec2(0, rise));
  m_moveTarget->runAction(engine::MoveTo::create(duration, target));
}

void PEKeyboard::slideBack(float delay, const std::function<void()>& then) {
  const engine::Vec2 target = m_moveTarget->getParent()->convertToNodeSpace(m_startPosition);
  // With no delay everything, including then, has run before the return; otherwise then is the
  // last step of the action on the move target.
  if (delay <= 0) {
    m_moveTarget->stopAllActions();
    m_moveTarget->setPosition(target);
    then();
    return;
  }
  m_moveTarget->stopAllActions();
  engine::Action* slide = engine::Sequence::createWithTwoActions(engine::MoveTo::create(delay, target),
                                                                 engine::CallFunc::create(then));
  slide->setTag(kSlideBackActionTag);
  m_moveTarget->runAction(slide);
}

void PEKeyboard::setLabelText(const std::string& text) {
  m_label->setString(text);
  // Glyph sprites asked for by cursor placement would show the old text.
  m_label->removeAllChildrenWithCleanup(false);
}

void PEKeyboard::updateCursor() {
  // The cursor goes when closing begins, yet keys can still arrive during the slide back.
  if (m_cursor == nullptr) return;
  const std::string saved = m_label->getString();
  engine::Sprite* glyph = saved.empty() ? nullptr : m_label->getLetter(m_cursorIndex);
  bool inserted = false;
  float widened = 0;
  // The cursor stands at the left edge of the letter that follows it. Where there is no such
  // letter, or it has no width, a trial "T" is put in at the cursor to get a place: for "ab" and
  // index 2 the label briefly reads "abT".
  if (glyph == nullptr || glyph->getBoundingBox().size.width == 0) {
    const float before = m_label->getContentSize().width;
    m_label->setString(utf8Substring(saved, 0, m_cursorIndex) + "T" +
                       utf8Substring(saved, m_cursorIndex, m_textLength - m_cursorIndex));
    widened = m_label->getContentSize().width - before;
    inserted = true;
    glyph = m_label->getLetter(m_cursorIndex);
  }
  if (glyph != nullptr) {
    glyph->setColor(m_label->getDisplayedColor());
    const engine::Rect box = glyph->getBoundingBox();
    engine::Vec2 caret(box.getMinX(), box.getMidY());
    // The trial letter widens the label, and a label not anchored at its left edge then shifts
    // left by the anchor's share: a 10-wide letter with anchor 0.5 needs 5 added back. In a line
    // shorter than the widest one the label may not widen, and then nothing is added.
    if (inserted && widened > 0) caret.x += box.size.width * m_label->getAnchorPoint().x;
    const engine::Vec2 world = m_label->convertToWorldSpace(caret);
    m_cursor->setPosition(m_cursorHolder->convertToNodeSpace(world));
  }
  if (inserted) setLabelText(saved);
  // This has to follow the restoring of the text, because the delegate measures the label.
  if (m_delegate != nullptr) m_delegate->onKeyboardCursorMoved(m_userData, m_label, m_previousIndex, m_cursorIndex);
  // With no node named by the delegate, the slide follows the cursor's own line, so each move may
  // need a new rise.
  if (nodeAboveKeyboard() == nullptr && m_panel != nullptr) {
    slideContent(m_panel->getContentSize().height, kSlideDuration);
  }
}

void PEKeyboard::textChanged() {
  if (m_delegate != nullptr) m_delegate->onKeyboardTextChanged(m_userData, m_label);
}

void PEKeyboard::insertText(int index, const std::string& text) {
  const std::string& old = m_label->getString();
  // index counts characters, not bytes. old refers to the label's own string, so the new text is
  // built completely before setLabelText replaces it.
  setLabelText(utf8Substring(old, 0, index) + text + utf8Substring(old, index, utf8Length(old) - index));
}

void PEKeyboard::replaceBeforeCursor(int index, const std::string& text) {
  const std::string& old = m_label->getString();
  // index must be at least 1: "abc" with index 2 and an empty text gives "ac". The cursor index
  // and m_textLength are not touched here, so a caller that changes the length adjusts them.
  setLabelText(utf8Substring(old, 0, index - 1) + text + utf8Substring(old, index, utf8Length(old) - index));
}

void PEKeyboard::typeText(const std::string& text, int length) {
  insertText(m_cursorIndex, text);
  textChanged();
  m_previousIndex = m_cursorIndex;
  // length must be the number of characters in text, or the cursor and the range in moveCursor
  // drift from the label. "ab" with the cursor at 1 and "x" typed gives "axb", cursor 2 and length
  // 3.
  m_cursorIndex += length;
  m_textLength += length;
  updateCursor();
}

void PEKeyboard::moveCursor(int delta) {
  const int target = m_cursorIndex + delta;
  if (target < 0 || target > m_textLength) return;
  m_previousIndex = m_cursorIndex;
  m_cursorIndex = target;
  updateCursor();
}

void PEKeyboard::deleteBeforeCursor() {
  if (m_cursorIndex <= 0) return;
  replaceBeforeCursor(m_cursorIndex, "");
  m_previousIndex = m_cursorIndex;
  --m_cursorIndex;
  --m_textLength;
  updateCursor();
  textChanged();
}

void PEKeyboard::insertNewLine() { typeText("\n", 1); }

void PEKeyboard::convertBeforeCursor(const ConversionTable& table) {
  if (m_cursorIndex <= 0) return;
  const auto found = table.find(utf8Substring(m_label->getString(), m_cursorIndex - 1, 1));
  // A table entry has to be one character long, since the cursor index and m_textLength stay as
  // they are. A character that is not in the table is left alone.
  if (found != table.end()) replaceBeforeCursor(m_cursorIndex, found->second);
}

void PEKeyboard::releaseKey() {
  if (m_pressedKey != nullptr && m_pressedKey->m_background != nullptr) {
    m_pressedKey->m_background->setColor(m_pressedKey->m_color);
  }
  m_pressedKey = nullptr;
}

bool PEKeyboard::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
  if (m_pressedKey != nullptr || m_panel == nullptr) return true;
  const engine::Vec2 p = m_panel->convertTouchToNodeSpace(touch);
  // p is in the panel's space, so a y beyond its height means a tap on the content above, which
  // closes the keyboard.
  if (p.y > m_panel->getContentSize().height) {
    dismissCurrent(kCloseDelay);
    return true;
  }
  for (engine::Node* child : m_panel->getChildren()) {
    auto* key = dynamic_cast<PEKeyboardButton*>(child);
    if (key == nullptr || !key->getBoundingBox().containsPoint(p)) continue;
    PEAudio::playEffect("se/put.m4a");
    m_pressedKey = key;
    if (key->m_background != nullptr) key->m_background->setColor(kPressedColor);
  }
  return true;
}

void PEKeyboard::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
  if (m_pressedKey == nullptr || m_panel == nullptr) return;
  const engine::Vec2 p = m_panel->convertTouchToNodeSpace(touch);
  for (engine::Node* child : m_panel->getChildren()) {
    auto* key = dynamic_cast<PEKeyboardButton*>(child);
    // Sliding onto another key gives up the press without taking up the new key; moving into a gap
    // between keys keeps it.
    if (key != nullptr && key != m_pressedKey && key->getBoundingBox().containsPoint(p)) {
      releaseKey();
      return;
    }
  }
}

void PEKeyboard::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
  PEKeyboardButton* key = m_pressedKey;
  if (key == nullptr) return;
  // Layout keys replace the panel and with it this key: keep it until done.
  key->retain();
  switch (key->m_kind) {
    case Kind::CHARACTER: typeText(key->m_text, key->m_length); break;
    case Kind::CURSOR_LEFT: moveCursor(-1); break;
    case Kind::CURSOR_RIGHT: moveCursor(1); break;
    case Kind::DELETE: deleteBeforeCursor(); break;
    case Kind::NEW_LINE: insertNewLine(); break;
    case Kind::HIRAGANA:
    case Kind::KATAKANA:
      showJapaneseLayout(key->m_kind == Kind::HIRAGANA ? HIRAGANA : KATAKANA);
      slideContent(m_panel->getContentSize().height, kSlideDuration);
      break;
    case Kind::DAKUTEN:
    case Kind::HANDAKUTEN:
    case Kind::KOMOJI:
      convertBeforeCursor(key->m_kind == Kind::DAKUTEN      ? m_dakutenMap
                          : key->m_kind == Kind::HANDAKUTEN ? m_handakutenMap
                                                            : m_komojiMap);
      textChanged();
      break;
    case Kind::LATIN_LOWER:
    case Kind::LATIN_UPPER:
      showLatinLayout(key->m_kind == Kind::LATIN_LOWER ? LATIN_LOWER : LATIN_UPPER);
      slideContent(m_panel->getContentSize().height, kSlideDuration);
      break;
    case Kind::NUMBER:
      showNumberLayout();
      slideContent(m_panel->getContentSize().height, kSlideDuration);
      break;
    case Kind::SYSTEM: showSystemTextField(); break;
    case Kind::CLOSE: dismissCurrent(kCloseDelay); break;
    default: break;
  }
  // The system text field's key removes the panel and clears m_pressedKey itself, so the colour is
  // put back only if the press still stands.
  if (m_pressedKey == key && key->m_background != nullptr) key->m_background->setColor(key->m_color);
  m_pressedKey = nullptr;
  key->release();
}

void PEKeyboard::onKeyPressed(Key code, engine::Event* event) {
  if (code == kDpadLeft) code = Key::KEY_LEFT_ARROW;
  if (code == kDpadRight) code = Key::KEY_RIGHT_ARROW;
  switch (code) {
    case Key::KEY_ESCAPE: dismissCurrent(kCloseDelay); break;
    case Key::KEY_BACKSPACE:
    case Key::KEY_DELETE: deleteBeforeCursor(); break;
    case Key::KEY_LEFT_ARROW: moveCursor(-1); break;
    case Key::KEY_RIGHT_ARROW: moveCursor(1); break;
    case Key::KEY_ENTER:
      if (m_kind == kMultiLine) {
        insertNewLine();
      } else {
        dismissCurrent(kCloseDelay);
      }
      break;
    default: {
      const char* text = typedByKey(code);
      if (text == nullptr) return;  // letters and other keys pass on
      typeText(text, 1);
      break;
    }
  }
  // Keys handled here go no further, so the Escape that closes the keyboard does not also act on a
  // listener behind it.
  event->stopPropagation();
}

engine::Size PEKeyboard::getEditBoxSize() const {
  const engine::Size& s = m_label->getContentSize();
  // The padding, one cursor's world height, serves both as the least size and as extra room: an
  // unscaled 100x24 label with a padding of 24 gives 124x48, and an empty one is still 48 wide.
  const float w = std::max(s.width * m_label->getScaleX(), m_editBoxPadding.width) + m_editBoxPadding.width;
  const float h = std::max(s.height * m_label->getScaleY(), m_editBoxPadding.height) + m_editBoxPadding.height;
  PELog("%s: w=%.1f h=%.1f", "getEditBoxSize", w, h);
  return engine::Size(w, h);
}

engine::Vec2 PEKeyboard::getEditBoxPosition() const {
  engine::Rect box = m_label->getBoundingBox();
  if (box.size.width == 0) box.size.width = m_editBoxPadding.width;
  if (box.size.height == 0) box.size.height = m_editBoxPadding.height;
  // The field hangs from its top-left corner, and half of the extra height goes above the label,
  // half below: a label from y = 8 to 32 with a padding of 24 gets a field from 44 down to -4.
  const engine::Vec2 position(box.getMinX(), box.getMaxY() + m_editBoxPadding.height * 0.5f);
  PELog("%s: x=%.1f y=%.1f", "getEditBoxPosition", position.x, position.y);
  return position;
}

void PEKeyboard::showSystemTextField() {
  if (m_panel != nullptr) {
    m_panel->removeFromParent();
    m_panel = nullptr;
  }
  m_pressedKey = nullptr;
  m_moveTarget->stopAllActions();
  // With the panel gone the content has nothing to stay above, so it returns to its starting place
  // in one step.
  m_moveTarget->setPosition(m_moveTarget->getParent()->convertToNodeSpace(m_startPosition));
  if (m_cursorHolder != nullptr) m_cursorHolder->removeFromParent();
  m_cursorHolder = nullptr;
  m_cursor = nullptr;
  removeListeners();
  // The field shows the text itself. The invisible label also tells PEInputBox to leave its
  // placeholder off.
  m_label->setVisible(false);
  if (m_placeholder != nullptr) m_placeholder->setVisible(false);

  m_editBox = engine::ui::EditBox::create(getEditBoxSize(), transparentBackground());
  m_editBox->setPosition(getEditBoxPosition());
  m_editBox->setAnchorPoint(engine::Vec2(0, 1));
  const bool system = PELabel::isSystemFont(m_label);
  const std::string font = system ? m_label->getSystemFontName() : m_label->getTTFConfig().fontFilePath;
  const int size = static_cast<int>(m_editBoxFontSize);
  m_editBox->setFont(font.c_str(), size);
  m_editBox->setFontColor(m_label->getDisplayedColor());
  m_editBox->setInputFlag(engine::ui::EditBox::InputFlag::INITIAL_CAPS_SENTENCE);
  m_editBox->setText(m_label->getString().c_str());
  const bool multiLine = m_kind == kMultiLine;
  m_editBox->setInputMode(multiLine ? engine::ui::EditBox::InputMode::ANY
                                    : engine::ui::EditBox::InputMode::SINGLE_LINE);
  m_editBox->setReturnType(multiLine ? engine::ui::EditBox::KeyboardReturnType::DEFAULT
                                     : engine::ui::EditBox::KeyboardReturnType::DONE);
  m_editBox->setDelegate(this);
  if (m_placeholder != nullptr) {
    const std::string placeholderFont = PELabel::isSystemFont(m_placeholder)
                                            ? m_placeholder->getSystemFontName()
                                            : m_placeholder->getTTFConfig().fontFilePath;
    m_editBox->setPlaceholderFont(placeholderFont.c_str(), size);
    m_editBox->setPlaceholderFontColor(m_placeholder->getDisplayedColor());
    m_editBox->setPlaceHolder(m_placeholder->getString().c_str());
  }
  m_label->getParent()->addChild(m_editBox);
  m_editBox->openKeyboard();
}

void PEKeyboard::showLabelAgain() {
  m_label->setVisible(true);
  if (m_placeholder != nullptr) m_placeholder->setVisible(true);
}

void PEKeyboard::editBoxEditingDidBegin(engine::ui::EditBox* editBox) {
  PELog("%s", "editBoxEditingDidBegin");
  editBox->setContentSize(getEditBoxSize());
  editBox->setPosition(getEditBoxPosition());
}

void PEKeyboard::editBoxTextChanged(engine::ui::EditBox* editBox, const std::string& text) {
  // Sign-in and password fields type here: the text itself is never logged.
  PELog("%s", "editBoxTextChanged");
  // The hidden label follows the field, so getEditBoxSize measures the new text. The cursor index
  // and m_textLength are not updated: with the panel and the listeners gone, nothing reads them
  // any more.
  setLabelText(text);
  editBox->setContentSize(getEditBoxSize());
  editBox->setPosition(getEditBoxPosition());
  textChanged();
}

void PEKeyboard::editBoxReturn(engine::ui::EditBox* /*editBox*/) {
  PELog("%s", "editBoxReturn");
  showLabelAgain();
  // Put off because onDismiss removes the field, which is still in the middle of this call. The
  // lambda holds no keyboard: it dismisses whichever is current when it runs, or none.
  engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([] { dismissCurrent(kCloseDelay); });
}

void PEKeyboard::onDismiss(float delay) {
  if (m_cursorHolder != nullptr) m_cursorHolder->removeFromParent();
  m_cursorHolder = nullptr;
  m_cursor = nullptr;
  if (m_editBox != nullptr) {
    // The delegate is cleared first, so that removing the field cannot call back into a closing
    // keyboard.
    m_editBox->setDelegate(nullptr);
    m_editBox->removeFromParent();
    m_editBox = nullptr;
    // Whoever ends the field, the label and its placeholder come back.
    showLabelAgain();
    // The content already went back when the field opened, so there is nothing left to slide.
    delay = 0;
  }
  // Kept alive until the slide back has run its last step, or until the slide
  // is dropped unrun (its scene cleaned up as the application ends): the hold
  // goes with the slide's last copy either way. Left held, the keyboard would
  // keep the director's scheduler, action manager and event dispatcher, which
  // keep it in turn.
  retain();
  // autorelease rather than release: the last copy can go while one of the keyboard's own methods
  // is still running, and the pool then frees it later.
  const std::shared_ptr<PEKeyboard> hold(this, [](PEKeyboard* keyboard) { keyboard->autorelease(); });
  slideBack(delay, [this, hold] {
    // m_delegate is checked only now, as it may have gone during the slide. The callback may open
    // the next keyboard, since dismissCurrent has already cleared current_.
    if (m_delegate != nullptr) m_delegate->onDismissKeyboard(m_userData, m_label);
    removeFromParent();
  });
}
