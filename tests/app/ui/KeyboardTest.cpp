// The on-screen keyboard in the window: layouts from their files (and from
// broken ones), typing with on-screen and physical keys, kana conversions,
// closing, sliding the content and the system text field.
#include <fstream>
#include <sstream>

#include "ScreenFixture.h"
#include "engine/2d/Label.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/ui/EditBox.h"
#include "platform/SystemLog.h"
#include "ui/PEKeyboard.h"
#include "ui/PEKeyboardButton.h"
#include "ui/PEKeyboardDelegate.h"
#include "ui/PELabel.h"
#include "utils/PELog.h"
#include "support/BuildPaths.h"

namespace uitest {
namespace {

using Key = engine::EventKeyboard::KeyCode;

class Client : public PEKeyboardDelegate {
 public:
  void onKeyboardTextChanged(void*, engine::Label* label) override { texts.push_back(label->getString()); }
  void onKeyboardCursorMoved(void*, engine::Label*, int previous, int index) override {
    moves.emplace_back(previous, index);
  }
  void onDismissKeyboard(void*, engine::Label* label) override { dismissed.push_back(label->getString()); }
  std::vector<std::string> texts;
  std::vector<std::pair<int, int>> moves;
  std::vector<std::string> dismissed;
};

class KeyboardTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    label = PELabel::create("abc", 20);
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(100, 300);
    label->setColor(engine::Color3B::WHITE);
    content->addChild(label);
    client = std::make_unique<Client>();
    frame();
  }
  void TearDown() override {
    PEKeyboard::dismissCurrent(0);
    frame();
    client.reset();
    AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
    ScreenTest::TearDown();
  }

  void open(int kind) {
    PEKeyboard::open(kind, client.get(), host, content, nullptr, label, nullptr);
    keyboard = PEKeyboard::getCurrent();
    ASSERT_NE(keyboard, nullptr);
    frames(8);
  }
  std::vector<PEKeyboardButton*> keys(int kind, const std::string& text = "") const {
    std::vector<PEKeyboardButton*> found;
    for (engine::Node* child : keyboard->getPanel()->getChildren()) {
      auto* key = dynamic_cast<PEKeyboardButton*>(child);
      if (key != nullptr && key->m_kind == kind && (text.empty() || key->m_text == text)) found.push_back(key);
    }
    return found;
  }
  PEKeyboardButton* keyOf(int kind, const std::string& text = "") const {
    auto found = keys(kind, text);
    return found.empty() ? nullptr : found.front();
  }
  Vec2 centreOf(const PEKeyboardButton* key) const {
    return key->getParent()->convertToWorldSpace(key->getPosition() + Vec2(key->m_size.width / 2, 22));
  }
  void tapKey(int kind, const std::string& text = "") {
    PEKeyboardButton* key = keyOf(kind, text);
    ASSERT_NE(key, nullptr) << "no key " << kind << " " << text;
    const Vec2 p = centreOf(key);
    began(p, touchId);
    ended(p, touchId);
    ++touchId;
    frame();
  }
  // A key press; true when it reached a listener below the keyboard.
  bool press(Key code) {
    bool reached = false;
    auto* below = engine::EventListenerKeyboard::create();
    below->onKeyPressed = [&reached](Key, engine::Event*) { reached = true; };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(below, 1);
    engine::EventKeyboard pressed(code, true);
    director->getEventDispatcher()->dispatchEvent(&pressed);
    director->getEventDispatcher()->removeEventListener(below);
    return reached;
  }

  engine::Label* label = nullptr;
  std::unique_ptr<Client> client;
  PEKeyboard* keyboard = nullptr;
  int touchId = 0;
};

