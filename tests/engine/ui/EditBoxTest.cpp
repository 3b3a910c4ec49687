// The edit box over the engine-drawn text field: the delegate's events of an
// edit in order, the inactive labels (password dots, placeholder, one line
// or several), its backgrounds and press-state looks, and its defaults.
#include <string>
#include <vector>

#include "engine/2d/Label.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventTouch.h"
#include "engine/base/IMEDispatcher.h"
#include "engine/base/PoolManager.h"
#include "engine/base/Touch.h"
#include "engine/scene/DrawingFixture.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/EditBoxImplLinux.h"
#include "engine/ui/EditBoxTextField.h"
#include "engine/ui/Scale9Sprite.h"

namespace uitest {
namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::EditBox;
using engine::ui::EditBoxEndAction;
using engine::ui::EditBoxImplLinux;
using engine::ui::Scale9Sprite;
using KeyCode = engine::EventKeyboard::KeyCode;

// A dot takes three bytes in UTF-8, so labels are compared with joined copies of this string and
// not by their length.
const std::string kDot = "\xE2\x97\x8F";

// Writes the delegate's calls as text into one list, which makes the order across different
// callbacks comparable. The end action is written as its number: 1 after Tab, 3 after Enter, 0
// when the box leaves the scene.
class BoxRecorder : public engine::ui::EditBoxDelegate {
 public:
  void editBoxEditingDidBegin(EditBox*) override { events.push_back("began"); }
  void editBoxTextChanged(EditBox*, const std::string& text) override { events.push_back("changed " + text); }
  void editBoxReturn(EditBox* box) override {
    events.push_back("return");
    // Removing the box may drop the last reference the test knows of, so the event is recorded
    // first and the box isn't used afterwards.
    if (removeOnReturn) box->removeFromParent();
  }
  void editBoxEditingDidEndWithAction(EditBox*, EditBoxEndAction action) override {
    events.push_back("ended " + std::to_string(static_cast<int>(action)));
  }
  std::vector<std::string> events;
  bool removeOnReturn = false;
};

class EditBoxTest : public scenetest::DrawingTest {
 protected:
  // The scene is run and one frame passes before a test starts, so boxes are added to a scene that
  // is already running and can receive keys and touches through the dispatcher.
  void SetUp() override {
    DrawingTest::SetUp();
    scene = engine::Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0.016f);
  }
  void TearDown() override {
    // The frame cache is a singleton: names added by one test would otherwise still be found by
    // the next.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    DrawingTest::TearDown();
  }

  // A box of 200 × 40 at (100, 100), in the running scene.
  EditBox* box(Scale9Sprite* normal = nullptr) {
    EditBox* made = EditBox::create(Size(200, 40), normal != nullptr ? normal : Scale9Sprite::create());
    EXPECT_NE(made, nullptr);
    // With the anchor at the lower left corner the box covers (100, 100) to (300, 140), which the
    // tap at (150, 120) relies on.
    made->setAnchorPoint(Vec2::ZERO);
    made->setPosition(Vec2(100, 100));
    made->setDelegate(&recorder);
    scene->addChild(made);
    return made;
  }
  // A frame in the cache, for backgrounds loaded by frame name.
  void addFrame(const std::string& name) {
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::createWithTexture(recordedTexture(30, 30), engine::Rect(0, 0, 30, 30)), name);
  }

  static engine::ui::EditBoxTextField* fieldOf(EditBox* box) {
    // The cast is unchecked. It holds for boxes whose implementation is the Linux one, and must
    // not be used on a box without an implementation.
    return static_cast<EditBoxImplLinux*>(box->getImpl())->getTextField();
  }
  static engine::Label* textLabel(EditBox* box) {
    return static_cast<EditBoxImplLinux*>(box->getImpl())->getTextLabel();
  }
  static engine::Label* placeholderLabel(EditBox* box) {
    return static_cast<EditBoxImplLinux*>(box->getImpl())->getPlaceholderLabel();
  }

  // Text enters as from an input method, through the dispatcher to whichever field is being
  // edited. Each call is one insertion, however many bytes it has, and so gives at most one change
  // event.
  void type(const std::string& text) {
    engine::IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), text.size());
  }
  // Sends the key down and then up. The second event still goes out when the first has ended the
  // edit or removed the box.
  void press(KeyCode code) {
    for (bool pressed : {true, false}) {
      engine::EventKeyboard event(code, pressed);
      director->getEventDispatcher()->dispatchEvent(&event);
    }
  }
  void touch(engine::EventTouch::EventCode code, const Vec2& glPoint) {
    // Touch info counts y from the top of the 800 high design, while the tests give points counted
    // from the bottom: 120 becomes 680.
    finger.setTouchInfo(0, glPoint.x, 800.0f - glPoint.y);
    engine::EventTouch event;
    event.setEventCode(code);
    event.setTouches({&finger});
    director->getEventDispatcher()->dispatchEvent(&event);
  }

  engine::Scene* scene = nullptr;
  // One touch object serves both phases, so that the end belongs to the same finger as the
  // beginning. The event is given its address.
  engine::Touch finger;
  BoxRecorder recorder;
};

