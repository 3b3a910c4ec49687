/*
 * Checks the texts that stand for instances, projects, colours, keys and the like, written as a
 * mark, a word, a colon and a content. Most tests are tables that hand such texts to PEValue's
 * static functions, which write, read, display or expand them. A reader given a foreign or broken
 * text answers with a neutral result such as 0, an empty text, black or null, so callers cannot
 * always tell it from a real one. The instance tests also need live objects, because an instance
 * literal is looked up and names nothing once its instance has left.
 */
#include <gtest/gtest.h>

#include <string>

#include "character_editor/PEImage.h"
#include "engine/base/Color.h"
#include "engine/base/PoolManager.h"
#include "projects/PEProjectRef.h"
#include "script/PEValue.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"

namespace {

// Both pools are cleared after each test, PEObject's own and the engine's, so that autoreleased
// objects of one test do not reach the next.
class PEValueLiteralsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    PEObject::drainAutoreleasePool();
    engine::PoolManager::destroyInstance();
  }
};

// The prefix must match exactly, colon and letter case included: @Tag:x and @tag have no kind. An
// unknown word such as @other: gives NONE as well, although the text starts with the mark.
TEST_F(PEValueLiteralsTest, SetTextRecognisesTheFirstMatchingPrefix) {
  const struct {
    const char* text;
    PELiteralKind kind;
  } cases[] = {
      {"@instance:1", PELiteralKind::INSTANCE}, {"@character:2", PELiteralKind::CHARACTER},
      {"@pose:3", PELiteralKind::POSE},         {"@sound:4", PELiteralKind::SOUND},
      {"@project:5:6", PELiteralKind::PROJECT}, {"@color:ff0000", PELiteralKind::COLOR},
      {"@qrcode:hi", PELiteralKind::QRCODE},    {"@barcode:49", PELiteralKind::BARCODE},
      {"@keycode:a", PELiteralKind::KEYCODE},   {"@tag:x", PELiteralKind::TAG},
      {"@other:x", PELiteralKind::NONE},        {"@Tag:x", PELiteralKind::NONE},
      {"tag:x", PELiteralKind::NONE},           {"@tag", PELiteralKind::NONE},
  };
  for (const auto& c : cases) {
    PEValue* value = PEValue::create();
    value->setText(c.text);
    EXPECT_EQ(value->getLiteralKind(), c.kind) << c.text;
    // A number replaces the text, and the kind found for that text must go with it.
    value->setNumber(1);
    EXPECT_EQ(value->getLiteralKind(), PELiteralKind::NONE);
  }
  // isLiteral asks for less than a kind does, as the bare mark is enough. isTagLiteral wants the
  // whole prefix but accepts an empty tag behind it.
  EXPECT_TRUE(PEValue::isLiteral("@"));
  EXPECT_FALSE(PEValue::isLiteral(""));
  EXPECT_TRUE(PEValue::isTagLiteral("@tag:"));
  EXPECT_FALSE(PEValue::isTagLiteral("@tag"));
}

