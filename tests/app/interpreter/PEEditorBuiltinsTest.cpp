// "@setBreakPoint", the call counts and the program editor's flags read by
// block programs.
#include "app/interpreter/RunBuiltinsFixture.h"
#include "projects/PEProjectRef.h"
#include "online/PEUser.h"
#include "shell/AppDelegate.h"
#include <set>

namespace interpretertest {
namespace {

using PEEditorBuiltinsTest = RunBuiltinsTest;

TEST_F(PEEditorBuiltinsTest, SetBreakPointPausesAndTheStepButtonRunsOneStatementAtATime) {
  loadRun(listener("~onStart", R"({"call":"@note","callArgs":["a"]},{"call":"@setBreakPoint"},
    {"call":"@note","callArgs":["b"]},{"call":"@note","callArgs":["c"]})"));
  PEProcessor* processor = start();
  // The processor is asked whether it has ended after its last step, so the test holds its own
  // reference until then.
  processor->retain();
  rounds(20);
  // Twenty rounds are far more than the remaining statements need, so the single note shows that
  // the script is held at the break point and not merely slow.
  EXPECT_EQ(notes, std::vector<std::string>{"a"});
  EXPECT_TRUE(processor->isPaused());
  EXPECT_EQ(editor->getBreakProcessor(), processor);
  EXPECT_EQ(editor->getEditingState(), 1);
  // The handler now sits on the call's label.
  EXPECT_TRUE(program("~onStart")->getNext()->getNext()->getArgumentLine()->getBreakPointHandler());

  // Reached again while paused: nothing happens, the editor is not asked again.
  processor->pauseAt(program("~onStart")->getNext());
  // The editor still has the same processor after the repeated pause.
  EXPECT_EQ(editor->getBreakProcessor(), processor);

  // Each press lets exactly one statement through: the first notes "b", the second "c". The twenty
  // rounds after a press would reveal a script that ran on, since the last note would then already
  // be "c" after the first press.
  for (const char* expected : {"b", "c"}) {
    editor->pressStep();
    rounds(20);
    EXPECT_EQ(notes.back(), expected);
  }
  // No statement is left, so this press takes the script to its end, and the editor lets go of the
  // processor it was holding.
  editor->pressStep();
  rounds(5);
  EXPECT_TRUE(processor->isEnded());
  EXPECT_EQ(editor->getBreakProcessor(), nullptr);
  processor->release();
}

TEST_F(PEEditorBuiltinsTest, ABreakPointTheBusyEditorRefusesLeavesItsScriptRunning) {
  loadRun(listener("~onStart", R"({"call":"@setBreakPoint"},{"call":"@note","callArgs":["after"]})"));
  // A second instance of the same character runs the same handler, which brings two processors to
  // one break point.
  PEInstance* second = stage->addInstance(character);
  PEProcessor* held = start();
  rounds(5);
  // The first processor must already occupy the editor before the second starts, otherwise nothing
  // would be refused.
  ASSERT_EQ(editor->getBreakProcessor(), held);
  PEProcessor* refused = start("~onStart", second);
  // The refused script runs to its end within the coming rounds and is questioned afterwards, so
  // it is retained first.
  refused->retain();
  rounds(10);
  // The editor holds the first one; the second was refused and ran on.
  EXPECT_EQ(editor->getBreakProcessor(), held);
  EXPECT_FALSE(refused->isPaused());
  EXPECT_TRUE(refused->isEnded());
  // The one note comes from the refused script; the held one still stands before its own.
  EXPECT_EQ(notes, std::vector<std::string>{"after"});
  refused->release();
}

TEST_F(PEEditorBuiltinsTest, CallCountsAreReadAndCleared) {
  // The loop makes notes 0 to 2. Then "@note" reads 3, the handler's own name 1 and an unknown
  // name 0. After the clearing, "@for" reads 0 although the loop ran once.
  loadRun(listener("~onStart", R"({"call":"@for","callArgs":["3"],"children":[{"call":"@note","callArgs":["x"]}]},)" +
                                   noteOf("@callCounts", "\"@note\"") + "," + noteOf("@callCounts", "\"~onStart\"") +
                                   "," + noteOf("@callCounts", "\"never\"") + R"(,{"call":"@clearCallCounts"},)" +
                                   noteOf("@callCounts", "\"@for\"")),
          true);
  start();
  runPasses();
  // The first count read comes before its own note is counted.
  ASSERT_EQ(notes.size(), 7u);
  EXPECT_EQ(notes[3], "3");
  EXPECT_EQ(notes[4], "1");
  EXPECT_EQ(notes[5], "0");
  EXPECT_EQ(notes[6], "0");
}

TEST_F(PEEditorBuiltinsTest, TheEditorsFlagsProjectAndTutorialReachThePrograms) {
  loadRun(listener("~onStart", noteOf("@isScrapped") + "," + noteOf("@isEditing") + "," +
                                   noteOf("@isPlayingMovies") + "," + noteOf("@hasPlayedMovies") + "," +
                                   noteOf("@isSharedWork") + "," + noteOf("@projectTitle") +
                                   R"(,{"call":"@tutorial","callArgs":["1.9"]})"));
  // The expected texts follow the order of the script's notes: scrapped, editing, movies playing,
  // movies played, shared work, project title.
  struct FlagCase {
    const char* name;
    std::function<void(PEProgramEditor&)> set;
    std::vector<std::string> expected;
  };
  // The two ids lie on either side of the limit: 30,000,000 does not yet count as a shared work,
  // while 30,000,001 does.
  PEProjectRef* boundary = PEProjectRef::create(30000000, "Cats");
  PEProjectRef* shared = PEProjectRef::create(30000001, "Dogs");
  // The passes drain the pool; the cases hold their projects throughout.
  boundary->retain();
  shared->retain();
  // Only editing state 1 reads as editing; state 2 gives "0" like a fresh editor. A movie that has
  // finished still counts as played, which is why the two movie flags are set separately.
  const FlagCase cases[] = {
      {"fresh", [](PEProgramEditor&) {}, {"0", "0", "0", "0", "0", ""}},
      {"scrapped", [](PEProgramEditor& e) { e.scrapped = true; }, {"1", "0", "0", "0", "0", ""}},
      {"editing", [](PEProgramEditor& e) { e.setEditingState(1); }, {"0", "1", "0", "0", "0", ""}},
      {"closing", [](PEProgramEditor& e) { e.setEditingState(2); }, {"0", "0", "0", "0", "0", ""}},
      {"movie playing", [](PEProgramEditor& e) { e.playingMovies = e.hasPlayedMovies = true; },
       {"0", "0", "1", "1", "0", ""}},
      {"movie played", [](PEProgramEditor& e) { e.hasPlayedMovies = true; }, {"0", "0", "0", "1", "0", ""}},
      {"id 30,000,000", [boundary](PEProgramEditor& e) { e.currentProject = boundary; },
       {"0", "0", "0", "0", "0", "Cats"}},
      {"id 30,000,001", [shared](PEProgramEditor& e) { e.currentProject = shared; },
       {"0", "0", "0", "0", "1", "Dogs"}},
  };
  // A lesson at the user's level takes the tutorial.
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  ASSERT_NE(user, nullptr);
  // The user is reached through the application delegate and outlives this test, so the lesson
  // number is remembered here and put back at the end.
  const int lessonNo = user->getLessonNo();
  user->setLessonNo(0);
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new editor for each case keeps flags, project and scheduled tutorial steps from carrying
    // over into the next one.
    editor = std::make_unique<PEProgramEditor>();
    c.set(*editor);
    notes.clear();
    start();
    runPasses();
    EXPECT_EQ(notes, c.expected);
    // "1.9" is the whole first lesson's tutorial: its steps are scheduled.
    EXPECT_EQ(editor->getTutorialInstanceGoal(), 2);
    EXPECT_EQ(editor->pendingTutorialSteps, (std::set<int>{2, 3, 4, 5}));
  }
  user->setLessonNo(lessonNo);
  boundary->release();
  shared->release();
}

}  // namespace
}  // namespace interpretertest
