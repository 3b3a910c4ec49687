// The user, device, stopwatch and instance queries: the current user's facts,
// "@platform"'s members, "@cm2px" without a GL view, the stage's stopwatch on
// an injected clock, other instances' variables by name and label, and which
// texts name the same character.
#include "app/interpreter/DeviceBuiltinsFixture.h"
#include "interpreter/builtins/PEQueryBuiltins.h"
#include "online/PEUser.h"
#include "shell/AppDelegate.h"
#include "engine/platform/GLView.h"
#include "stage/PEInstance.h"
#include "stage/PEStage.h"

namespace interpretertest {
namespace {

// Time moves only when a test writes here. The value is global and carries over between tests, so
// a test sets it before it creates a stage. It is in milliseconds, while the stopwatch answers in
// seconds.
int64_t fakeMillis = 0;
int64_t fakeClock() { return fakeMillis; }

// Each name is paired with its number of arguments.
const std::vector<std::pair<std::string, int>> kFunctions = {
    {"@getTeacherMode", 0}, {"@skillLevel", 0},          {"@nickname", 0},
    {"@platform", 0},       {"@cm2px", 1},               {"@stopwatch", 0},
    {"@getInstanceVariable", 2}, {"@getInstanceVariables", 1}, {"@isCharacter", 2}};
const std::vector<std::pair<std::string, int>> kActions = {{"@resetStopwatch", 0}};

// Variables of the character: "$pace" labelled "Speed" for students, "$secret"
// labelled "Code" for developers only, "$plain" without a label.
const char* kVariables = R"(
{"attributes":{"blockType":"defineVariable","definitionId":"$pace","label":"Speed"}},
{"attributes":{"blockType":"defineVariable","definitionId":"$secret","label":"Code","hideLevel":"2"}},
{"attributes":{"blockType":"defineVariable","definitionId":"$plain"}})";

class PEQueryBuiltinsTest : public DeviceBuiltinsTest {
 protected:
  // The clock is a static of PEStage and would outlive the test, so it is put back even for tests
  // that never set it. The stage is released before the fixture's own teardown.
  void TearDown() override {
    PEStage::setStopwatchClockForTesting(nullptr);
    if (peStage) {
      peStage->removeAllChildren();
      peStage->release();
    }
    DeviceBuiltinsTest::TearDown();
  }

  // Loads the variables and one "~onStart" listener holding the statements, starts it and runs the
  // passes, so the notes are filled when this returns. Statements are JSON objects joined by
  // commas, with no comma at either end.
  PEProcessor* run(const std::string& statements) {
    loadDevice(kFunctions, kActions, std::string(kVariables) + "," + listener("~onStart", statements));
    editor->addCharacter(character);
    PEProcessor* processor = start();
    runPasses();
    return processor;
  }

