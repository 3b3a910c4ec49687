// Whole characters through a real project file: written compactly to disk,
// parsed back and read in the loader's order into the same state, apart from
// the differences the format keeps on purpose; and a small hand-written
// project that reads and writes back to the same text.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProjectJsonFixture.h"
#include "blocks/PEBlock.h"
#include "engine/renderer/Image.h"
#include "platform/Platform.h"
#include "script/PEValue.h"
#include "sound/PESound.h"
#include "stage/PECharacterLoader.h"
#include "support/TestEnvironment.h"

namespace stagetest {
namespace {

// Builds characters, writes them as one project file into a temporary folder, reads that file back
// through PECharacterLoader and compares the state and then the text of a second write. The
// character include supplies the block library to the characters made here and to the loader, and
// has to outlive the change of editor in between. Poses and sounds are created under the same
// folders the loader is given, so both sides see the same files. The backdrop is read before the
// other characters, which fixes the order the checks index by. Two smaller tests feed the loader
// hand-written JSON, broken and well-formed.
class PEProjectJsonRoundTripTest : public ProjectJsonTest {
 protected:
  void SetUp() override {
    ProjectJsonTest::SetUp();
    // The subfolder names are appended directly, so root has to end with a slash.
    root = halcytest::makeTemporaryFolder("project");
    folders = {root + "images/", root + "backgrounds/", root + "sounds/"};
    include = PECharacter::create(PECharacter::kIncludeId, "");
    // reopen() drains the autorelease pool while the loader still needs this character, so the
    // fixture holds a reference of its own until TearDown.
    include->retain();
    loadLibrary(include);
  }

  void TearDown() override {
    include->release();
    ProjectJsonTest::TearDown();
  }

  static void writePng(const std::string& path) {
    platform::createDirectories(path.substr(0, path.rfind('/')));
    // Four by four pixels of four bytes each make 64 bytes, matching the size and the 8 bits per
    // channel passed below.
    std::vector<unsigned char> pixels(4 * 4 * 4, 200);
    auto* image = new engine::Image();
    ASSERT_TRUE(image->initWithRawData(pixels.data(), static_cast<int64_t>(pixels.size()), 4, 4, 8));
    ASSERT_TRUE(image->saveToFile(path, false));
    image->release();
  }

  // The path must contain a slash: everything before the last one is created as the folder.
  static void writeFile(const std::string& path, const std::string& content) {
    platform::createDirectories(path.substr(0, path.rfind('/')));
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before anything reads it. Binary mode keeps the bytes as given on every platform.
    std::ofstream(path, std::ios::binary) << content;
  }

  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }

  PECharacter* sprite(int32_t id, const std::string& name) {
    PECharacter* made = PECharacter::create(id, name);
    made->addIncludedBlocks(include);
    editor->addCharacter(made);
    return made;
  }

  // Without an image the pose still gets its folder path, but no file is written there. Such a
  // pose is what writeProject(true) leaves out.
  PEPoseImage* pose(PECharacter* of, int32_t id, const std::string& name, bool withImage) {
    const std::string directory = folders.poses + std::to_string(id);
    if (withImage) writePng(directory + "/image.png");
    PEPoseImage* made = PEPoseImage::create(directory, id, name, true);
    of->setPoseImage(made);
    return made;
  }

  static PEValue* number(double x) {
    PEValue* value = PEValue::create();
    value->setNumber(x);
    return value;
  }

  // The project as the program editor writes it: the backdrop and the others.
  std::string writeProject(bool dropEntriesWithoutFiles) {
    picojson::object project;
    picojson::array characters;
    for (PECharacter* character : editor->getCharacters()) {
      // The fixture's cat is left out because reopen() adds a cat of its own before it reads the
      // file.
      if (character->isBackdrop()) {
        project["background"] = character->writeJson(dropEntriesWithoutFiles);
      } else if (character->getId() != cat->getId()) {
        // Characters keep the editor's order, so the one made first is element 0 of the array; the
        // checks on the dog rely on that.
        characters.push_back(character->writeJson(dropEntriesWithoutFiles));
      }
    }
    project["characters"] = picojson::value(characters);
    return picojson::value(project).serialize();
  }

