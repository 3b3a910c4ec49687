// Dialog boxes in the window: layout with and without a title, outside
// touches, the close button and Escape, dismissing (once, fading, freeing),
// menus, animated texts and re-centring after a resize.
#include "AppWindowFixture.h"
#include "engine/2d/Label.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/ui/Scale9Sprite.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEMenu.h"
#include "ui/PEScrollingLayer.h"

namespace uitest {
namespace {

// Sets the flag when destroyed, so a test can see its box freed.
class Sentinel : public engine::Node {
 public:
  // The flag is not owned and is written by the destructor, so it must outlive the node.
  explicit Sentinel(bool* freed) : freed_(freed) {}
  ~Sentinel() override { *freed_ = true; }

 private:
  bool* freed_;
};

// Every box is opened under a root layer of the window's size, above a field that counts the
// touches the boxes let through. Boxes may stay open at the end of a test, because the teardown
// empties the shared list.
class DialogBoxTest : public AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    // A fatal failure in the base set-up only returns from that function, so without this check
    // the code below would go on with a scene that may not exist.
    if (HasFatalFailure()) return;
    root = engine::Layer::create();
    root->setContentSize(Size(kWidth, kHeight));
    scene->addChild(root);
    // A green field under the dialogs that records the touches reaching it.
    below = block(engine::Color4B(0, 160, 0, 255), Size(kWidth, kHeight));
    root->addChild(below);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Nodes in front hear a touch first, so this count rises only when no dialog has swallowed the
    // touch.
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
      ++touchesBelow;
      return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    frame();
  }

  void TearDown() override {
    // The list is static and outlives a test. Pointers left in it would reach into the next test
    // after their boxes had been destroyed.
    PEDialogBox::openDialogBoxes.clear();
    AppWindowTest::TearDown();
  }

  // The 16-point margin returns in the layout checks: a plain 400 × 300 box has a content layer of
  // 400 - 32 by 300 - 32.
  PEDialogBox* open(const std::string& title, const std::string& message, const Size& size = Size(400, 300)) {
    return PEDialogBox::create(root, nullptr, size, title, message, 20, 16, 16);
  }

  // A frame-layer point on screen.
  static Vec2 onScreen(const PEDialogBox* box, const Vec2& p) { return box->frameLayer->convertToWorldSpace(p); }

  engine::Layer* root = nullptr;
  engine::LayerColor* below = nullptr;
  int touchesBelow = 0;
};

TEST_F(DialogBoxTest, PanelLayoutWithAndWithoutTitleAndMessage) {
  PEDialogBox* plain = open("", "");
  plain->setCloseButton(30);
  EXPECT_EQ(plain->titleFrame, nullptr);
  EXPECT_EQ(plain->titleLabel, nullptr);
  EXPECT_EQ(plain->messageLabel, nullptr);
  ASSERT_NE(plain->bodyFrame, nullptr);
  // The panel is centred in the 800 × 431 window: (800 - 400) / 2 = 200 and (431 - 300) / 2 =
  // 65.5. The close button's centre is 25 in from the right and top edges.
  EXPECT_EQ(plain->frameLayer->getPosition(), Vec2(200, 65.5f));
  EXPECT_EQ(plain->closeButton->getPosition(), Vec2(375, 275));
  EXPECT_EQ(plain->contentLayer->getContentSize(), Size(368, 268));
  EXPECT_EQ(plain->getLocalZOrder(), 1);
  frames(2);
  screenshot("dialog-box-plain");
  // The dim layer darkens the green field outside the panel.
  const Rgb outside = pixel(50, 50);
  EXPECT_EQ(outside.r, 0);
  // The dim layer lets about half of the field's green of 160 through.
  EXPECT_NEAR(outside.g, 80, 3);
  PEDialogBox* titled = open("Title", "A message of the box");
  titled->setCloseButton(30);
  titled->setInfoButton([] {}, 30);
  ASSERT_NE(titled->titleFrame, nullptr);
  ASSERT_NE(titled->messageLabel, nullptr);
  // The content size ignores scaling, so it is multiplied by the scale to get the height seen on
  // screen. The other heights follow from this: a title 24 high gives a bar of 36, a title centre
  // at 282, a body of 264 and a message at 248.
  const float th = titled->titleLabel->getContentSize().height * titled->titleLabel->getScaleY();
  const float bar = 1.5f * th;
  EXPECT_NEAR(titled->titleFrame->getContentSize().height * titled->titleFrame->getScaleY(), bar, 1e-3);
  EXPECT_NEAR(titled->titleLabel->getPositionY(), 300 - bar / 2, 1e-3);
  EXPECT_NEAR(titled->bodyFrame->getContentSize().height * titled->bodyFrame->getScaleY(), 300 - bar, 1e-3);
  EXPECT_NEAR(titled->messageLabel->getPositionY(), 300 - bar - 16, 1e-3);
  const float mh = titled->messageLabel->getContentSize().height * titled->messageLabel->getScaleY();
  EXPECT_NEAR(titled->contentLayer->getContentSize().height, 300 - bar - 32 - mh, 1e-3);
  EXPECT_NEAR(titled->closeButton->getPositionY(), titled->titleLabel->getBoundingBox().getMidY(), 1e-3);
  EXPECT_NEAR(titled->infoButton->getPositionX(), 25, 1e-3);
  EXPECT_EQ(titled->getLocalZOrder(), 2);  // above the earlier box
  // Removes the earlier box, so that neither its panel nor its second dim layer affects the
  // picture and the colour sampled next.
  plain->dismiss(0);
  frames(2);
  screenshot("dialog-box-titled");
  // The title bar is green.
  const Vec2 barPoint = onScreen(titled, Vec2(60, 300 - bar / 2));
  // The sample at x = 60 in the panel stays clear of the info button, which is centred at x = 25.
  const Rgb green = pixel(static_cast<int>(barPoint.x), static_cast<int>(barPoint.y));
  EXPECT_GT(green.g, 150);
  EXPECT_LT(green.r, 40);
}

