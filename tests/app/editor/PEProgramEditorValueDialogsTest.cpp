// Typed values and the colour, angle and note dialogs: the keyboard's text
// reaching the block and its history record, the controls coupled to their
// number fields with their clamping, writes only on OK, and no dialog over
// another one.
#include <chrono>
#include <thread>

#include "app/editor/ValueEditorFixture.h"
#include "blocks/PEBlockPickerLayer.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/extension/ControlColourPicker.h"
#include "engine/extension/ControlPotentiometer.h"
#include "sound/PENotePicker.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PEKeyboard.h"
#include "ui/PEKeyboardButton.h"
#include "ui/PELabel.h"
#include "utils/PELog.h"
#include "utils/PETimeUtils.h"

namespace editortest {
namespace {

using engine::extension::ControlColourPicker;
using engine::extension::ControlEvent;
using engine::extension::ControlPotentiometer;

// Drives the value editors the way a touch does: tapValue() on a slot of the pick block pushes a
// history record, an opener or the keyboard follows, and endTap() finishes the tap. Edits then go
// through the dialog's own fields and controls, and the tests compare four places that have to
// agree: the control, the block's value, the program text and the record. Typing on the keyboard
// reaches the block at once, whereas the colour, angle and note dialogs hold their value back
// until OK. Logging is on throughout, because some checks read the log.
class PEProgramEditorValueDialogsTest : public ValueEditorTest {
 protected:
  void SetUp() override {
    ValueEditorTest::SetUp();
    PELog_SetEnabled(true);
  }
  // Undoes this class's settings while the base fixture is still up; the clock and the logging
  // switch would otherwise carry over into the next test.
  void TearDown() override {
    setMockTime("");
    PELog_SetEnabled(false);
    ValueEditorTest::TearDown();
  }

  halcytest::SystemLogCapture log;

