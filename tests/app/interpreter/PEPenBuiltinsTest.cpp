// The pen built-ins on a real stage of 800 x 431 points: the clamps of alpha
// and font size, colours, the anchor and alignment names, the three places of
// the pen layer, the shifts and which drawings use them, and what a drawn text
// becomes.
#include <cstdlib>

#include "app/interpreter/StageInterpreterFixture.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "script/PEInputType.h"
#include "support/RecordingDevice.h"
#include "support/BuildPaths.h"

namespace interpretertest {
namespace {

using engine::Vec2;

// Each test hands a built-in its arguments directly through call(), with no program steps run, and
// then reads the pen fields of the maker or the nodes under its pen node. Settings stay on the
// maker between calls, so the order of calls inside a test matters.
class PEPenBuiltinsTest : public StageInterpreterTest {
 protected:
  void SetUp() override {
    // Drawn texts are labels in the bundle font.
    ::setenv("HALCY_RESOURCES", HALCY_BUILD_RESOURCES_DIR, 1);
    // Dropping the instance after the variable is set makes the next use of FileUtils build a new
    // one, which can then see the bundle's folder. It has to come before the base SetUp, which may
    // already use files.
    engine::FileUtils::destroyInstance();
    StageInterpreterTest::SetUp();
    loadOnStage(listener("~onStart", R"({"call":"@wait"})"), 100, 50, 30);
    // The processor serves only as the first argument of the built-ins; its one @wait is never
    // stepped here. If it can't be made, the assertion below ends SetUp and googletest skips the
    // test body.
    processor = PEProcessor::create(maker, program("~onStart"), {});
    ASSERT_NE(processor, nullptr);
  }

  static PEValue* number(double x) { return PEBuiltinArguments::number(x); }
  static PEValue* text(const std::string& t) { return PEBuiltinArguments::text(t); }
  // A choice of a select input: it shows a label but holds the word in its payload.
  static PEValue* choice(const std::string& word) {
    PEValue* value = PEValue::create();
    value->setInputType(PEInputType::SELECT);
    value->setOptions({{word, picojson::value("Shown " + word)}});
    // The text is set once the options are there. The two checks below test the helper itself:
    // getText() gives "Shown left" for the word "left", while the JSON still holds "left".
    value->setText(word);
    EXPECT_EQ(value->getText(), "Shown " + word);
    EXPECT_EQ(value->getJson().to_str(), word);
    return value;
  }

  // Calls the built-in on the maker's processor; every pen built-in gives no value.
  void call(const std::string& name, std::vector<PEValue*> args = {}) {
    // The lookup uses at(), so a name missing from the table throws instead of adding an empty
    // entry. No stack frame is passed: these built-ins have to work with a null one.
    EXPECT_EQ(PEProcessor::getBuiltinTable().at(name)(processor, name, args, nullptr), nullptr) << name;
  }

  // The nodes the pen drew, in drawing order.
  std::vector<engine::Node*> drawn() const {
    // Without a pen node the list is empty, just as after clearing. The result is a copy of the
    // child pointers, so a list taken earlier doesn't grow with later drawings.
    engine::DrawNode* pen = maker->findPenNode();
    return pen ? std::vector<engine::Node*>(pen->getChildren().begin(), pen->getChildren().end())
               : std::vector<engine::Node*>();
  }
  // The text of the label a drawn text node holds, or "<no label>".
  static std::string labelText(engine::Node* node) {
    if (node->getChildren().size() != 1) return "<no label>";
    auto* label = dynamic_cast<engine::Label*>(node->getChildren()[0]);
    return label ? label->getString() : "<no label>";
  }