  // Stays null unless a test creates a stage. That test must also retain it, because TearDown
  // releases it.
  PEStage* peStage = nullptr;
};

TEST_F(PEQueryBuiltinsTest, TheCurrentUsersRoleLessonAndName) {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  // The role is forced before the run because the built-in reads it while the passes run.
  user->forceRole(1);
  run(noteCall("@getTeacherMode") + "," + noteCall("@skillLevel") + "," + noteCall("@nickname"));
  EXPECT_EQ(notes, (std::vector<std::string>{"1", std::to_string(user->getLessonNo()), user->getName()}));
  // The user belongs to the application delegate and outlives this test, so the role is set back
  // for the tests that follow.
  user->forceRole(0);
}

TEST_F(PEQueryBuiltinsTest, PlatformHoldsItsMembersInKeyOrder) {
  run(noteCall("@platform"));
  ASSERT_EQ(notes.size(), 1u);
  const picojson::value facts = parseJson(notes[0]);
  ASSERT_TRUE(facts.is<picojson::object>()) << notes[0];
  std::vector<std::string> keys;
  for (const auto& [key, value] : facts.get<picojson::object>()) {
    keys.push_back(key);
    EXPECT_TRUE(value.is<std::string>()) << key;
  }
  // Compares the whole list, so an extra member fails the test as much as a missing one.
  EXPECT_EQ(keys, (std::vector<std::string>{"app", "app_ver", "build", "device", "model_name", "os", "os_ver"}));
  // A parsed picojson object is a sorted map and would show key order whatever the text had. Only
  // a search in the raw note proves the order in which the members were written.
  EXPECT_LT(notes[0].find("\"app\""), notes[0].find("\"os_ver\""));
  EXPECT_EQ(facts.get("os").get<std::string>(), "unknown");
  EXPECT_EQ(facts.get("device").get<std::string>(), AppDelegate::getInstance()->getDeviceId(false));
  EXPECT_EQ(facts.get("os_ver").get<std::string>(), platform::getOsVersion());
  EXPECT_EQ(facts.get("app").get<std::string>(), AppDelegate::getInstance()->getCurrentUser()->getAppId());
}

TEST_F(PEQueryBuiltinsTest, CentimetresAreStagePointsAtTheScreensDensity) {
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  ASSERT_NE(view, nullptr);
  // A fixed density makes the expected numbers independent of the machine's screen. It is a static
  // setting, so it is reset right after the run.
  PEQueryBuiltins::setDpiForTesting([] { return 96; });
  run(noteCall("@cm2px", R"("2.54")") + "," + noteCall("@cm2px", R"("5.08")") + "," + noteCall("@cm2px", R"("0")"));
  PEQueryBuiltins::setDpiForTesting(nullptr);
  ASSERT_EQ(notes.size(), 3u);
  // 2.54 cm is one inch, so 96 pixels at this density; dividing by the view's scale turns pixels
  // into stage points. 5.08 cm gives 192 in the same way.
  EXPECT_NEAR(std::stod(notes[0]), 96 / view->getScaleX(), 1e-3);
  EXPECT_NEAR(std::stod(notes[1]), 192 / view->getScaleX(), 1e-3);
  EXPECT_EQ(notes[2], "0");
}

// A program run with no window (headless) has no screen density to go by:
// the centimetres come back as they were given.
TEST_F(PEQueryBuiltinsTest, CentimetresStayAsGivenWithoutAWindow) {
  engine::Director* director = engine::Director::getInstance();
  engine::GLView* view = director->getOpenGLView();
  ASSERT_NE(view, nullptr);
  // The test holds its own reference so that the view survives while the director is without it.
  // The release below, after the view is handed back, balances it.
  view->retain();
  director->setOpenGLView(nullptr);
  // A density is given on purpose: 2.54 would become about 96 if it were used, so an unchanged
  // answer shows that the absent view decides.
  PEQueryBuiltins::setDpiForTesting([] { return 96; });
  run(noteCall("@cm2px", R"("2.54")") + "," + noteCall("@cm2px", R"("-1.5")"));
  PEQueryBuiltins::setDpiForTesting(nullptr);
  director->setOpenGLView(view);
  view->release();
  EXPECT_EQ(notes, (std::vector<std::string>{"2.54", "-1.5"}));
}

TEST_F(PEQueryBuiltinsTest, TheStopwatchCountsFromItsLastReset) {
  // The clock must be in place before the stage is created, because the stopwatch starts counting
  // from creation: 12500 - 10000 ms reads as 2.5 before any reset.
  PEStage::setStopwatchClockForTesting(fakeClock);
  fakeMillis = 10000;
  peStage = PEStage::create(nullptr, engine::Size(800, 431));
  peStage->retain();
  fakeMillis = 12500;
  run(noteCall("@stopwatch") + "," + call("@resetStopwatch") + "," + noteCall("@stopwatch"));
  // The clock stands still during the run, so the reading after the reset is exactly 0.
  EXPECT_EQ(notes, (std::vector<std::string>{"2.5", "0"}));
  fakeMillis = 12750;
  // The reset happened at 12500, so 250 ms have passed. Without it the answer would be 2.75.
  EXPECT_FLOAT_EQ(peStage->getStopwatch(), 0.25f);
}

TEST_F(PEQueryBuiltinsTest, AnotherInstancesVariablesByNameAndLabel) {
  // The instance's own variables ("speed" among them) answer as in the
  // application, whichever test of the process filled them first.
  PEInstance::initVariableAccessors();
  const std::string self = "$_self";
  // The listener is empty: the program only declares the variables, and the test calls the
  // built-ins itself.
  loadDevice(kFunctions, kActions, std::string(kVariables) + "," + listener("~onStart", ""));
  editor->addCharacter(character);
  // Values are stored under the name without the "$" of the definition.
  instance->setVariableValue("pace", PEBuiltinArguments::text("fast"));
  instance->setVariableValue("secret", PEBuiltinArguments::text("42"));
  const std::string literal = PEValue::makeInstanceLiteral(instance);
  const std::string characterLiteral = PEValue::makeCharacterLiteral(character->getId());
  // A variable is found by its name or its label, and the developers' label "Code" answers too. A
  // character literal reaches the variable through the character's instance. An unknown variable,
  // an unknown target or plain text gives empty text, not a null value.
  const struct {
    std::string target;
    const char* name;
    const char* expected;
  } cases[] = {{literal, "pace", "fast"},           {literal, "Speed", "fast"},
               {literal, "Code", "42"},             {characterLiteral, "pace", "fast"},
               {literal, "missing", ""},            {"@character:999", "pace", ""},
               {"plain text", "pace", ""},          {"@instance:999999", "pace", ""}};
  PEBuiltinTable& table = PEProcessor::getBuiltinTable();
  PEProcessor* processor = start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target + " / " + c.name);
    std::vector<PEValue*> args{PEBuiltinArguments::text(c.target), PEBuiltinArguments::text(c.name)};
    // Calls the table's function directly with the processor, its own name and the arguments, so
    // each answer can be checked without a note.
    PEValue* value = table.at("@getInstanceVariable")(processor, "@getInstanceVariable", args, nullptr);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->getText(), c.expected);
  }
  std::vector<PEValue*> args{PEBuiltinArguments::text(literal)};
  PEValue* all = table.at("@getInstanceVariables")(processor, "@getInstanceVariables", args, nullptr);
  ASSERT_NE(all, nullptr);
  ASSERT_TRUE(all->getJson().is<picojson::object>());
  const picojson::object& members = all->getJson().get<picojson::object>();
  // "$secret" is left out for its hide level although the single query above answers it, and
  // "$plain" is left out because it has no value yet.
  EXPECT_EQ(members.size(), 1u) << "only the students' variables the instance has";
  ASSERT_TRUE(members.count("Speed"));
  EXPECT_EQ(members.at("Speed").to_str(), "fast");
  // Once it has a value, the unlabelled variable joins the listing.
  instance->setVariableValue("plain", PEBuiltinArguments::text("p"));
  all = table.at("@getInstanceVariables")(processor, "@getInstanceVariables", args, nullptr);
  EXPECT_EQ(all->getJson().get<picojson::object>().count("plain"), 1u) << "a variable without a label keeps its name";
  std::vector<PEValue*> none{PEBuiltinArguments::text("@character:999")};
  PEValue* empty = table.at("@getInstanceVariables")(processor, "@getInstanceVariables", none, nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->getText(), "");
}

