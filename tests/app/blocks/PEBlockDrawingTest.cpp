// Programs drawn in a real window from the application's sprite sheet: sprite
// places, sizes and z orders read from the scene graph, frame colours read
// back from the presented pixels.
#include <gtest/gtest.h>

#include "../ui/AppWindowFixture.h"
#include "blocks/PEBlock.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/Node.h"
#include "script/PEObject.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "stage/PECharacter.h"
#include "stage/PEPoseImage.h"
#include "ui/PEButton.h"

namespace {

using uitest::Rgb;

class PEBlockDrawingTest : public uitest::AppWindowTest {
 protected:
  // The base class comes first because it provides the scene that the canvas is added to. Cached
  // sizes and tint countdowns are static in PEBlock, so those of an earlier test are cleared
  // before anything is measured.
  void SetUp() override {
    AppWindowTest::SetUp();
    PEBlock::clearSizeCaches();
    PEBlock::clearTintCountdowns();
    // Canvas coordinates grow upwards from the window's top-left corner.
    canvas = engine::Node::create();
    // A canvas y of -20 is kHeight - 20 in the scene, the same sum that at() uses to find a pixel.
    // Points inside the window therefore have a negative y.
    canvas->setPosition(0, kHeight);
    scene->addChild(canvas);
  }
  // Sprites are removed and blocks released before the base class tears down its part.
  void TearDown() override {
    for (PEBlock* block : held) {
      block->removeSpritesRecursive();
      block->release();
    }
    PEBlock::clearTintCountdowns();
    PEBlock::clearSizeCaches();
    AppWindowTest::TearDown();
  }

  // Takes no hold on the block. Only a program passed to show is retained, so it has to be put
  // together and shown before the autorelease pool is next drained.
  PEBlock* make(PEBlockKind kind, const std::string& name, int category = PEBlock::MOTION) {
    PEBlock* block = PEBlock::create(kind, category);
    block->setName(name);
    return block;
  }
  PEBlock* label(const std::string& text) {
    PEBlock* block = make(PEBlockKind::LABEL, "");
    block->setLabelText(text);
    return block;
  }
  // An action with its own text as its only header part: "jump" gives a block named @jump that
  // reads jump.
  PEBlock* command(const std::string& text, int category = PEBlock::MOTION) {
    PEBlock* block = make(PEBlockKind::ACTION, "@" + text, category);
    block->appendArgument(label(text));
    return block;
  }
  // Shows a program with its top-left corner at the canvas point.
  void show(PEBlock* program, float x, float y) {
    // The hold lasts until TearDown, so programs stay valid to the end of the test.
    program->retain();
    held.push_back(program);
    // Sizes are measured before anything is placed. layout comes last and starts at depth 0, which
    // is where the z orders checked in the tests begin.
    program->measure();
    program->setPosition(engine::Vec2(x, y));
    program->addToLayer(canvas, true);
    program->layout(0);
  }
  // The presented pixel at a canvas point.
  Rgb at(float x, float y) const { return pixel(static_cast<int>(x), static_cast<int>(kHeight + y)); }

