// A shared work holding one huge text (a description, a literal a "say"
// block shows) is imported and opened as a child would drop it on the window:
// it opens within a bounded amount of memory, its texts cut to what a project
// holds, or it is refused with a message. Before, such a text took hundreds
// of bytes of memory per byte and a 20 MB one several gigabytes.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/home/HomeEntryFixture.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/Label.h"
#include "support/MemoryGuard.h"
#include "support/TestEnvironment.h"
#include "support/ZipArchiveWriter.h"
#include "utils/PEStringUtils.h"
#include "utils/PETextLimits.h"

namespace uitest {
namespace {

using halcytest::MemoryGuard;
using halcytest::residentMb;

// Words of both languages, about `bytes` long.
std::string words(size_t bytes) {
  static const char* const kWords[] = {"sun ",   "cat ",
                                       "jump ",  "\xE3\x81\xAD\xE3\x81\x93 ",
                                       "robot ", "\xE3\x81\x8C\xE3\x81\xA3\xE3\x81\x93\xE3\x81\x86 "};
  std::string text;
  text.reserve(bytes + 16);
  // Picked at random, so that the text packs about as tightly as writing does.
  uint32_t state = 12345;
  while (text.size() < bytes) {
    state = state * 1103515245u + 12345u;
    text += kWords[(state >> 16) % 6];
  }
  return text;
}

class HugeTextImportTest : public HomeEntryTest {
 protected:
  // A package whose project file holds the attributes and a cat whose
  // program says the text.
  std::string package(const std::string& name, const std::string& description, const std::string& said,
                      const std::string& title = "Huge") {
    if (folder_.empty()) folder_ = halcytest::makeTemporaryFolder("huge");
    const std::string path = folder_ + "/" + name;
    const std::string project =
        R"({"attributes":{"name":")" + title + R"(","description":")" + description +
        R"("},"background":{"attributes":{"id":"1"},"images":[],"instances":[{"x":"0","y":"0","z":"0"}]},)"
        R"("characters":[{"attributes":{"id":"10000001","name":"Cat"},"images":[],)"
        R"("programs":[{"attributes":{"type":"program","x":20,"y":20},"program":[{"call":"~onStart","callArgs":[]},)"
        R"({"call":"@say","callArgs":[")" +
        said + R"(","2"]}]}],"instances":[{"x":"0","y":"0","z":"1"}]}]})";
    halcytest::ZipArchiveWriter(path).file("project.json", project);
    return path;
  }

  std::string folder_;
};

TEST_F(HugeTextImportTest, AWorkWithHugeTextsOpensWithinBoundedMemoryItsTextsCut) {
  const std::string dropped = package("huge.halcyproj", words(6 << 20), words(1536 << 10), words(3000));
  ASSERT_LT(std::filesystem::file_size(dropped), 3u << 20) << "text packs well";
  const long before = residentMb("VmRSS:");
  ProgrammingScene* scene = nullptr;
  {
    MemoryGuard guard(before + 1500);
    enterWith("file:///" + dropped);
    scene = programmingScene();
    ASSERT_NE(scene, nullptr) << runningClass();
    frames(10);
  }
  const long peak = residentMb("VmHWM:");
  std::printf("resident before %ld MB, at most %ld MB while importing and opening\n", before, peak);
#if !defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer's shadow memory and the quarantine of freed blocks add
  // to every allocation: the bound holds for the build people run.
  EXPECT_LT(peak - before, 250) << "resident memory rose from " << before << " MB to " << peak << " MB";
#endif

  // The title is one a title box holds.
  ASSERT_NE(scene->project, nullptr);
  EXPECT_EQ(static_cast<size_t>(utf8Length(scene->project->getName(""))), kMaxTitleCharacters);
  PEProgramEditor* editor = scene->editor;
  ASSERT_NE(editor, nullptr);
  // The project holds a description a box can show, and its label lays out
  // what the window shows of it, ending with an ellipsis.
  EXPECT_EQ(static_cast<size_t>(utf8Length(editor->description)), kMaxDescriptionCharacters);
  std::vector<engine::Label*> labels;
  collect(editor->getNameNode(), labels);
  const engine::Label* shown = nullptr;
  for (engine::Label* label : labels) {
    if (label->getString() == editor->description) shown = label;
  }
  ASSERT_NE(shown, nullptr) << "no label shows the description";
  ASSERT_FALSE(shown->getLettersInfo().empty());
}

TEST_F(HugeTextImportTest, AProjectFileTooLargeToReadIsRefusedWithAMessage) {
  const std::string dropped = package("too large.halcyproj", words(20 << 20), "hello");
  const long before = residentMb("VmRSS:");
  MemoryGuard guard(before + 1500);
  HomeScene* home = enterWith("file:///" + dropped);
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(showsDone(home, "Failed to import the content"));
  EXPECT_EQ(runningClass(), "HomeScene");
  const long peak = residentMb("VmHWM:");
  EXPECT_LT(peak - before, 250) << "resident memory rose from " << before << " MB to " << peak << " MB";
  // Nothing of it stays.
  std::error_code error;
  size_t works = 0;
  const std::string own = AppDelegate::getInstance()->getProjectsFolder("projects");
  for (const auto& item : std::filesystem::directory_iterator(own, error)) works += item.is_directory();
  EXPECT_EQ(works, 0u);
}

}  // namespace
}  // namespace uitest
