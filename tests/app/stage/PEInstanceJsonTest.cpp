// Instance entries of the project file: what is written and when, and how an
// entry becomes an instance again with the reader's own rules (no limits on the
// position, "scaleY" before "scale", poses counted from 0, variables through
// their setters, the backdrop's position ignored).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ProjectJsonFixture.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "utils/PETextLimits.h"

namespace stagetest {
namespace {

class PEInstanceJsonTest : public ProjectJsonTest {
 protected:
  // Parses the entry text and hands the value to PEInstance::readJson with the fixture's stage.
  // The result is the new instance, or null when the entry is refused.
  PEInstance* read(PECharacter* of, const std::string& entry) {
    return PEInstance::readJson(of, stage, parsed(entry));
  }
};

TEST_F(PEInstanceJsonTest, WritesOnlyWhatDiffersFromAFreshInstance) {
  PEInstance* plain = create(cat, 12.5f, -40);
  // A new instance takes the next free place at the front, so z is set by hand here and below.
  // Otherwise the expected texts would depend on how many instances were created before.
  plain->setZ(3);
  EXPECT_EQ(text(plain->writeJson()), R"({"scale":1,"x":12.5,"y":-40,"z":3})");

  PEInstance* stretched = create(cat, 0, 0);
  stretched->setZ(4);
  // With unequal scales three members are written: "scale" repeats the horizontal value (2), and
  // "scaleX" and "scaleY" carry the pair. With equal scales, as above, "scale" stands alone.
  stretched->setScale(2, 0.5f);
  stretched->tag = "hero";
  EXPECT_EQ(text(stretched->writeJson()),
            R"({"scale":2,"scaleX":2,"scaleY":0.5,"tag":"hero","x":0,"y":0,"z":4})");

  PEInstance* labelled = create(cat, 0, 0);
  labelled->setZ(5);
  labelled->labelText = "Hello";
  labelled->labelColor = engine::Color3B(255, 0, 0);
  labelled->labelFontSize = 30;
  EXPECT_EQ(
      text(labelled->writeJson()),
      R"({"label":"Hello","labelColor":"@color:ff0000","labelFontSize":30,"scale":1,"x":0,"y":0,"z":5})");
  // The label text decides for the whole group: once it is empty, colour and size are left out
  // too, although the size is still 30 and a new colour is set.
  labelled->labelText.clear();
  labelled->labelColor = engine::Color3B(0, 0, 255);
  EXPECT_EQ(text(labelled->writeJson()), R"({"scale":1,"x":0,"y":0,"z":5})");
  labelled->labelText = "Hi";
  // JSON has no notation for NaN, so the size is written as 0. The blue set while the label was
  // empty was kept and appears now.
  labelled->labelFontSize = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(text(labelled->writeJson()),
            R"({"label":"Hi","labelColor":"@color:0000ff","labelFontSize":0,"scale":1,"x":0,"y":0,"z":5})");
}

TEST_F(PEInstanceJsonTest, PoseIndexIsWrittenFromTheSecondPoseOnAndReadCountedFromZero) {
  PECharacter* dog = character(10000002, "Dog", {{40, 20, 1}, {30, 30, 1}});
  PEInstance* instance = create(dog, 0, 0);
  instance->setZ(2);
  EXPECT_EQ(text(instance->writeJson()).find("poseIndex"), std::string::npos);
  instance->setPoseIndex(1);
  EXPECT_EQ(text(instance->writeJson()), R"({"poseIndex":1,"scale":1,"x":0,"y":0,"z":2})");

  // The dog has two poses, so 0 and 1 are the valid indexes. "1.9" loses its fraction and gives 1;
  // "2" and "-1" are out of range and fall back to 0. "1e300" does not fit an int, and converting
  // such a value directly is undefined in C++, so the range has to be settled before the cast.
  const struct {
    const char* poseIndex;
    int expected;
  } cases[] = {{"1", 1}, {"1.9", 1}, {"2", 0}, {"-1", 0}, {"x", 0}, {"1e300", 0}, {"nan", 0}};
  for (const auto& c : cases) {
    // The index is put in quotes, which lets the same table try texts that are no JSON numbers,
    // such as nan.
    PEInstance* readBack =
        read(dog, std::string(R"({"x":0,"y":0,"z":2,"poseIndex":")") + c.poseIndex + "\"}");
    ASSERT_NE(readBack, nullptr);
    EXPECT_EQ(readBack->getPoseIndex(), c.expected) << c.poseIndex;
  }
}

TEST_F(PEInstanceJsonTest, ScalesComeFromScaleYWithScaleXElseFromScale) {
  // "scaleY" is the member that switches to separate scales. With "scale":9,"scaleY":2 the 9 is
  // ignored and both axes become 2, because a missing "scaleX" takes the value of "scaleY".
  // "scaleX" alone has no effect and leaves 1, as does a "scale" that is an object.
  const struct {
    const char* members;
    float sx;
    float sy;
  } cases[] = {
      {R"("scale":2,"scaleX":2,"scaleY":0.5)", 2, 0.5f},
      {R"("scale":3)", 3, 3},
      {R"("scale":9,"scaleY":2)", 2, 2},
      {R"("scaleX":4)", 1, 1},
      {R"("scale":{})", 1, 1},
  };
  for (const auto& c : cases) {
    PEInstance* instance = read(cat, std::string(R"({"x":1,"y":2,"z":3,)") + c.members + "}");
    ASSERT_NE(instance, nullptr) << c.members;
    EXPECT_FLOAT_EQ(instance->getScaleX(), c.sx) << c.members;
    EXPECT_FLOAT_EQ(instance->getScaleY(), c.sy) << c.members;
  }
}

TEST_F(PEInstanceJsonTest, EntriesWithoutPositionTextsAreRefusedAndCreateNothing) {
  // The live count is compared before and after, so an instance that was registered and then given
  // up on would show even though the reader returned null.
  const size_t before = PEInstance::getLiveInstances().size();
  // A missing z, an object as z and an array as x are all refused, as are entries that are no
  // objects. A z of the wrong content but the right kind, such as "abc", is accepted in the next
  // test.
  for (const char* entry :
       {R"({"x":1,"y":2})", R"({"x":1,"y":2,"z":{}})", R"({"x":[],"y":2,"z":3})", "7", "[]", R"("x")"}) {
    EXPECT_EQ(read(cat, entry), nullptr) << entry;
  }
  EXPECT_EQ(PEInstance::getLiveInstances().size(), before);
}

TEST_F(PEInstanceJsonTest, ReadingAppliesNoPositionLimitsAndRaisesLowZ) {
  // Both coordinates lie beyond the 10000 at which moving an instance stops. The z of "abc" counts
  // as present but gives no usable number, so it ends at the lowest z, 1.
  PEInstance* far =
      read(cat, R"({"x":20000,"y":-30000.5,"z":"abc","label":"Hi","labelColor":"@color:00ff00",)"
                R"("labelFontSize":500,"tag":"@tag:enemy","ignored":{"a":1}})");
  ASSERT_NE(far, nullptr);
  EXPECT_FLOAT_EQ(far->getX(), 20000);
  EXPECT_FLOAT_EQ(far->getY(), -30000.5f);
  EXPECT_EQ(far->getZ(), 1);
  EXPECT_EQ(far->labelText, "Hi");
  EXPECT_EQ(far->labelColor, engine::Color3B(0, 255, 0));
  EXPECT_FLOAT_EQ(far->labelFontSize, 500);
  // The tag keeps its "@tag:" prefix; the reader does not strip it.
  EXPECT_EQ(far->tag, "@tag:enemy");

  // The colour and size are taken without a label; a colour of the wrong form is black.
  PEInstance* bare =
      read(cat, R"({"x":0,"y":0,"z":7,"labelColor":"@color:fff","labelFontSize":"12","tag":5})");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->getZ(), 7);
  EXPECT_EQ(bare->labelColor, engine::Color3B(0, 0, 0));
  // Numbers and texts may stand for each other here: the text "12" becomes the size 12, and the
  // number 5 becomes the tag "5".
  EXPECT_FLOAT_EQ(bare->labelFontSize, 12);
  EXPECT_EQ(bare->tag, "5");
}

TEST_F(PEInstanceJsonTest, OnlyPersistentVariablesOfExistingDefinitionsAreWritten) {
  loadLibrary(cat);
  PEInstance* instance = create(cat, 0, 0);
  instance->setZ(2);
  // Having the library loaded is not enough for a "variables" member; the instance must own a
  // variable first.
  EXPECT_EQ(text(instance->writeJson()).find("variables"), std::string::npos);

  // The variable is asked for as "score" but written as "$score". Without a value it is written as
  // null, not left out.
  instance->findOrCreateVariable("score");
  EXPECT_EQ(text(instance->writeJson()), R"({"scale":1,"variables":{"$score":null},"x":0,"y":0,"z":2})");

  PEValue* seven = PEValue::create();
  seven->setNumber(7);
  instance->setVariableValue("score", seven);
  PEValue* plain = PEValue::create();
  plain->setNumber(3);
  // This variable has a value too, yet the text below holds "$score" alone.
  instance->setVariableValue("plain", plain);
  EXPECT_EQ(text(instance->writeJson()), R"({"scale":1,"variables":{"$score":7},"x":0,"y":0,"z":2})");

  // The writer consults the character's definitions at the time of writing: with "$score" removed,
  // the 7 no longer appears, and the empty "variables" member goes with it.
  cat->removeDefinition(cat->findDefinition("$score"));
  EXPECT_EQ(text(instance->writeJson()), R"({"scale":1,"x":0,"y":0,"z":2})");
}

TEST_F(PEInstanceJsonTest, VariablesAreReadThroughTheirSetters) {
  loadLibrary(cat);
  // The keys lose their prefix on reading: "$score" is found below as "score", and "$_local" as
  // "local". "$alpha" and "$x" change the instance itself, and the text "128" works as a number.
  PEInstance* instance =
      read(cat, R"({"x":0,"y":0,"z":2,"variables":{"$score":7,"$alpha":"128","$_local":[1,2],)"
                R"("$x":20000,"$empty":null}})");
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->getAlpha(), 128);
  // The "x" setter keeps its limit, unlike the entry's own "x".
  EXPECT_FLOAT_EQ(instance->getX(), 10000);
  // Values are stored as texts, so the number 7 comes back as "7", the array [1,2] as ["1","2"]
  // and null as an empty text. Code that compares types after loading must expect this.
  const picojson::value& score = instance->getVariables().at("score")->getJson();
  ASSERT_TRUE(score.is<std::string>());
  EXPECT_EQ(score.get<std::string>(), "7");
  EXPECT_TRUE(instance->getVariables().at("score")->isPersistent());
  EXPECT_EQ(text(instance->getVariables().at("local")->getJson()), R"(["1","2"])");
  EXPECT_EQ(text(instance->getVariables().at("empty")->getJson()), R"("")");
}

