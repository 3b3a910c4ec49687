// A character's object in the project file: the "attributes" object with its
// write and read rules (flags by integer and by "1", editor view groups that
// count only whole, names equal to their default written empty, time stamps
// only for students) and the arrays around it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ProjectJsonFixture.h"
#include "blocks/PEBlock.h"
#include "utils/PETextLimits.h"

namespace stagetest {
namespace {

// Most tests compare the written text as a whole, which works because picojson sorts the keys. The
// base fixture starts in a role that writes time stamps, so tests that expect none call setRole(1)
// first.
class PECharacterJsonTest : public ProjectJsonTest {
 protected:
  // The empty name leaves the character on its default name, which is written as "".
  PECharacter* fresh(int32_t id = 10000002, const std::string& name = "") {
    return PECharacter::create(id, name);
  }
  static std::string attributes(PECharacter* character) {
    return text(character->writeJson(false).get<picojson::object>().at("attributes"));
  }
};

// A new character has no enableCallCounts key, so the flag is switched on here to appear in the
// text. It is written as the number 1, whereas manualScale is the text "1". The five arrays are
// written even when empty, but maxblocks is left out.
TEST_F(PECharacterJsonTest, ADefaultCharacterWrittenByATeacherIsExactlyTheSampleText) {
  setRole(1);
  PECharacter* character = fresh();
  character->enableCallCounts = true;
  EXPECT_EQ(text(character->writeJson(false)),
            R"({"attributes":{"enableCallCounts":1,"id":10000002,"manualScale":"1","name":""},)"
            R"("images":[],"instances":[],"programs":[],"showblocks":[],"sounds":[]})");
}

TEST_F(PECharacterJsonTest, OnlyAStudentsWritesCarryTimeStampsWhichStayInMemory) {
  // With the clock held still, the stamp made by the write equals the time read in the next line.
  setMockTime("20261216-120000");
  const std::string now = std::to_string(getCurrentTime());
  PECharacter* character = fresh();
  EXPECT_EQ(attributes(character),
            R"({"id":10000002,"manualScale":"1","name":"","updatedAt":")" + now + "\"}");
  // Writing also sets the stamp on the character. That is why the write a year later below repeats
  // the old time: a character that has a stamp isn't stamped again.
  EXPECT_EQ(character->updatedAt, getCurrentTime());
  // Later writes give the same text although the clock moved on.
  setMockTime("20271216-120000");
  EXPECT_EQ(attributes(character),
            R"({"id":10000002,"manualScale":"1","name":"","updatedAt":")" + now + "\"}");

  setRole(1);
  // Needs a new character, because the first one already carries a stamp that would hide the
  // difference.
  PECharacter* other = fresh(10000003);
  EXPECT_EQ(attributes(other), R"({"id":10000003,"manualScale":"1","name":""})");
  // Without a student's role the write leaves the character in memory unstamped as well.
  EXPECT_EQ(other->updatedAt, 0);
}

