// A dialog a running program opens: its processor waits, held by the dialog,
// until the dialog's stop button gives it back and closes the dialog; while
// one dialog is open a second is refused without making anybody wait.
#include <memory>

#include "ScreenFixture.h"
#include "editor/PEProgramEditor.h"
#include "interpreter/PEProcessor.h"
#include "script/PEObject.h"
#include "support/StageStandIn.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"

namespace uitest {
namespace {

class ProgramDialogTest : public AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    if (HasFatalFailure()) return;
    root = engine::Layer::create();
    root->setContentSize(Size(kWidth, kHeight));
    scene->addChild(root);
    screen = std::make_unique<Screen>(root);
    editor = std::make_unique<PEProgramEditor>();
    editor->dialogHelper = screen.get();
    stage = std::make_unique<halcytest::StageStandIn>();
    frame();
  }
  void TearDown() override {
    stage.reset();
    editor.reset();
    screen.reset();
    PEDialogBox::openDialogBoxes.clear();
    AppWindowTest::TearDown();
  }

  void tapOn(const PEButton* button) {
    const Vec2 p = button->getParent()->convertToWorldSpace(button->getPosition());
    began(p, 1);
    ended(p, 1);
    frame();
  }

  engine::Layer* root = nullptr;
  std::unique_ptr<Screen> screen;
  std::unique_ptr<PEProgramEditor> editor;
  std::unique_ptr<halcytest::StageStandIn> stage;
};

TEST_F(ProgramDialogTest, TheStopButtonGivesTheProcessorBackAndClosesTheDialog) {
  PEProcessor* processor = stage->idleProcessor();
  const auto references = processor->getRefCount();
  std::vector<int> answers;
  ASSERT_TRUE(processor->beginDialog("Question", "Go on?", [&answers](int index) { answers.push_back(index); },
                                     {"OK"}));
  EXPECT_TRUE(processor->isWaiting());
  EXPECT_EQ(processor->getRefCount(), references + 1);
  ASSERT_NE(screen->dialogBox, nullptr);
  ASSERT_NE(screen->dialogBox->stopButton, nullptr);
  frames(3);
  screenshot("program-dialog");

  // A second dialog, from another script, is refused at once.
  PEProcessor* other = stage->idleProcessor();
  EXPECT_FALSE(other->beginDialog("Another", "", [](int) {}, {"OK"}));
  EXPECT_FALSE(other->isWaiting());

  tapOn(screen->dialogBox->stopButton);
  EXPECT_FALSE(processor->isWaiting());
  EXPECT_EQ(processor->getRefCount(), references);
  // The box closes once its own tap is over.
  frame();
  EXPECT_EQ(screen->dialogBox, nullptr);
  EXPECT_TRUE(answers.empty());

  other->release();
  processor->release();
}

}  // namespace
}  // namespace uitest
