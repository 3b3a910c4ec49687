// The dialog helper's three slots in the window: the button row, long
// messages, busy slots, the callback contract and the loading dialog.
#include <functional>
#include <memory>
#include <string>

#include "ScreenFixture.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEDialogHelper.h"
#include "ui/PEScrollingLayer.h"

namespace uitest {
namespace {

// Runs a Screen, which is a PEDialogHelper, on a bare layer in the test window and checks its
// dialogs through real nodes and touches. SetUp builds the layer and the helper; each test begins
// a dialog, reads its box through the helper's slot pointers, taps or dismisses it, and ends it to
// free the slot. The shared callback writes button indexes into calls, so a test can see which
// button answered and how often. Open boxes are also listed in the static
// PEDialogBox::openDialogBoxes, which outlives a test and is emptied in TearDown.
class DialogHelperTest : public AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so without this check
    // the code below would go on with a window or scene that was never made.
    if (HasFatalFailure()) return;
    root = engine::Layer::create();
    root->setContentSize(Size(kWidth, kHeight));
    scene->addChild(root);
    screen = std::make_unique<Screen>(root);
    frame();
  }
  void TearDown() override {
    // The helper goes first, while the layer and window it was built on still exist.
    screen.reset();
    // Several tests end with a dialog still open; clearing the static list keeps it out of the
    // next test's size and empty checks.
    PEDialogBox::openDialogBoxes.clear();
    AppWindowTest::TearDown();
  }

  // Keeps child order, so row[i] is taken as the button for label i. The pointers are borrowed
  // from the box and must not be used once the dialog has ended.
  static std::vector<PEButton*> buttons(const PEDialogBox* box) {
    std::vector<PEButton*> found;
    for (engine::Node* child : box->contentLayer->getChildren()) {
      if (auto* button = dynamic_cast<PEButton*>(child)) found.push_back(button);
    }
    return found;
  }
  // A button's position is in its parent's coordinates, while touches arrive in world coordinates.
  // The point is worked out before the touch and the button is not read after it, because the
  // callback may end the dialog and take the button with it.
  void tapOn(const PEButton* button, int id) {
    const Vec2 p = button->getParent()->convertToWorldSpace(button->getPosition());
    began(p, id);
    ended(p, id);
    frame();
  }
  static std::vector<std::string> labels(int count) {
    std::vector<std::string> made;
    for (int i = 0; i < count; ++i) made.push_back(std::to_string(i));
    return made;
  }

  engine::Layer* root = nullptr;
  std::unique_ptr<Screen> screen;
  std::vector<int> calls;
  // Captures the fixture and appends each index to calls, so repeated answers stay visible as
  // repeated entries.
  PEDialogHelper::Callback record = [this](int index) { calls.push_back(index); };
};

TEST_F(DialogHelperTest, ButtonRowWidthsGapsAndAtMostTenButtons) {
  struct Case {
    float width;
    float ts;
    int labels;
    size_t shown;
    float buttonWidth;  // 0: the widest label decides
  };
  // The first case gives 400 / 3 - 20 = 113.3 points a button. The other two pass twelve labels
  // and expect ten buttons, with no exact width to compare.
  const Case cases[] = {{400, 20, 3, 3, 400.0f / 3 - 20}, {600, 16, 12, 10, 0}, {300, 24, 12, 10, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " wide, " << c.labels << " labels");
    ASSERT_TRUE(screen->beginDialog(c.width, "Title", c.ts, "Message", c.ts - 4, 0, record, labels(c.labels)));
    const std::vector<PEButton*> row = buttons(screen->dialogBox);
    ASSERT_EQ(row.size(), c.shown);
    const float bw = row[0]->getContentSize().width;
    if (c.buttonWidth > 0) {
      EXPECT_NEAR(bw, c.buttonWidth, 1e-3);
    }
    EXPECT_GE(bw, 2 * c.ts);  // never narrower than a label and its padding
    EXPECT_FLOAT_EQ(row[0]->getContentSize().height, 2 * c.ts);
    const float cw = screen->dialogBox->contentLayer->getContentSize().width;
    // Equal gaps stand between the buttons and at both ends, so n buttons share n + 1 gaps.
    const float gap = (cw - static_cast<float>(c.shown) * bw) / static_cast<float>(c.shown + 1);
    for (size_t i = 0; i < row.size(); ++i) {
      // Positions are button centres: i + 1 gaps, i whole buttons and half of this one lie to the
      // left.
      EXPECT_NEAR(row[i]->getPositionX(), gap * static_cast<float>(i + 1) + bw * (static_cast<float>(i) + 0.5f),
                  1e-2);
      // With a height of 2 * ts, a centre at ts puts the button's lower edge on the bottom of the
      // content area.
      EXPECT_FLOAT_EQ(row[i]->getPositionY(), c.ts);
    }
    frames(2);
    screenshot("dialog-helper-row-" + std::to_string(c.labels) + "-" + std::to_string(static_cast<int>(c.width)));
    // Frees the slot; otherwise the next case's beginDialog would return false.
    screen->endDialog();
  }
  // The 400-wide case: three 113.3 buttons in 368 leave gaps of 7.
  ASSERT_TRUE(screen->beginDialog(400, "", 20, "", 16, 0, record, {"a", "b", "c"}));
  const std::vector<PEButton*> row = buttons(screen->dialogBox);
  // The distance between two centres less one button width is the gap: 120.3 - 113.3 = 7.
  EXPECT_NEAR(row[1]->getPositionX() - row[0]->getPositionX() - row[0]->getContentSize().width, 7, 1e-2);
}