// Each change is made on a new character and the whole attributes text is compared, so a key too
// many fails as well as one missing. The manual scale has the default "1" in the text, and setting
// it to 0 takes the key away.
TEST_F(PECharacterJsonTest, AttributesAreWrittenOnlyWhileTheyDifferFromANewCharacter) {
  setRole(1);
  const struct {
    const char* what;
    void (*change)(PECharacter*);
    const char* expected;
  } cases[] = {
      {"own name", [](PECharacter* c) { c->setName("Dog"); },
       R"({"id":10000002,"manualScale":"1","name":"Dog"})"},
      {"flags",
       [](PECharacter* c) {
         c->noManualMove = c->noSpriteFrame = c->invisibleOnPalet = c->manualPose = true;
         c->tag = "t";
       },
       R"({"id":10000002,"invisibleOnPalet":1,"manualPose":1,"manualScale":"1","name":"","noManualMove":1,)"
       R"("noSpriteFrame":1,"tag":"t"})"},
      {"manual scale 0", [](PECharacter* c) { c->manualScale = 0; }, R"({"id":10000002,"name":""})"},
      {"manual scale -2", [](PECharacter* c) { c->manualScale = -2; },
       R"({"id":10000002,"manualScale":"-2","name":""})"},
      {"pickable ids",
       [](PECharacter* c) {
         // Ids of 0 or below are left out on writing, so 10000005 and 1 remain, as text and in
         // their old order. In the next case nothing remains of {0}, yet the key is still written
         // with an empty array.
         c->pickableCharacters = {0, 10000005, -3, 1};
       },
       R"({"id":10000002,"manualScale":"1","name":"","pickableCharacters":["10000005","1"]})"},
      {"pickable 0 only", [](PECharacter* c) { c->pickableCharacters = {0}; },
       R"({"id":10000002,"manualScale":"1","name":"","pickableCharacters":[]})"},
      {"editor state",
       [](PECharacter* c) {
         // The four groups get different numbers, so a mix-up would show: 1 and 2 for the palette,
         // 3 for the scroll, 0.5 for the scale, 5 to 7 for the canvas. NaN and infinity can't be
         // written in JSON and come out as 0.
         auto* state = new PECharacterEditorState;
         state->paletteScroll = engine::Vec2(1, 2);
         state->scroll = engine::Vec2(3, std::numeric_limits<float>::quiet_NaN());
         state->scale = 0.5f;
         state->canvas = engine::Rect(5, 6, 7, std::numeric_limits<float>::infinity());
         c->setEditorState(state);
       },
       R"({"editorHeight":0,"editorOriginX":5,"editorOriginY":6,"editorPaletX":1,"editorPaletY":2,"editorScale":0.5,)"
       R"("editorScrollX":3,"editorScrollY":0,"editorWidth":7,"id":10000002,"manualScale":"1","name":""})"},
  };
  for (const auto& c : cases) {
    PECharacter* character = fresh();
    c.change(character);
    EXPECT_EQ(attributes(character), c.expected) << c.what;
  }
}

// The two flag kinds differ at 2: noManualMove takes it as on, since it isn't 0, while
// enableCallCounts goes off, as just true, 1 or "1" count. The text "x" reads as 0 and switches
// noManualMove off. Objects and arrays are treated like a missing key and leave the value alone.
TEST_F(PECharacterJsonTest, FlagsAreReadByIntegerExceptCallCountsByTheTextOne) {
  const struct {
    const char* attributes;
    bool noManualMove;
    bool manualPose;
    bool enableCallCounts;
    int32_t manualScale;
  } cases[] = {
      {R"({"noManualMove":1,"manualPose":true,"enableCallCounts":true})", true, true, true, 3},
      {R"({"noManualMove":2,"enableCallCounts":2,"manualScale":"0"})", true, true, false, 0},
      {R"({"noManualMove":"x","manualPose":0,"enableCallCounts":"1","manualScale":"7.9"})", false, false,
       true, 7},
      {R"({"noManualMove":{},"manualPose":[1],"enableCallCounts":[],"manualScale":{}})", true, true, true, 3},
      {R"({})", true, true, true, 3},
  };
  for (const auto& c : cases) {
    PECharacter* character = fresh();
    // Values a missing key must leave in place.
    character->noManualMove = character->manualPose = character->enableCallCounts = true;
    // Not the default of 1, so a kept 3 can be told from a value that was reset. As text, "7.9"
    // loses its fraction and gives 7.
    character->manualScale = 3;
    character->readAttributesJson(parsed(c.attributes));
    EXPECT_EQ(character->noManualMove, c.noManualMove) << c.attributes;
    EXPECT_EQ(character->manualPose, c.manualPose) << c.attributes;
    EXPECT_EQ(character->enableCallCounts, c.enableCallCounts) << c.attributes;
    EXPECT_EQ(character->manualScale, c.manualScale) << c.attributes;
  }
}