TEST_F(PEValueLiteralsTest, ReadersGiveNeutralResultsForOtherTexts) {
  const struct {
    // The readers share one signature, so a single table can drive them all. Ids are read up to
    // the first character that does not fit: 12abc gives 12 and 12:345 gives 12, while a blank and
    // a minus in front are accepted.
    int (*reader)(const std::string&);
    const char* text;
    int result;
  } cases[] = {
      {PEValue::parseCharacterId, "@character:12abc", 12},
      {PEValue::parseCharacterId, "@character:", 0},
      {PEValue::parseCharacterId, "@character: -4", -4},
      {PEValue::parseCharacterId, "@pose:7", 0},
      {PEValue::parsePoseId, "@pose:7", 7},
      {PEValue::parseSoundId, "@sound:31", 31},
      {PEValue::parseProjectId, "@project:12", 12},
      {PEValue::parseProjectId, "@project:12:345", 12},
      {PEValue::parseProjectId, "@project:", 0},
      {PEValue::parseProjectId, "@project", 0},
      {PEValue::keyNameToCode, "A", 124},
      {PEValue::keyNameToCode, "z", 149},
      {PEValue::keyNameToCode, "@keycode:UpArrow", 28},
      {PEValue::keyNameToCode, "Space", 59},
      {PEValue::keyNameToCode, "@keycode:Space", 59},
      {PEValue::keyNameToCode, "SPACE", 0},
      {PEValue::keyNameToCode, "Any", 0},
      {PEValue::keyNameToCode, "up", 0},
      {PEValue::keyNameToCode, "-", 73},
      {PEValue::keyNameToCode, "7", 83},
      {PEValue::keyNameToCode, "@keycode:A", 0},
  };
  // Key names follow their own rules. A bare A is read like a and gives 124, but behind the prefix
  // it gives 0; longer names must match in case, so SPACE gives 0. Any also gives 0, the same
  // answer as an unknown name.
  for (const auto& c : cases) EXPECT_EQ(c.reader(c.text), c.result) << c.text;

  EXPECT_EQ(PEValue::parseTag("@tag:"), "");
  EXPECT_EQ(PEValue::parseTag("tag:x"), "");
  // Only the prefix is cut off; a colon inside the tag belongs to it.
  EXPECT_EQ(PEValue::parseTag("@tag:red:2"), "red:2");
  EXPECT_EQ(PEValue::makeTagLiteral("red"), "@tag:red");
  EXPECT_EQ(PEValue::makeCharacterLiteral(5), "@character:5");
  EXPECT_EQ(PEValue::makePoseLiteral(-1), "@pose:-1");
  EXPECT_EQ(PEValue::makeSoundLiteral(9), "@sound:9");
}

TEST_F(PEValueLiteralsTest, ProjectLiteralsAndHandles) {
  PEProjectRef* shared = PEProjectRef::create(12, "Game");
  shared->sharedProjectId = 345;
  EXPECT_EQ(PEValue::makeProjectLiteral(shared), "@project:12:345");
  // Without a shared id the second number and its colon are left out.
  EXPECT_EQ(PEValue::makeProjectLiteral(PEProjectRef::create(12, "")), "@project:12");

  const struct {
    const char* text;
    bool made;
    int id;
    int sharedId;
  } cases[] = {
      {"@project:12", true, 12, 0}, {"@project:12:345", true, 12, 345}, {"@project:", true, 0, 0},
      {"@project", false, 0, 0},    {"project:12", false, 0, 0},
  };
  for (const auto& c : cases) {
    PEProjectRef* project = PEValue::createProjectRef(c.text);
    // Only a missing prefix gives null. With the prefix but no digits a handle is still made, with
    // id 0, so a caller has to check the id as well.
    ASSERT_EQ(project != nullptr, c.made) << c.text;
    if (!project) continue;
    EXPECT_EQ(project->id, c.id);
    EXPECT_EQ(project->sharedProjectId, c.sharedId);
    EXPECT_EQ(project->getName(""), "");
  }
}

TEST_F(PEValueLiteralsTest, ProjectDisplayNames) {
  // Ids above 30000000 count as shared and show what is left after taking that base away: 30000007
  // becomes project7. Ids above 20000000 lose their base likewise, and 42 stays as it is. The base
  // itself, 30000000, is not shared and is shown in full.
  EXPECT_EQ(PEValue::projectDisplayName(30000007, ""), "Shared \"project7\"");
  // The name has 25 letters; the first 20 are kept and two dots mark the cut.
  EXPECT_EQ(PEValue::projectDisplayName(20000003, "abcdefghijklmnopqrstuvwxy"),
            "My \"abcdefghijklmnopqrst..\"");
  EXPECT_EQ(PEValue::projectDisplayName(20000003, ""), "My \"project3\"");
  EXPECT_EQ(PEValue::projectDisplayName(42, ""), "My \"project42\"");
  EXPECT_EQ(PEValue::projectDisplayName(30000000, ""), "My \"project30000000\"");
  EXPECT_EQ(PEValue::projectDisplayName(5, "  Cat  "), "My \"Cat\"");

  std::map<int, PEProjectRef*> projects = {{20000001, PEProjectRef::create(20000001, "Dog")}};
  EXPECT_EQ(PEValue::projectLiteralDisplayName("@project:20000001", projects), "My \"Dog\"");
  // The id is not in the map, so the name is built from the number: 20000002 gives project2. The
  // shared id behind it plays no part.
  EXPECT_EQ(PEValue::projectLiteralDisplayName("@project:20000002:9", projects), "My \"project2\"");
  EXPECT_EQ(PEValue::projectLiteralDisplayName("@project:0", projects), "");
  EXPECT_EQ(PEValue::projectLiteralDisplayName("@project:-3", projects), "");
}

