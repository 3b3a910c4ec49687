// "@setStar", "@getStar", "@steps", "@openProject", "@startProject",
// "@stopProject", "@stopProcessor" and "@isProcessorAlmostFinished" run from
// block programs.
#include <algorithm>

#include "app/interpreter/RunBuiltinsFixture.h"
#include "app/utils/SystemLogCapture.h"
#include "utils/PELog.h"
#include "projects/PEProjectRef.h"
#include "ui/PEButton.h"

namespace interpretertest {
namespace {

using PEControlBuiltinsTest = RunBuiltinsTest;

TEST_F(PEControlBuiltinsTest, StarsAreClampedKeptWhenHigherAndStepsCountTheCharactersBlocks) {
  loadRun(listener("~onStart", R"({"call":"@setStar","callArgs":["2"]},)" + noteOf("@getStar") +
                                   R"(,{"call":"@setStar","callArgs":["5"]},)" + noteOf("@getStar") +
                                   R"(,{"call":"@setStar","callArgs":["2.9"]},)" + noteOf("@getStar") +
                                   R"(,{"call":"@setStar","callArgs":["0"]},)" + noteOf("@steps")));
  PELog_SetEnabled(true);
  halcytest::SystemLogCapture log;
  start();
  runPasses();
  PELog_SetEnabled(false);
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(notes[0], "2");
  // 5 records 3; a later 2 keeps the 3 of a student.
  EXPECT_EQ(notes[1], "3");
  EXPECT_EQ(notes[2], "3");
  EXPECT_EQ(notes[3], std::to_string(character->countSteps(0)));
  EXPECT_GT(character->countSteps(0), 0);
  // Every call reaches the editor with the argument made a whole number (at most 4).
  for (const char* line : {"set_star\t2", "set_star\t4", "set_star\t2", "set_star\t0"}) {
    EXPECT_NE(log.text().find(line), std::string::npos) << line << "\n" << log.text();
  }
}

TEST_F(PEControlBuiltinsTest, OpenProjectTakesOnlyProjectLiteralsAndKeepsTheReferences) {
  // Without a scene to switch in or to ask on, no request stays pending and
  // the program goes on.
  loadRun(listener("~onStart", R"({"call":"@setVariable","callArgs":["$_p","hello"]},
    {"call":"@openProject","callArgs":["$_p"]},{"call":"@openProject","callArgs":["@project:0"]},
    {"call":"@note","callArgs":["between"]},
    {"call":"@setVariable","callArgs":["$_p","@project:12:30000009"]},
    {"call":"@openProject","callArgs":["$_p"]},{"call":"@openProject","callArgs":["@project:13"]})"));
  start();
  runPasses();
  EXPECT_EQ(notes, std::vector<std::string>{"between"});
  EXPECT_EQ(editor->getPendingOpenProject(), nullptr);
  PEProjectRef* project = editor->getProjects().at(12);
  EXPECT_EQ(project->id, 12);
  EXPECT_EQ(project->sharedProjectId, 30000009);
  EXPECT_EQ(editor->findProjectRef("@project:12"), project);
  EXPECT_EQ(editor->getProjects().at(13)->id, 13);
}

TEST_F(PEControlBuiltinsTest, AlmostFinishedOnlyAtTheTopLevelsLastBlock) {
  loadRun(listener("~onStart", noteOf("@isProcessorAlmostFinished") +
                                   R"(,{"call":"@for","callArgs":["2"],"children":[)" +
                                   noteOf("@isProcessorAlmostFinished") + "]}") +
          "," + listener("~onTap", noteOf("@isProcessorAlmostFinished") + "," + noteOf("@isProcessorAlmostFinished")));
  start();
  runPasses();
  EXPECT_EQ(notes, (std::vector<std::string>{"0", "1", "1"}));
  notes.clear();
  start("~onTap");
  runPasses();
  EXPECT_EQ(notes, (std::vector<std::string>{"0", "1"}));
}

struct StopCase {
  const char* which;
  bool callerGoesOn;
  bool sameInstanceGoesOn;
  bool otherInstanceGoesOn;
};

// The caller stops what it names, then writes "after"; the two waiting scripts
// are the same instance's and another instance's.
const StopCase kStopCases[] = {
    {"this", false, true, true},
    {"other", true, false, true},
    {"all", false, false, false},
    {"All", true, true, true},
    {"nothing", true, true, true},
};

TEST_F(PEControlBuiltinsTest, StopProcessorStopsTheScriptsItNames) {
  for (const StopCase& c : kStopCases) {
    SCOPED_TRACE(c.which);
    loadRun(listener("~onStart", std::string(R"({"call":"@stopProcessor","callArgs":[")") + c.which +
                                     R"("]},{"call":"@note","callArgs":["after"]})") +
            "," + listener("~onTap", R"({"call":"@wait"})"));
    PEInstance* second = stage->addInstance(character);
    PEProcessor* same = start("~onTap");
    PEProcessor* other = start("~onTap", second);
    same->retain();
    other->retain();
    rounds(3);
    // A question the other instance asked, still unanswered.
    bool answered = false;
    second->askCallback = [&answered](const std::string&) { answered = true; };
    start();
    runPasses();
    EXPECT_EQ(!notes.empty(), c.callerGoesOn);
    EXPECT_EQ(!same->isFinished(), c.sameInstanceGoesOn);
    EXPECT_EQ(!other->isFinished(), c.otherInstanceGoesOn);
    // "all" drops the pending question without an answer; the others keep it.
    EXPECT_FALSE(answered);
    EXPECT_EQ(second->askCallback == nullptr, std::string(c.which) == "all");
    second->askCallback = nullptr;
    same->release();
    other->release();
    unload();
  }
}

}  // namespace
}  // namespace interpretertest

namespace interpretertest {
namespace {

using PEProjectButtonsTest = RunningScreenTest;

TEST_F(PEProjectButtonsTest, StartAndStopProjectPressTheScreensButtonsEvenWhenDisabled) {
  loadRun(listener("~onStart", R"({"call":"@startProject"},{"call":"@stopProject"},{"call":"@note","callArgs":["after"]})") +
          "," + listener("~onTap", R"({"call":"@wait"})") + "," +
          listener("~onOther", R"({"call":"@note","callArgs":["played"]},{"call":"@wait"})"));
  std::vector<std::string> taps;
  PEButton* play = screen->getPlayButton();
  PEButton* stop = screen->getStopButton();
  play->onTap = [&](PEButton*) {
    taps.push_back("play");
    start("~onOther");
  };
  stop->onTap = [&](PEButton*) {
    taps.push_back("stop");
    editor->pressStop();
  };
  play->setEnabled(false);
  stop->setEnabled(false);
  PEProcessor* waiting = start("~onTap");
  PEProcessor* caller = start();
  waiting->retain();
  caller->retain();
  runPasses();
  // Stopped scripts wait for the next pass to be finished.
  rounds(1);
  EXPECT_EQ(taps, (std::vector<std::string>{"play", "stop"}));
  // Play started a script before Stop ended the run, the caller with the rest:
  // the caller never reached the block after its "@stopProject".
  EXPECT_TRUE(waiting->isEnded());
  EXPECT_TRUE(caller->isEnded());
  EXPECT_EQ(std::count(notes.begin(), notes.end(), "after"), 0);
  EXPECT_TRUE(PEProcessor::getLiveProcessors().empty());
  waiting->release();
  caller->release();
}

}  // namespace
}  // namespace interpretertest