  // Everything leaves; a new program editor opens the project file.
  void reopen(const std::string& path) {
    // The instances leave and the frame ends before the old editor goes, and the pool is drained
    // before a new one is made, so nothing of the old state mixes with what is read. Pointers to
    // the earlier characters must not be used after this.
    PEInstance::leaveAll();
    endFrame();
    editor.reset();
    PEObject::drainAutoreleasePool();
    editor = std::make_unique<PEProgramEditor>();
    // The member is pointed at a new cat, since the old one went with its editor. Being added
    // first, it takes index 0, and the backdrop read next takes index 1.
    cat = PECharacter::create(10000001, "Cat");
    editor->addCharacter(cat);

    const picojson::value project = parseJson(readFile(path));
    PECharacterLoader loader(include, folders, stage, editor.get());
    ASSERT_NE(loader.readBackdrop(projectMember(project, "background")), nullptr);
    for (const picojson::value& entry : projectMember(project, "characters").get<picojson::array>()) {
      ASSERT_NE(loader.readCharacter(entry), nullptr);
    }
  }

  // The result refers into the project passed in, which must outlive it. A missing key throws.
  static const picojson::value& projectMember(const picojson::value& project, const std::string& key) {
    return project.get<picojson::object>().at(key);
  }

  std::string root;
  PECharacterFolders folders;
  PECharacter* include = nullptr;
};

TEST_F(PEProjectJsonRoundTripTest, AProjectReadsBackIntoTheSameStateApartFromTheFormatsOwnDifferences) {
  // The clock is moved on by a year before the project is read, so a stamp renewed by the second
  // write, not carried over from the file, would make the texts differ.
  setMockTime("20261216-120000");

  PECharacter* backdrop = PECharacter::create(PECharacter::kBackdropId, "Night-sky");
  backdrop->setBackdrop(true);
  backdrop->addIncludedBlocks(include);
  editor->addCharacter(backdrop);
  // A backdrop's image lies directly in its folder under its id, while a sprite's pose has a
  // folder of its own with image.png inside.
  writePng(folders.backdrop + "10000001.png");
  backdrop->setPoseImage(PEPoseImage::createBackdrop(root + "backgrounds", 10000001, "", true));
  PEInstance::create(backdrop, stage)->tag = "sky";

  PECharacter* dog = sprite(10000002, "Dog");
  // The second element defines the dog's own action @jump, and the first program calls it, so the
  // definition and its use have to survive together.
  dog->loadProgramsFromJson(
      parsed(R"([{"attributes":{"blockType":"defineAction","definitionId":"@jump","group":"Motion"},)"
             R"("input":[{"type":"inLabel","value":"jump"}]},)"
             R"({"attributes":{"type":"program","x":10,"y":20},"program":[{"call":"~onStart","callArgs":[]},)"
             R"({"call":"@forward","callArgs":["10"]},{"call":"@jump","callArgs":[]}]},)"
             R"({"attributes":{"type":"program","x":10,"y":200},"program":[{"call":"~onMessage","callArgs":["go"]},)"
             R"({"call":"@say","callArgs":["Hi"]}]}])"),
      false);
  dog->setShowBlocks(parsed(R"(["@jump","@say"])"));
  dog->setMaxBlocks(parsed(R"({"@say":"2"})"));
  // The writer leaves a manual scale of 0 out of the attributes, and the loader takes a missing
  // one as 1.
  dog->manualScale = 0;
  dog->tag = "pet";
  dog->pickableCharacters = {10000006};
  dog->setEditorState(new PECharacterEditorState{{1, 2}, {3, 4}, 0.75f, {5, 6, 700, 800}});
  PEPoseImage* standing = pose(dog, 10000003, "", true);
  standing->scale = 2;
  standing->hitShape = 2;
  standing->canFlipX = true;
  standing->duration = 1.5f;
  // This pose has a resource path but no image in its folder, so it is written normally and
  // dropped when entries without files are.
  pose(dog, 10000004, "Ghost", false)->installResource("sprites/ghost.png", false);
  // The content is never decoded here; the file only has to exist for the sound to be kept. The
  // sound 10000009 below gets no file.
  writeFile(folders.sounds + "10000005/voice.m4a", "not really a sound");
  PESound* bark = PESound::create(folders.sounds + "10000005", 10000005, "Bark", true);
  bark->bgm = true;
  bark->trimEnd = 2.5f;
  dog->setSound(bark);
  dog->setSound(PESound::create(folders.sounds + "10000009", 10000009, "", true));

  PEInstance* first = create(dog, 10.5f, -20.25f);
  first->setZ(3);
  first->setScale(2, 0.5f);
  first->labelText = "Rex";
  first->labelColor = engine::Color3B(255, 0, 0);
  first->labelFontSize = 30;
  first->tag = "leader";
  // The library defines score as persistent, so it is saved. The name plain has no definition and
  // is not written, which is why it is missing after reading.
  first->setVariableValue("score", number(7));
  first->setVariableValue("plain", number(3));
  // The index counts from 0, so the instance shows the second pose, the one without an image.
  first->setPoseIndex(1);
  PEInstance* second = create(dog, -100, 50);
  second->setZ(4);

  PECharacter* bird = sprite(10000006, "");
  pose(bird, 10000007, "", true);
  create(bird, 1, 2)->setZ(5);

  const std::string path = root + "project.json";
  const std::string written = writeProject(false);
  writeFile(path, written);
  // No name or text above contains a space, so a space found here could only come from indented
  // output.
  EXPECT_EQ(written.find_first_of(" \n"), std::string::npos);

  setMockTime("20271216-120000");
  reopen(path);

  const std::vector<PECharacter*>& characters = editor->getCharacters();
  // In order these are the new cat, the backdrop, the dog and the bird.
  ASSERT_EQ(characters.size(), 4u);
  PECharacter* readBackdrop = characters[1];
  EXPECT_EQ(readBackdrop->getId(), PECharacter::kBackdropId);
  EXPECT_EQ(readBackdrop->getName(), PECharacter::defaultBackdropName());
  EXPECT_TRUE(readBackdrop->isBackdrop());
  ASSERT_NE(stage->getBackdropInstance(), nullptr);
  EXPECT_EQ(stage->getBackdropInstance()->tag, "sky");
  PECharacter* readDog = characters[2];
  EXPECT_EQ(readDog->manualScale, 1);
  ASSERT_EQ(readDog->getInstances().size(), 2u);
  // One above the highest z read (the bird's 5).
  EXPECT_EQ(editor->getTopZOrder(), 6);
  // The instance is found by its tag, so the check does not depend on the order in which the dog's
  // instances are held.
  const PEInstance* readFirst = nullptr;
  for (PEInstance* instance : readDog->getInstances()) {
    if (instance->tag == "leader") readFirst = instance;
  }
  ASSERT_NE(readFirst, nullptr);
  EXPECT_FLOAT_EQ(readFirst->getX(), 10.5f);
  EXPECT_FLOAT_EQ(readFirst->getY(), -20.25f);
  EXPECT_EQ(readFirst->getPoseIndex(), 1);
  EXPECT_EQ(readFirst->getVariables().count("plain"), 0u);
  EXPECT_EQ(readDog->getPoseImages()[1]->getResource(), "sprites/ghost.png");

  // Written again, the text is the same apart from the backdrop's name, which
  // the loader never reads, and the manual scale 0 that came back as 1; the
  // stamps of the first write were read back with the rest.
  picojson::value expected = parseJson(written);
  picojson::object& backdropAttributes =
      expected.get<picojson::object>()["background"].get<picojson::object>()["attributes"].get<picojson::object>();
  EXPECT_EQ(backdropAttributes["name"].get<std::string>(), "Night-sky");
  // The backdrop read back goes by its default name, and that is written as an empty text.
  backdropAttributes["name"] = picojson::value("");
  picojson::value again = parseJson(writeProject(false));
  picojson::object& dogAttributes = expected.get<picojson::object>()["characters"]
                                        .get<picojson::array>()[0]
                                        .get<picojson::object>()["attributes"]
                                        .get<picojson::object>();
  // The absence has to be checked before the next line, where operator[] adds the key.
  EXPECT_EQ(dogAttributes.count("manualScale"), 0u);
  dogAttributes["manualScale"] = picojson::value("1");
  // The JSON objects keep their keys sorted, so equal content gives equal text, however late a key
  // was added.
  EXPECT_EQ(again.serialize(), expected.serialize());

  // Only when asked, the pose without an image and the sound without a file stay out.
  const picojson::value dropped = parseJson(writeProject(true));
  const picojson::object& droppedDog =
      dropped.get<picojson::object>().at("characters").get<picojson::array>()[0].get<picojson::object>();
  // The pose Ghost is gone and standing remains; of the two sounds only Bark has a file.
  ASSERT_EQ(droppedDog.at("images").get<picojson::array>().size(), 1u);
  EXPECT_EQ(droppedDog.at("sounds").get<picojson::array>().size(), 1u);
}

TEST_F(PEProjectJsonRoundTripTest, ATeachersWritesCarryNoStampsAndTheLoaderSkipsBrokenCharacters) {
  setRole(1);
  const std::string path = root + "project.json";
  // The backdrop has an id inside its attributes and another at the top level; the pose check
  // below shows that the top-level one counts. Among its instances, 7 is no object and {"x":1}
  // lacks coordinates, so both are skipped, and of the two complete ones only the first is kept.
  writeFile(path, R"({"background":{"attributes":{"id":"9","name":"Mine"},"id":"10000042","images":[],)"
                  R"("instances":[7,{"x":1},{"x":1,"y":2,"z":3,"tag":"first"},{"x":1,"y":2,"z":3,"tag":"second"}]},)"
                  R"("characters":[{"attributes":{"name":"No id"}},7,{"attributes":[]},)"
                  R"({"attributes":{"id":10000003},"images":{},"sounds":"x","programs":{},"instances":[1,"a",{"x":1,"y":2,"z":9}]}]})");
  PEInstance::leaveAll();
  endFrame();
  const picojson::value project = parseJson(readFile(path));
  PECharacterLoader loader(include, folders, stage, editor.get());
  PECharacter* backdrop = loader.readBackdrop(projectMember(project, "background"));
  EXPECT_EQ(backdrop->getName(), PECharacter::defaultBackdropName());
  // The list of images was empty, so the loader made this pose itself from the top-level id.
  ASSERT_EQ(backdrop->getPoseImages().size(), 1u);
  EXPECT_EQ(backdrop->getPoseImages()[0]->getId(), 10000042);
  EXPECT_TRUE(backdrop->getPoseImages()[0]->isBackdrop());
  ASSERT_EQ(backdrop->getInstances().size(), 1u);
  EXPECT_EQ((*backdrop->getInstances().begin())->tag, "first");

  std::vector<PECharacter*> read;
  for (const picojson::value& entry : projectMember(project, "characters").get<picojson::array>()) {
    // A null result marks an entry that cannot be read: one without an id, one that is no object
    // and one whose attributes are an array.
    if (PECharacter* character = loader.readCharacter(entry)) read.push_back(character);
  }
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0]->getName(), PECharacter::defaultSpriteName(10000003));
  // The last entry is kept although its images, sounds and programs have the wrong types; those
  // are passed over, as are the instances 1 and "a".
  EXPECT_EQ(read[0]->getInstances().size(), 1u);
  // The one instance read has z 9, and the next free place is one above it.
  EXPECT_EQ(editor->getTopZOrder(), 10);

  // Without a top-level id, the default backdrop pose is 10,000,001.
  PECharacter* plain = loader.readBackdrop(parsed(R"({"images":[]})"));
  EXPECT_EQ(plain->getPoseImages()[0]->getId(), 10000001);
  // Role 1 was set at the start of the test, and under it no updatedAt is written.
  EXPECT_EQ(text(read[0]->writeJson(false)).find("updatedAt"), std::string::npos);
}