// A done dialog's message, of one line or two, in English or Japanese, stands
// in the middle of the room between the title bar and the button row, a
// margin clear of the buttons.
TEST_F(DialogHelperTest, TheMessageStandsCentredAboveTheButtonsAMarginClearOfThem) {
  struct Case {
    const char* what;
    float width;
    float ts;
    float ms;
    const char* title;
    const char* message;
    std::vector<std::string> buttons;
  };
  const Case cases[] = {
      {"remix-done", 400, 26, 20, "Remix", "Remix: done\nMy stuff > Remix of kite", {"OK"}},
      {"send-done-ja", 400, 26, 20, "おくる", "おくる: かんりょう\nたこ", {"OK"}},
      {"short-form", 300, 16, 14, "Send", "Send: done\nkite", {"OK"}},
      {"one-line-two-buttons", 400, 24, 20, "Delete", "Delete this work?", {"Yes", "No"}},
      {"no-title", 300, 16, 14, "", "Saved\nkite", {"OK"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(screen->beginDialog(c.width, c.title, c.ts, c.message, c.ms, 0, record, c.buttons));
    PEDialogBox* box = screen->dialogBox;
    // A message that fits has a label; one too long for the panel leaves this null and uses the
    // scrolling layer instead.
    ASSERT_NE(box->messageLabel, nullptr);
    frames(2);
    // Bounding boxes are relative to each node's own parent. Converting both corners to world
    // space makes the message, body frame and buttons comparable.
    const auto world = [](const engine::Node* node) {
      const engine::Rect b = node->getBoundingBox();
      const Vec2 low = node->getParent()->convertToWorldSpace(b.origin);
      const Vec2 high = node->getParent()->convertToWorldSpace(Vec2(b.getMaxX(), b.getMaxY()));
      return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    };
    const engine::Rect message = world(box->messageLabel);
    const engine::Rect body = world(box->bodyFrame);
    float buttonsTop = 0;
    // y grows upward, so the largest maximum is the top edge of the row.
    for (const PEButton* button : buttons(box)) buttonsTop = std::max(buttonsTop, world(button).getMaxY());
    const float above = body.getMaxY() - message.getMaxY();
    const float below = message.getMinY() - buttonsTop;
    EXPECT_GE(below, box->margin - 0.5f) << "the message comes within " << below << " of the buttons";
    EXPECT_NEAR(above, below, 1) << "the message is not in the middle of the room above the buttons";
    // The case with an empty title may have no title bar to compare with.
    if (box->titleFrame != nullptr) {
      EXPECT_LE(message.getMaxY(), world(box->titleFrame).getMinY());
    }
    screenshot(std::string("dialog-helper-message-") + c.what);
    screen->endDialog();
  }
}

TEST_F(DialogHelperTest, AWeakHandleExpiresWithItsHelper) {
  std::weak_ptr<PEDialogHelper> handle = screen->getWeakHandle();
  ASSERT_FALSE(handle.expired());
  EXPECT_EQ(handle.lock().get(), static_cast<PEDialogHelper*>(screen.get()));
  screen.reset();
  EXPECT_TRUE(handle.expired());
  EXPECT_EQ(handle.lock(), nullptr);
  // The new helper may land at the old one's address, but expiry follows the shared ownership
  // record and not the address.
  screen = std::make_unique<Screen>(root);
  EXPECT_TRUE(handle.expired()) << "a new helper does not revive the handle of the old one";
}

TEST_F(DialogHelperTest, CallbackContractAndBusySlot) {
  ASSERT_TRUE(screen->beginDialog("Title", "Message", record, {"Yes", "No"}));
  PEDialogBox* box = screen->dialogBox;
  EXPECT_TRUE(box->modal);
  EXPECT_TRUE(box->swallowTouches);
  EXPECT_EQ(box->owner, screen.get());
  // A busy slot refuses the new dialog and leaves the open box in place.
  EXPECT_FALSE(screen->beginDialog("Other", "busy", record, {"OK"}));
  EXPECT_EQ(screen->dialogBox, box);
  frame();
  const std::vector<PEButton*> row = buttons(box);
  tapOn(row[1], 1);
  tapOn(row[1], 2);
  EXPECT_EQ(calls, (std::vector<int>{1, 1}));  // the dialog stays and answers again
  EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), 1u);
  // A callback that ends its dialog.
  screen->dialogCallback = nullptr;
  screen->endDialog();
  EXPECT_EQ(screen->dialogBox, nullptr);
  // Ends the dialog from inside its own button's callback, so the helper and the button must
  // survive the box going away during the call. Adding 10 tells this callback's entries from those
  // of record: button 0 gives 10.
  ASSERT_TRUE(screen->beginDialog("Again", "", [this](int i) {
    calls.push_back(10 + i);
    screen->endDialog();
  }, {"OK"}));
  frame();
  tapOn(buttons(screen->dialogBox)[0], 3);
  EXPECT_EQ(calls.back(), 10);
  EXPECT_EQ(screen->dialogBox, nullptr);
  EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty());

  // No callback: no buttons and no room for them; only code ends it.
  ASSERT_TRUE(screen->beginDialog("Wait", "", nullptr, {"OK"}));
  // The label passed in is ignored when there is no callback to answer.
  EXPECT_TRUE(buttons(screen->dialogBox).empty());
  began(Vec2(10, 10), 4);
  ended(Vec2(10, 10), 4);
  EXPECT_NE(screen->dialogBox, nullptr);
  // A dialog dismissed any other way frees the slot too.
  PEDialogBox::openDialogBoxes.back()->dismiss(0);
  // The slot is empty as soon as dismiss returns; no frame is run in between.
  EXPECT_EQ(screen->dialogBox, nullptr);
  EXPECT_TRUE(screen->beginDialog("Free", "", record, {"OK"}));
}