  engine::Node* canvas = nullptr;
  std::vector<PEBlock*> held;
};

TEST_F(PEBlockDrawingTest, ProgramsAreDrawnWhereLayoutPutsThem) {
  PEBlock* hat = make(PEBlockKind::LISTENER, "~onStart", PEBlock::MESSAGE);
  hat->appendArgument(label("when started"));
  PEBlock* say = command("say", PEBlock::CHARACTER);
  PEBlock* text = make(PEBlockKind::VALUE, "");
  PEValue* value = PEValue::create();
  value->setText("Hi");
  text->setValue(value);
  PEBlock* score = make(PEBlockKind::VARIABLE, "");
  score->setVariable(PEVariable::create("$score", 1001));
  // Builds the header say, Hi, score by inserting behind the label and then behind the value.
  say->getArgumentLine()->insertNext(text);
  text->insertNext(score);
  PEBlock* loop = make(PEBlockKind::LOOP, "@forever", PEBlock::FLOW);
  loop->setSubtype(1);
  loop->appendArgument(label("forever"));
  loop->appendChild(command("move"));
  hat->insertNext(say);
  say->insertNext(loop);
  // hat, say and loop are one chain, so showing the first block draws all three.
  show(hat, 20, -20);

  PEBlock* choice = make(PEBlockKind::IFELSE, "@if", PEBlock::FLOW);
  choice->appendArgument(label("if"));
  PEBlock* elseWord = make(PEBlockKind::LABEL_ELSE, "");
  elseWord->setElseLabelText("else");
  choice->appendElseLabel(elseWord);
  choice->appendChild(command("move"));
  choice->appendElse(command("turn"));
  show(choice, 400, -20);

  PEBlock* doomed = command("jump");
  show(doomed, 400, -330);
  // The editor is not passed to any block, yet the delete button is expected to have it as its
  // delegate, so it must exist before delete mode is switched on.
  PEProgramEditor editor;
  doomed->setDeleteMode(true);
  doomed->setDeleteMode(true);
  frame();
  screenshot("blocks_programs");

  // Sprites sit at the block's place at its depth; argument blocks one deeper.
  engine::Node* loopFrame = loop->getSprite(PEBlock::FRAME_SPRITE);
  // Stops the test here if the sprite is absent, because the following lines use the pointer.
  ASSERT_NE(loopFrame, nullptr);
  EXPECT_EQ(loopFrame->getPosition(), engine::Vec2(loop->getX(), loop->getY()));
  // The sprite is a scaled picture, so its drawn size is content size times scale.
  EXPECT_FLOAT_EQ(loopFrame->getContentSize().width * loopFrame->getScaleX(), loop->getWidth());
  EXPECT_FLOAT_EQ(loopFrame->getContentSize().height * loopFrame->getScaleY(),
                  loop->getArgumentLineSize().height + 5 + 2);
  EXPECT_EQ(loopFrame->getLocalZOrder(), 0);
  EXPECT_EQ(text->getSprite(PEBlock::FRAME_SPRITE)->getLocalZOrder(), 1);
  // The frame of a value sits 2 below the block's own y, as y grows upwards.
  EXPECT_EQ(text->getSprite(PEBlock::FRAME_SPRITE)->getPosition(), engine::Vec2(text->getX(), text->getY() - 2));
  EXPECT_NE(text->getValueLabel(), nullptr);
  EXPECT_NE(score->getVariableLabel(), nullptr);
  engine::Node* endBar = loop->getSprite(PEBlock::END_BAR_SPRITE);
  ASSERT_NE(endBar, nullptr);
  EXPECT_FLOAT_EQ(endBar->getContentSize().height * endBar->getScaleY(), 17);
  ASSERT_NE(choice->getSprite(PEBlock::ELSE_BAR_SPRITE), nullptr);
  // Lower on the canvas means a smaller y, so these two checks place the else bar between the
  // first child and the first block of the else chain.
  EXPECT_LT(choice->getSprite(PEBlock::ELSE_BAR_SPRITE)->getPositionY(), choice->getChildren()->getY());
  EXPECT_GT(choice->getSprite(PEBlock::ELSE_BAR_SPRITE)->getPositionY(), choice->getElseChain()->getY());

  // Delete mode twice gives one button, above the block.
  int buttons = 0;
  for (engine::Node* child : canvas->getChildren()) buttons += child->getTag() == 1133 ? 1 : 0;
  EXPECT_EQ(buttons, 1);
  ASSERT_NE(doomed->getSprite(PEBlock::DELETE_BUTTON_SPRITE), nullptr);
  EXPECT_EQ(doomed->getSprite(PEBlock::DELETE_BUTTON_SPRITE)->getLocalZOrder(), doomed->getDepth() + 1);
  // Its taps go to the program editor.
  auto* button = dynamic_cast<PEButton*>(doomed->getSprite(PEBlock::DELETE_BUTTON_SPRITE));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->delegate, &editor);
  EXPECT_EQ(button->getUserData(), doomed);

