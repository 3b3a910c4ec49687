// A running program asks the child through the programming scene in a real
// 1280 × 800 window: "@dialog" with buttons from an array and "YES_NO" in
// English and Japanese, tapped; "@enterLabel" typed on the on-screen keyboard;
// "@selectLabel" chosen from the select box; "@cm2px" at the window's scale.
// Every state a child sees is kept as a screenshot.
#include "app/editor/EditorSceneFixture.h"
#include "engine/2d/Label.h"
#include "interpreter/builtins/PEQueryBuiltins.h"
#include "translation/Tr.h"
#include "ui/PEDialogBox.h"
#include "ui/PEKeyboard.h"
#include "ui/PEKeyboardButton.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PESelectBox.h"
#include "support/BuiltinDefinitions.h"
#include "stage/PEStage.h"

namespace editortest {
namespace {

using halcytest::builtinDefinition;

// The definitions the programs below use.
std::string definitions() {
  // The number after each name is how many arguments the programs below pass: four to "@dialog",
  // three to "@array", two to "@enterLabel". The flag is true for the calls whose value another
  // call takes, and false for the two that stand as statements of their own.
  return builtinDefinition("@dialog", 4, true) + "," + builtinDefinition("@array", 3, true) + "," +
         builtinDefinition("@enterLabel", 2, false) + "," + builtinDefinition("@selectLabel", 3, false) + "," +
         builtinDefinition("@cm2px", 1, true);
}

// Sets the instance variable to the call's value.
std::string setTo(const std::string& variable, const std::string& call) {
  // The raw string opens the quote before "$" and the next piece closes it, so setTo("px", X)
  // gives {"call":"@setVariable","callArgs":["$px",X]}. The call goes in unquoted because it is
  // JSON itself.
  return R"({"call":"@setVariable","callArgs":["$)" + variable + "\"," + call + "]}";
}

std::string callOf(const std::string& name, const std::string& args) {
  // The arguments are pasted in as they are, so the caller passes them quoted and separated by
  // commas; that is also what lets one call be nested in another's arguments.
  return R"({"call":")" + name + R"(","callArgs":[)" + args + "]}";
}

class ProgramInputBuiltinsWindowTest : public EditorSceneTest {
 protected:
  // The keyboard, the select box and the language are reached through statics and would outlast a
  // test that stopped halfway, so they are reset before the fixture is taken down.
  void TearDown() override {
    PEKeyboard::dismissCurrent(0);
    PESelectBox::close();
    AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
    EditorSceneTest::TearDown();
  }

  // Opens the scene with the cat running the statements when the bell rings.
  void openWith(const std::string& statements) {
    // Cat's list holds the definitions before the listener that calls them. The programs must be
    // set before open(), and the bell is rung only once play has started; the frames after it let
    // the statements run up to the call that waits for the child.
    fixture.programs = {{kCatId, {definitions(), program("~onBell", statements)}}, {kDogId, {}}};
    open();
    ASSERT_TRUE(editor->startPlayButton(true));
    frames(2);
    ASSERT_TRUE(PEListenerManager::getInstance()->postEvent("~onBell", catInstance(), {}));
    frames(3);
  }



  // The labels keep the order of dialogButtons(), so a place in this list is also the index to
  // tap.
  std::vector<std::string> dialogLabels() const {
    std::vector<std::string> labels;
    for (PEButton* button : dialogButtons(editor->dialogBox)) labels.push_back(textOf(button));
    return labels;
  }

  void yesNo(engine::LanguageType language, const char* shot, const std::string& title, const std::string& message);

