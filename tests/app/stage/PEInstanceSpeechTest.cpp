// Balloons and the prompts an instance waits on: the timing of "say", one
// balloon at a time, questions through the stage's prompt, typed and chosen
// labels, and the answers given at Stop or when a prompt cannot be made.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "app/utils/SystemLogCapture.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "support/RecordingDevice.h"
#include "ui/PEInputBox.h"
#include "ui/PESelectBox.h"
#include "ui/PESelectBoxItem.h"
#include "utils/PELog.h"

namespace stagetest {
namespace {

class PEInstanceSpeechTest : public StageTest {
 protected:
  // Balloons and labels lay out glyphs, which needs a device.
  halcytest::ScopedRecordingDevice device;

  void SetUp() override {
    StageTest::SetUp();
    cat1 = create(cat, 200, 200);
  }
  void TearDown() override {
    PESelectBox::close();
    StageTest::TearDown();
  }

  std::vector<engine::Node*> balloons() const {
    std::vector<engine::Node*> found;
    cat1->getSprite()->enumerateChildren("//speech", [&](engine::Node* node) {
      found.push_back(node);
      return false;
    });
    return found;
  }
  // Steps the actions for that many seconds in whole frames.
  void run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) step();
  }
  PEInputBox* prompt() const { return dynamic_cast<PEInputBox*>(stage->getChildByName("ask")); }
  // Records the answers a processor would wait on.
  PEInstance::TextCallback recorder(std::vector<std::string>& answers) {
    return [&answers](const std::string& answer) { answers.push_back(answer); };
  }

  PEInstance* cat1 = nullptr;
};

TEST_F(PEInstanceSpeechTest, ABalloonStaysFadesAndGoesAndTheNextReplacesIt) {
  cat1->say("first", 2);
  cat1->say("hello", 2);
  ASSERT_EQ(balloons().size(), 1u) << "only the second balloon";
  engine::Node* balloon = balloons()[0];
  run(2.0f);
  ASSERT_EQ(balloons().size(), 1u);
  run(0.35f);
  EXPECT_EQ(balloon->getChildren().empty() ? 0 : balloon->getChildren()[0]->getOpacity(), 0) << "faded";
  ASSERT_EQ(balloons().size(), 1u);
  run(0.2f);
  EXPECT_TRUE(balloons().empty()) << "gone 2.5 s after the call";
}

TEST_F(PEInstanceSpeechTest, AQuestionIsAnsweredThroughTheStagePromptOnce) {
  std::vector<std::string> answers;
  halcytest::SystemLogCapture log;
  PELog_SetEnabled(true);
  cat1->ask("name?", recorder(answers));
  ASSERT_NE(prompt(), nullptr);
  EXPECT_EQ(prompt()->getLocalZOrder(), PEStage::kAskZ);
  EXPECT_EQ(balloons().size(), 1u);

  // A second question while one is pending is refused but still answered.
  std::vector<std::string> refused;
  cat1->ask("again?", recorder(refused));
  PELog_SetEnabled(false);
  EXPECT_EQ(refused, std::vector<std::string>{""});
  EXPECT_NE(log.text().find("waiting preceding question"), std::string::npos);
  EXPECT_EQ(balloons().size(), 1u);

  PEInputBox* answeredBox = prompt();
  answeredBox->setText("Mimi");
  answeredBox->onKeyboardDismissed();
  EXPECT_EQ(answers, std::vector<std::string>{"Mimi"});
  EXPECT_FALSE(cat1->askCallback);

  // Until the answered box leaves, its keyboard can be opened and closed again:
  // that must not answer the next question.
  cat1->ask("colour?", recorder(answers));
  answeredBox->setText("Stale");
  answeredBox->onKeyboardDismissed();
  EXPECT_EQ(answers, std::vector<std::string>{"Mimi"});
  EXPECT_TRUE(cat1->askCallback);
  cat1->cancelPrompts(true);
  stage->setRunning(false);
  EXPECT_EQ(answers, (std::vector<std::string>{"Mimi", ""}));
  step();
  EXPECT_TRUE(balloons().empty());
  EXPECT_EQ(prompt(), nullptr);
}

