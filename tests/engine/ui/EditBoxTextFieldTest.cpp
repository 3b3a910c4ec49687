// The engine-drawn text field: the events of an edit in order with every way
// of ending it, the UTF-16 length limit, password dots, editing keys, the
// clipboard, and typed text kept out of the log.
#include <functional>
#include <string>
#include <vector>

#include "engine/2d/Label.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventTouch.h"
#include "engine/base/IMEDispatcher.h"
#include "engine/base/Touch.h"
#include "engine/scene/DrawingFixture.h"
#include "engine/ui/EditBoxTextField.h"
#include "engine/ui/EditBoxTextFieldDelegate.h"

namespace uitest {
namespace {

using engine::EventKeyboard;
using engine::ui::EditBoxEndAction;
using engine::ui::EditBoxTextField;
using KeyCode = EventKeyboard::KeyCode;

// Flattens each delegate call into one string, so a whole edit can be compared as a single ordered
// list. An end carries the number of its action, as in "ended ab 3".
class Recorder : public engine::ui::EditBoxTextFieldDelegate {
 public:
  void textFieldDidBeginEditing(EditBoxTextField*) override { events.push_back("began"); }
  void textFieldDidChange(EditBoxTextField*, const std::string& text) override {
    events.push_back("changed " + text);
  }
  // Text and action are joined by single spaces, so an edit ended with no text gives two spaces in
  // a row, as in "ended  1".
  void textFieldDidEndEditing(EditBoxTextField*, const std::string& text, EditBoxEndAction action) override {
    events.push_back("ended " + text + " " + std::to_string(static_cast<int>(action)));
  }
  std::vector<std::string> events;
};

// Another receiver of typed text, to take the keyboard from the field.
class OtherReceiver : public engine::IMEDelegate {
 public:
  bool canAttachWithIME() override { return true; }
  bool canDetachWithIME() override { return true; }
};

// Keeps one field together with the recorder and the clipboard it is wired to. Input goes in
// through the engine's dispatchers rather than by calls on the field, so the tests also cover
// whether the field is listening at that moment.
class TextFieldTest : public scenetest::DrawingTest {
 public:
  void SetUp() override {
    DrawingTest::SetUp();
    field = EditBoxTextField::create(engine::Size(200, 30));
    ASSERT_NE(field, nullptr);
    field->setDelegate(&recorder);
    // The lambda reads the member when it is called, so a test can change clipboard at any time up
    // to the paste.
    field->setClipboardReader([this] { return clipboard; });
  }
  void TearDown() override {
    // Some tests finish with the edit still open. Closing it here ends it while the recorder still
    // exists and before the base fixture is torn down.
    field->closeKeyboard();
    DrawingTest::TearDown();
  }

  // Hands the text to whichever receiver holds the keyboard. The length is in bytes, so one
  // multi-byte character counts as several.
  void type(const std::string& text) {
    engine::IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), text.size());
  }
  void key(KeyCode code, bool pressed) {
    EventKeyboard event(code, pressed);
    director->getEventDispatcher()->dispatchEvent(&event);
  }
  void press(KeyCode code) {
    key(code, true);
    key(code, false);
  }
  // A key pressed while a modifier is held.
  void chord(KeyCode modifier, KeyCode code) {
    // An event carries one key code and a pressed flag, so a modifier can only be known from its
    // own events. It must go down before the other key and come up after it.
    key(modifier, true);
    press(code);
    key(modifier, false);
  }
  void touchAt(float x, float y) {
    engine::Touch touch;
    // y is given from the bottom and the touch is set from the top of an 800 high window:
    // touchAt(600, 600) passes 200.
    touch.setTouchInfo(0, x, 800.0f - y);
    std::vector<engine::Touch*> touches{&touch};
    engine::EventTouch event;
    event.setEventCode(engine::EventTouch::EventCode::BEGAN);
    event.setTouches(touches);
    director->getEventDispatcher()->dispatchEvent(&event);
  }

  EditBoxTextField* field = nullptr;
  Recorder recorder;
  std::string clipboard;
};

struct EndCase {
  const char* name;
  // Takes the fixture as an argument because the cases are built before any fixture exists.
  std::function<void(TextFieldTest&)> end;
  // The number of the EditBoxEndAction expected: 3 for both Enter keys, 1 for Tab, 2 for Shift
  // with Tab, and 0 for the other ways of ending.
  int action;
};