TEST_F(KeyboardTest, LayoutsAreBuiltFromTheirFilesWithTheirFunctionColumns) {
  open(1);
  // The lower-case Latin layout: 230 high, grid from x0 = 90, rows every 50.
  EXPECT_FLOAT_EQ(keyboard->getPanel()->getContentSize().height, 230);
  const auto rows = PEKeyboard::readLayout("keyboard/en_lower.json");
  ASSERT_FALSE(rows.empty());
  PEKeyboardButton* first = keyOf(PEKeyboardButton::CHARACTER, rows[0][0]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getPosition(), Vec2(116.5f, 161));
  EXPECT_EQ(keyOf(PEKeyboardButton::CHARACTER, rows[1][1])->getPosition(), Vec2(116.5f + 53, 111));
  EXPECT_EQ(keyOf(PEKeyboardButton::LATIN_UPPER)->getPosition(), Vec2(8, 161));
  EXPECT_EQ(keyOf(PEKeyboardButton::CURSOR_LEFT)->getPosition(), Vec2(8, 61));
  EXPECT_EQ(keyOf(PEKeyboardButton::CURSOR_RIGHT)->getPosition(), Vec2(48, 61));
  EXPECT_EQ(keyOf(PEKeyboardButton::CLOSE)->getPosition(), Vec2(714, 11));
  EXPECT_EQ(keyOf(PEKeyboardButton::NEW_LINE), nullptr);  // single-line kind
  screenshot("keyboard-latin-lower");

  tapKey(PEKeyboardButton::NUMBER);
  EXPECT_FLOAT_EQ(keyboard->getPanel()->getContentSize().height, 130);
  EXPECT_EQ(keyOf(PEKeyboardButton::SYSTEM)->getPosition(), Vec2(632, 11));
  EXPECT_EQ(keyOf(PEKeyboardButton::LATIN_LOWER)->getPosition(), Vec2(8, 11));
  EXPECT_EQ(keyOf(PEKeyboardButton::HIRAGANA), nullptr);
  screenshot("keyboard-number");

  // Multi-line text shows the new-line key; a host 1000 wide centres the
  // Japanese layout 100 in.
  PEKeyboard::dismissCurrent(0);
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::JAPANESE);
  host->setContentSize(Size(1000, kHeight));
  open(2);
  EXPECT_FLOAT_EQ(keyboard->getPanel()->getContentSize().height, 280);
  EXPECT_EQ(keyOf(PEKeyboardButton::NEW_LINE)->getPosition(), Vec2(814, 161));
  EXPECT_EQ(keyOf(PEKeyboardButton::DAKUTEN)->getPosition(), Vec2(108, 211));
  const auto kana = PEKeyboard::readLayout("keyboard/ja_hiragana.json");
  ASSERT_FALSE(kana.empty());
  EXPECT_EQ(keyOf(PEKeyboardButton::CHARACTER, kana[0][0])->getPosition(), Vec2(171.5f, 211));
}

TEST_F(KeyboardTest, MissingAndMalformedFilesGiveEmptyGridsAndTables) {
  const std::string dir = std::string(HALCY_ARTIFACT_DIR) + "/keyboard-files";
  ::mkdir(HALCY_ARTIFACT_DIR, 0755);
  ::mkdir(dir.c_str(), 0755);
  auto write = [&dir](const std::string& name, const std::string& text) {
    std::ofstream(dir + "/" + name) << text;
    return dir + "/" + name;
  };
  using Rows = std::vector<std::vector<std::string>>;
  EXPECT_EQ(PEKeyboard::readLayout(dir + "/missing.json"), Rows{});
  EXPECT_EQ(PEKeyboard::readLayout(write("cut.json", "[[\"a\", \"b\"")), Rows{});
  EXPECT_EQ(PEKeyboard::readLayout(write("object.json", "{\"a\": 1}")), Rows{});
  // Scalars become texts, nested containers take no place, a bare scalar row is skipped.
  EXPECT_EQ(PEKeyboard::readLayout(write("mixed.json", "[[\"a\", \"\", \"b\"], 7, [1, null, true, [\"x\"], {}]]")),
            (Rows{{"a", "", "b"}, {"1", "", "1"}}));

  using Table = PEKeyboard::ConversionTable;
  EXPECT_EQ(PEKeyboard::readConversionTable(dir + "/missing.json"), Table{});
  EXPECT_EQ(PEKeyboard::readConversionTable(write("list.json", "[\"a\"]")), Table{});
  EXPECT_EQ(PEKeyboard::readConversionTable(write("table.json", "{\"か\": \"が\", \"き\": [\"ぎ\"], \"く\": {}}")),
            (Table{{"か", "が"}}));
}