TEST_F(EditBoxTest, AnEditReachesTheDelegateInOrderAndEveryEndIsFollowedByReturn) {
  EditBox* edit = box();
  edit->setInputMode(EditBox::InputMode::SINGLE_LINE);
  edit->openKeyboard();
  EXPECT_EQ(edit->getBrightStyle(), engine::ui::Widget::BrightStyle::HIGHLIGHT);
  EXPECT_TRUE(fieldOf(edit)->isVisible());
  // The placeholder is hidden as soon as editing starts, although the text is still empty.
  EXPECT_FALSE(placeholderLabel(edit)->isVisible());
  type("h");
  type("i");
  press(KeyCode::KEY_TAB);
  // Each insertion reports the whole text so far, not the piece added, and the return follows the
  // end even though Tab closed the edit.
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"began", "changed h", "changed hi", "ended 1", "return"}));
  // Back to the inactive look, showing the typed text.
  EXPECT_STREQ(edit->getText(), "hi");
  EXPECT_EQ(edit->getBrightStyle(), engine::ui::Widget::BrightStyle::NORMAL);
  EXPECT_FALSE(fieldOf(edit)->isVisible());
  EXPECT_TRUE(textLabel(edit)->isVisible());
  EXPECT_EQ(textLabel(edit)->getString(), "hi");

  recorder.events.clear();
  edit->openKeyboard();
  type("!");
  press(KeyCode::KEY_ENTER);
  // The second edit goes on from the text kept by the first, so a single "!" reports "hi!".
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"began", "changed hi!", "ended 3", "return"}));
}

TEST_F(EditBoxTest, ATapReleasedOnTheBoxOpensItAndLeavingTheSceneEndsTheEdit) {
  EditBox* edit = box();
  touch(engine::EventTouch::EventCode::BEGAN, Vec2(150, 120));
  touch(engine::EventTouch::EventCode::ENDED, Vec2(150, 120));
  // Both phases of the tap are needed before this check: the box opens on release.
  ASSERT_EQ(recorder.events, (std::vector<std::string>{"began"}));
  type("x");
  // Removal alone closes the edit. The delegate still hears the end, with action 0, and the
  // return, as after a key.
  edit->removeFromParent();
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"began", "changed x", "ended 0", "return"}));
}

