// The stage's containers: its layers, the instance set it holds, the backdrop
// it scales to cover itself, and the running flag instances read.
#include <gtest/gtest.h>

#include "StageFixture.h"
#include "engine/2d/Sprite.h"
#include "sound/PESound.h"

#include <string>
#include <vector>

namespace stagetest {
namespace {

using PEStageTest = StageTest;

TEST_F(PEStageTest, LayersSitInTheirOrderAndPenLayersAreMadeOnce) {
  EXPECT_EQ(PEStage::getInstance(), stage);
  EXPECT_EQ(stage->getContentSize(), engine::Size(800, 431));
  EXPECT_EQ(stage->getBackdropLayer()->getLocalZOrder(), 0);
  EXPECT_EQ(stage->getSpriteLayer()->getLocalZOrder(), 2);
  // This has to come before the getters: looking for a pen layer does not make one, while asking
  // for it does. The resulting order is backdrop 0, back pen 1, sprites 2, front pen 3.
  EXPECT_EQ(stage->findPenBackLayer(), nullptr);
  engine::Node* back = stage->getPenBackLayer();
  engine::Node* front = stage->getPenFrontLayer();
  EXPECT_EQ(stage->getPenBackLayer(), back);
  EXPECT_EQ(back->getLocalZOrder(), 1);
  EXPECT_EQ(front->getLocalZOrder(), 3);
  EXPECT_EQ(front->getParent(), stage);
  EXPECT_EQ(front->getContentSize(), engine::Size(800, 431));
}

TEST_F(PEStageTest, TheSetHoldsEachInstanceOnce) {
  PEInstance* instance = create(cat);
  // The instance is already on the stage here, so the count includes the stage's own reference.
  const int held = instance->getRefCount();
  stage->addInstance(instance);
  // A second retain for the same instance would never be matched by a release, as removal gives
  // back one.
  EXPECT_EQ(instance->getRefCount(), held);
  EXPECT_EQ(stage->getInstances().size(), 1u);
  stage->removeInstance(instance);
  EXPECT_FALSE(stage->hasInstance(instance));
  EXPECT_EQ(instance->getSprite()->getParent(), nullptr);
  // The stage gives up its one reference; the instance lives on through its other owners, which
  // the calls below rely on.
  EXPECT_EQ(instance->getRefCount(), held - 1);
  // Removing an instance that is not in the set must not release it again.
  stage->removeInstance(instance);
  EXPECT_EQ(instance->getRefCount(), held - 1);
  stage->addInstance(instance);
  EXPECT_EQ(instance->getSprite()->getParent(), stage->getSpriteLayer());
}

TEST_F(PEStageTest, TheBackdropCoversTheStageUnlessItsPoseFlips) {
  PECharacter* backdrop = character(PECharacter::kBackdropId, "", {{400, 100, 1}});
  backdrop->setBackdrop(true);
  PEInstance* back = backdrop->createInstance(stage);
  engine::Sprite* sprite = back->getSprite();
  EXPECT_EQ(sprite->getParent(), stage->getBackdropLayer());
  // The centre of the stage: half of 800 and half of 431.
  EXPECT_EQ(sprite->getPosition(), engine::Vec2(400, 215.5f));
  EXPECT_FLOAT_EQ(sprite->getScale(), 4.31f) << "the larger of 800 / 400 and 431 / 100";

  PEPoseImage* pose = backdrop->getPoseImages()[0];
  // A pose that may flip keeps its own scale instead of being stretched over the stage.
  pose->canFlipX = true;
  pose->scale = 1.5f;
  back->applyPose();
  EXPECT_FLOAT_EQ(sprite->getScale(), 1.5f);
  // Applying the pose again must not stack a second sprite on the layer.
  EXPECT_EQ(stage->getBackdropLayer()->getChildrenCount(), 1u);

  engine::Sprite* other = engine::Sprite::create();
  // A new backdrop replaces the old sprite, and a null one leaves the layer empty.
  stage->setBackdrop(other, false);
  EXPECT_EQ(stage->getBackdropLayer()->getChildren().at(0), other);
  EXPECT_EQ(stage->getBackdropLayer()->getChildrenCount(), 1u);
  stage->setBackdrop(nullptr, true);
  EXPECT_EQ(stage->getBackdropLayer()->getChildrenCount(), 0u);
}

TEST_F(PEStageTest, PendingPromptsAnswerEmptyOnlyWhenAsked) {
  PEInstance* instance = create(cat);
  std::vector<std::string> answers;
  // Each callback puts its own name before the answer, so a bare "ask:" in the list means that it
  // was called with an empty string.
  auto record = [&answers](const char* which) {
    return [&answers, which](const std::string& answer) { answers.push_back(which + answer); };
  };
  instance->askCallback = record("ask:");
  instance->inputCallback = record("input:");
  instance->selectCallback = record("select:");
  instance->cancelPrompts(true);
  EXPECT_EQ(answers, (std::vector<std::string>{"ask:", "input:", "select:"}));
  // The callbacks are cleared once answered, so no prompt can be answered twice.
  EXPECT_FALSE(instance->askCallback || instance->inputCallback || instance->selectCallback);

  instance->askCallback = record("ask:");
  instance->selectCallback = record("select:");
  // The list still has the three answers from before; a fourth would mean that the reset had
  // called a prompt.
  instance->resetForPlay(true);
  EXPECT_EQ(answers.size(), 3u) << "the reset at Play drops prompts without answers";
  EXPECT_FALSE(instance->askCallback || instance->selectCallback);
}

TEST_F(PEStageTest, CharactersRemoveTheirSoundsAndPoses) {
  PESound* sound = PESound::create("", 10000001, "s", true);
  cat->setSound(sound);
  cat->removeSound(sound);
  EXPECT_TRUE(cat->getSounds().empty());
  // The sound is no longer in the list, so removing it again changes nothing.
  cat->removeSound(sound);
  PEPoseImage* stranger = PEPoseImage::create("", 7, "x", true);
  PEInstance* instance = create(cat);
  // A pose the character does not own must leave its poses alone, along with the one its instance
  // is showing.
  cat->removePoseImage(stranger);
  EXPECT_EQ(cat->getPoseImages().size(), 1u);
  EXPECT_EQ(instance->getPose(), cat->getPoseImages()[0]);
  EXPECT_EQ(cat->createInstance(stage)->getCharacter(), cat);
  // The character lists its instances itself: the one from the fixture's create and the one made
  // directly on the line above.
  EXPECT_EQ(cat->getInstances().size(), 2u);
}

}  // namespace
}  // namespace stagetest