// The two flags act independently: modal alone decides whether an outside touch closes the box,
// and swallowTouches alone whether the touch also reaches the field below. All four combinations
// are tried.
TEST_F(DialogBoxTest, OutsideTouchesFollowModalAndSwallowTouches) {
  struct Case {
    bool modal;
    bool swallow;
    bool closes;
    bool reachesBelow;
  };
  const Case cases[] = {{false, true, true, false}, {false, false, true, true}, {true, true, false, false},
                        {true, false, false, true}};
  // Each touch gets an id of its own, so no touch can be taken for the continuation of an earlier
  // one.
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "modal " << c.modal << " swallow " << c.swallow);
    PEDialogBox* box = open("", "message");
    box->modal = c.modal;
    box->swallowTouches = c.swallow;
    frame();
    touchesBelow = 0;
    began(Vec2(20, 20), id);
    ended(Vec2(20, 20), id);
    ++id;
    // Reading the list straight after the touch works because a dismissed box leaves it at once,
    // without waiting for a frame.
    EXPECT_EQ(PEDialogBox::openDialogBoxes.empty(), c.closes);
    EXPECT_EQ(touchesBelow > 0, c.reachesBelow);
    // A touch inside the panel never closes it.
    if (!c.closes) {
      began(Vec2(400, 215), id);
      ended(Vec2(400, 215), id);
      ++id;
      EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), 1u);
      box->dismiss(0);
    }
    frame();
  }
}

// Escape acts on the release of the key, not on the press, and it closes even a modal box. The
// same holds for the close button.
TEST_F(DialogBoxTest, CloseButtonAndEscapeReleaseClose) {
  PEDialogBox* box = open("Title", "");
  box->modal = true;
  box->swallowTouches = true;
  box->setCloseButton(30);
  frame();
  engine::EventKeyboard pressed(engine::EventKeyboard::KeyCode::KEY_ESCAPE, true);
  director->getEventDispatcher()->dispatchEvent(&pressed);
  EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), 1u);
  engine::EventKeyboard released(engine::EventKeyboard::KeyCode::KEY_ESCAPE, false);
  director->getEventDispatcher()->dispatchEvent(&released);
  EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty());
  frame();

  box = open("", "");
  // A modal box ignores outside touches, so only the button itself can have closed it.
  box->modal = true;
  box->setCloseButton(30);
  frame();
  // The button's position is relative to its parent, so the parent has to convert it into the
  // window point to touch.
  const Vec2 close = box->closeButton->getParent()->convertToWorldSpace(box->closeButton->getPosition());
  began(close);
  ended(close);
  EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty());
}

TEST_F(DialogBoxTest, DismissRunsOnDismissOnceAndTheBoxIsFreedAfterItsFrame) {
  bool freed = false;
  PEDialogBox* box = open("", "message");
  auto* sentinel = new Sentinel(&freed);
  box->contentLayer->addChild(sentinel);
  // Adding the node gave the content layer its own reference. Dropping the one from new leaves the
  // box as the sole owner, so the sentinel dies exactly when the box's content does.
  sentinel->release();
  int dismissed = 0;
  box->onDismiss = [&dismissed] { ++dismissed; };
  box->setCloseButton(30);
  frame();
  // The close button's callback dismisses the box from inside the box.
  box->closeButton->tap();
  // The box is already dismissed here, and the second call must not run onDismiss again. The
  // pointer may still be used because no frame has passed.
  box->dismiss(0);
  EXPECT_EQ(dismissed, 1);
  EXPECT_FALSE(freed);  // still valid until the frame ends
  EXPECT_EQ(box->getParent(), nullptr);
  frame();
  EXPECT_TRUE(freed);
  EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty());
}

