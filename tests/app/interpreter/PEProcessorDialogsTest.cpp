// Dialogs a running program opens through the program editor.
#include "app/interpreter/RunBuiltinsFixture.h"

namespace interpretertest {
namespace {

using PEProcessorDialogsTest = RunBuiltinsTest;

TEST_F(PEProcessorDialogsTest, WithoutADialogHelperTheDialogIsRefusedAndNothingWaits) {
  load(listener("~onStart", R"({"call":"@wait"})"));
  // No pass runs in this test, so "@wait" is not reached and a waiting state below could come only
  // from beginDialog.
  PEProcessor* processor = start();
  int answers = 0;
  EXPECT_FALSE(processor->beginDialog("Title", "Message", [&answers](int) { ++answers; }, {"OK"}));
  EXPECT_FALSE(processor->isWaiting());
  // The same refusal must hold once the editor itself is gone.
  editor.reset();
  EXPECT_FALSE(processor->beginDialog("Title", "Message", [&answers](int) { ++answers; }, {"OK"}));
  EXPECT_FALSE(processor->isWaiting());
  // Counts both calls: a refused dialog does not run its answer callback.
  EXPECT_EQ(answers, 0);
}

}  // namespace
}  // namespace interpretertest
