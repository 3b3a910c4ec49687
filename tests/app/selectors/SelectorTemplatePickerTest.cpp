// The New work dialog's picker: the templates available now that have a
// name, the blank template whenever fewer than three would show, plain
// tiles, and a tap that copies the template into the own works and opens the
// copy.
#include <fstream>

#include "app/selectors/SelectorMineFixture.h"
#include "utils/PETimeUtils.h"

namespace uitest {
namespace {

constexpr int kBlank = HomeProjectSelectorMine::kBlankTemplateId;

class SelectorTemplatePickerTest : public SelectorMineTest {
 protected:
  void SetUp() override {
    SelectorMineTest::SetUp();
    if (HasFatalFailure()) return;
    setMockTime("20260601-120000");
    now = getCurrentTime();
  }
  void TearDown() override {
    setMockTime("");
    SelectorMineTest::TearDown();
  }
  std::string window(int64_t from, int64_t to) const {
    return R"(,"start_at":")" + std::to_string(now + from) + R"(","end_at":")" + std::to_string(now + to) + "\"";
  }
  // The blank template known to the store, as the shipped own works bring it.
  void storeBlank() {
    PEProjectDatabase* store = manager->getDatabase();
    PEProjectDatabase::Project row;
    row.id = kBlank;
    row.name = "Blank";
    row.selector_id = store->findSelectorIdByName("projects");
    ASSERT_TRUE(PEProjectManager::upsertProject(store, row));
    platform::createDirectories(folderOf(kBlank));
  }
  // The own works list file's entries besides the given id.
  static std::vector<std::pair<int, std::string>> ownEntries() {
    picojson::value document;
    const std::string text = readFile(AppDelegate::getInstance()->getSelectorJsonPath("projects"));
    picojson::parse(document, text);
    std::vector<std::pair<int, std::string>> entries;
    if (!document.is<picojson::object>() || !document.get("projects").is<picojson::array>()) return entries;
    for (const picojson::value& entry : document.get("projects").get<picojson::array>()) {
      const int id = std::stoi(entry.get("id").to_str());
      const picojson::value& name = entry.get("name");
      entries.push_back({id, name.is<picojson::object>() ? name.get("en").to_str() : name.to_str()});
    }
    return entries;
  }

  int64_t now = 0;
};

TEST_F(SelectorTemplatePickerTest, OnlyAvailableNamedTemplatesAndTheBlankOneWhenFewerThanThree) {
  storeBlank();
  const struct {
    const char* name;
    std::vector<Work> works;
    std::vector<std::string> tiles;
  } cases[] = {
      {"one available",
       {{10000301, "Maze", {}, ""},
        {10000302, "Race", {}, window(-100, -1)},
        {10000304, "Soon", {}, window(1, 100)},
        {20000001, "Mine", {}, ""},
        {10000400, "Not a template", {}, ""}},
       {"Maze", "Blank"}},
      {"a window that holds now", {{10000302, "Race", {}, window(-1, 0)}, {10000301, "Maze", {}, ""}},
       {"Race", "Maze", "Blank"}},
      {"three", {{10000301, "Maze", {}, ""}, {10000302, "Race", {}, ""}, {10000305, "Quiz", {}, ""}},
       {"Maze", "Race", "Quiz"}},
      // Listed already: not a second time.
      {"blank listed", {{kBlank, "Blank", {}, ""}, {10000301, "Maze", {}, ""}}, {"Blank", "Maze"}},
      {"none", {{20000001, "Mine", {}, ""}}, {"Blank"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeWorks("projects", c.works);
    manager->setSearchTitle("Maze");
    RecordingMine* picker = loadedMine(HomeProjectSelectorMine::kTemplateMode);
    // The picker's search is cleared whatever the own works tab left.
    EXPECT_EQ(manager->getSearchTitle(), "");
    EXPECT_EQ(tileNames(picker), c.tiles);
    for (PEButton* tile : picker->getItems()) {
      EXPECT_EQ(tile->getContentSize(), Size(170, 148));
      EXPECT_TRUE(buttonsIn(tile->getNode()).empty());
    }
    EXPECT_EQ(picker->getSortButton(), nullptr);
    EXPECT_EQ(picker->getSearchBox(), nullptr);
    EXPECT_TRUE(picker->getTrackedProjects().empty());
    picker->removeFromParent();
  }
}

TEST_F(SelectorTemplatePickerTest, TheBlankTemplatesCopyTakesTheDefaultNameAndOpens) {
  storeBlank();
  writeWorks("projects", {{20000001, "Mine", {}, ""}});
  RecordingMine* picker = loadedMine(HomeProjectSelectorMine::kTemplateMode);
  PEProjectRef* blank = projectNamed(picker, "Blank");
  ASSERT_NE(blank, nullptr);
  user()->setScrollOffset("projects", 40);
  picker->retain();
  picker->openProject(blank);
  ASSERT_TRUE(frameUntil([] { return runningClass() != "TestScreen"; }));
  EXPECT_TRUE(picker->isClosing());
  // A new work: the own works open at their top next time.
  EXPECT_FALSE(user()->hasScrollOffset("projects"));
  picker->release();
  std::vector<std::pair<int, std::string>> made;
  for (const auto& entry : ownEntries()) {
    if (entry.first != 20000001) made.push_back(entry);
  }
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(PEProjectManager::isMyProjectId(made[0].first));
  EXPECT_EQ(made[0].second, PEProjectManager::getNewProjectName(made[0].first));
}

TEST_F(SelectorTemplatePickerTest, ANamedTemplatesCopyKeepsItsNameAndALateCopyIsNotOpened) {
  writeWorks("projects", {{10000301, "Maze", {{"name", "Maze"}}, ""}});
  for (bool closed : {true, false}) {
    SCOPED_TRACE(closed);
    RecordingMine* picker = loadedMine(HomeProjectSelectorMine::kTemplateMode);
    PEProjectRef* maze = projectNamed(picker, "Maze");
    ASSERT_NE(maze, nullptr);
    picker->openProject(maze);
    // The whole screen is being rebuilt before the copy is there.
    if (closed) picker->finish();
    const size_t before = ownEntries().size();
    ASSERT_TRUE(frameUntil([before] { return ownEntries().size() > before || runningClass() != "TestScreen"; }));
    if (closed) {
      frames(5);
      EXPECT_EQ(runningClass(), "TestScreen");
    } else {
      // The copy opens once its files are written, which takes its own time.
      EXPECT_TRUE(frameUntil([] { return runningClass() != "TestScreen"; }));
    }
    EXPECT_EQ(ownEntries().front().second, "Maze");
    EXPECT_TRUE(PEProjectManager::isMyProjectId(ownEntries().front().first));
  }
}

TEST_F(SelectorTemplatePickerTest, ANewWorkOpensWithoutAnotherCopy) {
  writeWorks("projects", {{10000301, "Maze", {}, ""}});
  RecordingMine* picker = loadedMine(HomeProjectSelectorMine::kTemplateMode);
  PEProjectRef* maze = projectNamed(picker, "Maze");
  ASSERT_NE(maze, nullptr);
  maze->isNew = true;
  picker->openProject(maze);
  EXPECT_TRUE(picker->isClosing());
  frames(5);
  EXPECT_NE(runningClass(), "TestScreen");
  EXPECT_EQ(ownEntries().size(), 1u);
}

}  // namespace
}  // namespace uitest