TEST_F(DialogBoxTest, DismissWithDurationFadesEverythingThenRemovesTheBox) {
  bool freed = false;
  PEDialogBox* box = open("Title", "message");
  auto* sentinel = new Sentinel(&freed);
  box->contentLayer->addChild(sentinel);
  sentinel->release();
  frame();
  box->dismiss(0.3f);
  // The box counts as closed as soon as the fade starts, although it stays under its parent until
  // the fade ends.
  EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty());
  frames(9);  // 0.15 s
  // Nine of the fade's eighteen frames have passed, so the opacity is near 255 / 2. One frame is
  // worth about 14, and the tolerance of 20 allows for starting a frame late. The displayed
  // opacity is used because it includes what is inherited from the parents.
  EXPECT_NEAR(box->titleLabel->getDisplayedOpacity(), 128, 20);
  EXPECT_NEAR(box->bodyFrame->getDisplayedOpacity(), 128, 20);
  screenshot("dialog-box-fading");
  EXPECT_EQ(box->getParent(), root);
  // Together 21 frames, or 0.35 s, which is past the 0.3 s fade. From here on only the flag may be
  // read, as the box is gone.
  frames(12);
  EXPECT_TRUE(freed);
}

TEST_F(DialogBoxTest, CreateMenuSizesTheBoxAndScrollsATallMenu) {
  auto items = [](int count) {
    std::vector<DialogMenuItem> made;
    for (int i = 0; i < count; ++i) made.push_back({"item " + std::to_string(i), engine::Color3B(30, 40, 34), i, 0});
    return made;
  };
  // A menu without items makes no box at all.
  EXPECT_EQ(PEDialogBox::createMenu(root, nullptr, "T", "", {}, nullptr, 2, Size(140, 40)), nullptr);
  // 2 × 4 cells of 150 × 50: a menu of 300 × 200.
  PEDialogBox* small = PEDialogBox::createMenu(root, nullptr, "Menu", "", items(8), nullptr, 2, Size(140, 40));
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->frameLayer->getContentSize(), Size(400, 300));
  EXPECT_TRUE(small->swallowTouches);
  EXPECT_FALSE(small->modal);
  EXPECT_NE(small->closeButton, nullptr);
  EXPECT_EQ(small->menu->getParent(), small->contentLayer);
  frames(2);
  screenshot("dialog-menu-small");
  small->dismiss(0);

  PEDialogBox* tall = PEDialogBox::createMenu(root, nullptr, "Menu", "", items(32), nullptr, 2, Size(140, 40));
  ASSERT_NE(tall, nullptr);
  // 32 items in two columns make 16 rows of 50, or 800 points, more than the window holds. The
  // panel stops at 0.9 of the window's height: 0.9 * 431 = 387.9.
  EXPECT_NEAR(tall->frameLayer->getContentSize().height, 387.9f, 1e-3);
  // A menu that fits is a direct child of the content layer. A tall one sits in a container inside
  // the scroller, hence the two steps up.
  auto* scroller = dynamic_cast<PEScrollingLayer*>(tall->menu->getParent()->getParent());
  ASSERT_NE(scroller, nullptr);
  EXPECT_TRUE(scroller->verticalScrollEnabled);
  EXPECT_FALSE(scroller->horizontalScrollEnabled);
  frames(2);
  screenshot("dialog-menu-tall");
}

// The box already shows "one", so the first step leads to "two", and after "five" the texts start
// again from the beginning.
TEST_F(DialogBoxTest, AnimatedTextsStepInOrder) {
  PEDialogBox* box = open("", "one");
  box->startAnimateTexts({"one", "two", "three", "four", "five"}, 0.5f);
  std::vector<std::string> seen;
  for (int i = 0; i < 6; ++i) {
    frames(30);
    // The extra frame makes sure the step due at 0.5 s has run. Six rounds of 31 frames last 3.1
    // s, so the surplus stays well short of a seventh step at 3.5 s.
    frame();
    seen.push_back(box->messageLabel->getString());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"two", "three", "four", "five", "one", "two"}));
  box->stopAnimateTexts();
  // 40 frames are longer than one interval, so an animation still running would have moved on to
  // "three".
  frames(40);
  EXPECT_EQ(box->messageLabel->getString(), "two");
}

// The positions are read without running a frame, so resizeAll() has to move everything at once.
// The 300 × 200 panel goes to ((1000 - 300) / 2, (600 - 200) / 2) = (350, 200). The dim layer is
// placed by its middle, hence (500, 300).
TEST_F(DialogBoxTest, ResizeAllRecentresEveryOpenBoxAndItsDimLayer) {
  PEDialogBox* first = open("", "", Size(300, 200));
  PEDialogBox* second = open("Title", "", Size(200, 100));
  frame();
  root->setContentSize(Size(1000, 600));
  first->setContentSize(Size(1000, 600));
  second->setContentSize(Size(1000, 600));
  PEDialogBox::resizeAll(Size(1000, 600));
  EXPECT_EQ(first->frameLayer->getPosition(), Vec2(350, 200));
  EXPECT_EQ(second->frameLayer->getPosition(), Vec2(400, 250));
  for (PEDialogBox* box : {first, second}) {
    EXPECT_EQ(box->dimLayer->getContentSize(), Size(1000, 600));
    EXPECT_EQ(box->dimLayer->getPosition(), Vec2(500, 300));
  }
}

}  // namespace
}  // namespace uitest
