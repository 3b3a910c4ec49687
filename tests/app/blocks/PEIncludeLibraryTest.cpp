/*
 * Creates small JSON block files in a temporary bundle, the user's include folder and a project
 * folder, then checks what PECharacter::createFromIncludes reads from them. Each file's definition
 * carries its own name, so the set of names found on the library shows which files were used. The
 * last test lends one library's blocks to two characters and checks that they share the same
 * objects. Language, listener manager and autorelease pool are shared between tests, so TearDown
 * resets them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "BundleFolder.h"
#include "CharacterFixture.h"
#include "platform/Platform.h"
#include "support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

using blocktest::writeText;

// Yields two scripts: a defineAction whose id and label are the name, and a program that calls it,
// so one file supplies a definition and a program. The name goes in unescaped and must hold no
// quotes or backslashes.
std::string definitionList(const std::string& name) {
  return R"([{"attributes":{"blockType":"defineAction","definitionId":")" + name +
         R"("},"input":[{"type":"inLabel","value":")" + name +
         R"("}]},)"
         R"({"attributes":{},"program":[{"call":")" +
         name + R"(","callArgs":[]}]}])";
}

class PEIncludeLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bundle_ = bundleFolder_.path();
    // "default" has a Japanese variant and "extra" has none, which the language check relies on.
    // secret.json is valid but lies outside include/, so reading it would show up as "@secret".
    writeText(bundle_ + "include/default.json", definitionList("@en"));
    writeText(bundle_ + "include/default-ja.json", definitionList("@ja"));
    writeText(bundle_ + "include/extra.json", definitionList("@extra"));
    writeText(bundle_ + "include/broken.json", "[{");
    writeText(bundle_ + "secret.json", definitionList("@secret"));
    userInclude_ = AppDelegate::getInstance()->getUserDataFolder("") + "/include/";
  }

  void TearDown() override {
    AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
    PEListenerManager::destroyInstance();
    PEObject::drainAutoreleasePool();
  }

  // A set drops order and duplicates, so comparisons with it show which names are present, not how
  // often.
  static std::set<std::string> names(const PECharacter* character) {
    std::set<std::string> found;
    for (const PEBlock* definition : character->getDefinitions()) found.insert(definition->getName());
    return found;
  }

  blocktest::BundleFolder bundleFolder_{"include-bundle"};
  std::string bundle_;
  std::string userInclude_;
};

TEST_F(PEIncludeLibraryTest, BundleFilesAreCopiedForTheUserAndRead) {
  // A stale copy of the user's is replaced; a file only the user has stays.
  writeText(userInclude_ + "default.json", definitionList("@stale"));
  writeText(userInclude_ + "mine.json", definitionList("@mine"));
  // Three of the eight names give definitions. The absent file, the malformed JSON and the three
  // names pointing outside the folder are skipped without spoiling the rest.
  PECharacter* library = PECharacter::createFromIncludes(
      0, {"default", "extra", "missing", "mine", "broken", "../secret", "/etc/passwd", ".."}, "");
  EXPECT_EQ(library->getName(), "default");
  EXPECT_EQ(names(library), (std::set<std::string>{"@en", "@extra", "@mine"}));
  EXPECT_NE(fs::file_size(userInclude_ + "default.json"), 0u);
  std::ifstream copy(userInclude_ + "default.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), definitionList("@en"));
  // "../secret" taken relative to the user's include folder would land here.
  EXPECT_FALSE(fs::exists(AppDelegate::getInstance()->getUserDataFolder("") + "/secret.json"));

  // Built in: definitions at hide level 2, programs at 3, no ids.
  for (const PEBlock* definition : library->getDefinitions()) {
    EXPECT_TRUE(definition->isBuiltIn());
    EXPECT_EQ(definition->getHideLevel(), 2);
    EXPECT_FALSE(definition->isDeleteMode());
  }
  for (const PEBlock* program : library->getPrograms()) {
    EXPECT_EQ(program->getHideLevel(), 3);
    EXPECT_EQ(program->getId(), 0);
  }
  EXPECT_TRUE(library->getBlocksById().empty());

  AppDelegate::getInstance()->setLanguage(engine::LanguageType::JAPANESE);
  // "default" now resolves to default-ja.json, while "extra" falls back to its plain file. A name
  // may also carry the .json ending.
  EXPECT_EQ(names(PECharacter::createFromIncludes(0, {"default", "extra.json"}, "")),
            (std::set<std::string>{"@ja", "@extra"}));
  EXPECT_TRUE(PECharacter::createFromIncludes(0, {}, "")->getDefinitions().empty());
}

TEST_F(PEIncludeLibraryTest, TheProjectIncludeFolderReadsOnlyItsOwnRegularFiles) {
  const std::string folder = halcytest::makeTemporaryFolder("project-include");
  writeText(folder + "a.json", definitionList("@a"));
  fs::create_directories(folder + "sub");
  writeText(folder + "sub/b.json", definitionList("@b"));
  // The link's target exists and parses, so following it would add "@secret" to the names.
  fs::create_symlink(bundle_ + "secret.json", folder + "link.json");
  // The folder is passed without its trailing slash, and its files are read although the list
  // names just "default".
  PECharacter* library = PECharacter::createFromIncludes(0, {"default"}, folder.substr(0, folder.size() - 1));
  EXPECT_EQ(names(library), (std::set<std::string>{"@a", "@en"}));
}

TEST_F(PEIncludeLibraryTest, OneLibraryLendsTheSameBlocksToEveryCharacter) {
  PECharacter* library = PECharacter::createFromIncludes(0, {"default", "extra"}, "");
  PECharacter* cat = PECharacter::create(10000001, "Cat");
  PECharacter* dog = PECharacter::create(10000002, "Dog");
  // All three are held past the drain below, after which the counts are read.
  for (PECharacter* character : {library, cat, dog}) character->retain();
  for (PECharacter* character : {cat, dog}) {
    character->addIncludedBlocks(library);
    EXPECT_EQ(character->getDefinitions(), library->getDefinitions());
    EXPECT_EQ(character->getPrograms(), library->getPrograms());
    EXPECT_EQ(character->findDefinition("@en"), library->findDefinition("@en"));
    EXPECT_TRUE(character->getBlocksById().empty());
  }
  // The characters' own definitions come after the lent ones.
  cat->loadProgramsFromJson(parseJson(definitionList("@own")), false);
  // Starting at -1 makes the expected order 0 if nothing were lent; with lent orders 0 and 1 it
  // would be 2.
  int highestLent = -1;
  for (const PEBlock* definition : library->getDefinitions()) {
    highestLent = std::max(highestLent, definition->getDefinitionOrder());
  }
  EXPECT_EQ(cat->findDefinition("@own")->getDefinitionOrder(), highestLent + 1);
  PEObject::drainAutoreleasePool();
  // One reference each for library, cat and dog.
  for (const PEBlock* definition : library->getDefinitions()) EXPECT_EQ(definition->getRefCount(), 3);
  for (PECharacter* character : {library, cat, dog}) character->release();
}

}  // namespace
