// The built-in names of instance variables with their limits, the backdrop
// guard, read-only and write-only names, and ordinary variables: lists shared,
// scalars copied, the first value taken from the character's definition.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "app/blocks/BlockLibrary.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "utils/PEJsonUtils.h"

namespace stagetest {
namespace {

// Writes and reads instance variables by name and checks both the stored PEVariable and the state
// behind it, such as the sprite, the label node or the synthesizer. Small helpers wrap plain
// numbers and texts into the PEValue that setVariableValue takes, and getVariableValue gives the
// result back. A built-in name acts on the instance or on the shared PESynthesizer singleton, so
// tempo set through one instance shows in another. An ordinary name lives only in the instance's
// own variable table, which is filled on first use.
class PEInstanceVariablesTest : public StageTest {
 protected:
  static PEValue* number(double x) {
    PEValue* value = PEValue::create();
    value->setNumber(x);
    return value;
  }
  static PEValue* text(const std::string& t) {
    PEValue* value = PEValue::create();
    value->setText(t);
    return value;
  }
  // Even this read can change the instance: an unknown name is added to its variables as an empty
  // one.
  static double read(PEInstance* instance, const std::string& name) {
    return instance->getVariableValue(name)->getNumber();
  }
};

// All rows run in order on one instance, so the checks after the loop see what the last row for
// each property left behind.
TEST_F(PEInstanceVariablesTest, NumbersAreLimitedAndReadBackAsApplied) {
  PEInstance* instance = create(cat, 0, 0);
  // The last two numbers differ where the state cannot hold what the variable does: alpha 12.7
  // stays 12.7 in the variable but reads back as 12. Angles are wrapped into 0 up to but not
  // including 360, so -90 becomes 270 and 720 becomes 0.
  const struct {
    const char* name;
    double given;
    double stored;  // what the setter leaves in the variable
    double read;    // what the next read yields
  } cases[] = {
      {"x", 20000, 10000, 10000},
      {"x", -12345.5, -10000, -10000},
      {"y", 42.5, 42.5, 42.5},
      {"z", -5, 0, 1},
      {"z", 3e9, 2000000000, 2000000000},
      {"angle", -90, 270, 270},
      {"angle", 720, 0, 0},
      {"angle", 359.5, 359.5, 359.5},
      {"rotation", -90, 270, 270},
      {"alpha", 300, 255, 255},
      {"alpha", -3, 0, 0},
      {"alpha", 12.7, 12.7, 12},
      {"speed", 0, 1, 1},
      {"speed", 1000, 320, 320},
      {"fontSize", 0, 1, 1},
      {"fontSize", 300, 255, 255},
      {"fontSize", 10.7, 10.7, 10},
      {"labelFontSize", 0, 1, 1},
      {"labelFontSize", 300, 255, 255},
      {"scale", 50, 10, 10},
      {"scaleX", 3, 3, 3},
      {"scaleY", 0, 0.1, 0.1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + std::to_string(c.given));
    PEVariable* variable = instance->setVariableValue(c.name, number(c.given));
    // This check has to come before the read, because reading a built-in name refreshes the stored
    // variable. For z = -5 the variable holds 0 here and 1 after the read.
    EXPECT_NEAR(variable->getNumber(), c.stored, 1e-6);
    EXPECT_NEAR(read(instance, c.name), c.read, 1e-6);
  }
  EXPECT_EQ(instance->getSprite()->getOpacity(), 12);
  // The sprite turns the opposite way round: the last rotation row was stored as 270.
  EXPECT_EQ(instance->getSprite()->getRotation(), -270);
  EXPECT_EQ(instance->getSprite()->getPositionX(), -10000);
  // The scaleX row replaced the 10 that the scale row had set. The width is 40 * 3 = 120, half of
  // it lies left of x, and -10000 - 60 = -10060.
  EXPECT_FLOAT_EQ(instance->getBounds().left, -10060) << "40 points wide at scale 3";
  EXPECT_EQ(instance->getZ(), 2000000000);
}

TEST_F(PEInstanceVariablesTest, FlagsTextsPosesAndTheSharedTempo) {
  PECharacter* walker = character(10000002, "Walker", {{10, 10, 1}, {20, 10, 2}});
  PEInstance* instance = create(walker);
  PEInstance* other = create(cat);

  // Any number other than 0 turns the flag on, so the fraction 0.5 reads back as 1.
  instance->setVariableValue("stealth", number(0.5));
  EXPECT_EQ(read(instance, "stealth"), 1);
  instance->setVariableValue("stealth", text("yes"));
  EXPECT_EQ(instance->stealth, 1) << "a value that is not a number counts as not 0";
  instance->setVariableValue("stealth", number(0));
  EXPECT_EQ(read(instance, "stealth"), 0);

  // A text that starts with "@tag:" is a tag literal and loses that prefix; a plain text such as
  // "blue" is taken as it is.
  instance->setVariableValue("tag", text("@tag:red"));
  EXPECT_EQ(instance->tag, "red");
  instance->setVariableValue("tag", text("blue"));
  EXPECT_EQ(instance->getVariableValue("tag")->getText(), "blue");

  instance->setVariableValue("manualPose", number(1));
  EXPECT_TRUE(instance->manualPose);
  EXPECT_EQ(read(instance, "manualPose"), 1);

  instance->setVariableValue("label", text("hello"));
  ASSERT_NE(instance->getLabelNode(), nullptr);
  EXPECT_EQ(instance->getLabelNode()->getParent(), instance->getSprite());
  EXPECT_EQ(instance->getVariableValue("label")->getText(), "hello");
  instance->setVariableValue("label", text(""));
  EXPECT_EQ(instance->getLabelNode(), nullptr) << "an empty label goes away";

  // The variable counts poses from 1 and getPoseIndex() from 0, so 2 here is index 1 there.
  instance->setVariableValue("poseIndex", number(2));
  EXPECT_EQ(read(instance, "poseIndex"), 2);
  // With two poses only 1 and 2 are valid. Anything else keeps the pose chosen before; it is not
  // moved to the nearest valid one.
  for (double ignored : {0.0, -1.0, 3.0}) {
    instance->setVariableValue("poseIndex", number(ignored));
    EXPECT_EQ(instance->getPoseIndex(), 1) << ignored;
  }
  EXPECT_EQ(instance->getVariableValue("pose")->getText(), PEValue::makePoseLiteral(10000002 * 10 + 2));
  EXPECT_EQ(instance->getVariableValue("poseName")->getText(), "pose2");
  EXPECT_EQ(read(instance, "poseQuality"), 2);
  EXPECT_EQ(instance->getVariableValue("characterName")->getText(), "Walker");

  // A tempo below 20 is raised to 20, while 90 further down passes unchanged.
  instance->setVariableValue("tempo", number(10));
  EXPECT_EQ(read(instance, "tempo"), 20);
  EXPECT_EQ(read(other, "tempo"), 20) << "all instances share the synthesizer";
  instance->setVariableValue("tempo", number(90));
  EXPECT_EQ(read(other, "tempo"), 90);
}

TEST_F(PEInstanceVariablesTest, ReadOnlyAndWriteOnlyNames) {
  PEInstance* instance = create(cat);
  // Writing a read-only name lasts only until the next read.
  instance->setVariableValue("fps", number(1));
  EXPECT_NEAR(read(instance, "fps"), 60, 0.01);
  instance->setVariableValue("characterName", text("Dog"));
  // The name comes from the character on each read, which overwrites the "Dog" put into the
  // variable.
  EXPECT_EQ(instance->getVariableValue("characterName")->getText(), "Cat");

  // Write-only names leave the variable as it was.
  instance->setVariableValue("musicContextSwitchTime", number(0.1));
  EXPECT_FLOAT_EQ(PESynthesizer::getInstance()->musicContextSwitchTime, 0.1f);
  // The number went to the synthesizer alone, so the variable still has the empty text of one
  // never written.
  EXPECT_EQ(instance->getVariableValue("musicContextSwitchTime")->getText(), "");

  // Reading a built-in name hands out the stored variable itself.
  PEValue* x = instance->getVariableValue("x");
  // No copy is made here, unlike for an ordinary scalar, so a caller that changes the returned
  // value changes the stored variable.
  EXPECT_EQ(x, instance->getVariables().at("x"));
}

// A character may have no poses at all. The pose getters must then cope with a null getPose(): the
// texts are empty and the quality falls back to 1.
TEST_F(PEInstanceVariablesTest, InstancesWithoutAPoseShowNone) {
  PEInstance* bare = create(character(10000002, "Bare", {}));
  ASSERT_EQ(bare->getPose(), nullptr);
  EXPECT_EQ(bare->getVariableValue("pose")->getText(), "");
  EXPECT_EQ(bare->getVariableValue("poseName")->getText(), "");
  EXPECT_EQ(read(bare, "poseQuality"), 1);
}

TEST_F(PEInstanceVariablesTest, TheMusicThreadStartsAndEndsTheSequencer) {
  PEInstance* instance = create(cat);
  PESynthesizer* synthesizer = PESynthesizer::getInstance();
  // The tempo here and the switch time below are set away from 120 and 0.03, so that the return to
  // those values shows at the end.
  instance->setVariableValue("tempo", number(200));
  instance->setVariableValue("useMusicThread", number(1));
  EXPECT_TRUE(synthesizer->useMusicThread);
  EXPECT_TRUE(synthesizer->isSequencerRunning());
  instance->setVariableValue("musicContextSwitchTime", number(0.1));
  // Clearing the flag does more than end the sequencer: the switch time goes from 0.1 back to
  // 0.03, and the tempo of 200 is 120 again afterwards.
  instance->setVariableValue("useMusicThread", number(0));
  EXPECT_FALSE(synthesizer->useMusicThread);
  EXPECT_FALSE(synthesizer->isSequencerRunning()) << "clearing the flag ends a running sequencer";
  EXPECT_EQ(synthesizer->tempo, 120);
  EXPECT_FLOAT_EQ(synthesizer->musicContextSwitchTime, 0.03f);
}

TEST_F(PEInstanceVariablesTest, TheBackdropIgnoresGuardedNames) {
  PECharacter* backdrop = character(PECharacter::kBackdropId, "", {{800, 431, 1}});
  backdrop->setBackdrop(true);
  PEInstance* back = create(backdrop);
  // The value 3 is within the limits of all these names, so only the guard can keep it out, not a
  // limit.
  for (const char* name : {"x", "y", "z", "scale", "scaleX", "scaleY", "angle", "rotation", "speed"}) {
    PEVariable* variable = back->setVariableValue(name, number(3));
    EXPECT_NE(variable->getNumber(), 3) << name << ": not even the variable changes";
  }
  EXPECT_EQ(back->getX(), 0);
  EXPECT_EQ(back->getScaleX(), 1);
  EXPECT_EQ(back->getAngle(), 0);
  EXPECT_EQ(back->speed, 4);
  // Alpha is not among the guarded names, so the backdrop can still be faded, down to its sprite.
  back->setVariableValue("alpha", number(100));
  EXPECT_EQ(back->getAlpha(), 100);
  EXPECT_EQ(back->getSprite()->getOpacity(), 100);
}

TEST_F(PEInstanceVariablesTest, ListsAreSharedAndScalarsCopied) {
  PEInstance* instance = create(cat);
  PEValue* list = PEValue::create();
  list->setJsonText("[1,2]");
  instance->setVariableValue("items", list);
  PEValue* read = instance->getVariableValue("items");
  EXPECT_EQ(read, instance->getVariables().at("items"));
  // The element is pushed through the value just read, and the next read sees three elements, so
  // both reads reach the same list.
  read->getJson().get<picojson::array>().push_back(picojson::value(3.0));
  EXPECT_EQ(instance->getVariableValue("items")->getJson().get<picojson::array>().size(), 3u);

  instance->setVariableValue("count", number(5));
  PEValue* copy = instance->getVariableValue("count");
  // A scalar is handed out as a separate object; setting the copy to 6 therefore leaves the stored
  // 5 alone.
  EXPECT_NE(copy, instance->getVariables().at("count"));
  copy->setNumber(6);
  EXPECT_EQ(instance->getVariableValue("count")->getNumber(), 5);

  // An unknown name becomes an ordinary instance variable with nothing in it.
  EXPECT_EQ(instance->getVariableValue("nothing")->getText(), "");
  // The read itself has added the entry; at() would throw if it had not.
  EXPECT_EQ(instance->getVariables().at("nothing")->getScope(), 1002);
}

// An assignment handed the instance's variable itself writes it without a
// lookup by name; a variable that left the instance must not pass for its own.
TEST_F(PEInstanceVariablesTest, AVariableNamesTheInstanceHoldingItOnlyWhileItHoldsIt) {
  PEInstance* instance = create(cat);
  instance->setVariableValue("kept", number(1));
  PEVariable* own = instance->getVariables().at("kept");
  EXPECT_EQ(own->getOwner(), instance);
  EXPECT_EQ(own->clone()->getOwner(), nullptr) << "a copy is nobody's";
  EXPECT_EQ(instance->findOrCreateVariable("fresh")->getOwner(), instance);

  PEInstance* first = instance->snapshot();
  PEVariable* copied = first->getVariables().at("kept");
  EXPECT_EQ(copied->getOwner(), first);
  // Both variables are about to be dropped by the instance or snapshot holding them. The extra
  // references keep them alive so that getOwner() can still be asked afterwards.
  own->retain();
  copied->retain();
  // Replaced by a copy of the snapshot's: the variable held before is no longer the instance's.
  instance->copyVariablesFrom(first, false);
  EXPECT_EQ(own->getOwner(), nullptr);
  EXPECT_EQ(instance->getVariables().at("kept")->getOwner(), instance);
  // The next snapshot replaces the first, which lets go of its variables.
  PEObject::drainAutoreleasePool();
  // With the pool drained, no pending release keeps the first snapshot alive once it is replaced.
  // The pointer first must not be used from here on.
  instance->snapshot();
  EXPECT_EQ(copied->getOwner(), nullptr);
  own->release();
  copied->release();
}

TEST_F(PEInstanceVariablesTest, FirstReadComesFromTheCharactersDefinition) {
  cat->loadProgramsFromJson(parseJson(blocktest::kLibrary), true);
  // The character's definition is looked up with a leading "$", the instance's variable without
  // it.
  PEVariable* definition = cat->findVariable("$score");
  ASSERT_NE(definition, nullptr);
  definition->setNumber(5);
  PEInstance* instance = create(cat);
  EXPECT_EQ(instance->getVariableValue("score")->getNumber(), 5);
  PEVariable* stored = instance->getVariables().at("score");
  EXPECT_NE(stored, definition);
  EXPECT_EQ(stored->getLabel(), "Score");
  EXPECT_TRUE(stored->isPersistent());
  // The definition is consulted only for the first read. The instance then has its own variable,
  // so 6 does not reach it and the next read still gives 5.
  definition->setNumber(6);
  EXPECT_EQ(instance->getVariableValue("score")->getNumber(), 5);

  // The names of a hide level come in the character's order, existing ones only.
  // Built-in definitions have hide level 2.
  EXPECT_EQ(instance->variablesAtHideLevel(2), std::vector<PEVariable*>{stored});
  EXPECT_TRUE(instance->variablesAtHideLevel(0).empty());
}

// The tables are static and shared by all instances. Their sizes need not match, since some names
// can only be read and others only written.
TEST_F(PEInstanceVariablesTest, TheTablesAreFilledOnce) {
  EXPECT_EQ(PEInstance::getVariableGetters().size(), 23u);
  EXPECT_EQ(PEInstance::getVariableSetters().size(), 20u);
  // The address of one entry is kept because equal sizes alone would not reveal a table that was
  // cleared and filled again.
  const auto* getterBefore = &PEInstance::getVariableGetters().at("x");
  PEInstance::initVariableAccessors();
  EXPECT_EQ(PEInstance::getVariableGetters().size(), 23u);
  EXPECT_EQ(PEInstance::getVariableSetters().size(), 20u);
  EXPECT_EQ(&PEInstance::getVariableGetters().at("x"), getterBefore);
}

}  // namespace
}  // namespace stagetest