// Each slot forgets its box however the box goes: dismissed by someone other
// than the helper, or freed with the layer it sits on without a dismissal.
// Ending the slot afterwards touches nothing, and the slot takes a new box.
TEST_F(DialogHelperTest, EverySlotForgetsABoxThatGoesWithoutTheHelper) {
  using Slot = PEDialogBox* PEDialogHelper::*;
  // The member pointer lets one loop read whichever slot a row names. Normal and text entry
  // dialogs share dialogBox, so they are two ways of filling the same slot.
  const struct {
    const char* name;
    Slot slot;
    std::function<bool(PEDialogHelper&)> begin;
    std::function<void(PEDialogHelper&)> end;
  } slots[] = {
      {"normal", &PEDialogHelper::dialogBox,
       [](PEDialogHelper& helper) { return helper.beginDialog("Normal", "", [](int) {}, {"OK"}); },
       [](PEDialogHelper& helper) { helper.endDialog(); }},
      {"text entry", &PEDialogHelper::dialogBox,
       [](PEDialogHelper& helper) { return helper.editTextFieldDialog("Entry", "", "1", "", nullptr, 3); },
       [](PEDialogHelper& helper) { helper.endDialog(); }},
      {"error", &PEDialogHelper::errorDialogBox,
       [](PEDialogHelper& helper) { return helper.beginErrorDialog("Error", "", [](int) {}, {"OK"}); },
       [](PEDialogHelper& helper) { helper.endErrorDialog(); }},
      {"loading", &PEDialogHelper::loadingDialogBox,
       [](PEDialogHelper& helper) { return helper.beginLoadingDialog("Loading"); },
       [](PEDialogHelper& helper) { helper.endLoadingDialog(); }},
  };
  for (const auto& s : slots) {
    for (bool freed : {false, true}) {
      SCOPED_TRACE(std::string(s.name) + (freed ? ", freed with its layer" : ", dismissed by another"));
      engine::Layer* layer = engine::Layer::create();
      layer->setContentSize(Size(kWidth, kHeight));
      root->addChild(layer);
      // A helper of its own for each pass, built on a layer that can be removed without touching
      // the fixture's screen.
      Screen helper(layer);
      ASSERT_TRUE(s.begin(helper));
      ASSERT_NE(helper.*s.slot, nullptr);
      if (freed) {
        layer->removeFromParent();
      } else {
        // Closes the newest box through the static list, bypassing the helper's own end method.
        PEDialogBox::dismissLatest(0);
      }
      frame();
      EXPECT_EQ(helper.*s.slot, nullptr);
      // The text entry dialog also sets inputBox, which would dangle if only the box pointer were
      // cleared.
      EXPECT_EQ(helper.inputBox, nullptr);
      s.end(helper);
      // Reuse is tried only after a dismissal, since in the other pass the helper's layer has
      // already been removed.
      if (!freed) {
        EXPECT_TRUE(s.begin(helper)) << "the slot is free again";
        s.end(helper);
        layer->removeFromParent();
      }
      frame();
    }
  }
  EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty());
}