  // Taps the key of the open keyboard.
  void tapKey(int kind, const std::string& text = "") {
    PEKeyboard* keyboard = PEKeyboard::getCurrent();
    ASSERT_NE(keyboard, nullptr);
    // Only the panel's direct children are searched. With an empty text the first key of the kind
    // is taken, which is enough for CLOSE; characters also need their text to match.
    for (engine::Node* child : keyboard->getPanel()->getChildren()) {
      auto* key = dynamic_cast<PEKeyboardButton*>(child);
      if (key == nullptr || key->m_kind != kind || (!text.empty() && key->m_text != text)) continue;
      // The point lies half the key's width to the right of its position and 22 above it,
      // converted from the parent's space because a node's position is given there.
      tap(key->getParent()->convertToWorldSpace(key->getPosition() + engine::Vec2(key->m_size.width / 2, 22)));
      return;
    }
    FAIL() << "no key " << kind << " " << text;
  }
};

TEST_F(ProgramInputBuiltinsWindowTest, DialogButtonsFromAnArrayAndTheTappedIndex) {
  openWith(setTo("picked", callOf("@dialog", R"("50","Pick one","Which way?",)" +
                                                 callOf("@array", R"("1","","Go")"))));
  ASSERT_NE(editor->dialogBox, nullptr);
  // The empty entry of the array gets no button, so "Go" is the second button although it is the
  // third entry.
  EXPECT_EQ(dialogLabels(), (std::vector<std::string>{"1", "Go"}));
  EXPECT_NEAR(editor->dialogBox->frameLayer->getContentSize().width, 140, 1) << "the narrowest dialog";
  frames(10);
  screenshot("program-dialog-array");
  tap(dialogButtons(editor->dialogBox)[1]);
  frames(3);
  EXPECT_EQ(editor->dialogBox, nullptr);
  // The index counts the buttons shown: "Go" gives 1, not its place 2 in the array.
  EXPECT_EQ(variable(catInstance(), "picked"), 1);
}

// A 600 wide "YES_NO" dialog in the language, kept as the screenshot, with
// "No" tapped.
void ProgramInputBuiltinsWindowTest::yesNo(engine::LanguageType language, const char* shot,
                                           const std::string& title, const std::string& message) {
  // The language is set before the program runs, so that the dialog's buttons and the tr() calls
  // below use the same one.
  AppDelegate::getInstance()->setLanguage(language);
  openWith(setTo("picked", callOf("@dialog", "\"600\",\"" + title + "\",\"" + message + "\",\"YES_NO\"")));
  ASSERT_NE(editor->dialogBox, nullptr);
  // The buttons are the translations of the language in use.
  EXPECT_EQ(dialogLabels(), (std::vector<std::string>{tr("Yes"), tr("No")}));
  EXPECT_NEAR(editor->dialogBox->frameLayer->getContentSize().width, 600, 1);
  frames(10);
  screenshot(shot);
  tap(dialogButtons(editor->dialogBox)[1]);
  frames(3);
  EXPECT_EQ(variable(catInstance(), "picked"), 1) << "No";
}

TEST_F(ProgramInputBuiltinsWindowTest, YesAndNoInEnglish) {
  yesNo(engine::LanguageType::ENGLISH, "program-dialog-yes-no-en", "Question", "Shall we go on to the next stage?");
}

TEST_F(ProgramInputBuiltinsWindowTest, YesAndNoInJapanese) {
  yesNo(engine::LanguageType::JAPANESE, "program-dialog-yes-no-ja", "しつもん", "つぎのステージにすすみますか？");
}

TEST_F(ProgramInputBuiltinsWindowTest, TheLabelIsTypedOnTheOnScreenKeyboard) {
  // The second statement runs only after "@enterLabel" has ended, so "done" tells whether the
  // program is still waiting.
  openWith(callOf("@enterLabel", R"("@color:cc0000","28")") + "," + setting("done", 1));
  ASSERT_NE(PEKeyboard::getCurrent(), nullptr);
  frames(20);
  tapKey(PEKeyboardButton::CHARACTER, "h");
  tapKey(PEKeyboardButton::CHARACTER, "i");
  // The label follows each key while the keyboard is still open; closing it only lets the program
  // go on.
  EXPECT_EQ(catInstance()->labelText, "hi");
  EXPECT_EQ(variable(catInstance(), "done"), 0);
  frames(5);
  screenshot("program-enter-label");
  tapKey(PEKeyboardButton::CLOSE);
  frames(30);
  EXPECT_EQ(variable(catInstance(), "done"), 1);
  EXPECT_EQ(catInstance()->labelText, "hi");
}

TEST_F(ProgramInputBuiltinsWindowTest, TheLabelIsChosenFromTheSelectBox) {
  openWith(callOf("@selectLabel", callOf("@array", R"("Apple","","Cherry")") + R"(,"@color:0000cc","20")") + "," +
           setting("done", 1));
  PESelectBox* box = PESelectBox::getCurrent();
  ASSERT_NE(box, nullptr);
  frames(5);
  screenshot("program-select-label");
  EXPECT_EQ(variable(catInstance(), "done"), 0);
  // The second row, 40 high, from the top of the list.
  engine::Layer* rows = box->getContentLayer();
  // Rows are 40 high, so the second spans 40 to 80 below the top and its middle is at 60. The
  // empty entry has no row, which makes "Cherry" the second.
  const engine::Vec2 second =
      rows->getParent()->convertToWorldSpace(engine::Vec2(rows->getBoundingBox().getMidX(), rows->getBoundingBox().getMaxY() - 60));
  tap(second);
  frames(3);
  EXPECT_EQ(catInstance()->labelText, "Cherry");
  EXPECT_EQ(variable(catInstance(), "done"), 1);
  frames(5);
  screenshot("program-select-label-chosen");
}

TEST_F(ProgramInputBuiltinsWindowTest, CentimetresFollowTheScreensDensityAndTheWindowsScale) {
  // 2.54 cm is one inch, so 96 dots per inch give 96 pixels; divided by the window's scale, a
  // scale of 2 would give 48.
  PEQueryBuiltins::setDpiForTesting([] { return 96; });
  openWith(setTo("px", callOf("@cm2px", R"("2.54")")));
  PEQueryBuiltins::setDpiForTesting(nullptr);
  EXPECT_NEAR(variable(catInstance(), "px"), 96 / view->getScaleX(), 1e-3);
}

// Kept outside the test because the clock's lambda captures nothing and can read only a variable
// with static storage.
int64_t stopwatchMillis = 0;

TEST_F(ProgramInputBuiltinsWindowTest, PlayRestartsTheStagesStopwatch) {
  PEStage::setStopwatchClockForTesting([] { return stopwatchMillis; });
  stopwatchMillis = 1000;
  fixture.programs = {{kCatId, {}}, {kDogId, {}}};
  open();
  editor->stage->resetStopwatch();
  stopwatchMillis = 61000;
  // 61000 - 1000 = 60000 ms, read as 60 seconds.
  EXPECT_FLOAT_EQ(editor->stage->getStopwatch(), 60);
  ASSERT_TRUE(editor->startPlayButton(true));
  // The clock still stands at 61000, so a reading of 0 can only come from play setting a new
  // start; the later 62500 then gives 1.5.
  EXPECT_FLOAT_EQ(editor->stage->getStopwatch(), 0);
  stopwatchMillis = 62500;
  EXPECT_FLOAT_EQ(editor->stage->getStopwatch(), 1.5f);
  PEStage::setStopwatchClockForTesting(nullptr);
}

}  // namespace
}  // namespace editortest