  // Labels and code sprites make GPU objects; this device records them.
  halcytest::ScopedRecordingDevice device;
  PEProcessor* processor = nullptr;
};

TEST_F(PEPenBuiltinsTest, NumbersAreClampedOrStoredAsTheyCome) {
  struct Case {
    const char* name;
    double in;
    float out;
  };
  // Alpha is held within 0 to 255 and loses its fraction, so 254.9 gives 254. Font size is held
  // within 1 to 255 but keeps its fraction, as 12.5 shows. Pen size has no limits, and even -2 is
  // stored.
  const Case cases[] = {
      {"@setPenAlpha", -5, 0},      {"@setPenAlpha", 300, 255},     {"@setPenAlpha", 128.7, 128},
      {"@setPenAlpha", 254.9, 254}, {"@setPenAlpha", 0.4, 0},       {"@setPenFontSize", 0, 1},
      {"@setPenFontSize", 0.5, 1},  {"@setPenFontSize", 1000, 255}, {"@setPenFontSize", 12.5, 12.5f},
      {"@setPenSize", 0.25, 0.25f}, {"@setPenSize", 500, 500},      {"@setPenSize", -2, -2},
  };
  for (const Case& c : cases) {
    call(c.name, {number(c.in)});
    // A std::string makes the comparisons below go by content; two char pointers would be compared
    // by address.
    const std::string name = c.name;
    const float stored = name == "@setPenAlpha"      ? maker->penAlpha
                         : name == "@setPenFontSize" ? maker->penFontSize
                                                     : maker->penSize;
    EXPECT_EQ(stored, c.out) << c.name << " " << c.in;
  }
}

TEST_F(PEPenBuiltinsTest, ColoursComeFromColourLiteralsAndAnythingElseIsBlack) {
  call("@setPenColor", {text("@color:ff8000")});
  EXPECT_EQ(maker->penColor, engine::Color3B(255, 128, 0));
  call("@setPenColor", {text("red")});
  EXPECT_EQ(maker->penColor, engine::Color3B(0, 0, 0));
  // Green goes in first because the colour is already black from "red"; without it the call with
  // no argument would pass even if it changed nothing.
  call("@setPenColor", {text("@color:00ff00")});
  call("@setPenColor");
  EXPECT_EQ(maker->penColor, engine::Color3B(0, 0, 0)) << "a missing argument is no colour";
}

TEST_F(PEPenBuiltinsTest, AnchorNamesMatchExactlyAndUnknownNamesChangeNothing) {
  struct Case {
    PEValue* (*make)(const std::string&);
    const char* name;
    Vec2 anchor;
  };
  // The rows depend on their order, since an unknown name must leave the anchor of the row before.
  // "Top_Left" therefore expects the 0.5, 0.5 of "middle", and the choice "Middle" expects the 1,
  // 1 of "top_right". The choices also show that the payload is matched, not the label.
  const Case cases[] = {
      {text, "bottom_left", {0, 0}},    {text, "top_left", {0, 1}},         {text, "bottom_right", {1, 0}},
      {text, "top_right", {1, 1}},      {text, "middle_right", {1, 0.5f}},  {text, "middle_left", {0, 0.5f}},
      {text, "middle_top", {0.5f, 1}},  {text, "middle_bottom", {0.5f, 0}}, {text, "middle", {0.5f, 0.5f}},
      {text, "Top_Left", {0.5f, 0.5f}}, {text, "topleft", {0.5f, 0.5f}},    {text, "", {0.5f, 0.5f}},
      {choice, "top_right", {1, 1}},    {choice, "Middle", {1, 1}},
  };
  for (const Case& c : cases) {
    call("@setPenAnchorPoint", {c.make(c.name)});
    EXPECT_EQ(maker->penAnchorPoint, c.anchor) << c.name;
  }
}

TEST_F(PEPenBuiltinsTest, AlignmentsAreLeftRightOrCentre) {
  struct Case {
    PEValue* (*make)(const std::string&);
    const char* name;
    int alignment;
  };
  // Unlike anchors, an unknown name here sets the centre, 1. The second "left" brings the value
  // back to 0 so that the empty name has something to change; the choice "Left" does the same
  // after "left".
  const Case cases[] = {
      {text, "left", 0},   {text, "right", 2},  {text, "center", 1},  {text, "left", 0},
      {text, "", 1},       {text, "Right", 1},  {text, "justify", 1}, {choice, "right", 2},
      {choice, "left", 0}, {choice, "Left", 1},
  };
  for (const Case& c : cases) {
    call("@setPenAlignment", {c.make(c.name)});
    EXPECT_EQ(maker->penAlignment, c.alignment) << c.name;
  }
}

TEST_F(PEPenBuiltinsTest, PenLayerGoesBehindAmongOrInFrontOfTheInstances) {
  // This z differs from the pen places tried below, so an order of 3 can only come from the
  // instance and not from the number given to @setPenZ.
  maker->setZ(3);
  struct Case {
    double z;
    engine::Node* parent;
    int order;
  };
  engine::Node* sprites = maker->getSprite()->getParent();
  ASSERT_NE(sprites, nullptr);
  // The stage makes its pen layers on first use.
  maker->getPenNode();
  // A place below 1 goes to the back layer and one above 2000000000 to the front layer, both with
  // the instance's z as order. From 1 to 2000000000 the whole part is the order among the sprites,
  // so 7.9 gives 7. The layer pointers are read while the table is built, so the layers must exist
  // by now.
  const Case cases[] = {
      {0.5, stage->findPenBackLayer(), 3},
      {5, sprites, 5},
      {7.9, sprites, 7},
      {2000000000, sprites, 2000000000},
      {2000000000.5, stage->getPenFrontLayer(), 3},
      {-4, stage->findPenBackLayer(), 3},
      {1, sprites, 1},
  };
  // The rows jump between the three places, so the pen node is moved from one parent to another
  // and is looked up again each time.
  for (const Case& c : cases) {
    call("@setPenZ", {number(c.z)});
    engine::DrawNode* pen = maker->findPenNode();
    ASSERT_NE(pen, nullptr);
    // Among the sprites the drawing stands in a layer of its own, at the pen's place.
    const engine::Node* placed = c.parent == sprites ? pen->getParent() : pen;
    ASSERT_NE(placed, nullptr) << c.z;
    EXPECT_EQ(placed->getParent(), c.parent) << c.z;
    EXPECT_EQ(placed->getLocalZOrder(), c.order) << c.z;
  }
  call("@setPenZ", {number(1)});
  call("@bringPenToFront");
  EXPECT_EQ(maker->findPenNode()->getParent(), stage->findPenFrontLayer());
  EXPECT_EQ(maker->findPenNode()->getLocalZOrder(), 3) << "the instance's own z inside the front layer";
}

TEST_F(PEPenBuiltinsTest, ShiftsAddUpAndMoveStampsAndTextsButNotPlacedTexts) {
  struct Step {
    const char* name;
    double distance;
    Vec2 shift;
  };
  // Each row starts from the shift the last one left: 10 up and 5 left give -5, 10. A negative
  // distance goes the other way, so -1 to the left turns -2.5 into -1.5.
  const Step steps[] = {
      {"@shiftPenUp", 10, {0, 10}},         {"@shiftPenLeft", 5, {-5, 10}},
      {"@shiftPenRight", 2.5, {-2.5f, 10}}, {"@shiftPenDown", 4, {-2.5f, 6}},
      {"@shiftPenLeft", -1, {-1.5f, 6}},
  };
  for (const Step& s : steps) {
    call(s.name, {number(s.distance)});
    EXPECT_EQ(maker->penShift, s.shift) << s.name << " " << s.distance;
  }

  // A picture of 2 x 2 pixels for the stamp to copy.
  const uint8_t pixels[16] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  auto* picture = new engine::Texture2D();
  ASSERT_TRUE(picture->initWithData(pixels, sizeof pixels, engine::backend::PixelFormat::RGBA8888,
                                    engine::backend::PixelFormat::RGBA8888, 2, 2, engine::Size(2, 2)));
  maker->getSprite()->setTexture(picture);
  // The sprite holds its own reference to the texture by now, so the one from new is given back.
  picture->release();

  const Vec2 at = maker->getSprite()->getPosition();
  call("@drawText", {text("shifted")});
  // The numbers after the text are x, y and scale. The shift is still -1.5, 6 here, yet the node
  // must stand at exactly 30, 40.
  call("@drawTextAt", {text("placed"), number(30), number(40), number(2)});
  call("@stamp");
  std::vector<engine::Node*> nodes = drawn();
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(labelText(nodes[0]), "shifted");
  EXPECT_EQ(nodes[0]->getPosition(), at + Vec2(-1.5f, 6));
  EXPECT_EQ(nodes[0]->getScale(), 1);
  EXPECT_EQ(nodes[0]->getRotation(), maker->getSprite()->getRotation());
  EXPECT_EQ(labelText(nodes[1]), "placed");
  EXPECT_EQ(nodes[1]->getPosition(), Vec2(30, 40));
  EXPECT_EQ(nodes[1]->getScale(), 2);
  EXPECT_NE(dynamic_cast<engine::Sprite*>(nodes[2]), nullptr);
  EXPECT_EQ(nodes[2]->getPosition(), at + Vec2(-1.5f, 6));

  // The whole shift goes back to zero at once, so the next stamp lands on the sprite's own
  // position.
  call("@unshiftPen");
  EXPECT_EQ(maker->penShift, Vec2());
  call("@stamp");
  EXPECT_EQ(drawn().back()->getPosition(), at);

  call("@clearPen");
  EXPECT_TRUE(drawn().empty());
}

TEST_F(PEPenBuiltinsTest, DrawnTextsShowTheirDisplayFormWithThePenSettings) {
  PEInstance* dog = other(20000001)->createInstance(stage);
  call("@setPenAnchorPoint", {text("bottom_left")});
  call("@setPenAlignment", {text("right")});
  call("@setPenColor", {text("@color:0000ff")});
  call("@setPenAlpha", {number(100)});
  call("@setPenFontSize", {number(30.9)});
  // The instance literal is drawn as the instance's name and the tag without its mark, which gives
  // "hi Dog red".
  call("@drawText", {text("hi " + PEValue::makeInstanceLiteral(dog) + " @tag:red")});
  call("@drawText", {text("@qrcode:hello")});
  std::vector<engine::Node*> nodes = drawn();
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(labelText(nodes[0]), "hi Dog red");
  EXPECT_EQ(nodes[0]->getAnchorPoint(), Vec2(0, 0));
  auto* label = dynamic_cast<engine::Label*>(nodes[0]->getChildren()[0]);
  EXPECT_EQ(static_cast<int>(label->getTextAlignment()), 2);
  // The pen's colour and its alpha are separate settings that meet in the label's text colour.
  EXPECT_EQ(label->getTextColor(), engine::Color4B(0, 0, 255, 100));
  // A code stays a code: a sprite of the QR code, not a label of its text.
  EXPECT_NE(dynamic_cast<engine::Sprite*>(nodes[1]), nullptr);
  EXPECT_EQ(nodes[1]->getAnchorPoint(), Vec2(0, 0));

  // Codes that cannot be made draw nothing.
  call("@drawText", {text("@barcode:12345abc")});
  // Even the largest QR code holds fewer than 3000 bytes, so 8000 letters can't fit.
  call("@drawText", {text("@qrcode:" + std::string(8000, 'x'))});
  EXPECT_EQ(drawn().size(), 2u);
}

TEST_F(PEPenBuiltinsTest, OnlyPuttingThePenDownStartsANewLine) {
  maker->penSize = 10;
  call("@startPen");
  EXPECT_TRUE(maker->penDown);
  maker->moveTo(Vec2(200, 50));
  maker->moveTo(Vec2(200, 150));
  // Each move with the pen down adds one segment, so two moves make 2. The count is what tells a
  // continued line from a new one: it stays when the pen is already down and falls to 0 when the
  // pen goes down again after @stopPen.
  EXPECT_EQ(maker->penSegmentCount, 2);
  call("@startPen");
  EXPECT_EQ(maker->penSegmentCount, 2) << "already down: the line goes on";
  call("@stopPen");
  EXPECT_FALSE(maker->penDown);
  call("@startPen");
  EXPECT_EQ(maker->penSegmentCount, 0);
}

TEST_F(PEPenBuiltinsTest, EveryPenBuiltInActsWithoutArgumentsAndGivesNoValue) {
  const char* names[] = {"@clearPen",        "@stamp",      "@setPenSize",     "@setPenColor",
                         "@setPenAlpha",     "@startPen",   "@stopPen",        "@shiftPenLeft",
                         "@shiftPenRight",   "@shiftPenUp", "@shiftPenDown",   "@unshiftPen",
                         "@setPenFontSize",  "@drawText",   "@drawTextAt",     "@setPenAnchorPoint",
                         "@setPenAlignment", "@setPenZ",    "@bringPenToFront"};
  for (const char* name : names) {
    // This must stop the test at once, because call() would throw on a name that isn't in the
    // table.
    ASSERT_EQ(PEProcessor::getBuiltinTable().count(name), 1u) << name;
    call(name);
    EXPECT_FALSE(processor->isWaiting()) << name;
  }
  // With no argument the three settings end up as they would for 0: the size takes it as it is,
  // alpha allows it, and the font size is raised to its minimum of 1.
  EXPECT_EQ(maker->penSize, 0);
  EXPECT_EQ(maker->penAlpha, 0);
  EXPECT_EQ(maker->penFontSize, 1);
}

}  // namespace
}  // namespace interpretertest
