// The own works tab's list: only own projects, the title search, the two
// sort orders, pages of the per-page setting with their buttons, the large
// and small tiles, the lock mark and the counts that are dimmed while a work
// is not shared now.
#include "app/selectors/SelectorMineFixture.h"
#include "engine/2d/Sprite.h"
#include "selectors/ProjectListBand.h"
#include "selectors/ProjectTile.h"
#include "selectors/ProjectTileParts.h"
#include "ui/PEInputBox.h"
#include "ui/PESelectBox.h"

namespace uitest {
namespace {

// Listing and tracking follow different rules. The id 10000301 is not an own one and is left out.
// A work is tracked for a shared id such as 30000050 or for its review status alone, while the
// shared id 123 does not count, so "Old id" is listed but not tracked.
TEST_F(SelectorMineTest, OnlyOwnProjectsAreListedAndEverySharedOneIsTracked) {
  writeWorks("projects", {{20000001, "Mine", {}, ""},
                          {10000301, "Template", {}, ""},
                          {20000002, "Shared", {}, R"(,"sharedProjectId":"30000050")"},
                          {20000003, "Reviewed", {}, R"(,"review_status":"2")"},
                          {20000004, "Old id", {}, R"(,"sharedProjectId":"123")"}});
  RecordingMine* mine = loadedMine();
  EXPECT_EQ(tileNames(mine), (std::vector<std::string>{"Mine", "Shared", "Reviewed", "Old id"}));
  std::vector<int> tracked;
  for (const auto& [id, project] : mine->getTrackedProjects()) tracked.push_back(id);
  EXPECT_EQ(tracked, (std::vector<int>{20000002, 20000003}));
  // The band is there, the list below it.
  ASSERT_NE(mine->getSortButton(), nullptr);
  ASSERT_NE(mine->getSearchBox(), nullptr);
  // The band takes 50 of the 480 points of height and leaves 430 for the list.
  EXPECT_EQ(mine->getScrollingLayer()->getContentSize(), Size(760, 430));
  EXPECT_EQ(mine->getSortButton()->getPosition(), Vec2(165, 450));
  // The page buttons mirror each other, 35 points from either edge: 35 on the left and 760 - 35 =
  // 725 on the right.
  EXPECT_EQ(mine->getPrevPageButton()->getPosition(), Vec2(35, 450));
  EXPECT_EQ(mine->getNextPageButton()->getPosition(), Vec2(725, 450));
  EXPECT_EQ(mine->getSearchBox()->getPosition(), Vec2(695, 450));
}

// The cases share one list and one manager, so each search replaces the one before. The last one,
// with an empty text, shows that all works come back.
TEST_F(SelectorMineTest, TheTitleSearchIsACaseSensitiveByteSubstring) {
  writeWorks("projects", {{20000001, "Rocket", {}, ""},
                          {20000002, "rocket ship", {}, ""},
                          {20000003, "Space rocket", {}, ""},
                          {20000004, "ロケット", {}, ""}});
  RecordingMine* mine = loadedMine();
  const struct {
    const char* filter;
    std::vector<std::string> names;
    int pages;
  } cases[] = {
      {"rocket", {"rocket ship", "Space rocket"}, 1},
      {"Rock", {"Rocket"}, 1},
      {"ケッ", {"ロケット"}, 1},
      {"ROCKET", {}, 0},
      {"", {"Rocket", "rocket ship", "Space rocket", "ロケット"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    // As the search box hands it over when its keyboard goes.
    mine->getSearchBox()->setText(c.filter);
    // Setting the text alone does not search; the end of the keyboard input hands the text on and
    // starts the reload.
    mine->getSearchBox()->onKeyboardDismissed();
    // The reload starts in a later frame. Without these frames the wait below could find the list
    // not loading yet and end at once.
    frames(3);
    ASSERT_TRUE(frameUntil([mine] { return !mine->isLoading(); }));
    EXPECT_EQ(tileNames(mine), c.names);
    EXPECT_EQ(manager->getSearchTitle(), c.filter);
    // A search without a match gives 0 pages, while the current page remains 1 and not 0.
    EXPECT_EQ(manager->getTotalPages(), c.pages);
    EXPECT_EQ(manager->getCurrentPage(), 1);
    // The text must still stand in the box after the reload, so the user can see what the list is
    // filtered by.
    EXPECT_EQ(mine->getSearchBox()->getText(), c.filter);
  }
}

// The ids and names are mixed so that the file order, the date order and the name order all
// differ, and no expected result can come from another order.
TEST_F(SelectorMineTest, SortsByIdNewestFirstOrByNameInByteOrder) {
  writeWorks("projects", {{20000005, "beta", {}, ""},
                          {20000002, "Alpha", {}, ""},
                          {20000009, "alpha", {}, ""},
                          {20000001, "alp", {}, ""},
                          {20000007, "Beta", {}, ""}});
  RecordingMine* mine = loadedMine();
  // Before a sort is chosen the works keep the order of the file, and the button shows the plain
  // word "Sort".
  EXPECT_EQ(tileNames(mine), (std::vector<std::string>{"beta", "Alpha", "alpha", "alp", "Beta"}));
  EXPECT_EQ(ProjectListBand::sortLabel(mine->getSortButton())->getString(), "Sort");

  // By date means by id, highest first: 20000009, 20000007, 20000005, 20000002, 20000001. By name
  // compares bytes, so "A" (65) and "B" (66) come before "a" (97), and "alp" before "alpha".
  const struct {
    const char* row;
    int sortBy;
    std::vector<std::string> names;
  } cases[] = {
      {"Sort by date", 1, {"alpha", "Beta", "beta", "Alpha", "alp"}},
      // Capitals first; a name before the longer ones it begins.
      {"Sort by name", 2, {"Alpha", "Beta", "alp", "alpha", "beta"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    // A page other than 1 is set on purpose, so that the return to page 1 after the choice can be
    // seen.
    manager->setCurrentPage(3);
    tapNode(mine->getSortButton());
    PESelectBox* menu = PESelectBox::getCurrent();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(showsText(menu, "Sort by date"));
    EXPECT_TRUE(showsText(menu, "Sort by name"));
    // Calls the menu's selection handler with the row's text, as a choice of that row would.
    menu->onSelect(ProjectListBand::sortLabel(mine->getSortButton()), nullptr, c.row);
    EXPECT_EQ(PESelectBox::getCurrent(), nullptr);
    EXPECT_EQ(manager->getSortBy(), c.sortBy);
    EXPECT_EQ(ProjectListBand::sortLabel(mine->getSortButton())->getString(), c.row);
    // Reloaded on the next frame, from page 1.
    ASSERT_TRUE(frameUntil([mine] { return !mine->isLoading() && !mine->getItems().empty(); }));
    frames(2);
    EXPECT_EQ(tileNames(mine), c.names);
    EXPECT_EQ(manager->getCurrentPage(), 1);
  }
}

TEST_F(SelectorMineTest, PagesOfTheSettingWithTheirButtons) {
  // One work more than a page of 100 holds, which gives the smallest second page possible.
  writeWorks("projects", numbered(101));
  RecordingMine* mine = loadedMine();
  PEButton* previous = mine->getPrevPageButton();
  PEButton* next = mine->getNextPageButton();
  ASSERT_NE(previous, nullptr);
  ASSERT_NE(next, nullptr);
  // A button that leads nowhere is both disabled and dimmed to opacity 60, so the two are checked
  // together.
  const auto expectButtons = [&](bool back, bool forward) {
    EXPECT_EQ(previous->isEnabled(), back);
    EXPECT_EQ(next->isEnabled(), forward);
    EXPECT_EQ(previous->getNode()->getOpacity(), back ? 255 : 60);
    EXPECT_EQ(next->getNode()->getOpacity(), forward ? 255 : 60);
  };
  EXPECT_EQ(mine->getItems().size(), 100u);
  EXPECT_EQ(manager->getTotalPages(), 2);
  expectButtons(false, true);

  tapNode(next);
  ASSERT_TRUE(frameUntil([mine] { return !mine->isLoading(); }));
  frames(2);
  EXPECT_EQ(manager->getCurrentPage(), 2);
  // Page 2 starts at index 100, the 101st work.
  EXPECT_EQ(tileNames(mine), (std::vector<std::string>{"Work 101"}));
  expectButtons(true, false);

  // The one work of page 2 removed: the next load shows page 1.
  writeWorks("projects", numbered(100));
  // The manager still stands on page 2 when this load starts, but 100 works fill one page only, so
  // the page has to be brought back into range.
  reload(mine);
  EXPECT_EQ(manager->getCurrentPage(), 1);
  EXPECT_EQ(manager->getTotalPages(), 1);
  EXPECT_EQ(mine->getItems().size(), 100u);
  // On a single page there is nowhere to go, so both buttons are off.
  expectButtons(false, false);

  // Another per-page setting starts again at page 1.
  mine->setItemsPerPage(30);
  reload(mine);
  tapNode(next);
  ASSERT_TRUE(frameUntil([mine] { return !mine->isLoading(); }));
  frames(2);
  EXPECT_EQ(manager->getCurrentPage(), 2);
  // With 30 works a page, the first page ends at "Work 30".
  EXPECT_EQ(tileNames(mine).front(), "Work 31");
  tapNode(previous);
  ASSERT_TRUE(frameUntil([mine] { return !mine->isLoading(); }));
  frames(2);
  EXPECT_EQ(tileNames(mine).front(), "Work 1");
  mine->setItemsPerPage(30);
  EXPECT_EQ(manager->getCurrentPage(), 1);
}

// The first two works get large tiles side by side. The rest fill a grid of three small ones
// across, which starts at its second row because the large tiles take the place of the first.
TEST_F(SelectorMineTest, TwoLargeTilesThenTheSmallGridFromItsSecondRow) {
  writeWorks("projects", numbered(5));
  RecordingMine* mine = loadedMine();
  ASSERT_EQ(mine->getItems().size(), 5u);
  // The grid's spacing for three small tiles across 760 points.
  const float s = (760 - 3 * 170) / 4.0f;
  // Here s is (760 - 510) / 4 = 62.5. The large tiles are centred at x 192.5 and 567.5, the small
  // ones at 147.5, 380 and 612.5. The y values are negative, as they count down from the top of
  // the content, and the small row's centre comes to -416.
  const struct {
    const char* name;
    Size size;
    Vec2 position;
  } cases[] = {
      {"Work 1", Size(260, 272), Vec2(s + 130, -140)},
      {"Work 2", Size(260, 272), Vec2(760 - s - 130, -140)},
      // The grid's second row (208 high tiles, 20 between rows), 64 lower.
      {"Work 3", Size(170, 208), Vec2(s + 85, -10 - 228 - 114 - 64)},
      {"Work 4", Size(170, 208), Vec2(2 * s + 255, -10 - 228 - 114 - 64)},
      {"Work 5", Size(170, 208), Vec2(3 * s + 425, -10 - 228 - 114 - 64)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PEButton* tile = tileNamed(mine, c.name);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getContentSize(), c.size);
    // The positions come from float arithmetic, so they are compared with a small tolerance.
    EXPECT_NEAR(tile->getPositionX(), c.position.x, 0.01f);
    EXPECT_NEAR(tile->getPositionY(), c.position.y, 0.01f);
  }
  // The content reaches one gap below the small row; taller than the view,
  // so the list scrolls.
  PEScrollingLayer* layer = mine->getScrollingLayer();
  // This gives 540: the small row is centred 416 down and 208 high, so it ends at 520, with 20
  // left below it. The view is 430 high, so the content has to scroll.
  EXPECT_NEAR(layer->getScrollRect().size.height, 416 + 114 + 10, 0.01f);
  EXPECT_TRUE(layer->verticalScrollEnabled);

  // A rebuilt tile keeps its size.
  PEProjectRef* first = projectNamed(mine, "Work 1");
  // Rebuilding may put a new button in the old one's place, so the tile is looked up again
  // afterwards. One large and one small tile are tried, as the size must follow the tile's place
  // in the list.
  mine->updateProjectButton(first);
  EXPECT_EQ(mine->findProjectButton(first)->getContentSize(), Size(260, 272));
  mine->updateProjectButton(projectNamed(mine, "Work 4"));
  EXPECT_EQ(tileNamed(mine, "Work 4")->getContentSize(), Size(170, 208));
}

// The sprites of a tile's node placed at the point.
std::vector<engine::Sprite*> spritesAt(engine::Node* node, const Vec2& point) {
  std::vector<engine::Sprite*> found;
  // Only direct children are looked at, so a sprite inside a nested node is not found. To find a
  // count's icon the caller has to pass the node that holds it.
  for (engine::Node* child : node->getChildren()) {
    auto* sprite = dynamic_cast<engine::Sprite*>(child);
    if (sprite != nullptr && sprite->getPosition().distance(point) < 0.01f) found.push_back(sprite);
  }
  return found;
}

TEST_F(SelectorMineTest, TheLockMarkAndCountsDimmedUnlessTheWorkIsSharedNow) {
  // Signing in and allowing sharing rule out the user as a reason for dimmed counts, so the
  // differences below come from the works.
  user()->setSignedIn(true);
  user()->setAllowSharing(true);
  writeWorks("projects",
             {{20000001, "Shared", {},
               R"(,"lock":"1","sharedProjectId":"30000001","view":"1234","like":"5","liked":"1","review_status":"3")"},
              {20000002, "Local", {}, R"(,"view":"7","like":"2")"},
              {20000003, "Old share", {}, R"(,"sharedProjectId":"20000099","view":"8")"},
              {20000004, "Blocked", {}, R"(,"sharedProjectId":"30000002","view":"9","disableShare":"1")"}});
  RecordingMine* mine = loadedMine();
  // Four digits are shortened, 1234 to "1.2K", and a missing like count shows as "0". Three works
  // are dimmed for different reasons: "Local" has no shared id, "Old share" has one in the range
  // of own works, and "Blocked" has sharing disabled.
  const struct {
    const char* name;
    const char* views;
    const char* likes;
    bool lock;
    bool dimmed;
  } cases[] = {
      {"Shared", "1.2K", "5", true, false},
      {"Local", "7", "2", false, true},
      {"Old share", "8", "0", false, true},
      {"Blocked", "9", "0", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PEButton* tile = tileNamed(mine, c.name);
    ASSERT_NE(tile, nullptr);
    engine::Node* node = tile->getNode();
    const float w = node->getContentSize().width;
    // The lock is placed from the right edge, and the large and small tiles differ in width: x is
    // 244 on a tile 260 wide and 154 on one 170 wide.
    EXPECT_EQ(spritesAt(node, Vec2(w - 16, 48 + 25)).size(), c.lock ? 1u : 0u);
    for (const char* count : {c.views, c.likes}) {
      // The label is found by its text, so the two counts of each work are chosen to differ. With
      // equal counts the first match would be checked twice.
      engine::Label* label = labelShowing(node, count);
      ASSERT_NE(label, nullptr) << count;
      // The opacity is set on the node that holds the count, which dims its icon along with the
      // number.
      EXPECT_EQ(label->getParent()->getOpacity(), c.dimmed ? 60 : 255) << count;
    }
  }
}

// Neither work has a view count, so its views show "0". The likes are 5 and 6, so searching for
// "0" finds the views and not the likes.
TEST_F(SelectorMineTest, TheHeartOfALikedWorkIsPinkTheOtherIconsGrey) {
  writeWorks("projects", {{20000001, "Liked", {}, R"(,"sharedProjectId":"30000001","like":"5","liked":"1")"},
                          {20000002, "Not liked", {}, R"(,"sharedProjectId":"30000002","like":"6")"}});
  RecordingMine* mine = loadedMine();
  const struct {
    const char* name;
    const char* likes;
    engine::Color3B heart;
  } cases[] = {
      {"Liked", "5", ProjectTileParts::kLikedPink},
      {"Not liked", "6", ProjectTile::iconGrey()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PEButton* tile = tileNamed(mine, c.name);
    ASSERT_NE(tile, nullptr);
    engine::Label* likes = labelShowing(tile->getNode(), c.likes);
    engine::Label* views = labelShowing(tile->getNode(), "0");
    ASSERT_NE(likes, nullptr);
    ASSERT_NE(views, nullptr);
    // Heart and eye sit at the same point within their own count's node, so starting from the
    // label's parent is what tells them apart.
    const std::vector<engine::Sprite*> heart = spritesAt(likes->getParent(), Vec2(8.5f, 11));
    const std::vector<engine::Sprite*> eye = spritesAt(views->getParent(), Vec2(8.5f, 11));
    // The sizes are asserted first because front() on an empty vector is undefined.
    ASSERT_EQ(heart.size(), 1u);
    ASSERT_EQ(eye.size(), 1u);
    EXPECT_EQ(heart.front()->getColor(), c.heart);
    EXPECT_EQ(eye.front()->getColor(), ProjectTile::iconGrey());
  }
}

// The works are chosen to show different marks side by side: lock, shared, remixed, under review,
// collaboration and contest. The last two are plain for comparison.
TEST_F(SelectorMineTest, ScreenshotsOfTheOwnWorks) {
  user()->setSignedIn(true);
  user()->setAllowSharing(true);
  std::vector<Work> works = {
      {20000001, "Rocket to the moon and back again", {}, R"(,"lock":"1","sharedProjectId":"30000001","view":"1234","like":"56","liked":"1","review_status":"3")"},
      {20000002, "Cat dance", {}, R"(,"originalProjectId":"30000777","view":"3")"},
      {20000003, "Maze", {}, R"(,"review_status":"2","sharedProjectId":"30000002")"},
      {20000004, "Aquarium", {}, R"(,"collaboration":"1")"},
      {20000005, "Quiz", {}, R"(,"contestBarcode":"4901234567894")"},
      {20000006, "Piano", {}, ""},
      {20000007, "Clock", {}, ""}};
  writeWorks("projects", works);
  // A collaboration work is visible only while the user is allowed it. Without this line
  // "Aquarium" would be left out and the count of 7 below would fail.
  user()->setAllowTieUp(1);
  screenshotsInBothLanguages("selector_mine", [this] {
    // The list of the language before is removed first, as the new one is placed at the same
    // position and would lie over it.
    screen->getContentLayer()->removeAllChildren();
    RecordingMine* mine = loadedMine();
    ASSERT_EQ(mine->getItems().size(), 7u);
  }, [this](engine::LanguageType) {
    // The grid's background fills the list below the band.
    EXPECT_EQ(designPixel(Vec2(25, 15)), (Rgb{246, 246, 246}));
  });
}

}  // namespace
}  // namespace uitest