  // Finds a control by its tag. The result is null without a dialog, without such a child, or when
  // the child is of another type, so one check by the caller covers all three.
  template <class T>
  T* content(int tag) const {
    return editor->dialogBox == nullptr
               ? nullptr
               : dynamic_cast<T*>(editor->dialogBox->contentLayer->getChildByTag(tag));
  }
  // Returns the first direct child of this type. That is enough where a dialog has one of the
  // kind; the three number fields of the colour dialog need their tags instead.
  template <class T>
  T* contentOfType() const {
    if (editor->dialogBox == nullptr) return nullptr;
    for (engine::Node* child : editor->dialogBox->contentLayer->getChildren()) {
      if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
  }
  // The keyboard changed the field's text.
  static void type(PEInputBox* field, const std::string& text) {
    // A fatal assertion leaves this helper and not the test that called it, and it needs a
    // function returning void.
    ASSERT_NE(field, nullptr);
    field->setText(text);
    field->onTextChanged(field);
  }
  // The way a dialog goes without OK.
  void closeWithoutOk() {
    ASSERT_NE(editor->dialogBox, nullptr);
    // This 0 is not the 0 of dialogCallback(0), which is OK and writes the value. Dismissing goes
    // past that and must leave the block as it was.
    editor->dialogBox->dismiss(0);
    EXPECT_EQ(editor->dialogBox, nullptr);
  }
};

TEST_F(PEProgramEditorValueDialogsTest, ANumberTypedOnTheKeyboardShowsInTheBlockAndFillsTheRecord) {
  openValues();
  PEBlock* number = slot(NUMBER);
  PEHistoryRecord* pushed = tapValue(number);
  auto* label = dynamic_cast<engine::Label*>(number->getValueLabel());
  ASSERT_NE(label, nullptr);
  // As the touch handler opens it for a number value.
  PEKeyboard::open(7, editor, editor->getRootLayer(), editor->getContentLayer(), number, label, nullptr);
  endTap();
  frames(8);
  PEKeyboard* keyboard = PEKeyboard::getCurrent();
  ASSERT_NE(keyboard, nullptr);
  for (const char* digit : {"4", "2"}) {
    PEKeyboardButton* key = nullptr;
    for (engine::Node* child : keyboard->getPanel()->getChildren()) {
      auto* each = dynamic_cast<PEKeyboardButton*>(child);
      // The kind is checked along with the text, so that a key which does not type a character
      // cannot be taken for a digit.
      if (each != nullptr && each->m_kind == PEKeyboardButton::CHARACTER && each->m_text == digit) key = each;
    }
    ASSERT_NE(key, nullptr) << digit;
    // The key's position is not its middle, so the tap is moved by half the width and 22 points up
    // to land on it.
    tap(key->getParent()->convertToWorldSpace(key->getPosition() + engine::Vec2(key->m_size.width / 2, 22)));
  }
  // Keys append to what is there: 7 becomes 74 and then 742. The commas in the check of the
  // program text make sure that the whole argument matches and not part of a longer number.
  EXPECT_EQ(number->getValue()->getText(), "742");
  EXPECT_EQ(label->getString(), "742");
  EXPECT_NE(text(pick).find(",742,"), std::string::npos) << text(pick);
  // Both keys go into the one record of the tap. Its fromValue stays at the 7 from before the
  // first key, so a single undo takes back the whole entry.
  EXPECT_EQ(pushed->fromValue, picojson::value("7"));
  EXPECT_EQ(pushed->toValue, picojson::value("742"));
  EXPECT_TRUE(editor->keepReviewStatus);
  frame();
  screenshot("number-keyboard");
  PEKeyboard::dismissCurrent(0);
  frames(2);
  EXPECT_EQ(number->getValue()->getText(), "742");
}

// Passes once the palette slide of dragging lands (it is a stand-in here).
TEST_F(PEProgramEditorValueDialogsTest, ClosingTheKeyboardSlidesAPaletteSlidAwayBack) {
  openValues();
  engine::Label* label = PELabel::create("text", 12);
  // One full palette width to the left is the position of a palette that has slid away.
  editor->getBlockPicker()->setPositionX(-PEProgramEditor::kPaletteWidth);
  editor->onDismissKeyboard(slot(NUMBER), label);
  frames(30);
  EXPECT_FLOAT_EQ(editor->getBlockPicker()->getPositionX(), 0);
  // A palette at 12 has not slid away, so closing the keyboard must not pull it to 0.
  editor->getBlockPicker()->setPositionX(12);
  editor->onDismissKeyboard(slot(NUMBER), label);
  frames(30);
  EXPECT_FLOAT_EQ(editor->getBlockPicker()->getPositionX(), 12);
}

TEST_F(PEProgramEditorValueDialogsTest, TypedTextReachesTheValueTheProgramAndTheRecord) {
  openValues();
  // With the clock fixed, the time stamp can be compared exactly at the end.
  setMockTime("20261216-120000");
  PEBlock* number = slot(NUMBER);
  PEHistoryRecord* pushed = tapValue(number);
  endTap();
  engine::Label* label = PELabel::create("", 12);
  const int64_t stamped = cat->updatedAt;
  // Whole numbers and an empty text keep the review status and the cat's time stamp; 4.5 and x
  // give both up. Those two stand last, because once the stamp has changed the comparison with its
  // earlier value would fail. The marker is expected for the empty text alone.
  const struct {
    const char* typed;
    bool keepsReview;
    bool marker;
  } steps[] = {
      {"42", true, false}, {"", true, true}, {"4", true, false}, {"4.5", false, false}, {"x", false, false}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.typed);
    label->setString(step.typed);
    editor->onKeyboardTextChanged(number, label);
    EXPECT_EQ(number->getValue()->getText(), step.typed);
    EXPECT_NE(text(pick).find(std::string("@pick(")), std::string::npos);
    EXPECT_EQ(pushed->toValue, picojson::value(std::string(step.typed)));
    EXPECT_EQ(editor->keepReviewStatus, step.keepsReview);
    if (step.keepsReview) {
      EXPECT_EQ(cat->updatedAt, stamped);
    }
    // Not every frame sprite needs to have the marker, so its visibility is checked where it
    // exists.
    engine::Node* marker = number->getSprite(PEBlock::FRAME_SPRITE)->getChildByTag(9904);
    if (marker != nullptr) {
      EXPECT_EQ(marker->isVisible(), step.marker);
    }
  }
  EXPECT_EQ(cat->updatedAt, static_cast<int64_t>(getCurrentTime()));
  EXPECT_NE(text(pick).find(",x,"), std::string::npos) << text(pick);
  EXPECT_NE(log.text().find("TextChanged:4.5"), std::string::npos);