TEST_F(EditBoxTest, TheDelegateMayRemoveTheBoxWhenItHearsTheEnd) {
  EditBox* edit = box();
  edit->setInputMode(EditBox::InputMode::SINGLE_LINE);
  // The scene holds the only reference: removing the box frees it unless the
  // end of the edit keeps it alive until its steps are done.
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  // The extra reference makes the count readable: 2 is the scene's and this one. It is given back
  // at once, and the assertion stops the test if something else holds the box, since the removal
  // would then prove nothing.
  edit->retain();
  const unsigned held = edit->getReferenceCount();
  edit->release();
  ASSERT_EQ(held, 2u);
  // The count is taken beforehand because the box may be freed during the Enter key. From there on
  // the test looks at the recorder and the scene and no longer at the pointer.
  const size_t children = scene->getChildrenCount();
  recorder.removeOnReturn = true;
  edit->openKeyboard();
  type("a");
  press(KeyCode::KEY_ENTER);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"began", "changed a", "ended 3", "return"}));
  EXPECT_EQ(scene->getChildrenCount(), children - 1);
}

TEST_F(EditBoxTest, PasswordTextShowsOneDotPerByteInactiveAndOnePerCharacterWhileEditing) {
  EditBox* edit = box();
  edit->setInputFlag(EditBox::InputFlag::PASSWORD);
  edit->setText("ab");
  EXPECT_EQ(textLabel(edit)->getString(), kDot + kDot);
  edit->setText("\xE3\x81\x82");  // one character of three bytes
  // The inactive label counts bytes: one character of three bytes gives three dots. The field,
  // once open, shows a single dot for the same text.
  EXPECT_EQ(textLabel(edit)->getString(), kDot + kDot + kDot);
  // The dots are for display; the text handed out is still the real one.
  EXPECT_STREQ(edit->getText(), "\xE3\x81\x82");
  edit->openKeyboard();
  EXPECT_TRUE(fieldOf(edit)->isPassword());
  EXPECT_EQ(fieldOf(edit)->getDisplayedText(), kDot);
  // A password box is one line whatever its mode.
  edit->setInputMode(EditBox::InputMode::ANY);
  EXPECT_FALSE(fieldOf(edit)->isMultiline());
}

TEST_F(EditBoxTest, ThePlaceholderShowsOnlyForAnEmptyText) {
  EditBox* edit = box();
  edit->setPlaceHolder("name");
  edit->setText("");
  EXPECT_TRUE(placeholderLabel(edit)->isVisible());
  EXPECT_FALSE(textLabel(edit)->isVisible());
  EXPECT_EQ(placeholderLabel(edit)->getString(), "name");
  edit->setText("Ada");
  // The two labels swap: as soon as there is text, the placeholder goes and the text label takes
  // its place.
  EXPECT_FALSE(placeholderLabel(edit)->isVisible());
  EXPECT_TRUE(textLabel(edit)->isVisible());
}

TEST_F(EditBoxTest, MultiLineTopAlignsAndWrapsWhileOneLineCentresWithoutWrapping) {
  EditBox* edit = box();
  // A new box takes several lines.
  EXPECT_EQ(edit->getInputMode(), EditBox::InputMode::ANY);
  EXPECT_TRUE(fieldOf(edit)->isMultiline());
  // The mode change lays out this same label anew, so the pointer taken here is also used for the
  // checks after it.
  engine::Label* label = textLabel(edit);
  EXPECT_TRUE(label->isWrapEnabled());
  EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::TOP);
  // In a box 40 high the label stands 5 from the left edge and 5 below the top; in the one-line
  // mode below its y becomes 40.
  EXPECT_EQ(label->getPosition(), Vec2(5, 35));

  edit->setInputMode(EditBox::InputMode::SINGLE_LINE);
  EXPECT_FALSE(fieldOf(edit)->isMultiline());
  EXPECT_FALSE(label->isWrapEnabled());
  EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::CENTER);
  EXPECT_EQ(label->getPosition(), Vec2(5, 40));

  // The alignment has to reach both looks of the box: the label shown when inactive and the field
  // shown while editing, which reports RIGHT as 2.
  edit->setTextHorizontalAlignment(engine::TextHAlignment::RIGHT);
  EXPECT_EQ(label->getTextAlignment(), engine::TextHAlignment::RIGHT);
  EXPECT_EQ(fieldOf(edit)->getTextHorizontalAlignment(), 2);
}

