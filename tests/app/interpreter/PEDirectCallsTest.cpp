// Built-ins called straight from the table many times, then block programs, in
// one process: every value made by either road goes back to its free list or
// away, and what the interpreter keeps for the whole process was made before
// the leak registry started counting.
#include "app/interpreter/InterpreterFixture.h"
#include "interpreter/builtins/PEBuiltinArguments.h"

namespace interpretertest {
namespace {

using A = PEBuiltinArguments;
using PEDirectCallsTest = InterpreterTest;

TEST_F(PEDirectCallsTest, ManyDirectCallsThenBlockProgramsLeaveNothingBehind) {
  // An action ending without a result hands the shared empty text on; the
  // direct calls first use up the values that were free before the test began.
  load(listener("~onStart", R"({"call":"@wait"})") + "," +
       listener("~onTap", R"({"call":"@for","callArgs":["50"],"children":[)"
                          R"({"call":"@note","callArgs":[{"call":"@echo","callArgs":["x"]}]}]})"));
  PEProcessor* processor = start();
  runPasses();
  PEBuiltinTable& table = PEProcessor::getBuiltinTable();
  for (int i = 0; i < 2000; ++i) {
    for (const char* name : {"@add", "@cat", "@random"}) {
      std::vector<PEValue*> args{A::number(i), A::text("1")};
      table.at(name)(processor, name, args, nullptr);
    }
  }
  for (int run = 0; run < 3; ++run) {
    ASSERT_NE(start("~onTap"), nullptr);
    runPasses();
  }
  EXPECT_EQ(notes.size(), 150u);
}

}  // namespace
}  // namespace interpretertest
