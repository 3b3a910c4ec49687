// A shared work holding very many blocks, characters, instances or list
// items, or blocks nested very deeply, is imported as a child would drop it
// on the window: at the limits it opens, its largest script shown, within a
// bounded amount of memory; past them, or nested too deeply to read, it is
// refused with a message and nothing is listed. Before, 20,000 "say" blocks
// took 1.8 GB once their script was shown, and a package under the size
// limit could hold ten times as many.
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <filesystem>
#include <string>

#include "app/home/HomeEntryFixture.h"
#include "editor/PEProgramEditor.h"
#include "stage/PECharacter.h"
#include "support/MemoryGuard.h"
#include "support/TestEnvironment.h"
#include "support/ZipArchiveWriter.h"
#include "utils/PEProjectLimits.h"

namespace uitest {
namespace {

using halcytest::MemoryGuard;
using halcytest::residentMb;

constexpr int32_t kCatId = 10000001;

// What a package's project holds besides one cat with one program.
struct Contents {
  int64_t sayBlocks = 0;   // "say … for … secs", three blocks each as the limits count them
  int64_t characters = 1;  // the cat and as many more as it takes
  int64_t instances = 1;   // of the cat
  int64_t listItems = 0;   // of one list in the cat's variables
  std::string program;     // in place of the say blocks, when given
};

// A package of one cat and its program, with one figure changed.
Contents with(int64_t Contents::*field, int64_t value) {
  Contents contents;
  contents.*field = value;
  return contents;
}
Contents withProgram(const std::string& program) {
  Contents contents;
  contents.program = program;
  return contents;
}

// Each "say" counts once for its call and once for each of its two arguments.
constexpr int64_t kBlocksPerSay = 3;

std::string projectOf(const Contents& contents) {
  std::string program = R"({"call":"~onStart","callArgs":[]})";
  if (!contents.program.empty()) program += "," + contents.program;
  for (int64_t i = 0; i < contents.sayBlocks; ++i)
    program += R"(,{"call":"@say","callArgs":["hi )" + std::to_string(i) + R"(","2"]})";
  std::string instances;
  for (int64_t i = 0; i < contents.instances; ++i) {
    instances += (i == 0 ? "" : ",") + std::string(R"({"x":")") + std::to_string(i % 400) + R"(","y":"0","z":"1")";
    if (i == 0 && contents.listItems > 0) {
      instances += R"(,"variables":{"$list":[)";
      for (int64_t item = 0; item < contents.listItems; ++item) instances += (item == 0 ? "\"" : ",\"") + std::to_string(item % 10) + "\"";
      instances += "]}";
    }
    instances += "}";
  }
  std::string characters = R"({"attributes":{"id":")" + std::to_string(kCatId) +
                           R"(","name":"Cat"},"images":[],"programs":[{"attributes":{"type":"program","x":20,"y":20},)"
                           R"("program":[)" + program + R"(]}],"instances":[)" + instances + "]}";
  for (int64_t i = 1; i < contents.characters; ++i) {
    characters += R"(,{"attributes":{"id":")" + std::to_string(kCatId + i) +
                  R"(","name":"C"},"images":[],"programs":[],"instances":[{"x":"0","y":"0","z":"1"}]})";
  }
  return R"({"attributes":{"name":"Many"},"background":{"attributes":{"id":"1"},"images":[],)"
         R"("instances":[{"x":"0","y":"0","z":"0"}]},"characters":[)" + characters + "]}";
}

