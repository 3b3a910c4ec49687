// The input box in the window: opening, scrolling with the cursor, trimming,
// the length check and its dialog, a disabled box, and the text-entry dialog
// built on it.
#include <memory>

#include "ScreenFixture.h"
#include "engine/2d/Label.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEDialogHelper.h"
#include "ui/PEInputBox.h"
#include "ui/PEKeyboard.h"
#include "ui/PEScrollingLayer.h"

namespace uitest {
namespace {

using Key = engine::EventKeyboard::KeyCode;

class InputBoxTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    frame();
  }
  void TearDown() override {
    PEKeyboard::dismissCurrent(0);
    screen.reset();
    ScreenTest::TearDown();
  }

  PEInputBox* makeBox(const std::string& text, const Size& size = Size(200, 40)) {
    PEInputBox* box = PEInputBox::create(host, content, size, 20, text, nullptr);
    box->setPosition(100, 330);
    content->addChild(box);
    frame();
    return box;
  }
  void touch(const Vec2& p) {
    began(p, touchId);
    ended(p, touchId);
    ++touchId;
    frame();
  }
  void press(Key code) {
    engine::EventKeyboard pressed(code, true);
    director->getEventDispatcher()->dispatchEvent(&pressed);
  }
  // The cursor's x inside the box's visible area.
  static float cursorInArea(const PEInputBox* box) {
    const engine::Node* cursor = PEKeyboard::getCurrentCursor();
    const Vec2 world = cursor->getParent()->convertToWorldSpace(cursor->getPosition());
    return box->getScrollingArea()->convertToNodeSpace(world).x;
  }

  std::unique_ptr<Screen> screen;
  int touchId = 0;
};

TEST_F(InputBoxTest, ATouchOrOnTapOpensAndADisabledBoxIgnoresTouches) {
  PEInputBox* box = makeBox("text");
  box->setPlaceholder("name");
  EXPECT_FALSE(box->getPlaceholderLabel()->isVisible());
  ASSERT_NE(box->getEditIcon(), nullptr);
  screenshot("input-box");
  touch(Vec2(150, 350));
  PEKeyboard* keyboard = PEKeyboard::getCurrent();
  ASSERT_NE(keyboard, nullptr);
  EXPECT_EQ(keyboard->getDelegate(), box);
  PEKeyboard::dismissCurrent(0);

  int taps = 0;
  box->onTap = [&taps] { ++taps; };
  touch(Vec2(150, 350));
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(PEKeyboard::getCurrent(), nullptr);

  box->setEnabled(false, 60);
  EXPECT_EQ(box->getTextLabel()->getOpacity(), 60);
  EXPECT_EQ(box->getBackground()->getOpacity(), 60);
  EXPECT_FALSE(box->getEditIcon()->isVisible());
  touch(Vec2(150, 350));
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(PEKeyboard::getCurrent(), nullptr);
}

TEST_F(InputBoxTest, TheTextScrollsSoTheCursorStaysFivePointsInside) {
  PEInputBox* box = makeBox("");
  box->openKeyboard();
  frames(8);
  for (int i = 0; i < 30; ++i) press(Key::KEY_0);
  frames(2);
  const float w = box->getScrollingArea()->getContentSize().width;
  EXPECT_LT(box->getScrollingArea()->innerNode->getPositionX(), 0);
  EXPECT_NEAR(cursorInArea(box), w - 5, 1);
  screenshot("input-box-scrolled");
  for (int i = 0; i < 30; ++i) press(Key::KEY_LEFT_ARROW);
  EXPECT_NEAR(cursorInArea(box), 5, 1);
  // The placeholder does not scroll.
  EXPECT_EQ(box->getPlaceholderLabel()->getParent(), box->getScrollingArea());
}