  // The record the tap pushed takes the edit back and forth.
  const std::string before = pushed->fromValue.get<std::string>();
  // Five texts were typed after one tap, and one undo goes straight from x to the value before the
  // tap. An index of -1 means that no record is left to undo; redoing brings back x, the last
  // text.
  editor->undoDraggedBlock(false);
  EXPECT_EQ(number->getValue()->getText(), before);
  EXPECT_EQ(cat->historyIndex, -1);
  editor->undoDraggedBlock(true);
  EXPECT_EQ(number->getValue()->getText(), "x");
  EXPECT_NE(text(pick).find(",x,"), std::string::npos) << text(pick);
}

TEST_F(PEProgramEditorValueDialogsTest, InADefinitionDialogTypingLeavesTheRecordAndLinesBecomeOptions) {
  openValues();
  PEBlock* number = slot(NUMBER);
  PEHistoryRecord* pushed = tapValue(number);
  endTap();
  // An open blockDialog is what makes the edit part of a definition: the value still changes, but
  // the record's toValue stays null.
  editor->blockDialog =
      PEDialogBox::create(editor->getRootLayer(), nullptr, engine::Size(300, 200), "", "", 16, 14, 16);
  engine::Label* label = PELabel::create("12", 12);
  editor->onKeyboardTextChanged(number, label);
  EXPECT_EQ(number->getValue()->getText(), "12");
  EXPECT_TRUE(pushed->toValue.is<picojson::null>());

  PEBlock* select = slot(SELECT);
  label->setString("red\ngreen");
  editor->onDismissKeyboard(select, label);
  // The first line becomes the value and is what the label shows. Every line, the first included,
  // becomes an option that stands for itself, hence two options for two lines.
  EXPECT_EQ(select->getValue()->getText(), "red");
  EXPECT_EQ(label->getString(), "red");
  ASSERT_EQ(select->getValue()->getOptions().size(), 2u);
  EXPECT_EQ(select->getValue()->getOptions().at("green"), picojson::value("green"));
  label->setString("");
  editor->onDismissKeyboard(select, label);
  EXPECT_EQ(select->getValue()->getText(), "");
  EXPECT_TRUE(select->getValue()->getOptions().empty());
  // A number value is not a list of options.
  label->setString("1\n2");
  editor->onDismissKeyboard(number, label);
  EXPECT_TRUE(number->getValue()->getOptions().empty());
  editor->blockDialog->dismiss(0);
  // The test has put this pointer in place itself, so it also clears it; left set, it would go on
  // telling the editor that a definition is being edited.
  editor->blockDialog = nullptr;
}

TEST_F(PEProgramEditorValueDialogsTest, TheColourDialogCouplesPickerFieldsAndSwatchAndWritesOnlyOnOk) {
  openValues();
  PEBlock* colour = slot(COLOR);
  ASSERT_EQ(colour->getValue()->getText(), "@color:102030");
  PEHistoryRecord* pushed = tapValue(colour);
  editor->onTouchEndedValueColor();
  endTap();
  ASSERT_NE(editor->dialogBox, nullptr);
  auto* red = content<PEInputBox>(PEProgramEditor::kRedBoxTag);
  auto* green = content<PEInputBox>(PEProgramEditor::kGreenBoxTag);
  auto* blue = content<PEInputBox>(PEProgramEditor::kBlueBoxTag);
  auto* swatch = content<engine::Sprite>(PEProgramEditor::kColourSwatchTag);
  auto* picker = contentOfType<ControlColourPicker>();
  ASSERT_TRUE(red && green && blue && swatch && picker);
  // The literal holds two hexadecimal digits per channel: 10, 20 and 30 are 16, 32 and 48.
  EXPECT_EQ(red->getText(), "16");
  EXPECT_EQ(green->getText(), "32");
  EXPECT_EQ(blue->getText(), "48");
  EXPECT_EQ(swatch->getColor(), engine::Color3B(16, 32, 48));

  // The steps build on one another, so each colour contains the results of those before it. Values
  // are clamped to 0 to 255, text that is not a number counts as 0, and the field is rewritten to
  // show what was used.
  const struct {
    PEInputBox* field;
    const char* typed;
    const char* shown;
    engine::Color3B colour;
  } steps[] = {{red, "300", "255", {255, 32, 48}},
               {green, "-7", "0", {255, 0, 48}},
               {blue, "abc", "0", {255, 0, 0}},
               {blue, "128", "128", {255, 0, 128}}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.typed);
    type(step.field, step.typed);
    EXPECT_EQ(step.field->getText(), step.shown);
    EXPECT_EQ(swatch->getColor(), step.colour);
  }
  EXPECT_EQ(colour->getValue()->getText(), "@color:102030");