  // The loop's frame is drawn in its own colour, then green while it runs, and
  // fades back to exactly the first picture.
  const float px = loop->getX() + loop->getWidth() - 8;
  const float py = loop->getY() - loop->getArgumentLineSize().height / 2;
  const Rgb own = at(px, py);
  const engine::Color3B flow = PEBlock::getCategoryColor(PEBlock::FLOW);
  // The pixel comes from tinted artwork and need not equal the category colour, so 40 is allowed
  // on each channel. The exact comparison is made against own after the fade.
  EXPECT_NEAR(own.r, flow.r, 40) << own;
  EXPECT_NEAR(own.g, flow.g, 40) << own;
  EXPECT_NEAR(own.b, flow.b, 40) << own;
  loop->beginExecuting();
  frame();
  const Rgb green = at(px, py);
  EXPECT_LT(green.r, 40) << green;
  EXPECT_GT(green.g, 180) << green;
  EXPECT_LT(green.b, 40) << green;
  loop->endExecuting();
  // endExecuting does not restore the colour at once; each step fades it a little, and eleven
  // steps must be enough to bring back the very same pixel.
  for (int i = 0; i < 11; ++i) {
    PEBlock::stepTintFade();
    frame();
  }
  EXPECT_EQ(at(px, py), own);
  screenshot("blocks_programs_faded");
}

TEST_F(PEBlockDrawingTest, SpritesAreDetachedShownAgainAndHandedToACopy) {
  PEBlock* original = command("jump");
  show(original, 400, -330);
  engine::Node* drawn = original->getSprite(PEBlock::FRAME_SPRITE);
  // The block's y is its top edge, so the height comes off as well: a block 40 high ends at
  // kHeight - 370.
  EXPECT_EQ(original->getWorldBottomLeft(), engine::Vec2(400, kHeight - 330 - original->getHeight()));

  // Detaching takes the sprites off the canvas but leaves them with the block. Without a parent
  // there is no place in the world to report, hence the zero vector.
  original->detachSpritesRecursive();
  EXPECT_EQ(drawn->getParent(), nullptr);
  EXPECT_EQ(original->getSpriteParent(), nullptr);
  EXPECT_EQ(original->getWorldBottomLeft(), engine::Vec2::ZERO);
  // Showing the block again must put the same sprites back and not create new ones.
  original->addToLayer(canvas, true);
  EXPECT_EQ(drawn->getParent(), canvas);
  EXPECT_EQ(original->getSprite(PEBlock::FRAME_SPRITE), drawn);

  PEBlock* copy = original->cloneChain();
  // The copy is held like a shown program, so TearDown also removes the sprites it is about to
  // receive.
  copy->retain();
  held.push_back(copy);
  // Fetched before the transfer, since afterwards the original no longer has the sprite to compare
  // with.
  engine::Node* word = original->getArgumentLine()->getSprite(PEBlock::LABEL_SPRITE);
  // The sprites move from block to block down both programs, the label inside the header included,
  // and the original is left as if it had never been drawn.
  PEBlock::transferSprites(original, copy, canvas);
  EXPECT_EQ(copy->getSprite(PEBlock::FRAME_SPRITE), drawn);
  EXPECT_EQ(copy->getArgumentLine()->getSprite(PEBlock::LABEL_SPRITE), word);
  EXPECT_FALSE(original->areSpritesCreated());
  EXPECT_EQ(original->getSprite(PEBlock::FRAME_SPRITE), nullptr);
  frame();
}