TEST_F(PEValueLiteralsTest, ColourLiterals) {
  EXPECT_EQ(PEValue::makeColorLiteral(engine::Color3B(255, 128, 0)), "@color:ff8000");
  const struct {
    const char* text;
    engine::Color3B color;
  } cases[] = {
      {"@color:ff8000", {255, 128, 0}},
      {"@color:FF8000", {255, 128, 0}},
      {"@color:ff80", {0, 0, 0}},
      {"ff8000", {0, 0, 0}},
  };
  for (const auto& c : cases) {
    // Six hex digits behind the prefix are needed, in either case. Anything else in the table
    // gives black, which cannot be told from a literal that really means black.
    engine::Color3B color = PEValue::parseColor(c.text);
    EXPECT_EQ(color.r, c.color.r) << c.text;
    EXPECT_EQ(color.g, c.color.g) << c.text;
    EXPECT_EQ(color.b, c.color.b) << c.text;
  }
  PEValue* value = PEValue::create();
  value->setColor(engine::Color3B(1, 2, 3));
  // Each channel takes two digits with a leading zero, so 1, 2, 3 becomes 010203. Without the
  // zeros the text would be too short to be read back.
  EXPECT_EQ(value->getText(), "@color:010203");
  EXPECT_EQ(value->getLiteralKind(), PELiteralKind::COLOR);
  EXPECT_EQ(value->getColor().b, 3);
}

TEST_F(PEValueLiteralsTest, KeyTableAndDisplayNames) {
  EXPECT_EQ(PEValue::keyNames.size(), 45u);
  EXPECT_EQ(PEValue::keyCodes.size(), 45u);
  EXPECT_TRUE(PEValue::isKnownKeyCode(0));
  EXPECT_FALSE(PEValue::isKnownKeyCode(300));
  // A code outside the table is written as Any, so it reads back as 0 and the original code is
  // lost.
  EXPECT_EQ(PEValue::makeKeycodeLiteral(300), "@keycode:Any");
  EXPECT_EQ(PEValue::makeKeycodeLiteral(74), "@keycode:.");
  EXPECT_EQ(PEValue::makeKeycodeLiteral(85), "@keycode:9");
  EXPECT_EQ(PEValue::translateKeyName("q"), "q");
  EXPECT_EQ(PEValue::keyCodeDisplayName(26), "LeftArrow");
  EXPECT_EQ(PEValue::keyCodeDisplayName(300), "Any");
  EXPECT_EQ(PEValue::keycodeLiteralDisplayName("@keycode:DownArrow"), "DownArrow");
  EXPECT_EQ(PEValue::keycodeLiteralDisplayName("@keycode:Nope"), "Any");
  EXPECT_EQ(PEValue::keycodeLiteralDisplayName("DownArrow"), "Any");
  // Writing and reading must agree for the whole table. If two codes shared a name, one of them
  // would come back as the other and fail here.
  for (const auto& [code, name] : PEValue::keyNames) {
    EXPECT_EQ(PEValue::keyNameToCode(PEValue::makeKeycodeLiteral(code)), code) << name;
  }
}

TEST_F(PEValueLiteralsTest, CodeImagesNeedTheirPrefix) {
  engine::Color4B black(0, 0, 0, 255), white(255, 255, 255, 255);
  EXPECT_EQ(PEValue::createQRCodeImage("hello", 100, black, white), nullptr);
  // The digits are the ones that succeed below, so the wrong prefix alone causes the null.
  EXPECT_EQ(PEValue::createBarcodeImage("@qrcode:4901234567894", 100, black, white), nullptr);
  PEImage* qr = PEValue::createQRCodeImage(PEValue::makeQRCodeLiteral("hello"), 100, black, white);
  ASSERT_NE(qr, nullptr);
  EXPECT_EQ(qr->getContent(), PEImage::Content::QR_CODE);
  EXPECT_EQ(qr->getEncodedText(), "hello");
  PEImage* barcode =
      PEValue::createBarcodeImage(PEValue::makeBarcodeLiteral("4901234567894"), 80, black, white);
  ASSERT_NE(barcode, nullptr);
  EXPECT_EQ(barcode->getEncodedText(), "4901234567894");
  EXPECT_EQ(barcode->getSize(), 80);
}