// Cases print by name, not by their bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class TextFieldEndTest : public TextFieldTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TextFieldEndTest, AnEditReportsBeganChangesAndItsEndInOrder) {
  field->openKeyboard();
  EXPECT_TRUE(field->isEditing());
  type("a");
  type("b");
  GetParam().end(*this);
  EXPECT_FALSE(field->isEditing());
  // Comparing the whole list also shows that the end is reported once and last, with the text as
  // it stood after both letters.
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"began", "changed a", "changed ab",
                                                       "ended ab " + std::to_string(GetParam().action)}));
  // After the end typed text no longer reaches the field.
  type("c");
  EXPECT_EQ(field->getText(), "ab");
  EXPECT_EQ(recorder.events.size(), 4u);
}

// The last argument turns each case's name into part of the test's name. GoogleTest accepts only
// letters, digits and underscores there and needs the names to be unique, so a new case needs a
// name without spaces.
INSTANTIATE_TEST_SUITE_P(
    Endings, TextFieldEndTest,
    ::testing::Values(
        EndCase{"Return", [](TextFieldTest& t) { t.press(KeyCode::KEY_ENTER); }, 3},
        EndCase{"KeypadEnter", [](TextFieldTest& t) { t.press(KeyCode::KEY_KP_ENTER); }, 3},
        EndCase{"Tab", [](TextFieldTest& t) { t.press(KeyCode::KEY_TAB); }, 1},
        EndCase{"ShiftTab", [](TextFieldTest& t) { t.chord(KeyCode::KEY_LEFT_SHIFT, KeyCode::KEY_TAB); }, 2},
        EndCase{"TouchElsewhere", [](TextFieldTest& t) { t.touchAt(600, 600); }, 0},
        EndCase{"WindowUnfocused",
                [](TextFieldTest&) {
                  engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
                      "glview_window_unfocused");
                },
                0},
        EndCase{"KeyboardTakenByAnother",
                [](TextFieldTest&) {
                  // This receiver lives only until the lambda returns, and the field must have
                  // ended its edit by then, because the test checks isEditing straight afterwards.
                  OtherReceiver other;
                  other.attachWithIME();
                },
                0},
        EndCase{"CloseKeyboard", [](TextFieldTest& t) { t.field->closeKeyboard(); }, 0}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

TEST_F(TextFieldTest, ATouchInsideTheFieldAndShiftReleasedBeforeTabKeepItsMeaning) {
  field->setPosition(100, 100);
  field->openKeyboard();
  // The point is 50 right of and 10 above the field's position, within its 200 × 30 area, so it
  // must not count as a touch elsewhere.
  touchAt(150, 110);
  EXPECT_TRUE(field->isEditing());
  key(KeyCode::KEY_RIGHT_SHIFT, true);
  // Releasing Shift has to clear the remembered modifier. If it stayed set, Tab would end the edit
  // with 2 instead of 1.
  key(KeyCode::KEY_RIGHT_SHIFT, false);
  press(KeyCode::KEY_TAB);
  EXPECT_EQ(recorder.events.back(), "ended  1");
}

TEST_F(TextFieldTest, MultiLineReturnStartsALineAndOneLinePasteLosesItsBreaks) {
  field->setMultiline(true);
  field->openKeyboard();
  type("a");
  press(KeyCode::KEY_ENTER);
  type("b");
  EXPECT_TRUE(field->isEditing());
  EXPECT_EQ(field->getText(), "a\nb");

  // Switching to one line leaves the break already in the text alone; only the pasted text is
  // changed. Its "\r\n" becomes one space, not two, so "x\r\ny" arrives as "x y" after the "b".
  field->setMultiline(false);
  clipboard = "x\r\ny";
  chord(KeyCode::KEY_LEFT_CTRL, KeyCode::KEY_V);
  EXPECT_EQ(field->getText(), "a\nbx y");
  // V without Ctrl pastes nothing; its character comes as typed text.
  press(KeyCode::KEY_V);
  EXPECT_EQ(field->getText(), "a\nbx y");
}

struct LengthCase {
  const char* name;
  int maxLength;
  std::string start;
  std::string typed;
  bool accepted;
};

// The new total decides: "a" plus a pair is 1 + 2 = 3 units and fits a limit of 3, while "ab" plus
// the pair is 4 and leaves the text as it was.
TEST_F(TextFieldTest, TheMaximumLengthCountsUtf16UnitsAndRefusesWholeChanges) {
  const std::string grin = "\xF0\x9F\x98\x80";  // beyond the BMP: two units
  const std::string kana = "\xE3\x81\x82";      // three bytes, one unit
  const LengthCase cases[] = {
      {"one more letter than five", 5, "abcde", "f", false},
      {"the fifth letter", 5, "abcd", "e", true},
      {"a pair at the limit", 3, "a", grin, true},
      {"a pair one past the limit", 3, "ab", grin, false},
      {"three-byte characters count one", 3, kana + kana, kana, true},
      {"a paste of three over the limit is not cut", 5, "abc", "xyz", false},
      {"negative limits nothing", -1, std::string(300, 'a'), "b", true},
      {"zero allows nothing", 0, "", "a", false},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every start text fits its own limit, so the paste is the only change that can be refused.
    field->setMaxLength(c.maxLength);
    field->setText(c.start);
    field->openKeyboard();
    clipboard = c.typed;
    // Pasting delivers the typed string as one change, which is what shows that a change too long
    // is dropped whole.
    chord(KeyCode::KEY_LEFT_CTRL, KeyCode::KEY_V);
    EXPECT_EQ(field->getText(), c.accepted ? c.start + c.typed : c.start);
    field->closeKeyboard();
  }
  // 1 + 2 + 1 units, although the string is 8 bytes long.
  EXPECT_EQ(EditBoxTextField::utf16Length("a" + grin + kana), 4u);
}

TEST_F(TextFieldTest, PasswordModeShowsOneDotPerCharacter) {
  field->setPassword(true);
  field->openKeyboard();
  type("p");
  type("\xC3\xA9");  // one two-byte character
  const std::string dot = "\xE2\x97\x8F";
  // The stored text stays as typed; only the displayed text is masked. Its three bytes are two
  // characters, hence two dots.
  EXPECT_EQ(field->getText(), "p\xC3\xA9");
  EXPECT_EQ(field->getDisplayedText(), dot + dot);
  EXPECT_EQ(field->getLabel()->getString(), dot + dot);
  // Leaving password mode has to refresh the label at once, with no further typing.
  field->setPassword(false);
  EXPECT_EQ(field->getLabel()->getString(), "p\xC3\xA9");
}

TEST_F(TextFieldTest, EditingKeysMoveTheCaretAndDelete) {
  field->setText("ace");
  // setText puts the caret at the end. It also reports nothing, as the list of events checked at
  // the end starts with "began".
  EXPECT_EQ(field->getCaret(), 3u);
  field->openKeyboard();
  auto* ime = engine::IMEDispatcher::sharedDispatcher();
  // The caret goes from 3 to 2, so "d" lands between "c" and "e".
  ime->dispatchControlKey(KeyCode::KEY_LEFT_ARROW);
  type("d");
  EXPECT_EQ(field->getText(), "acde");
  // Home and one step right put the caret at 1; typing "b" moves it on to 2, in front of "c".
  ime->dispatchControlKey(KeyCode::KEY_HOME);
  ime->dispatchControlKey(KeyCode::KEY_RIGHT_ARROW);
  type("b");
  EXPECT_EQ(field->getText(), "abcde");
  // Delete takes the "c" after the caret and leaves the caret at 2, so the backspace that follows
  // takes the "b" before it.
  ime->dispatchControlKey(KeyCode::KEY_DELETE);
  EXPECT_EQ(field->getText(), "abde");
  ime->dispatchDeleteBackward();
  EXPECT_EQ(field->getText(), "ade");
  ime->dispatchControlKey(KeyCode::KEY_END);
  ime->dispatchControlKey(KeyCode::KEY_DELETE);  // nothing after the caret
  ime->dispatchControlKey(KeyCode::KEY_HOME);
  ime->dispatchDeleteBackward();  // nothing before it
  EXPECT_EQ(field->getText(), "ade");
  // Every change was reported, moves of the caret were not.
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"began", "changed acde", "changed abcde",
                                                       "changed abde", "changed ade"}));
}

TEST_F(TextFieldTest, TypedTextNeverReachesTheLog) {
  // Capturing starts before password mode and the keyboard are switched on, so output from the
  // whole edit is searched.
  testing::internal::CaptureStdout();
  field->setPassword(true);
  field->openKeyboard();
  for (const char* letter : {"s", "3", "c", "r", "e", "t", "W", "o", "r", "d"}) type(letter);
  clipboard = "pastedSecret";
  chord(KeyCode::KEY_LEFT_CTRL, KeyCode::KEY_V);
  press(KeyCode::KEY_ENTER);
  // Ends the capture, which has to happen before the checks so that their own failure messages are
  // printed normally.
  const std::string output = testing::internal::GetCapturedStdout();
  // Shows that the text really arrived; without this the searches below would also pass if nothing
  // had been typed.
  EXPECT_EQ(field->getText(), "s3cretWordpastedSecret");
  EXPECT_EQ(output.find("s3cret"), std::string::npos) << output;
  EXPECT_EQ(output.find("pastedSecret"), std::string::npos) << output;
}

}  // namespace
}  // namespace uitest