// The keyboard lifts the content just enough for the area the box names to
// rest on its panel: by default the box's text area, or a larger area a
// dialog names so that its OK stays in view as well. An area taller than the
// room above the panel rises no further than keeps the cursor in the window;
// one already clear of the panel does not move.
TEST_F(InputBoxTest, TheContentRisesUntilTheNamedAreaRestsOnTheKeyboard) {
  struct Case {
    const char* what;
    float boxY;         // the box's bottom at the start
    float areaBelow;    // how far the named area reaches below the box; < 0: the box's own
    float areaHeight;   // the named area's height when it is not the box's own
    const char* rests;  // "area": its bottom on the panel; "cursor": the cursor at the top; "none"
  };
  const Case cases[] = {
      {"own-area", 40, -1, 0, "area"},
      {"area-with-an-ok-below", 120, 90, 170, "area"},
      {"area-taller-than-the-room", 250, 240, 320, "cursor"},
      {"clear-of-the-panel", 300, -1, 0, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    content->setPosition(0, 0);
    PEInputBox* box = makeBox("", Size(300, 60));
    box->setPosition(100, c.boxY);
    engine::Node* area = box->getScrollingArea();
    const bool named = c.areaBelow >= 0;
    if (named) {
      area = engine::Node::create();
      area->setContentSize(Size(400, c.areaHeight));
      area->setPosition(50, c.boxY - c.areaBelow);
      content->addChild(area);
      box->visibleArea = area;
    }
    frame();
    box->openKeyboard();
    frames(10);
    PEKeyboard* keyboard = PEKeyboard::getCurrent();
    ASSERT_NE(keyboard, nullptr);
    ASSERT_NE(keyboard->getPanel(), nullptr);
    const engine::Layer* panel = keyboard->getPanel();
    const float panelTop = panel->convertToWorldSpace(Vec2(0, panel->getContentSize().height)).y;
    const float areaBottom = area->getParent()->convertToWorldSpace(area->getPosition()).y;
    const engine::Node* cursor = PEKeyboard::getCurrentCursor();
    ASSERT_NE(cursor, nullptr);
    const engine::Rect caret = cursor->getBoundingBox();
    const float cursorTop = cursor->getParent()->convertToWorldSpace(Vec2(0, caret.getMaxY())).y;
    const std::string rests = c.rests;
    if (rests == "area") {
      EXPECT_NEAR(areaBottom, panelTop, 1) << "the content rose " << content->getPositionY();
    } else if (rests == "cursor") {
      EXPECT_LT(areaBottom, panelTop - 1);
      EXPECT_NEAR(cursorTop, kHeight, 1) << "the content rose " << content->getPositionY();
    } else {
      EXPECT_FLOAT_EQ(content->getPositionY(), 0);
    }
    EXPECT_LE(cursorTop, kHeight + 0.5f) << "the cursor left the window";
    EXPECT_GE(cursorTop, panelTop) << "the cursor is under the keyboard";
    screenshot(std::string("input-box-rise-") + c.what);
    PEKeyboard::dismissCurrent(0);
    frames(2);
    EXPECT_FLOAT_EQ(content->getPositionY(), 0) << "the content does not come back down";
    if (named) area->removeFromParent();
    box->removeFromParent();
  }
}

TEST_F(InputBoxTest, AMultiLineBoxScrollsVertically) {
  PEInputBox* box = makeBox("a", Size(200, 60));
  box->keyboardKind = PEKeyboard::kMultiLine;
  box->setTextVerticalAlignment(0);  // multi-line text starts at the top
  box->openKeyboard();
  frames(8);
  EXPECT_FLOAT_EQ(box->getScrollingArea()->innerNode->getPositionY(), 0);
  for (int i = 0; i < 4; ++i) {
    press(Key::KEY_ENTER);
    press(Key::KEY_1);
  }
  frames(2);
  EXPECT_LT(box->getScrollingArea()->innerNode->getPositionY(), 0);  // the text grows upward
  const engine::Node* cursor = PEKeyboard::getCurrentCursor();
  const Vec2 world = cursor->getParent()->convertToWorldSpace(cursor->getPosition());
  const float y = box->getScrollingArea()->convertToNodeSpace(world).y;
  EXPECT_GE(y, 0);
  EXPECT_LE(y, 60);
  screenshot("input-box-multi-line");
}

TEST_F(InputBoxTest, ClosingTrimsTheTextIncludingIdeographicSpaces) {
  struct Case {
    std::string text;
    std::string trimmed;
  };
  const Case cases[] = {{"\u3000 ab c \t\u3000", "ab c"}, {"   ", ""}, {"\u3000", ""}, {"x", "x"}};
  for (const Case& c : cases) {
    EXPECT_EQ(PEInputBox::trimText(c.text), c.trimmed);
  }
  PEInputBox* box = makeBox("  \u3000 ");
  box->setPlaceholder("name");
  int closed = 0;
  box->onKeyboardDismissed = [&closed] { ++closed; };
  box->openKeyboard();
  frames(4);
  PEKeyboard::dismissCurrent(0);
  EXPECT_EQ(box->getText(), "");
  EXPECT_TRUE(box->getPlaceholderLabel()->isVisible());
  EXPECT_EQ(closed, 1);
}

TEST_F(InputBoxTest, TooLongShowsTheMessageAndReopensTheKeyboard) {
  PEInputBox* box = makeBox("abcde");
  box->maxLength = 4;
  int closed = 0;
  box->onKeyboardDismissed = [&closed] { ++closed; };
  box->openKeyboard();
  frames(4);
  PEKeyboard::dismissCurrent(0);
  EXPECT_EQ(closed, 1);  // the owner is told and sees the long text
  EXPECT_EQ(box->getText(), "abcde");
  ASSERT_EQ(PEDialogBox::openDialogBoxes.size(), 1u);
  PEDialogBox* dialog = PEDialogBox::openDialogBoxes.back();
  EXPECT_EQ(dialog->messageLabel->getString(), "Too long (maximum is 4 characters)");
  EXPECT_TRUE(dialog->modal);
  frames(2);
  screenshot("input-box-too-long");
  PEButton* ok = nullptr;
  for (engine::Node* child : dialog->contentLayer->getChildren()) {
    if (auto* button = dynamic_cast<PEButton*>(child)) ok = button;
  }
  ASSERT_NE(ok, nullptr);
  touch(ok->getParent()->convertToWorldSpace(ok->getPosition()));
  EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty());
  ASSERT_NE(PEKeyboard::getCurrent(), nullptr);
  EXPECT_EQ(PEKeyboard::getCurrent()->getDelegate(), box);
  EXPECT_EQ(PEKeyboard::getCurrent()->getCursorIndex(), 5);

  // Characters, not bytes: four kana fit.
  box->setText("あいうえ");
  PEKeyboard::dismissCurrent(0);
  EXPECT_EQ(closed, 2);
  EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty());
}