TEST_F(PEQueryBuiltinsTest, WhichTextsNameTheSameCharacter) {
  loadDevice(kFunctions, kActions, listener("~onStart", ""));
  editor->addCharacter(character);
  PECharacter* other = PECharacter::create(10000009, "Dog");
  other->retain();
  editor->addCharacter(other);
  PEInstance* dog = stage->addInstance(other);
  PEInstance* gone = stage->addInstance(character);
  // The literal is made before the instance leaves, so that the cases below hold a well-formed
  // text for an instance that is no longer there.
  const std::string goneLiteral = PEValue::makeInstanceLiteral(gone);
  gone->leave();
  const std::string cat = PEValue::makeInstanceLiteral(instance);
  const std::string catCharacter = PEValue::makeCharacterLiteral(character->getId());
  // Two texts match when both lead to the same character or when neither leads to one. So "apple"
  // and "pear" give 1, as does the departed instance with plain text, while the cat with plain
  // text gives 0.
  const struct {
    std::string first;
    std::string second;
    const char* expected;
  } cases[] = {{"apple", "pear", "1"},
               {cat, catCharacter, "1"},
               {cat, PEValue::makeInstanceLiteral(dog), "0"},
               {goneLiteral, "plain", "1"},
               {catCharacter, PEValue::makeCharacterLiteral(other->getId()), "0"},
               {"@character:999", "plain", "1"},
               {cat, "plain", "0"}};
  PEBuiltinTable& table = PEProcessor::getBuiltinTable();
  PEProcessor* processor = start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first + " / " + c.second);
    std::vector<PEValue*> args{PEBuiltinArguments::text(c.first), PEBuiltinArguments::text(c.second)};
    PEValue* value = table.at("@isCharacter")(processor, "@isCharacter", args, nullptr);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->getText(), c.expected);
  }
  // Balances the retain made after creation.
  other->release();
}

}  // namespace
}  // namespace interpretertest