  // The picker moved by the child: every field and the swatch follow.
  picker->setColor(engine::Color3B(0, 255, 0));
  // Read back from the picker and not assumed to be pure green, since a picker may round a colour
  // when it converts it.
  const engine::Color3B chosen = picker->getColor();
  editor->onColorChanged(picker, ControlEvent::VALUE_CHANGED);
  EXPECT_EQ(red->getText(), std::to_string(chosen.r));
  EXPECT_EQ(green->getText(), std::to_string(chosen.g));
  EXPECT_EQ(blue->getText(), std::to_string(chosen.b));
  EXPECT_EQ(swatch->getColor(), chosen);
  // Another sender is not the picker.
  editor->onColorChanged(swatch, ControlEvent::VALUE_CHANGED);
  frame();
  screenshot("colour-dialog");

  editor->dialogCallback(0);
  EXPECT_EQ(editor->dialogBox, nullptr);
  const std::string written = PEValue::makeColorLiteral(chosen);
  EXPECT_EQ(colour->getValue()->getText(), written);
  EXPECT_NE(text(pick).find(written), std::string::npos) << text(pick);
  EXPECT_EQ(pushed->toValue, picojson::value(written));
  EXPECT_EQ(pushed->fromValue, picojson::value("@color:102030"));

  // Closed without OK: the value stays.
  tapAndOpen(colour, &PEProgramEditor::onTouchEndedValueColor);
  type(content<PEInputBox>(PEProgramEditor::kRedBoxTag), "1");
  closeWithoutOk();
  EXPECT_EQ(colour->getValue()->getText(), written);
}

TEST_F(PEProgramEditorValueDialogsTest, TheAngleDialogClampsTheDialKeepsFractionsAndWritesOnlyOnOk) {
  openValues();
  PEBlock* angle = slot(ANGLE);
  PEHistoryRecord* pushed = tapValue(angle);
  editor->onTouchEndedValueAngle();
  endTap();
  auto* field = content<PEInputBox>(PEProgramEditor::kAngleBoxTag);
  auto* dial = contentOfType<ControlPotentiometer>();
  ASSERT_TRUE(field && dial);
  EXPECT_EQ(field->getText(), "30");
  EXPECT_FLOAT_EQ(dial->getValue(), 30);
  // The dial is held between 0 and 360, and the field is rewritten when a number had to be
  // clamped: 400 becomes 360 and -20 becomes 0. A fraction such as 45.5 passes unchanged. Unlike
  // in the colour fields, text that is no number turns the dial to 0 but stays in the field.
  const struct {
    const char* typed;
    float dial;
    const char* shown;
  } steps[] = {
      {"400", 360, "360"}, {"90", 90, "90"}, {"-20", 0, "0"}, {"45.5", 45.5f, "45.5"}, {"x", 0, "x"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.typed);
    type(field, step.typed);
    EXPECT_FLOAT_EQ(dial->getValue(), step.dial);
    EXPECT_EQ(field->getText(), step.shown);
  }
  EXPECT_NE(log.text().find("angle=360"), std::string::npos);
  EXPECT_EQ(angle->getValue()->getText(), "30");
  // Typed again because the last step has left x in the field, and OK is to write a proper angle.
  type(field, "45.5");
  editor->dialogCallback(0);
  EXPECT_EQ(editor->dialogBox, nullptr);
  EXPECT_EQ(angle->getValue()->getText(), "45.5");
  EXPECT_EQ(pushed->toValue, picojson::value("45.5"));

  tapAndOpen(angle, &PEProgramEditor::onTouchEndedValueAngle);
  type(content<PEInputBox>(PEProgramEditor::kAngleBoxTag), "200");
  closeWithoutOk();
  EXPECT_EQ(angle->getValue()->getText(), "45.5");
}

TEST_F(PEProgramEditorValueDialogsTest, TheNoteDialogKeepsFieldAndPickerWithin12To120AndWritesOnOk) {
  openValues();
  PEBlock* note = slot(NOTE);
  // Set below the range before the dialog opens. The picker moves up to 12, but the field must go
  // on showing 5: opening a dialog does not change a value, not even after a frame has passed.
  note->setValueText("5");
  PEHistoryRecord* pushed = tapValue(note);
  editor->onTouchEndedValueNote();
  endTap();
  ASSERT_NE(editor->dialogBox, nullptr);
  auto* field = contentOfType<PEInputBox>();
  auto* picker = contentOfType<PENotePicker>();
  auto* ok = contentOfType<PEButton>();
  ASSERT_TRUE(field && picker && ok);
  EXPECT_EQ(field->getText(), "5");
  frame();
  EXPECT_EQ(picker->getNote(), 12);
  EXPECT_EQ(field->getText(), "5");

  // Typing differs from opening: 200 becomes 120 and 3 becomes 12 in the picker and in the field
  // alike.
  const struct {
    const char* typed;
    int note;
  } steps[] = {{"200", 120}, {"64", 64}, {"3", 12}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.typed);
    type(field, step.typed);
    EXPECT_EQ(picker->getNote(), step.note);
    EXPECT_EQ(field->getText(), std::to_string(step.note));
  }
  // A key chosen on the picker, once the loading dialog of its octave has gone.
  for (int i = 0; i < 2000 && editor->loadingDialogBox != nullptr; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    frame();
  }
  ASSERT_EQ(editor->loadingDialogBox, nullptr);
  // The picker itself says which note lies at this point, and the same point is tapped below, so
  // the test does not depend on the layout of the keys.
  const int key = picker->noteAt(engine::Vec2(370, 40));
  // The last step left the picker at 12, so a higher note is needed to see that the tap did
  // something.
  ASSERT_GT(key, 12);
  tap(picker->convertToWorldSpace(engine::Vec2(370, 40)));
  EXPECT_EQ(field->getText(), std::to_string(key));
  screenshot("note-dialog");
  EXPECT_EQ(note->getValue()->getText(), "5");