TEST_F(PEProjectJsonRoundTripTest, AHandWrittenProjectReadsAndWritesBackToTheSameText) {
  setRole(1);
  // To come back unchanged the text must already be in the writer's form: keys in alphabetical
  // order, no spaces, and the manual scale as a string. Role 1 keeps stamps out of the result.
  const std::string written =
      R"({"attributes":{"id":10000007,"manualScale":"1","name":"Cat"},)"
      R"("images":[{"anchorX":0.5,"anchorY":0.5,"brightness":1,"editorRotation":0,"id":10000008,"name":"",)"
      R"("rotation":0,"scale":1,"scrollX":0,"scrollY":0,"sizeX":40,"sizeY":20}],)"
      R"("instances":[{"scale":1,"x":12.5,"y":-40,"z":3}],)"
      R"("programs":[{"attributes":{"type":"program"},"program":[{"call":"~onStart","callArgs":[]},)"
      R"({"call":"@forward","callArgs":["10"]}]}],"showblocks":[],"sounds":[]})";
  PECharacterLoader loader(include, folders, stage, editor.get());
  PECharacter* character = loader.readCharacter(parsed(written));
  ASSERT_NE(character, nullptr);
  // The pose has an empty name in the file. It is shown under a name made from the character's and
  // the 8 of 10000008, yet is written back as empty.
  EXPECT_EQ(character->getPoseImages()[0]->getName(), "Cat-8");
  EXPECT_EQ(text(character->writeJson(false)), written);
}

}  // namespace
}  // namespace stagetest