TEST_F(PEBlockDrawingTest, CharacterPoseAndColourValuesShowPicturesInsteadOfText) {
  auto valueBlock = [&](const std::string& text) {
    PEBlock* block = make(PEBlockKind::VALUE, "");
    PEValue* value = PEValue::create();
    value->setText(text);
    block->setValue(value);
    return block;
  };
  // The one picture a value frame holds besides its text, or null.
  auto pictureOf = [](PEBlock* block) -> engine::Node* {
    engine::Node* frame = block->getSprite(PEBlock::FRAME_SPRITE);
    engine::Node* found = nullptr;
    int pictures = 0;
    for (engine::Node* child : frame->getChildren()) {
      // The text label is a child of the same frame and stays there even when a picture stands in
      // for it.
      if (child == block->getValueLabel()) continue;
      found = child;
      ++pictures;
    }
    // None is allowed too, because literals that match nothing show no picture.
    EXPECT_LE(pictures, 1);
    return found;
  };

  // Without an editor a character is found among the live ones.
  PECharacter* dog = PECharacter::create(10000007, "Dog");
  // No editor holds this character, so the test's own reference keeps it among the live ones until
  // the end.
  dog->retain();
  PEBlock* lone = valueBlock(PEValue::makeCharacterLiteral(10000007));
  // Shown before the editor below exists, so the lookup has to go through the live characters.
  show(lone, 20, -20);

  PEBlock* colour = nullptr;
  PEBlock* character = nullptr;
  PEBlock* pose = nullptr;
  PEBlock* missing = nullptr;
  PEBlock* missingPose = nullptr;
  {
    // While this editor lives, its own list decides. The dog is still alive but was not added to
    // it, so the same literal that worked for lone finds nothing for missing.
    PEProgramEditor editor;
    PECharacter* cat = PECharacter::create(10000001, "Cat");
    PEPoseImage* sitting = PEPoseImage::create("", 10000003, "Sitting", true);
    // The pose has no image to take a size from, so it is given one by hand.
    sitting->size = engine::Size(5, 5);
    cat->setPoseImage(sitting);
    editor.addCharacter(cat);
    editor.setCurrentCharacter(cat);
    colour = valueBlock(PEValue::makeColorLiteral(engine::Color3B(200, 30, 30)));
    character = valueBlock(PEValue::makeCharacterLiteral(10000001));
    pose = valueBlock(PEValue::makePoseLiteral(10000003));
    missing = valueBlock(PEValue::makeCharacterLiteral(10000007));  // not in the editor's list
    // The current character has one pose, 10000003, so this number matches none.
    missingPose = valueBlock(PEValue::makePoseLiteral(10000004));
    show(colour, 20, -80);
    show(character, 80, -80);
    show(pose, 140, -80);
    show(missing, 200, -80);
    show(missingPose, 260, -80);

    // Pictures are children of the scaled frame, so their positions are in its unscaled units. The
    // middle of a block 40 wide is 20 on the canvas, which at a scale of 0.5 is 40 inside the
    // frame.
    const float scale = colour->getSprite(PEBlock::FRAME_SPRITE)->getScaleX();
    for (PEBlock* block : {lone, colour, character, pose, missing, missingPose}) {
      SCOPED_TRACE(block->getValue()->getText());
      EXPECT_EQ(block->getWidth(), 40);
      EXPECT_EQ(block->getHeight(), 40);
      engine::Node* text = block->getValueLabel();
      ASSERT_NE(text, nullptr);
      // The text is kept but made invisible and shrunk to 1 by 1, so it neither shows nor takes up
      // room beside the picture.
      EXPECT_EQ(text->getOpacity(), 0);
      EXPECT_EQ(text->getContentSize(), engine::Size(1, 1));
      engine::Node* picture = pictureOf(block);
      // A literal that finds nothing keeps the size of 40 and the hidden text and differs only in
      // having no picture, so it leaves the loop before the picture checks.
      if (block == missing || block == missingPose) {
        EXPECT_EQ(picture, nullptr);
        continue;
      }
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(picture->getPosition(), engine::Vec2(20 / scale, 20 / scale));
    }
    // The picture made without an editor must still be the dog's now that an editor exists.
    EXPECT_EQ(pictureOf(lone)->getTag(), 10000007);
    EXPECT_EQ(pictureOf(character)->getTag(), 10000001);
    EXPECT_EQ(pictureOf(colour)->getContentSize(), engine::Size(32, 32));
    EXPECT_EQ(pictureOf(colour)->getColor(), engine::Color3B(200, 30, 30));
    // The pose has no image, so its icon is a rectangle in the pose's colour.
    EXPECT_EQ(pictureOf(pose)->getColor(), sitting->getColor());
    frame();
    // Drawing does not give the hidden text its size back.
    EXPECT_EQ(colour->getValueLabel()->getContentSize(), engine::Size(1, 1));
    screenshot("blocks_value_pictures");
  }
  dog->release();
}

}  // namespace