  // Keeps the picker alive after the dialog has let go of it, so that its parent can still be
  // asked for; release() gives this reference back.
  picker->retain();
  ok->tap();
  EXPECT_EQ(editor->dialogBox, nullptr);
  EXPECT_EQ(picker->getParent(), nullptr);
  picker->release();
  EXPECT_EQ(note->getValue()->getText(), std::to_string(key));
  EXPECT_EQ(pushed->toValue, picojson::value(std::to_string(key)));

  tapAndOpen(note, &PEProgramEditor::onTouchEndedValueNote);
  type(contentOfType<PEInputBox>(), "99");
  closeWithoutOk();
  EXPECT_EQ(note->getValue()->getText(), std::to_string(key));
}

TEST_F(PEProgramEditorValueDialogsTest, NoValueDialogOpensOverAnother) {
  openValues();
  using Opener = void (PEProgramEditor::*)();
  // The openers and the slots are matched by index, so both lists have to keep the same order.
  const Opener openers[] = {&PEProgramEditor::onTouchEndedValueColor,
                            &PEProgramEditor::onTouchEndedValueAngle,
                            &PEProgramEditor::onTouchEndedValueNote};
  const PickSlot slots[] = {COLOR, ANGLE, NOTE};
  for (int first = 0; first < 3; ++first) {
    tapAndOpen(slot(slots[first]), openers[first]);
    PEDialogBox* open = editor->dialogBox;
    ASSERT_NE(open, nullptr);
    // All nine pairs are tried, including a dialog over one of its own kind.
    for (int second = 0; second < 3; ++second) {
      SCOPED_TRACE(std::to_string(first) + " then " + std::to_string(second));
      const std::string before = slot(slots[second])->getValue()->getText();
      tapAndOpen(slot(slots[second]), openers[second]);
      EXPECT_EQ(editor->dialogBox, open);
      // The editor's pointer alone would not reveal a second dialog stacked on the first, so the
      // list of open dialogs is checked too.
      EXPECT_EQ(PEDialogBox::openDialogBoxes.back(), open);
      EXPECT_EQ(slot(slots[second])->getValue()->getText(), before);
    }
    // The first dialog has to go before the next round, whose own opener would otherwise be
    // refused.
    closeWithoutOk();
  }
}

}  // namespace
}  // namespace editortest