// An array replaces the list, even by an empty one, but the text "12" is no array and leaves {5}.
// Text without a number, like "x", becomes 0. The -3 is kept here, although writing would leave it
// out. Of the object, the array and the null after 12, one gives a 0 and two are skipped.
TEST_F(PECharacterJsonTest, PickableCharactersAreReplacedByWhateverIntegersTheArrayHolds) {
  const struct {
    const char* attributes;
    std::vector<int32_t> expected;
  } cases[] = {
      {R"({"pickableCharacters":["12","x","-3"]})", {12, 0, -3}},
      {R"({"pickableCharacters":[12,{},[],null]})", {12, 0}},
      {R"({"pickableCharacters":[]})", {}},
      {R"({"pickableCharacters":"12"})", {5}},
  };
  for (const auto& c : cases) {
    PECharacter* character = fresh();
    // Something to lose: without a first entry, replacing, adding and ignoring would look alike in
    // some cases.
    character->pickableCharacters = {5};
    character->readAttributesJson(parsed(c.attributes));
    EXPECT_EQ(character->pickableCharacters, c.expected) << c.attributes;
    // Reading twice gives the same list.
    character->readAttributesJson(parsed(c.attributes));
    // If reading added to the list instead of replacing it, the ids would now be there twice.
    EXPECT_EQ(character->pickableCharacters, c.expected) << c.attributes;
  }
}

// A scroll or palette position needs both its coordinates and the canvas its four numbers, while
// the scale counts alone. The editor state is made as soon as one group is whole. In the fifth
// case the scroll is whole, so the state exists, but the palette lacks its x and the 7 for y is
// dropped.
TEST_F(PECharacterJsonTest, EditorViewGroupsCountOnlyWhole) {
  const struct {
    // Whether an editor state is expected after reading. The numbers after it are 0 for groups
    // that were not whole.
    const char* attributes;
    bool created;
    float scrollX, paletteY, scale, width;
  } cases[] = {
      {R"({"editorScrollX":5})", false, 0, 0, 0, 0},
      {R"({"editorScrollX":5,"editorScrollY":{}})", false, 0, 0, 0, 0},
      {R"({"editorOriginX":1,"editorOriginY":2,"editorWidth":3})", false, 0, 0, 0, 0},
      {R"({"editorScale":2})", true, 0, 0, 2, 0},
      {R"({"editorScrollX":5,"editorScrollY":6,"editorPaletY":7})", true, 5, 0, 0, 0},
      {R"({"editorPaletX":"a","editorPaletY":7,"editorOriginX":1,"editorOriginY":2,"editorWidth":3,)"
       R"("editorHeight":4})",
       true, 0, 7, 0, 3},
  };
  for (const auto& c : cases) {
    PECharacter* character = fresh();
    character->readAttributesJson(parsed(c.attributes));
    const PECharacterEditorState* state = character->getEditorState();
    ASSERT_EQ(state != nullptr, c.created) << c.attributes;
    // Cases that expect no state end here, before the pointer is used.
    if (!state) continue;
    EXPECT_FLOAT_EQ(state->scroll.x, c.scrollX) << c.attributes;
    // In the last case the palette's x is the text "a". It reads as 0 but still counts as present,
    // so the y of 7 is taken, whereas an object like {} makes the group incomplete.
    EXPECT_FLOAT_EQ(state->paletteScroll.y, c.paletteY) << c.attributes;
    EXPECT_FLOAT_EQ(state->scale, c.scale) << c.attributes;
    EXPECT_FLOAT_EQ(state->canvas.size.width, c.width) << c.attributes;
  }
}

TEST_F(PECharacterJsonTest, OtherReadsAndValuesOfTheWrongKind) {
  PECharacter* character = fresh(10000002, "Dog");
  character->tag = "old";
  character->readAttributesJson(parsed(R"({"name":"Cat","id":"5","updatedAt":"1700000000123","tag":"new"})"));
  // Name and id are not taken from the attributes here, so a character keeps those it was created
  // with.
  EXPECT_EQ(character->getName(), "Dog");
  EXPECT_EQ(character->getId(), 10000002);
  // This stamp has 13 digits and doesn't fit into 32 bits, so it also checks that the value isn't
  // cut on the way.
  EXPECT_EQ(character->updatedAt, 1700000000123);
  EXPECT_EQ(character->tag, "new");
  // Anything but an object is ignored as a whole, including null.
  for (const char* value : {"[]", "7", R"("attributes")", "null"}) {
    character->readAttributesJson(parsed(value));
    EXPECT_EQ(character->tag, "new") << value;
  }
  // In a proper object, a value of the wrong kind leaves its own field as it was.
  character->readAttributesJson(parsed(R"({"tag":{},"updatedAt":[]})"));
  EXPECT_EQ(character->tag, "new");
  EXPECT_EQ(character->updatedAt, 1700000000123);
}