TEST_F(KeyboardTest, TypingWithOnScreenKeysMovesTheCursorAndReportsChanges) {
  open(1);
  EXPECT_EQ(keyboard->getCursorIndex(), 3);
  ASSERT_FALSE(client->moves.empty());
  EXPECT_EQ(client->moves.front(), std::make_pair(3, 3));
  // The cursor stands just right of the text.
  const Vec2 cursor = PEKeyboard::getCurrentCursor()->getParent()->convertToWorldSpace(
      PEKeyboard::getCurrentCursor()->getPosition());
  const engine::Rect box = label->getBoundingBox();
  EXPECT_NEAR(cursor.x, content->convertToWorldSpace(Vec2(box.getMaxX(), 0)).x, 3);

  tapKey(PEKeyboardButton::CHARACTER, "q");
  EXPECT_EQ(label->getString(), "abcq");
  tapKey(PEKeyboardButton::CURSOR_LEFT);
  tapKey(PEKeyboardButton::CURSOR_LEFT);
  EXPECT_EQ(keyboard->getCursorIndex(), 2);
  tapKey(PEKeyboardButton::DELETE);
  EXPECT_EQ(label->getString(), "acq");
  tapKey(PEKeyboardButton::CURSOR_RIGHT);
  tapKey(PEKeyboardButton::CHARACTER, "w");
  EXPECT_EQ(label->getString(), "acwq");
  EXPECT_EQ(client->texts, (std::vector<std::string>{"abcq", "acq", "acwq"}));
  frames(2);
  screenshot("keyboard-typing");

  // Pressing one key and sliding onto another types nothing; sliding off
  // every key keeps the press.
  const Vec2 e = centreOf(keyOf(PEKeyboardButton::CHARACTER, "e"));
  const Vec2 r = centreOf(keyOf(PEKeyboardButton::CHARACTER, "r"));
  began(e, 50);
  moved(r, 50);
  ended(r, 50);
  EXPECT_EQ(label->getString(), "acwq");
  began(e, 51);
  moved(e + Vec2(0, 24), 51);  // the gap between rows
  ended(e + Vec2(0, 24), 51);
  EXPECT_EQ(label->getString(), "acweq");
  // A touch in a gap of the panel does nothing and is swallowed.
  began(Vec2(790, 120), 52);
  ended(Vec2(790, 120), 52);
  EXPECT_EQ(PEKeyboard::getCurrent(), keyboard);
}

// The punctuation a physical keyboard types is space, comma, minus and
// period; every other mark passes on untouched, as letters do.
TEST_F(KeyboardTest, PhysicalKeysTypeOnlySpaceCommaMinusAndPeriodOfThePunctuation) {
  label->setString("");
  open(1);
  for (Key typed : {Key::KEY_COMMA, Key::KEY_MINUS, Key::KEY_PERIOD, Key::KEY_SPACE, Key::KEY_9}) {
    EXPECT_FALSE(press(typed)) << static_cast<int>(typed);
  }
  for (Key passed :
       {Key::KEY_SEMICOLON, Key::KEY_SLASH, Key::KEY_APOSTROPHE, Key::KEY_EQUAL, Key::KEY_GRAVE}) {
    EXPECT_TRUE(press(passed)) << static_cast<int>(passed);
  }
  EXPECT_EQ(label->getString(), ",-. 9");
}

