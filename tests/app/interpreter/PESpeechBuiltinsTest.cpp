// "@say", "@ask", "@stopSaying" and "@dump" on an instance of a real stage,
// with the question answered through the stage's prompt, at Stop, by
// "@stopSaying", and after its script was stopped.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>

#include "app/interpreter/InterpreterFixture.h"
#include "engine/2d/Label.h"
#include "engine/platform/FileUtils.h"
#include "platform/SystemLog.h"
#include "stage/PEStage.h"
#include "support/RecordingDevice.h"
#include "ui/PEInputBox.h"
#include "support/BuildPaths.h"

namespace interpretertest {
namespace {

// Runs small block programs on an instance that stands on a real stage, then checks balloon texts,
// answers and reference counts. A test loads the definitions with its listeners, starts a script
// by its event, runs passes until the script waits or ends, and reads the notes it wrote or the
// labels below the speaker's sprite. Questions are answered from outside the script, so its notes
// are read only after further passes. The fixture holds its own reference to the stage and to the
// speaker; a test that releases the speaker itself must also null the pointer, or TearDown
// releases it twice.
const char* kSpeechDefinitions = R"(
{"attributes":{"blockType":"defineAction","definitionId":"@say","group":"Looks"},
 "input":[{"type":"inLabel","value":"say"},{"type":"inValue","value":"t","default":""},{"type":"inValue","value":"s","default":"2"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@ask","group":"Looks"},
 "input":[{"type":"inLabel","value":"ask"},{"type":"inValue","value":"t","default":""}]},
{"attributes":{"blockType":"defineAction","definitionId":"@stopSaying","group":"Looks"},"input":[{"type":"inLabel","value":"stop saying"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@leave","group":"Motion"},"input":[{"type":"inLabel","value":"leave"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@dump","group":"Debug"},
 "input":[{"type":"inLabel","value":"dump"},{"type":"inValue","value":"t","default":""}]})";

// Asks, then writes the call's value and "answer".
const char* kAsking = R"({"call":"@note","callArgs":[{"call":"@ask","callArgs":["$question"]}]},
                         {"call":"@note","callArgs":["$_answer"]})";

PEValue* textValue(const std::string& text) {
  PEValue* value = PEValue::create();
  value->setText(text);
  return value;
}

class PESpeechBuiltinsTest : public InterpreterTest {
 protected:
  void SetUp() override {
    // Balloons and the prompt lay out text in the bundle font.
    ::setenv("HALCY_RESOURCES", HALCY_BUILD_RESOURCES_DIR, 1);
    // Dropped after the variable is set, so that a directory remembered from an earlier test is
    // not used in place of this one.
    engine::FileUtils::destroyInstance();
    InterpreterTest::SetUp();
    peStage = PEStage::create(nullptr, engine::Size(800, 431));
    peStage->retain();
  }

  void TearDown() override {
    if (speaker) {
      // What Stop does: a question still open is answered.
      speaker->cancelPrompts(true);
      speaker->leave();
      speaker->release();
    }
    // Processors go while the stage and the sprites on it still exist; the stage is released only
    // after that.
    PEProcessor::destroyAll();
    peStage->removeAllChildren();
    peStage->release();
    InterpreterTest::TearDown();
  }

  // The character's programs, run on an instance of the real stage whose
  // "question" variable holds the text.
  void loadOnStage(const std::string& programs, const std::string& question) {
    load(std::string(kSpeechDefinitions) + "," + programs);
    // A second instance of the same character, apart from the fixture's own: scripts meant for the
    // stage must be started with this speaker.
    speaker = PEInstance::create(character, peStage);
    speaker->retain();
    peStage->addChild(speaker->getSprite());
    speaker->setVariableValue("question", textValue(question));
  }

  // The newest prompt: an answered one stays on the stage until its removal
  // runs on the next frame, which these tests never draw.
  PEInputBox* prompt() const {
    const auto& children = peStage->getChildren();
    // Walks from the back because later children come last. The first child named "ask" ends the
    // search, even when the cast gives null.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if ((*it)->getName() == "ask") return dynamic_cast<PEInputBox*>(*it);
    }
    return nullptr;
  }

  void answer(const std::string& text) {
    PEInputBox* box = prompt();
    // A failed assertion returns from this helper only, so the calling test still goes on.
    ASSERT_NE(box, nullptr);
    box->setText(text);
    box->onKeyboardDismissed();
  }

  // Every text shown in the speaker's balloons.
  std::vector<std::string> balloonTexts() const {
    std::vector<std::string> texts;
    speaker->getSprite()->enumerateChildren("//.*", [&texts](engine::Node* node) {
      if (auto* label = dynamic_cast<engine::Label*>(node)) texts.push_back(label->getString());
      return false;
    });
    return texts;
  }

  // Balloon labels make their shaders on a device.
  halcytest::ScopedRecordingDevice device;
  PEStage* peStage = nullptr;
  PEInstance* speaker = nullptr;
};

TEST_F(PESpeechBuiltinsTest, SayShowsTheNameOfAnInstanceLiteralAndAskShowsTheLiteral) {
  loadOnStage(listener("~onStart", R"({"call":"@say","callArgs":["$question","2"]})") + "," +
                  listener("~onTap", kAsking),
              "");
  // The literal needs an instance that is already loaded, so the variable is filled with an empty
  // text first and set here, before either script starts.
  const std::string question = "hi " + PEValue::makeInstanceLiteral(instance);
  speaker->setVariableValue("question", textValue(question));
  ASSERT_NE(start("~onStart", speaker), nullptr);
  runPasses();
  EXPECT_EQ(balloonTexts(), std::vector<std::string>{"hi Cat"});
  PEProcessor* asking = start("~onTap", speaker);
  ASSERT_NE(asking, nullptr);
  runPasses();
  EXPECT_TRUE(asking->isWaiting());
  const std::vector<std::string> shown = balloonTexts();
  // Searched for rather than compared as a whole list, since the balloon of the earlier "@say" may
  // still be on the stage.
  EXPECT_NE(std::find(shown.begin(), shown.end(), question), shown.end());
}

TEST_F(PESpeechBuiltinsTest, TheAnswerIsTheCallsValueAndTheAnswerVariable) {
  enum How { TYPED, EMPTY, AT_STOP, BY_STOP_SAYING };
  const struct {
    const char* name;
    How how;
    const char* expected;
  } cases[] = {
      {"typed", TYPED, "Mimi"},
      {"empty", EMPTY, ""},
      {"at Stop", AT_STOP, ""},
      {"by stop saying in another script", BY_STOP_SAYING, ""},
  };
  // Each case expects its text twice, once from the call's value and once from "$_answer": typing
  // "Mimi" gives two notes "Mimi". An empty answer still gives two empty notes, which tells it
  // from a question left open, where there are none.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    loadOnStage(listener("~onStart", kAsking) + "," + listener("~onTap", R"({"call":"@stopSaying"})"), "name?");
    PEProcessor* asking = start("~onStart", speaker);
    ASSERT_NE(asking, nullptr);
    runPasses();
    EXPECT_TRUE(asking->isWaiting());
    EXPECT_TRUE(notes.empty());
    switch (c.how) {
      case TYPED:
        answer("Mimi");
        break;
      case EMPTY:
        answer("");
        break;
      case AT_STOP:
        speaker->cancelPrompts(true);
        break;
      case BY_STOP_SAYING:
        ASSERT_NE(start("~onTap", speaker), nullptr);
        runPasses();
        break;
    }
    runPasses();
    EXPECT_EQ(notes, (std::vector<std::string>{c.expected, c.expected}));
    EXPECT_TRUE(PEProcessor::getLiveProcessors().empty());
    // The next case makes a new speaker, and TearDown can release only the last one.
    speaker->leave();
    speaker->release();
    speaker = nullptr;
    unload();
  }
}

TEST_F(PESpeechBuiltinsTest, AnAnswerAfterTheScriptWasStoppedLeavesItAlone) {
  loadOnStage(listener("~onStart", kAsking), "name?");
  PEProcessor* asking = start("~onStart", speaker);
  ASSERT_NE(asking, nullptr);
  // Keeps the ended processor readable; this is the one reference the count below still finds.
  asking->retain();
  runPasses();
  asking->stop();
  runPasses();
  EXPECT_TRUE(asking->isEnded());
  answer("late");
  // Still marked as waiting, although ended: the late answer did not touch the script's state.
  EXPECT_TRUE(asking->isWaiting());
  EXPECT_EQ(asking->getRefCount(), 1) << "the question let go of its hold";
  asking->release();
  EXPECT_TRUE(notes.empty());
}

TEST_F(PESpeechBuiltinsTest, LeavingWhileAskingLetsGoOfTheAskingScript) {
  loadOnStage(listener("~onStart", kAsking) + "," + listener("~onTap", R"({"call":"@leave"})"), "name?");
  PEProcessor* asking = start("~onStart", speaker);
  ASSERT_NE(asking, nullptr);
  asking->retain();
  runPasses();
  ASSERT_NE(start("~onTap", speaker), nullptr);
  runPasses();
  // The stopped script is ended by the next pass, nothing being runnable.
  rounds(1);
  // References waiting in the pool would otherwise raise the count below. The speaker is no longer
  // alive by then, yet its pointer stays valid through the fixture's own reference.
  PEObject::drainAutoreleasePool();
  EXPECT_FALSE(PEInstance::isAlive(speaker));
  EXPECT_TRUE(asking->isEnded());
  EXPECT_EQ(asking->getRefCount(), 1) << "the dropped question let go of its hold";
  asking->release();
  EXPECT_TRUE(notes.empty());
}

TEST_F(PESpeechBuiltinsTest, DumpWritesItsTextLiterally) {
  const std::string file = ::testing::TempDir() + "dump.log";
  // The whole file is compared below, so lines from an earlier run must not be in it.
  std::remove(file.c_str());
  ::setenv(platform::kSystemLogFileVariable, file.c_str(), 1);
  loadOnStage(listener("~onStart", R"({"call":"@dump","callArgs":["$question"]})"), "100% %s %n done");
  ASSERT_NE(start("~onStart", speaker), nullptr);
  runPasses();
  ::unsetenv(platform::kSystemLogFileVariable);
  std::ifstream in(file);
  std::stringstream lines;
  lines << in.rdbuf();
  // The percent signs come out unchanged, so the text was not taken as a format, where "%s" would
  // read an argument nobody passed.
  EXPECT_EQ(lines.str(), "@dump: 100% %s %n done\n");
}

TEST_F(PESpeechBuiltinsTest, WithoutAGraphicsDeviceABalloonIsMadeAndTheProgramGoesOn) {
  // A program run headless, as the benchmarks and tools run them: no device,
  // so the balloon's labels get no program to draw with.
  engine::backend::Device::destroyInstance();
  ASSERT_EQ(engine::backend::Device::getInstance(), nullptr);
  loadOnStage(listener("~onStart", R"({"call":"@say","callArgs":["$question","2"]},{"call":"@note","callArgs":["after"]})"),
              "hello");
  ASSERT_NE(start("~onStart", speaker), nullptr);
  runPasses();
  EXPECT_EQ(balloonTexts(), std::vector<std::string>{"hello"});
  // The note is there while the balloon is still shown: "@say" does not hold its script for the
  // two seconds.
  EXPECT_EQ(notes, std::vector<std::string>{"after"});
}

}  // namespace
}  // namespace interpretertest