TEST_F(InputBoxTest, TheTooLongMessageGoingWithItsScreenLetsGoOfTheBox) {
  PEInputBox* box = makeBox("abcde");
  box->maxLength = 4;
  box->retain();
  const auto held = box->getReferenceCount();
  box->openKeyboard();
  frames(4);
  PEKeyboard::dismissCurrent(0);
  ASSERT_EQ(PEDialogBox::openDialogBoxes.size(), 1u);
  EXPECT_EQ(box->getReferenceCount(), held + 1) << "the message holds the box while it is open";
  // Taken away undismissed, as when its screen is replaced.
  PEDialogBox::openDialogBoxes.back()->removeFromParent();
  frame();
  EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty());
  EXPECT_EQ(box->getReferenceCount(), held);
  box->release();
}

// A box in a dialog's frame freed with its dialog while its keyboard is up
// (the keyboard lies on the screen's host layer, not in the dialog): the
// keyboard edits nothing of it afterwards, takes no keys or taps and is not
// current, so dismissing slides nothing back.
TEST_F(InputBoxTest, AKeyboardWhoseBoxGoesWithItsDialogTakesNoMoreInput) {
  engine::Layer* frameLayer = engine::Layer::create();
  content->addChild(frameLayer);
  PEInputBox* box = PEInputBox::create(host, frameLayer, Size(200, 40), 20, "ab", nullptr);
  box->setPosition(100, 330);
  frameLayer->addChild(box);
  frame();
  box->openKeyboard();
  frames(4);
  PEKeyboard* keyboard = PEKeyboard::getCurrent();
  ASSERT_NE(keyboard, nullptr);
  press(Key::KEY_1);
  frame();
  EXPECT_EQ(box->getTextLabel()->getString(), "ab1");

  frameLayer->removeFromParent();
  frame();
  EXPECT_EQ(PEKeyboard::getCurrent(), nullptr);
  EXPECT_FALSE(keyboard->isVisible());
  // Keys and taps where its keys were reach nothing freed.
  press(Key::KEY_2);
  for (float x = 40; x < 1240; x += 80) touch(Vec2(x, 60));
  EXPECT_FALSE(PEKeyboard::dismissCurrent(0));
}

TEST_F(InputBoxTest, TextEntryDialogCallsOnceOnOkAndNothingOnClose) {
  screen = std::make_unique<Screen>(host);
  struct Case {
    int maxLength;
    float input;
    float dialog;
  };
  for (const Case& c : {Case{10, 280, 440}, Case{0, 80, 240}, Case{30, 440, 600}}) {
    ASSERT_TRUE(screen->editTextFieldDialog("Name", "", "x", "", nullptr, c.maxLength));
    EXPECT_FLOAT_EQ(screen->inputBox->getContentSize().width, c.input);
    EXPECT_FLOAT_EQ(screen->dialogBox->frameLayer->getContentSize().width, c.dialog);
    screen->endDialog();
  }

  std::vector<std::string> entered;
  ASSERT_TRUE(screen->editTextFieldDialog("Name", "Your name", "Ada", "name",
                                          [&entered](const std::string& text) { entered.push_back(text); }, 10));
  EXPECT_FALSE(screen->editTextFieldDialog("Name", "", "", "", nullptr, 10));
  frames(2);
  screenshot("text-entry-dialog");
  PEButton* ok = nullptr;
  for (engine::Node* child : screen->dialogBox->contentLayer->getChildren()) {
    if (auto* button = dynamic_cast<PEButton*>(child)) ok = button;
  }
  ASSERT_NE(ok, nullptr);
  const Vec2 at = ok->getParent()->convertToWorldSpace(ok->getPosition());
  touch(at);
  touch(at);
  EXPECT_EQ(entered, std::vector<std::string>{"Ada"});
  EXPECT_EQ(screen->dialogBox, nullptr);

  ASSERT_TRUE(screen->editTextFieldDialog("Name", "", "Bob", "",
                                          [&entered](const std::string& text) { entered.push_back(text); }, 10));
  frame();
  const PEButton* close = screen->dialogBox->closeButton;
  touch(close->getParent()->convertToWorldSpace(close->getPosition()));
  EXPECT_EQ(screen->dialogBox, nullptr);
  EXPECT_EQ(entered.size(), 1u);
}

}  // namespace
}  // namespace uitest