TEST_F(KeyboardTest, PhysicalKeysTypeDigitsMoveDeleteAndLetLettersThrough) {
  open(1);
  EXPECT_FALSE(press(Key::KEY_1));
  EXPECT_FALSE(press(Key::KEY_SPACE));
  EXPECT_FALSE(press(Key::KEY_PERIOD));
  EXPECT_EQ(label->getString(), "abc1 .");
  EXPECT_TRUE(press(Key::KEY_A));  // letters pass on untouched
  EXPECT_EQ(label->getString(), "abc1 .");
  EXPECT_FALSE(press(Key::KEY_BACKSPACE));
  EXPECT_FALSE(press(Key::KEY_DELETE));
  EXPECT_EQ(label->getString(), "abc1");
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(press(Key::KEY_LEFT_ARROW));
  EXPECT_EQ(keyboard->getCursorIndex(), 0);
  const size_t reports = client->texts.size();
  EXPECT_FALSE(press(Key::KEY_BACKSPACE));  // nothing before the cursor: no change, still stopped
  EXPECT_EQ(client->texts.size(), reports);
  EXPECT_FALSE(press(static_cast<Key>(160)));  // D-pad right
  EXPECT_EQ(keyboard->getCursorIndex(), 1);

  // Enter closes a single-line keyboard after 0.1 s.
  EXPECT_FALSE(press(Key::KEY_ENTER));
  EXPECT_EQ(PEKeyboard::getCurrent(), nullptr);
  frames(10);
  EXPECT_EQ(client->dismissed, (std::vector<std::string>{"abc1"}));

  // On multi-line text it breaks the line.
  open(2);
  EXPECT_FALSE(press(Key::KEY_ENTER));
  EXPECT_EQ(label->getString(), "abc1\n");
  EXPECT_EQ(label->getStringNumLines(), 2);
  EXPECT_EQ(PEKeyboard::getCurrent(), keyboard);
}

TEST_F(KeyboardTest, KanaKeysAndConversions) {
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::JAPANESE);
  label->setString("");
  open(1);
  EXPECT_FLOAT_EQ(keyboard->getPanel()->getContentSize().height, 280);
  tapKey(PEKeyboardButton::DAKUTEN);  // nothing before the cursor: no change, still reported
  EXPECT_EQ(label->getString(), "");
  EXPECT_EQ(client->texts, std::vector<std::string>{""});
  tapKey(PEKeyboardButton::CHARACTER, "か");
  tapKey(PEKeyboardButton::DAKUTEN);
  EXPECT_EQ(label->getString(), "が");
  tapKey(PEKeyboardButton::CHARACTER, "は");
  tapKey(PEKeyboardButton::HANDAKUTEN);
  tapKey(PEKeyboardButton::CHARACTER, "つ");
  tapKey(PEKeyboardButton::KOMOJI);
  EXPECT_EQ(label->getString(), "がぱっ");
  EXPECT_EQ(keyboard->getCursorIndex(), 3);
  tapKey(PEKeyboardButton::KATAKANA);
  EXPECT_NE(keyOf(PEKeyboardButton::HIRAGANA), nullptr);
  tapKey(PEKeyboardButton::CHARACTER, "カ");
  EXPECT_EQ(label->getString(), "がぱっカ");
  frames(2);
  screenshot("keyboard-katakana");
}

TEST_F(KeyboardTest, ATouchAboveThePanelClosesAndTheContentSlidesBack) {
  label->setPosition(100, 40);  // under the panel
  open(1);
  frames(10);
  const float panelTop = 230;
  const float labelBottom = content->convertToWorldSpace(label->getPosition()).y;
  EXPECT_GE(labelBottom, panelTop - 1);
  EXPECT_GT(content->getPositionY(), 0);
  screenshot("keyboard-slid-up");
  began(Vec2(400, 420), 7);
  ended(Vec2(400, 420), 7);
  EXPECT_EQ(PEKeyboard::getCurrent(), nullptr);
  EXPECT_TRUE(client->dismissed.empty());  // after the 0.1 s slide
  frames(10);
  EXPECT_EQ(client->dismissed.size(), 1u);
  EXPECT_FLOAT_EQ(content->getPositionY(), 0);
  for (engine::Node* child : host->getChildren()) EXPECT_EQ(dynamic_cast<PEKeyboard*>(child), nullptr);
}

