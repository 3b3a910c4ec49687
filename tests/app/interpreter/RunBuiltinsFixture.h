// Programs that call the run-control and editor built-ins, with a program
// editor present as it is whenever processors run.
#pragma once

#include "app/interpreter/InterpreterFixture.h"
#include "editor/PEProgramEditor.h"
#include "ui/PEBaseScene.h"

namespace interpretertest {

// The entries are joined by commas but have no brackets around them and no comma after the last,
// because loadRun() puts one between this text and the programs. A new entry needs a comma before
// it unless it comes first. The "defineFunction" entries are the calls that can stand in an
// argument slot and give a value, which is how noteOf() uses them; the "defineAction" ones are
// statements.
inline const char* kRunDefinitions = R"(
{"attributes":{"blockType":"defineAction","definitionId":"@setStar","group":"Flow"},"input":[{"type":"inLabel","value":"stars"},{"type":"inValue","value":"n","default":"0"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@getStar","group":"Flow"},"input":[{"type":"inLabel","value":"stars"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@steps","group":"Flow"},"input":[{"type":"inLabel","value":"steps"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@openProject","group":"Flow"},"input":[{"type":"inLabel","value":"open"},{"type":"inValue","value":"p","default":""}]},
{"attributes":{"blockType":"defineAction","definitionId":"@startProject","group":"Flow"},"input":[{"type":"inLabel","value":"play"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@stopProject","group":"Flow"},"input":[{"type":"inLabel","value":"stop"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@stopProcessor","group":"Flow"},"input":[{"type":"inLabel","value":"stop"},{"type":"inValue","value":"w","default":"this"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@isProcessorAlmostFinished","group":"Flow"},"input":[{"type":"inLabel","value":"almost finished"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@setBreakPoint","group":"Flow"},"input":[{"type":"inLabel","value":"break"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@callCounts","group":"Flow"},"input":[{"type":"inLabel","value":"count of"},{"type":"inValue","value":"k","default":""}]},
{"attributes":{"blockType":"defineAction","definitionId":"@clearCallCounts","group":"Flow"},"input":[{"type":"inLabel","value":"clear counts"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@isScrapped","group":"Flow"},"input":[{"type":"inLabel","value":"scrapped"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@isEditing","group":"Flow"},"input":[{"type":"inLabel","value":"editing"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@isPlayingMovies","group":"Flow"},"input":[{"type":"inLabel","value":"playing movies"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@hasPlayedMovies","group":"Flow"},"input":[{"type":"inLabel","value":"played movies"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@tutorial","group":"Flow"},"input":[{"type":"inLabel","value":"tutorial"},{"type":"inValue","value":"n","default":"1"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@isSharedWork","group":"Flow"},"input":[{"type":"inLabel","value":"shared work"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@projectTitle","group":"Flow"},"input":[{"type":"inLabel","value":"title"}]}
)";

class RunBuiltinsTest : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    editor = std::make_unique<PEProgramEditor>();
  }
  void TearDown() override {
    // Both are let go here, ahead of the base's tear-down. Left to the destructors, the editor
    // would still be there while InterpreterTest::TearDown() runs.
    stage.reset();
    editor.reset();
    InterpreterTest::TearDown();
  }

  // Loads the built-ins' definitions with the programs.
  void loadRun(const std::string& programs, bool countCalls = false) {
    // The programs must not be empty, or the joined text would end in a comma.
    load(std::string(kRunDefinitions) + "," + programs, countCalls);
  }

  // "@note" of a function call's value.
  static std::string noteOf(const std::string& function, const std::string& args = "") {
    // The arguments go in as raw JSON with nothing escaped, so a text brings its own quotes:
    // "@callCounts" with the args "\"@note\"" gives
    // {"call":"@note","callArgs":[{"call":"@callCounts","callArgs":["@note"]}]}. With empty args
    // the inner "callArgs" is left out altogether, as in {"call":"@steps"}.
    return R"({"call":"@note","callArgs":[{"call":")" + function + "\"" +
           (args.empty() ? "" : ",\"callArgs\":[" + args + "]") + "}]}";
  }

  std::unique_ptr<PEProgramEditor> editor;
};

// The same with a base scene running, whose Play and Stop buttons the
// programs press.
class RunningScreenTest : public RunBuiltinsTest {
 protected:
  void SetUp() override {
    RunBuiltinsTest::SetUp();
    screen = new PEBaseScene();
    // A fatal failure here or below ends the set-up, and the test's body is then not run, so a
    // body may use the screen without checking it.
    ASSERT_TRUE(screen->init(engine::Size::ZERO));
    // Gives the reference that came from new to the autorelease pool. A frame drains that pool, so
    // the screen has to be in its scene before frame() is called.
    screen->autorelease();
    director->runWithScene(PEBaseScene::createScene(screen));
    frame();
    ASSERT_EQ(PEBaseScene::getRunningBaseScene(), screen);
  }

  // Not owned: the fixture keeps no reference of its own, so a test must not release or delete it,
  // and it is good only as long as something else holds the screen.
  PEBaseScene* screen = nullptr;
};

}  // namespace interpretertest