TEST_F(PEValueLiteralsTest, ExpansionInsideJoinedTexts) {
  PEInstance* cat = PEInstance::create(PECharacter::create(10000001, "Cat"));
  // The number in an instance literal is known only at run time, so the table holds strings
  // instead of character pointers.
  std::string catLiteral = PEValue::makeInstanceLiteral(cat);
  const struct {
    std::string text;
    std::string result;
  } cases[] = {
      {"x@y", "x@y"},
      {"abc@", "abc@"},
      {"@@", "@@"},
      {"@", "@"},
      {"@@qrcode:hi", "@qrcode:hi"},
      {"@barcode:49", "@barcode:49"},
      {"@tag:red", "red"},
      {"@:abc", "abc"},
      {"@1:x", "@1:x"},
      {"@character:5 and more", "5 and more"},
      {"a @color:ff0000 b", "a ff0000 b"},
      {"x@y@tag:z", "x@yz"},
      {"mail me@home: now", "mail me now"},
      {catLiteral, "Cat"},
      {catLiteral + "x", "Catx"},
      {"@instance:", ""},
      {"@instance:99999999999999999999999", ""},
      {"", ""},
  };
  // A mark, a word and a colon are dropped and the content stays, even for an unknown word:
  // me@home: now becomes me now. In x@y@tag:z the first mark meets another before any colon and is
  // kept. An instance literal gives the name instead, and its number ends at the first other
  // character, hence Catx.
  for (const auto& c : cases) EXPECT_EQ(PEValue::expandLiterals(c.text), c.result) << c.text;
}

TEST_F(PEValueLiteralsTest, InstanceLiteralNamesOnlyTheInstanceItWasMadeFor) {
  PECharacter* character = PECharacter::create(10000001, "Cat");
  // The pool is drained inside this test, which would otherwise take the character away while the
  // loop still makes instances from it.
  character->retain();
  PEInstance* first = PEInstance::create(character);
  std::string firstLiteral = PEValue::makeInstanceLiteral(first);
  EXPECT_TRUE(firstLiteral.starts_with("@instance:"));
  EXPECT_EQ(PEValue::parseInstance(firstLiteral), first);
  // The prefix @instance: is 10 characters long, so this puts the valid number behind a different
  // prefix.
  EXPECT_EQ(PEValue::parseInstance("@character:" + firstLiteral.substr(10)), nullptr);

  // Once the first instance is gone, its literal names nothing, even when new
  // instances take its memory.
  first->leave();
  PEObject::drainAutoreleasePool();
  // Each instance leaves and is drained before the next is made, which gives its memory many
  // chances to be used again. A literal built from the address could then name a later instance.
  for (int i = 0; i < 50; ++i) {
    PEInstance* later = PEInstance::create(character);
    EXPECT_NE(PEValue::makeInstanceLiteral(later), firstLiteral);
    EXPECT_EQ(PEValue::parseInstance(firstLiteral), nullptr);
    EXPECT_EQ(PEValue::expandLiterals(firstLiteral), "");
    EXPECT_EQ(PEValue::parseInstance(PEValue::makeInstanceLiteral(later)), later);
    later->leave();
    PEObject::drainAutoreleasePool();
  }
  character->release();
}

TEST_F(PEValueLiteralsTest, InstanceRemovedFromStageIsNotFound) {
  PEInstance* instance = PEInstance::create(PECharacter::create(10000002, "Dog"));
  std::string literal = PEValue::makeInstanceLiteral(instance);
  EXPECT_TRUE(PEInstance::isAlive(instance));
  // The pool is not drained here, so leaving alone must be enough to end the literal.
  instance->leave();
  EXPECT_FALSE(PEInstance::isAlive(instance));
  EXPECT_EQ(PEValue::parseInstance(literal), nullptr);
  EXPECT_EQ(PEValue::expandLiterals(literal), "");
  EXPECT_FALSE(PEInstance::isAlive(nullptr));
}

}  // namespace