TEST_F(PEInstanceJsonTest, TextsLongerThanAProgramMakesAreCutToThatLength) {
  loadLibrary(cat);
  // "あ" is three bytes: the limit counts characters.
  std::string huge;
  // Ten characters more than the limit, so that a cut is needed wherever this text is used.
  for (size_t i = 0; i < kMaxValueTextCharacters + 10; ++i) huge += "\xE3\x81\x82";
  const std::string quoted = "\"" + huge + "\"";
  PEInstance* instance =
      read(cat, R"({"x":0,"y":0,"z":2,"label":)" + quoted + R"(,"variables":{"$score":)" + quoted +
                    R"(,"$list":["a",)" + quoted + R"(,{"deep":[)" + quoted + "]}]}}");
  ASSERT_NE(instance, nullptr);
  // The expected length is the limit times three bytes. A cut that counted bytes would keep a
  // third of the text and could split a character.
  const std::string cut = huge.substr(0, kMaxValueTextCharacters * 3);
  EXPECT_EQ(instance->labelText, cut);
  EXPECT_EQ(instance->getVariables().at("score")->getJson().get<std::string>(), cut);
  const picojson::array& list = instance->getVariables().at("list")->getJson().get<picojson::array>();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].get<std::string>(), "a");
  EXPECT_EQ(list[1].get<std::string>(), cut);
  // The limit also reaches texts nested inside lists and objects, here an array within an object
  // within a list.
  EXPECT_EQ(list[2].get("deep").get<picojson::array>()[0].get<std::string>(), cut);
  // A text within the limit is kept whole.
  PEInstance* small = read(cat, R"({"x":0,"y":0,"z":2,"label":"hi","variables":{"$score":"7"}})");
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->labelText, "hi");
}