TEST_F(KeyboardTest, SystemTextFieldTypesAndEndsAndAClientDismissShowsTheLabelAgain) {
  auto* placeholder = PELabel::create("name", 20);
  content->addChild(placeholder);
  PEKeyboard::open(1, client.get(), host, content, nullptr, label, placeholder);
  keyboard = PEKeyboard::getCurrent();
  frames(8);
  const std::string logPath = std::string(::testing::TempDir()) + "/keyboard.log";
  std::remove(logPath.c_str());
  ::setenv(platform::kSystemLogFileVariable, logPath.c_str(), 1);
  PELog_SetEnabled(true);
  tapKey(PEKeyboardButton::SYSTEM);
  ASSERT_NE(keyboard->getEditBox(), nullptr);
  EXPECT_EQ(keyboard->getPanel(), nullptr);
  EXPECT_EQ(PEKeyboard::getCurrentCursor(), nullptr);
  EXPECT_FALSE(label->isVisible());
  EXPECT_FALSE(placeholder->isVisible());
  frames(2);
  for (unsigned int c : {'x', 'y'}) view->onGLFWCharCallback(view->getWindow(), c);
  frames(2);
  PELog_SetEnabled(false);
  ::unsetenv(platform::kSystemLogFileVariable);
  EXPECT_EQ(label->getString(), "abcxy");
  // Sign-in and password fields type here: the event is logged, the text never.
  std::stringstream log;
  log << std::ifstream(logPath).rdbuf();
  EXPECT_NE(log.str().find("editBoxTextChanged"), std::string::npos);
  EXPECT_EQ(log.str().find("abcx"), std::string::npos);
  EXPECT_EQ(client->texts.back(), "abcxy");
  screenshot("keyboard-system-field");
  // A client ends it: the field goes at once and the label comes back.
  EXPECT_TRUE(PEKeyboard::dismissCurrent(0.5f));
  EXPECT_EQ(keyboard->getEditBox(), nullptr);
  EXPECT_TRUE(label->isVisible());
  EXPECT_TRUE(placeholder->isVisible());
  EXPECT_EQ(client->dismissed, (std::vector<std::string>{"abcxy"}));
}

TEST_F(KeyboardTest, ReturnInTheSystemTextFieldEndsTheKeyboardOnTheNextPass) {
  open(1);
  tapKey(PEKeyboardButton::SYSTEM);
  ASSERT_NE(keyboard->getEditBox(), nullptr);
  frames(2);
  view->onGLFWCharCallback(view->getWindow(), 'z');
  frame();
  key(Key::KEY_ENTER);
  // Not inside the field's own callback: the dismissal waits for the scheduler.
  EXPECT_EQ(PEKeyboard::getCurrent(), keyboard);
  EXPECT_TRUE(label->isVisible());
  frames(3);
  EXPECT_EQ(PEKeyboard::getCurrent(), nullptr);
  EXPECT_EQ(client->dismissed, (std::vector<std::string>{"abcz"}));
}

TEST_F(KeyboardTest, ADestroyedDelegateIsNeverCalled) {
  open(1);
  client.reset();
  EXPECT_EQ(keyboard->getDelegate(), nullptr);
  EXPECT_FALSE(press(Key::KEY_1));
  EXPECT_EQ(label->getString(), "abc1");
  EXPECT_TRUE(PEKeyboard::dismissCurrent(0));
}

// A slide back dropped before it ran, as the application's end cleans up the
// scene the content is in, lets the keyboard go all the same: left held, it
// would keep the director's scheduler and event dispatcher, which keep it.
TEST_F(KeyboardTest, AKeyboardWhoseSlideBackIsDroppedIsLetGo) {
  open(1);
  keyboard->retain();
  EXPECT_TRUE(PEKeyboard::dismissCurrent(0.5f));
  content->stopAllActions();
  // The slide goes with the pool's next clear, the hold it kept with the one
  // after.
  frames(2);
  // Its place on the host and this test's hold are all that is left.
  EXPECT_EQ(keyboard->getReferenceCount(), 2u);
  keyboard->removeFromParent();
  keyboard->release();
}

}  // namespace
}  // namespace uitest