// A chain of `depth` blocks, each inside the one before: loops in loops, or
// a value of a value.
std::string nested(int depth, bool values) {
  std::string opening = values ? R"({"call":"@say","callArgs":[)" : R"({"call":"~loop","callArgs":[],"children":[)";
  std::string text;
  text.reserve(static_cast<size_t>(depth) * (opening.size() + 2) + 16);
  for (int i = 0; i < depth; ++i) text += opening;
  text += values ? R"("end")" : R"({"call":"@say","callArgs":["end","2"]})";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

class ProjectLimitsImportTest : public HomeEntryTest {
 protected:
  std::string package(const std::string& name, const Contents& contents) {
    if (folder_.empty()) folder_ = halcytest::makeTemporaryFolder("limits");
    const std::string path = folder_ + "/" + name;
    halcytest::ZipArchiveWriter(path).file("project.json", projectOf(contents));
    return path;
  }

  static size_t ownWorks() {
    std::error_code error;
    size_t works = 0;
    const std::string own = AppDelegate::getInstance()->getProjectsFolder("projects");
    for (const auto& item : std::filesystem::directory_iterator(own, error)) works += item.is_directory();
    return works;
  }

  // Drops the package and expects it refused with the import's message,
  // leaving no work and little memory behind.
  void expectRefused(const std::string& dropped) {
    const long before = residentMb("VmRSS:");
    MemoryGuard guard(before + 1500);
    HomeScene* home = enterWith("file:///" + dropped);
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(showsDone(home, "Failed to import the content"));
    EXPECT_EQ(runningClass(), "HomeScene");
    EXPECT_EQ(ownWorks(), 0u) << "nothing of it stays";
    const long peak = residentMb("VmHWM:");
    EXPECT_LT(peak - before, 250) << "resident memory rose from " << before << " MB to " << peak << " MB";
  }

  std::string folder_;
};

TEST_F(ProjectLimitsImportTest, AWorkAtEveryLimitOpensWithItsScriptShownWithinBoundedMemory) {
  // All limits at once: the worst package the importer takes.
  Contents contents;
  contents.sayBlocks = kMaxImportedBlocks / kBlocksPerSay - 1;
  contents.characters = kMaxImportedCharacters;
  contents.instances = kMaxImportedInstances - kMaxImportedCharacters;
  contents.listItems = kMaxImportedListItems;
  const std::string dropped = package("at the limits.halcyproj", contents);
  frames(3);
  const long before = residentMb("VmRSS:");
  MemoryGuard guard(before + 1500);
  enterWith("file:///" + dropped);
  ProgrammingScene* scene = programmingScene();
  ASSERT_NE(scene, nullptr) << runningClass();
  PEProgramEditor* editor = scene->editor;
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->getCharacters().size(), static_cast<size_t>(kMaxImportedCharacters) + 1) << "and the backdrop";
  PECharacter* cat = editor->findCharacter(kCatId);
  ASSERT_NE(cat, nullptr);
  // The cat's script view, with every block of its one program shown.
  editor->onCharacterSelected(cat);
  for (int i = 0; i < 600 && editor->getEditingState() != 1; ++i) frame();
  ASSERT_EQ(editor->getEditingState(), 1);
  EXPECT_EQ(editor->getCurrentCharacter(), cat);
  frames(10);
  const long peak = residentMb("VmHWM:");
  std::printf("resident before %ld MB, at most %ld MB while importing, opening and showing the script\n", before,
              peak);
#if !defined(__SANITIZE_ADDRESS__)
  // The window's executable starts at about 190 MB; with this, it stays
  // within 500 MB. (AddressSanitizer's shadow memory and quarantine add to
  // every allocation: the bound holds for the build people run.)
  EXPECT_LT(peak - before, 300) << "resident memory rose from " << before << " MB to " << peak << " MB";
#endif
}

struct Refused {
  const char* name;
  Contents contents;
};

void PrintTo(const Refused& refused, std::ostream* out) { *out << refused.name; }

class ProjectPastALimitTest : public ProjectLimitsImportTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(ProjectPastALimitTest, IsRefusedWithAMessageAndNothingListed) {
  expectRefused(package("past the limit.halcyproj", GetParam().contents));
}

INSTANTIATE_TEST_SUITE_P(EachLimit, ProjectPastALimitTest,
                         ::testing::Values(Refused{"blocks", with(&Contents::sayBlocks, kMaxImportedBlocks / kBlocksPerSay + 1)},
                                           Refused{"characters", with(&Contents::characters, kMaxImportedCharacters + 1)},
                                           Refused{"instances", with(&Contents::instances, kMaxImportedInstances + 1)},
                                           Refused{"listItems", with(&Contents::listItems, kMaxImportedListItems + 1)}),
                         [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

class ProjectNestedTooDeeplyTest : public ProjectLimitsImportTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ProjectNestedTooDeeplyTest, IsRefusedWithoutACrash) {
  expectRefused(package("deep.halcyproj", withProgram(nested(100000, GetParam()))));
}

INSTANTIATE_TEST_SUITE_P(LoopsOrValues, ProjectNestedTooDeeplyTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "ValuesInValues" : "LoopsInLoops");
                         });

TEST_F(ProjectLimitsImportTest, BlocksNestedAsDeeplyAsTheReaderTakesOpenAndShow) {
  // The reader takes JSON nested up to 100 levels; each block nests two.
  // Laid out in a moment: a value in a value was laid out twice as often for
  // each level, and 30 of them took minutes.
  const std::string dropped = package("nested.halcyproj", withProgram(nested(40, false) + "," + nested(44, true)));
  enterWith("file:///" + dropped);
  ProgrammingScene* scene = programmingScene();
  ASSERT_NE(scene, nullptr) << runningClass();
  PECharacter* cat = scene->editor->findCharacter(kCatId);
  ASSERT_NE(cat, nullptr);
  scene->editor->onCharacterSelected(cat);
  for (int i = 0; i < 600 && scene->editor->getEditingState() != 1; ++i) frame();
  EXPECT_EQ(scene->editor->getEditingState(), 1);
  EXPECT_GT(cat->countBlocks(0), 40) << "the loops and the say";
}

}  // namespace
}  // namespace uitest