// The library's blocks belong to the cat as well, yet just the definition and the program loaded
// here may be written. Hence the count of two, in the order in which they were loaded.
TEST_F(PECharacterJsonTest, ProgramsAreWrittenWithoutBuiltInBlocksAndShowBlocksByName) {
  setRole(1);
  // Loaded first, so that the blocks named in the JSON below, such as @forward, are known.
  loadLibrary(cat);
  cat->loadProgramsFromJson(
      parsed(R"([{"attributes":{"blockType":"defineAction","definitionId":"@jump","group":"Motion"},)"
             R"("input":[{"type":"inLabel","value":"jump"}]},)"
             R"({"attributes":{"type":"program"},"program":[{"call":"~onStart","callArgs":[]},)"
             R"({"call":"@forward","callArgs":["10"]}]}])"),
      false);
  cat->setShowBlocks(parsed(R"(["@jump","@forward"])"));
  cat->setMaxBlocks(parsed(R"({"@forward":"3"})"));
  const picojson::object object = cat->writeJson(false).get<picojson::object>();
  EXPECT_EQ(text(object.at("showblocks")), R"(["@jump","@forward"])");
  EXPECT_EQ(text(object.at("maxblocks")), R"({"@forward":"3"})");
  const picojson::array& programs = object.at("programs").get<picojson::array>();
  ASSERT_EQ(programs.size(), 2u);
  // Searches for the id instead of comparing the whole text, so other members of the definition
  // don't matter here.
  EXPECT_NE(text(programs[0]).find(R"("definitionId":"@jump")"), std::string::npos) << text(programs[0]);
  EXPECT_EQ(text(programs[1]),
            R"({"attributes":{"type":"program"},"program":[{"call":"~onStart","callArgs":[]},)"
            R"({"call":"@forward","callArgs":["10"]}]})");
  // The block limits have a key only once they are set, unlike showblocks, which a new character
  // writes as an empty array.
  EXPECT_EQ(fresh()->writeJson(false).get<picojson::object>().count("maxblocks"), 0u);
}

TEST_F(PECharacterJsonTest, ALiteralLongerThanAProgramMakesIsCutToThatLength) {
  loadLibrary(cat);
  std::string huge;
  // One character of three bytes in UTF-8, repeated ten times more than the limit allows.
  for (size_t i = 0; i < kMaxValueTextCharacters + 10; ++i) huge += "\xE3\x81\x82";
  cat->loadProgramsFromJson(
      parsed(R"([{"attributes":{"type":"program"},"program":[{"call":"~onStart","callArgs":[]},)"
             R"({"call":"@say","callArgs":[")" +
             huge + R"("]}]}])"),
      false);
  // Kept in a variable because the arrays below are references into it.
  const picojson::value written = cat->writeJson(false);
  const picojson::array& programs = written.get("programs").get<picojson::array>();
  ASSERT_EQ(programs.size(), 1u);
  // Element 0 is the ~onStart call, so the @say call with the long text is element 1.
  const picojson::array& arguments =
      programs[0].get("program").get<picojson::array>()[1].get("callArgs").get<picojson::array>();
  ASSERT_FALSE(arguments.empty());
  // The limit counts characters, not bytes, hence the factor 3. Counting bytes would leave a third
  // of this text and might cut through the middle of a character.
  EXPECT_EQ(arguments[0].get<std::string>(), huge.substr(0, kMaxValueTextCharacters * 3));
}

}  // namespace
}  // namespace stagetest