TEST_F(EditBoxTest, TheMaximumLengthReachesTheFieldAndCountsUtf16Units) {
  EditBox* edit = box();
  edit->setMaxLength(3);
  EXPECT_EQ(edit->getMaxLength(), 3);
  edit->openKeyboard();
  type("a");
  type("\xF0\x9F\x98\x80");  // two units
  type("b");                 // a fourth unit: refused
  // The limit is counted in UTF-16 units: "a" is 1 and the next character 2, which fills the 3.
  // Counted in bytes the text would be 5, and counted in characters 2, leaving room for "b".
  EXPECT_STREQ(fieldOf(edit)->getText().c_str(), "a\xF0\x9F\x98\x80");
  // One begin and two changes: the refused insertion isn't reported to the delegate.
  EXPECT_EQ(recorder.events.size(), 3u);
}

TEST_F(EditBoxTest, BackgroundsFollowTheNamesTheirSpritesRecorded) {
  addFrame("field.png");
  // Made from a frame object, a sprite records no name: no background.
  auto* unnamed = Scale9Sprite::createWithSpriteFrame(
      engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("field.png"));
  EXPECT_FALSE(box(unnamed)->isNormalTextureLoaded());
  // Made from a frame name, it records the name with type 1.
  EditBox* named = box(Scale9Sprite::createWithSpriteFrameName("field.png"));
  EXPECT_TRUE(named->isNormalTextureLoaded());
  named->setEnabled(false);
  // No disabled image: the normal one turns gray.
  EXPECT_EQ(named->getNormalRenderer()->getState(), Scale9Sprite::State::GRAY);
  // A disabled box must not fall back to the pressed look either; the gray normal image stands
  // alone.
  EXPECT_FALSE(named->getPressedRenderer()->isVisible());

  addFrame("field-off.png");
  EditBox* withDisabled = EditBox::create(Size(100, 30), "field.png", "", "field-off.png",
                                          engine::ui::Widget::TextureResType::PLIST);
  ASSERT_NE(withDisabled, nullptr);
  withDisabled->setEnabled(false);
  // With a disabled image loaded, the normal one is hidden instead of turned gray, so the two
  // never show together.
  EXPECT_FALSE(withDisabled->getNormalRenderer()->isVisible());
  EXPECT_TRUE(withDisabled->getDisabledRenderer()->isVisible());

  // Backgrounds take the box's size when it is drawn.
  named->setContentSize(Size(240, 50));
  // The new size reaches the renderer during the visit, so checking before it would not show the
  // size under test.
  visit(named);
  EXPECT_EQ(named->getNormalRenderer()->getContentSize(), Size(240, 50));
  // The background is placed by its middle, half of 240 and half of 50.
  EXPECT_EQ(named->getNormalRenderer()->getPosition(), Vec2(120, 25));
}

TEST_F(EditBoxTest, WithoutImplementationGettersGiveTheirDefaults) {
  // Constructed without create, so no implementation has been set up, and each getter has to
  // answer by itself. The test owns the box and releases it at the end.
  auto* bare = new EditBox();
  EXPECT_EQ(bare->getInputMode(), EditBox::InputMode::SINGLE_LINE);
  EXPECT_EQ(bare->getInputFlag(), EditBox::InputFlag::LOWERCASE_ALL_CHARACTERS);
  // -1 stands for a length or font size that no implementation has supplied; the text is an empty
  // string rather than null.
  EXPECT_EQ(bare->getMaxLength(), -1);
  EXPECT_EQ(bare->getFontSize(), -1);
  EXPECT_STREQ(bare->getText(), "");
  EXPECT_EQ(bare->getPlaceholderFontColor(), engine::Color4B(166, 166, 166, 255));
  // Without an implementation to pass them to, setting the text and opening the keyboard must
  // simply return.
  bare->setText("ignored");
  bare->openKeyboard();
  EXPECT_EQ(bare->getDescription(), "EditBox");
  bare->release();
}

}  // namespace
}  // namespace uitest