TEST_F(PEInstanceSpeechTest, StopAnswersWithAnEmptyTextAndRemovesThePrompt) {
  std::vector<std::string> answers;
  cat1->ask("name?", recorder(answers));
  PEInputBox* box = prompt();
  ASSERT_NE(box, nullptr);
  cat1->cancelPrompts(true);
  stage->setRunning(false);
  EXPECT_EQ(answers, std::vector<std::string>{""});
  step();
  EXPECT_EQ(prompt(), nullptr);
  EXPECT_TRUE(balloons().empty());

  // Play cancels without answering; an answer after leaving is dropped.
  cat1->ask("again?", recorder(answers));
  cat1->cancelPrompts(false);
  EXPECT_EQ(answers.size(), 1u);
  cat1->ask("third?", recorder(answers));
  PEInputBox* late = prompt();
  late->retain();
  cat1->leave();
  late->onKeyboardDismissed();
  late->release();
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(PEInstanceSpeechTest, AChoiceOffersTheNonEmptyItemsAndSetsTheLabel) {
  std::vector<std::string> answers;
  cat1->labelText = "old";
  cat1->selectLabel({"", "", ""}, engine::Color3B(255, 0, 0), 20, recorder(answers));
  EXPECT_EQ(answers, std::vector<std::string>{""}) << "nothing to choose: answered at once";
  EXPECT_EQ(cat1->labelText, "");
  EXPECT_FALSE(cat1->selectCallback);

  cat1->selectLabel({"", "a", ""}, engine::Color3B(255, 0, 0), 20, recorder(answers));
  ASSERT_NE(PESelectBox::getCurrent(), nullptr);
  std::vector<std::string> refused;
  cat1->selectLabel({"b"}, engine::Color3B(255, 0, 0), 20, recorder(refused));
  EXPECT_EQ(refused, std::vector<std::string>{""});
  cat1->onSelect(nullptr, cat1, "a");
  EXPECT_EQ(answers, (std::vector<std::string>{"", "a"}));
  EXPECT_EQ(cat1->labelText, "a");
  ASSERT_NE(cat1->getLabelNode(), nullptr);
  EXPECT_EQ(cat1->getLabelNode()->getString(), "a");
  EXPECT_EQ(cat1->getLabelNode()->getColor(), engine::Color3B(255, 0, 0));

  // A list closed without a choice answers "" and keeps the label.
  cat1->selectLabel({"x", "y"}, engine::Color3B(0, 0, 0), 20, recorder(answers));
  PESelectBox::close();
  EXPECT_EQ(answers.back(), "");
  EXPECT_EQ(cat1->labelText, "a");
}

TEST_F(PEInstanceSpeechTest, TypingALabelAnswersWithTheTypedText) {
  std::vector<std::string> answers;
  cat1->enterLabel(engine::Color3B(0, 0, 255), recorder(answers), 30);
  ASSERT_NE(cat1->getLabelNode(), nullptr) << "an empty label shows while typing";
  EXPECT_EQ(cat1->getLabelNode()->getString(), "");
  std::vector<std::string> refused;
  cat1->enterLabel(engine::Color3B(0, 0, 255), recorder(refused), 30);
  EXPECT_EQ(refused, std::vector<std::string>{""});

  cat1->getLabelNode()->setString("Tama");
  cat1->onKeyboardTextChanged(cat1, cat1->getLabelNode());
  EXPECT_EQ(cat1->labelText, "Tama");
  cat1->onDismissKeyboard(cat1, cat1->getLabelNode());
  EXPECT_EQ(answers, std::vector<std::string>{"Tama"});
  cat1->onDismissKeyboard(cat1, cat1->getLabelNode());
  EXPECT_EQ(answers.size(), 1u) << "answered once";
}

}  // namespace
}  // namespace stagetest
