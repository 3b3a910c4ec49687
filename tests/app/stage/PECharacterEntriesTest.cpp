// Pose and sound entries of a character's object: the automatic pose names,
// the flags that reading can only switch on, the hit-shape range, "duration"
// under manual poses, replacement by id, damaged arrays and resource names
// that would leave the bundle's folders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProjectJsonFixture.h"
#include "sound/PESound.h"
#include "translation/Tr.h"
#include "support/TestEnvironment.h"

namespace stagetest {
namespace {

// Tests write a character and look at single entries, or read entries from JSON text and look at
// the poses and sounds that result. Both directions share one temporary folder, under which a pose
// or sound has its own folder named by its id.
class PECharacterEntriesTest : public ProjectJsonTest {
 protected:
  void SetUp() override {
    ProjectJsonTest::SetUp();
    // This role writes no time stamps, so entries can be compared as exact text. The test about
    // stamps switches to role 0 itself.
    setRole(1);
    folder = halcytest::makeTemporaryFolder("entries");
  }

  // The character holds the pose after setPoseImage(), so the returned pointer can be used while
  // the character keeps it. An empty name asks for the automatic one.
  PEPoseImage* addPose(PECharacter* character, int32_t id, const std::string& name) {
    PEPoseImage* pose = PEPoseImage::create(folder + std::to_string(id), id, name, true);
    character->setPoseImage(pose);
    return pose;
  }
  // Passes false to writeJson() because the poses made here have no image file, and true would
  // leave them out of the array.
  static picojson::array images(PECharacter* character) {
    return character->writeJson(false).get<picojson::object>().at("images").get<picojson::array>();
  }
  static picojson::array sounds(PECharacter* character) {
    return character->writeJson(false).get<picojson::object>().at("sounds").get<picojson::array>();
  }
  // Gives the serialized value, so that the number 1 and the text "1" stay apart: the latter comes
  // with its quotes. A missing key gives (none), which can't be confused with a text value, as
  // that would be quoted.
  static std::string member(const picojson::value& entry, const std::string& key) {
    const picojson::object& object = entry.get<picojson::object>();
    auto found = object.find(key);
    return found == object.end() ? "(none)" : found->second.serialize();
  }
  // A new character of that name reading the entries.
  PECharacter* readPoses(const std::string& name, const std::string& array, int32_t id = 10000001) {
    PECharacter* character = PECharacter::create(id, name);
    character->readPoseImagesJson(folder, parsed(array), false);
    return character;
  }