TEST_F(PEInstanceJsonTest, TheBackdropsEntryKeepsItsPositionButNeedsThePositionTexts) {
  PECharacter* backdrop = PECharacter::create(PECharacter::kBackdropId, "");
  backdrop->setBackdrop(true);
  // The position is not used for a backdrop, but the check for x, y and z runs all the same, so an
  // entry without z is refused.
  EXPECT_EQ(read(backdrop, R"({"x":100,"y":100})"), nullptr);
  // Besides the position, the scale of 3 is ignored and stays 1, while the tag is taken over.
  // Reading also registers the instance as the stage's backdrop.
  PEInstance* instance = read(backdrop, R"({"x":100,"y":50,"z":9,"scale":3,"tag":"sky"})");
  ASSERT_NE(instance, nullptr);
  EXPECT_FLOAT_EQ(instance->getX(), 0);
  EXPECT_FLOAT_EQ(instance->getY(), 0);
  EXPECT_FLOAT_EQ(instance->getScaleX(), 1);
  EXPECT_EQ(instance->tag, "sky");
  EXPECT_EQ(stage->getBackdropInstance(), instance);
  // The writer still writes its position.
  EXPECT_NE(text(instance->writeJson()).find(R"("x":0)"), std::string::npos);
}

}  // namespace
}  // namespace stagetest