TEST_F(DialogHelperTest, ErrorDialogOverANormalOneAndLongMessagesScroll) {
  ASSERT_TRUE(screen->beginDialog("Normal", "Below", record, {"OK"}));
  ASSERT_TRUE(screen->beginErrorDialog("Error", "Above", record, {"OK"}));
  // The error slot is separate from the normal one, so it opens over a normal dialog but refuses a
  // second error.
  EXPECT_FALSE(screen->beginErrorDialog("Error", "twice", record, {"OK"}));
  EXPECT_GT(screen->errorDialogBox->getLocalZOrder(), screen->dialogBox->getLocalZOrder());
  frames(2);
  screenshot("dialog-helper-error-over-normal");
  screen->endErrorDialog();
  EXPECT_EQ(screen->errorDialogBox, nullptr);
  EXPECT_NE(screen->dialogBox, nullptr);
  screen->endDialog();
  // Neither short message needed a scrolling layer, which makes the check after the long one
  // meaningful.
  EXPECT_EQ(screen->messageScrollingLayer, nullptr);

  std::string longText;
  for (int i = 0; i < 60; ++i) longText += "line " + std::to_string(i) + "\n";
  ASSERT_TRUE(screen->beginDialog("Long", longText, record, {"OK"}));
  PEDialogBox* box = screen->dialogBox;
  // Sixty lines would outgrow the window, so the panel's height stops 32 short of it.
  EXPECT_FLOAT_EQ(box->frameLayer->getContentSize().height, kHeight - 32);
  EXPECT_EQ(box->messageLabel, nullptr);
  ASSERT_NE(screen->messageScrollingLayer, nullptr);
  EXPECT_EQ(screen->messageScrollingLayer->getTag(), PEDialogHelper::kMessageScrollingLayerTag);
  EXPECT_FLOAT_EQ(screen->messageScrollingLayer->getPositionY(), 32 + 16);  // above the button row
  // The scrollable extent is taller than the visible layer, so there is something to scroll.
  EXPECT_GT(screen->messageScrollingLayer->getScrollRect().size.height,
            screen->messageScrollingLayer->getContentSize().height);
  frames(2);
  screenshot("dialog-helper-long-message");
}

TEST_F(DialogHelperTest, LoadingDialogCyclesDotsAndWalksSevenFigures) {
  ASSERT_TRUE(screen->beginLoadingDialog("Loading"));
  EXPECT_FALSE(screen->beginLoadingDialog("Saving"));
  PEDialogBox* box = screen->loadingDialogBox;
  EXPECT_EQ(box->closeButton, nullptr);
  std::vector<engine::Sprite*> figures;
  for (engine::Node* child : box->contentLayer->getChildren()) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) figures.push_back(sprite);
  }
  ASSERT_EQ(figures.size(), 7u);
  const float cw = box->contentLayer->getContentSize().width;
  // Seven figures 30 wide leave eight equal gaps, counting both ends.
  const float gap = (cw - 7 * 30) / 8;
  for (size_t j = 0; j < figures.size(); ++j) {
    // Unlike the buttons, a figure's position is its left edge, so no half width is added.
    EXPECT_NEAR(figures[j]->getPositionX(), gap + static_cast<float>(j) * (30 + gap), 1e-3);
    // The bounding box takes the sprite's scale into account, which its content size would not.
    EXPECT_NEAR(figures[j]->getBoundingBox().size.width, 30, 1e-3);
    EXPECT_EQ(figures[j]->getNumberOfRunningActions(), 1u);
  }
  EXPECT_EQ(box->messageLabel->getString(), "Loading");
  std::vector<std::string> seen;
  // Each wait of 31 frames moves the text on by one dot. The first sample already shows two, and
  // after five the count returns to one, not to the bare text.
  for (int i = 0; i < 6; ++i) {
    frames(31);
    seen.push_back(box->messageLabel->getString());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Loading..", "Loading...", "Loading....", "Loading.....", "Loading.",
                                            "Loading.."}));
  screenshot("dialog-helper-loading");
  screen->endLoadingDialog();
  EXPECT_EQ(screen->loadingDialogBox, nullptr);
  // The text refused while the slot was busy is accepted once it has been ended.
  EXPECT_TRUE(screen->beginLoadingDialog("Saving"));
}

}  // namespace
}  // namespace uitest