  std::string folder;
};

// picojson keeps object members in a sorted map, so the keys come out in alphabetical order and
// the whole entry can be compared as one text. Duration, quality and the flags are missing because
// they have their defaults.
TEST_F(PECharacterEntriesTest, TheDefaultPoseEntryIsExactlyTheSampleText) {
  PECharacter* character = PECharacter::create(10000002, "");
  addPose(character, 10000003, "");
  const picojson::array written = images(character);
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(text(written[0]),
            R"({"anchorX":0.5,"anchorY":0.5,"brightness":1,"editorRotation":0,"id":10000003,"name":"","rotation":0,)"
            R"("scale":1,"scrollX":0,"scrollY":0,"sizeX":0,"sizeY":0})");
}

// The automatic name is the character's name, a dash and the id less 10000000: for Cat, id
// 10000002 gives Cat-2. An id that leaves nothing above 10000000, such as 7, gives plain Cat. Such
// names are stored empty, so they follow the character's name when read, while Jump is stored as
// it is.
TEST_F(PECharacterEntriesTest, PoseNamesEqualToADefaultAreWrittenEmptyAndFormedAgainOnReading) {
  const struct {
    const char* characterName;  // empty: the character keeps its default name
    int32_t poseId;
    std::string poseName;
    std::string written;
    std::string readBack;
  } cases[] = {
      {"Cat", 10000002, "Cat-2", "", "Cat-2"},
      {"Cat", 10000002, "", "", "Cat-2"},
      {"Cat", 10000002, "Jump", "Jump", "Jump"},
      {"Cat", 7, "Cat", "", "Cat"},
      {"", 10000002, PECharacter::defaultSpriteName(10000001) + "-2", "", PEPoseImage::defaultPoseName(10000002)},
      {"", 10000004, "", "", PEPoseImage::defaultPoseName(10000004)},
  };
  for (const auto& c : cases) {
    PECharacter* character = PECharacter::create(10000001, c.characterName);
    addPose(character, c.poseId, c.poseName);
    const picojson::array written = images(character);
    // The expected name goes through the same serializer, which adds the quotes and escapes that
    // member() returns.
    EXPECT_EQ(member(written[0], "name"), picojson::value(c.written).serialize()) << c.poseName;
    // The reader gets the same name and id as the writer, because an empty stored name is formed
    // again from the reading character and not from the text.
    PECharacter* reader = readPoses(c.characterName, text(picojson::value(written)));
    ASSERT_EQ(reader->getPoseImages().size(), 1u);
    EXPECT_EQ(reader->getPoseImages()[0]->getName(), c.readBack) << c.poseName;
  }
  // The edge of the numbering: 10000000 itself leaves 0 and gets no suffix, while 10000012 leaves
  // 12.
  EXPECT_EQ(PECharacter::create(10000001, "Cat")->getAutoPoseName(10000000), "Cat");
  EXPECT_EQ(PECharacter::create(10000001, "Cat")->getAutoPoseName(10000012), "Cat-12");
}

// Each case changes one setting of a new pose and looks at one key. Flags and the hit shape are
// written as text, "1" and "3", but duration, quality and rotation as numbers.
TEST_F(PECharacterEntriesTest, PoseSettingsAreWrittenWhileTheyDifferFromTheirDefaults) {
  const struct {
    const char* what;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*change)(PEPoseImage*);
    bool manualPose;
    const char* key;
    const char* expected;
  } cases[] = {
      {"duration 0.5", [](PEPoseImage*) {}, false, "duration", "(none)"},
      {"duration 2", [](PEPoseImage* p) { p->duration = 2; }, false, "duration", "2"},
      {"duration 2, manual poses", [](PEPoseImage* p) { p->duration = 2; }, true, "duration", "(none)"},
      {"quality 0.5", [](PEPoseImage* p) { p->quality = 0.5f; }, false, "quality", "0.5"},
      {"quality 0.5 keeps hit scale out", [](PEPoseImage* p) { p->quality = 0.5f; }, false, "hitShapeScaleX",
       "(none)"},
      {"hit scale NaN", [](PEPoseImage* p) { p->hitShapeScaleY = std::nanf(""); }, false, "hitShapeScaleY", "0"},
      {"hit shape", [](PEPoseImage* p) { p->hitShape = 3; }, false, "hitShape", "\"3\""},
      {"flag", [](PEPoseImage* p) { p->canFlipX = true; }, false, "canFlipX", "\"1\""},
      {"protected", [](PEPoseImage* p) { p->isProtected = true; }, false, "protected", "\"1\""},
      {"rotation", [](PEPoseImage* p) { p->rotation = 0.1f; }, false, "rotation", "0.10000000149011612"},
  };
  for (const auto& c : cases) {
    PECharacter* character = PECharacter::create(10000001, "Cat");
    // Set before writing, because manual poses on the character keep the duration of 2 out of the
    // entry.
    character->manualPose = c.manualPose;
    c.change(addPose(character, 10000002, ""));
    // NaN has no form in JSON, so that scale is expected as 0. The rotation 0.1f is widened to
    // double before printing, which shows the float's real value 0.10000000149011612 instead of
    // 0.1.
    EXPECT_EQ(member(images(character)[0], c.key), c.expected) << c.what;
  }
}

// A flag goes on for true, 1 or "1", but not for "2". Hit shapes count from 0 to 5, so 6 and -1
// leave 0. An anchorX or scrollY without its partner changes nothing, whereas sizeX and sizeY
// together are taken. Numbers may come as text, like "0.25", and an object in place of the scale
// leaves it at 1.
TEST_F(PECharacterEntriesTest, PoseEntriesAreReadWithTheirOwnRules) {
  const struct {
    const char* members;
    bool (*check)(const PEPoseImage*);
  } cases[] = {
      {R"("canFlipX":false,"autoRotate":true,"isFlippedY":"1")",
       [](const PEPoseImage* p) { return !p->canFlipX && p->autoRotate && p->isFlippedY && !p->isFlippedX; }},
      {R"("protected":"2","isFlippedX":1)", [](const PEPoseImage* p) { return !p->isProtected && p->isFlippedX; }},
      {R"("hitShape":5)", [](const PEPoseImage* p) { return p->hitShape == 5; }},
      {R"("hitShape":6)", [](const PEPoseImage* p) { return p->hitShape == 0; }},
      {R"("hitShape":-1)", [](const PEPoseImage* p) { return p->hitShape == 0; }},
      {R"("anchorX":0,"sizeX":10,"sizeY":20,"scrollY":3)",
       [](const PEPoseImage* p) { return p->anchor.x == 0.5f && p->size.width == 10 && p->size.height == 20 && p->scroll.y == 0; }},
      {R"("duration":2,"quality":"0.25","scale":{},"updatedAt":"1700000000")",
       [](const PEPoseImage* p) { return p->duration == 2 && p->quality == 0.25f && p->scale == 1 && p->updatedAt == 1700000000; }},
  };
  for (const auto& c : cases) {
    PECharacter* character = PECharacter::create(10000001, "Cat");
    // The backdrop's manual poses do not keep a stored duration out.
    character->manualPose = true;
    // Wraps the members of the case in an array with one pose entry, so the id is valid and just
    // the members decide the result.
    character->readPoseImagesJson(folder, parsed(std::string(R"([{"id":10000002,)") + c.members + "}]"), false);
    // Stops here on another count, since the next line reads the first element.
    ASSERT_EQ(character->getPoseImages().size(), 1u) << c.members;
    EXPECT_TRUE(c.check(character->getPoseImages()[0])) << c.members;
  }
}

// Of the eight elements, those with the ids 5, 9 and 5 again are usable. The number, the text, the
// empty array, the entry without an id and the one with an object as id are skipped without ending
// the read.
TEST_F(PECharacterEntriesTest, DamagedArraysLoseOnlyTheirBadElementsAndLaterEntriesReplaceByPlace) {
  PECharacter* character = readPoses(
      "Cat", R"([{"id":5,"name":"a","scale":2},7,"x",[],{"name":"no id"},{"id":{}},{"id":9},{"id":5,"name":"b"}])");
  const std::vector<PEPoseImage*>& poses = character->getPoseImages();
  ASSERT_EQ(poses.size(), 2u);
  EXPECT_EQ(poses[0]->getId(), 5);
  EXPECT_EQ(poses[0]->getName(), "b");
  // The second entry with id 5 takes the first one's place but inherits nothing from it: the scale
  // of 2 is back at 1.
  EXPECT_FLOAT_EQ(poses[0]->scale, 1);
  EXPECT_EQ(poses[1]->getId(), 9);
  // A value that isn't an array is ignored as a whole. It neither clears the two poses read before
  // nor adds a sound.
  for (const char* notAnArray : {R"({"id":5})", "7", "null"}) {
    character->readPoseImagesJson(folder, parsed(notAnArray), false);
    character->readSoundsJson(folder, parsed(notAnArray));
  }
  EXPECT_EQ(character->getPoseImages().size(), 2u);
  EXPECT_TRUE(character->getSounds().empty());

  // Sounds follow the same rule. The later entry with id 3 takes place 0 as a new sound, so the
  // bgm flag of the earlier one is gone.
  character->readSoundsJson(folder, parsed(R"([{"id":3,"bgm":true},1,{"id":4},{"id":3,"name":"Meow"}])"));
  ASSERT_EQ(character->getSounds().size(), 2u);
  EXPECT_EQ(character->getSounds()[0]->getName(), "Meow");
  EXPECT_FALSE(character->getSounds()[0]->bgm);
  EXPECT_EQ(character->getSoundAt(0), character->getSounds()[0]);
  // Both neighbours of the valid range 0 to 1 give null rather than reading outside the list.
  EXPECT_EQ(character->getSoundAt(-1), nullptr);
  EXPECT_EQ(character->getSoundAt(2), nullptr);
  EXPECT_EQ(character->getSounds()[1]->getName(), PESound::defaultName(4));
}

// A sound's start, end, id and name are written even with default values, unlike its flags, which
// appear as "1" just while they are on. An end of -1 is what a new sound has.
TEST_F(PECharacterEntriesTest, SoundEntriesAreWrittenAndReadWithTheirFlagRules) {
  PECharacter* character = PECharacter::create(10000001, "Cat");
  PESound* sound = PESound::create(folder + "10000002", 10000002, "", true);
  character->setSound(sound);
  EXPECT_EQ(text(sounds(character)[0]), R"({"endTime":-1,"id":10000002,"name":"","startTime":0})");
  sound->setName("Meow");
  sound->bgm = sound->loop = sound->isProtected = true;
  // 0.25 has an exact binary form, so it prints without the extra digits that a value like 0.1
  // would bring.
  sound->trimStart = 0.25f;
  EXPECT_EQ(text(sounds(character)[0]),
            R"({"bgm":"1","endTime":-1,"id":10000002,"loop":"1","name":"Meow","protected":"1","startTime":0.25})");

  const struct {
    const char* members;
    bool bgm, loop, isProtected;
  } cases[] = {
      {R"("bgm":true,"loop":"1","protected":true)", true, true, true},
      {R"("bgm":false,"loop":0,"protected":false)", false, false, false},
      {R"("bgm":"2","loop":{},"protected":"0")", false, false, false},
  };
  // Each case reads into a new character, so a flag switched on by one case can't show up in the
  // next. The end time is given as text to show that it is read as the number 3.5.
  for (const auto& c : cases) {
    PECharacter* reader = PECharacter::create(10000001, "Cat");
    reader->readSoundsJson(folder, parsed(std::string(R"([{"id":10000002,"endTime":"3.5",)") + c.members + "}]"));
    ASSERT_EQ(reader->getSounds().size(), 1u);
    const PESound* read = reader->getSounds()[0];
    EXPECT_EQ(read->bgm, c.bgm) << c.members;
    EXPECT_EQ(read->loop, c.loop) << c.members;
    EXPECT_EQ(read->isProtected, c.isProtected) << c.members;
    EXPECT_FLOAT_EQ(read->trimEnd, 3.5f);
    // The entry has no name, so the sound falls back to the default name for its id.
    EXPECT_EQ(read->getName(), PESound::defaultName(10000002));
    // The folder comes from the base folder and the id, not from anything stored in the entry.
    EXPECT_EQ(read->getFolder(), folder + "10000002");
  }
}

// A resource name is kept if it stays below the bundle's folders. A leading "..", a ".." further
// inside and an absolute path each leave the resource empty, but the pose or sound itself is still
// read.
TEST_F(PECharacterEntriesTest, ResourceNamesThatLeaveTheBundleFoldersAreRefused) {
  const struct {
    const char* resource;
    const char* kept;
  } cases[] = {
      {"sprites/logo.png", "sprites/logo.png"},
      {"../secret.png", ""},
      {"sprites/../../secret.png", ""},
      {"/etc/passwd", ""},
  };
  for (const auto& c : cases) {
    // The same text serves for a pose and for a sound, since both entry kinds read id and
    // resource.
    const std::string entry = std::string(R"([{"id":10000002,"resource":")") + c.resource + "\"}]";
    PECharacter* character = readPoses("Cat", entry);
    character->readSoundsJson(folder, parsed(entry));
    EXPECT_EQ(character->getPoseImages()[0]->getResource(), c.kept) << c.resource;
    EXPECT_EQ(character->getSounds()[0]->getResource(), c.kept) << c.resource;
    // A refused name is not written back either.
    EXPECT_EQ(member(images(character)[0], "resource") == "(none)", std::string(c.kept).empty()) << c.resource;
  }
}

// The argument of writeJson() decides: false keeps a pose or sound whose file is missing, true
// leaves it out. Even then both arrays are written, just empty.
TEST_F(PECharacterEntriesTest, EntriesWithoutFilesAreDroppedOnlyWhenAsked) {
  PECharacter* character = PECharacter::create(10000001, "Cat");
  PEPoseImage* pose = addPose(character, 10000002, "");
  pose->installResource("sprites/ghost.png", false);
  character->setSound(PESound::create(folder + "10000003", 10000003, "", true));
  // The rest has a meaning only if the named image really isn't there, so the test stops if it is.
  ASSERT_FALSE(pose->getImageExists());
  const picojson::object kept = character->writeJson(false).get<picojson::object>();
  EXPECT_EQ(kept.at("images").get<picojson::array>().size(), 1u);
  EXPECT_EQ(kept.at("sounds").get<picojson::array>().size(), 1u);
  const picojson::object dropped = character->writeJson(true).get<picojson::object>();
  EXPECT_TRUE(dropped.at("images").get<picojson::array>().empty());
  EXPECT_TRUE(dropped.at("sounds").get<picojson::array>().empty());
}

// An entry that already has a stamp keeps it, here 42 on the pose. The sound has none and gets the
// current time, both in the text and in memory. Stamps are written as text, hence the quotes in
// the expected values.
TEST_F(PECharacterEntriesTest, StudentsStampPosesAndSoundsOnce) {
  setRole(0);
  setMockTime("20261216-120000");
  PECharacter* character = PECharacter::create(10000001, "Cat");
  PEPoseImage* pose = addPose(character, 10000002, "");
  pose->updatedAt = 42;
  PESound* sound = PESound::create(folder + "10000003", 10000003, "", true);
  character->setSound(sound);
  // Taken after the mock time is set, so it is the time that the write below uses.
  const std::string now = std::to_string(getCurrentTime());
  EXPECT_EQ(member(images(character)[0], "updatedAt"), "\"42\"");
  EXPECT_EQ(member(sounds(character)[0], "updatedAt"), "\"" + now + "\"");
  EXPECT_EQ(sound->updatedAt, getCurrentTime());
}

// The stranger is a pose the character was never given. Removing it must leave the list alone and
// must not release the stranger, since the character has no hold on it to give back.
TEST_F(PECharacterEntriesTest, RemovingAPoseOrSoundTheCharacterDoesNotHoldChangesNothing) {
  PECharacter* character = PECharacter::create(10000001, "Cat");
  addPose(character, 10000002, "");
  PEPoseImage* stranger = PEPoseImage::create(folder + "x", 10000009, "", true);
  // The test's own hold keeps the pose alive while its count is compared. It is given back at the
  // end.
  stranger->retain();
  const auto count = stranger->getRefCount();
  character->removePoseImage(stranger);
  EXPECT_EQ(character->getPoseImages().size(), 1u);
  EXPECT_EQ(stranger->getRefCount(), count);
  stranger->release();
}

}  // namespace
}  // namespace stagetest
