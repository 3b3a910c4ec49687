/*
 * Checks the quest grids and the list scene that a card opens: which cards are locked, what they
 * show, how far a grid scrolls and where the back key leads. A test puts its lists into the
 * catalogue with useLists and, where stars matter, fills the store with seedStars before it opens
 * a scene, so that the grid is built from both. It then reaches the grid through gridOf and drives
 * it with taps, right clicks and keys, or asks the static card and icon functions directly. The
 * forced role of the user is shared state, which TearDown puts back.
 */
#include "app/home/HomeGridFixture.h"
#include "engine/2d/Label.h"
#include "engine/base/EventKeyboard.h"
#include "home/HomeScene.h"
#include "home/HomeSceneQuest.h"
#include "home/HomeSceneQuestProject.h"
#include "home/HomeSelectorQuest.h"
#include "home/HomeTab.h"
#include "settings/Settings.h"

namespace uitest {
namespace {

using engine::EventKeyboard;

// "Quest 1" asks nothing; "Quest 2" needs 3 stars of the first; "Quest 3"
// needs a star of a list the store has no row for; then plain quests.
std::vector<ListRecord> quests(int count) {
  std::vector<ListRecord> lists = {
      {"quest1", "QUEST", "Quest 1", "", 3, {}, "The first steps"},
      {"quest2", "QUEST", "Quest 2", "", 3, {{"quest1", 3}}, "Needs the first"},
      {"quest3", "QUEST", "Quest 3", "", 0, {{"ghost", 1}}, "Needs a ghost"},
  };
  // Runs only for counts above 3: quests(10) adds "quest4" to "quest10", each asking for one star
  // and nothing else.
  for (int i = 4; i <= count; ++i) {
    lists.push_back({"quest" + std::to_string(i), "QUEST", "Quest " + std::to_string(i), "", 1, {}, ""});
  }
  // For a count below 3 this cuts the fixed records down, so quests(2) keeps "quest1" and
  // "quest2"; for larger counts it changes nothing. The basic list comes after the cut and so is
  // there for every count, as one record more than asked for.
  lists.resize(static_cast<size_t>(count));
  lists.push_back({"basic1", "QUEST_BASIC", "Basic 1", "", 1, {}, ""});
  return lists;
}

class HomeSceneQuestTest : public HomeGridFixture {
 protected:
  // A test that forced a teacher or developer must not pass that role on, so the student is set
  // again while the fixture still stands.
  void TearDown() override {
    user()->forceRole(PEUser::RoleStudent);
    HomeGridFixture::TearDown();
  }
  HomeSceneQuest* openQuests() { return open<HomeSceneQuest>(QUEST, std::string()); }
  // Null for a null scene as well as for content of another class, so a caller can hand in the
  // result of a failed open or cast and needs just one ASSERT on the grid.
  static HomeSelectorQuest* gridOf(HomeSceneQuest* scene) {
    return scene != nullptr ? dynamic_cast<HomeSelectorQuest*>(scene->getContent()) : nullptr;
  }
  // Reads the record back from the settings rather than from quests(), so useLists has to have run
  // with that name first. The caller gets a copy and may change it freely.
  static SelectorInfo record(const std::string& name) {
    SelectorInfo info;
    Settings::getInstance()->findSelector(name, info);
    return info;
  }
};

// A catalogue without quests gives a grid without cards: a note in its
// middle says so, also after a resize; quests take its place.
TEST_F(HomeSceneQuestTest, WithoutQuestsTheGridSaysThereAreNone) {
  // The language is set before the scene is opened, so each round looks at a grid built in that
  // language.
  for (engine::LanguageType language : {engine::LanguageType::ENGLISH, engine::LanguageType::JAPANESE}) {
    AppDelegate::getInstance()->setLanguage(language);
    // The catalogue is not empty: it holds a basic quest. The grid of the QUEST kind must still
    // count as empty, which shows that the note depends on the grid's own kind.
    useLists({{"basic1", "QUEST_BASIC", "Basic 1", "", 1, {}, ""}});
    HomeSceneQuest* scene = openQuests();
    HomeSelectorQuest* grid = gridOf(scene);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->getItems().empty());
    engine::Label* note = grid->getEmptyNote();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->getString(), language == engine::LanguageType::JAPANESE ? "パズルは まだ ないよ。"
                                                                            : "There are no puzzles yet.");
    EXPECT_TRUE(note->isVisible());
    // Grid and note are compared as world boxes, because their own positions are relative to
    // different parents.
    const engine::Rect area = worldBox(grid);
    EXPECT_NEAR(worldBox(note).getMidX(), area.getMidX(), 1);
    EXPECT_NEAR(worldBox(note).getMidY(), area.getMidY(), 1);
    EXPECT_LT(worldBox(note).size.width, area.size.width);
    screenshot(language == engine::LanguageType::JAPANESE ? "home_quests_none_ja" : "home_quests_none");
    // The grid becomes 100 narrower and the note has to move by half of that. Its position is now
    // read inside the grid: a width of 800 would become 700 and put the note at 350.
    grid->resize(Size(area.size.width - 100, area.size.height));
    EXPECT_NEAR(note->getPositionX(), (area.size.width - 100) / 2, 1);
  }
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
  useLists(quests(2));
  HomeSelectorQuest* grid = gridOf(openQuests());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->getItems().size(), 2u);
  EXPECT_EQ(grid->getEmptyNote(), nullptr);
}

// Asks isLocked directly, without a scene. A student needs the stars of the required list, while a
// teacher or developer passes whatever the store holds. A dependency without a row in the store
// counts as not met, so "quest3" stays locked for a student even with 3 stars in "quest1".
TEST_F(HomeSceneQuestTest, AStudentIsLockedOutUntilEachRequiredListHasItsStars) {
  useLists(quests(3));
  struct Case {
    const char* what;
    int role;
    int firstStars;
    const char* quest;
    bool locked;
  };
  const Case cases[] = {{"student below", PEUser::RoleStudent, 2, "quest2", true},
                        {"student at", PEUser::RoleStudent, 3, "quest2", false},
                        {"teacher below", PEUser::RoleTeacher, 2, "quest2", false},
                        {"developer below", PEUser::RoleDeveloper, 0, "quest2", false},
                        {"no dependency", PEUser::RoleStudent, 0, "quest1", false},
                        {"no row for the dependency", PEUser::RoleStudent, 3, "quest3", true},
                        {"teacher, no row", PEUser::RoleTeacher, 0, "quest3", false}};
  int nextId = 2000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PEProjectDatabase* store = AppDelegate::getInstance()->getProjectDatabase();
    // Each case starts without a row for "quest1", so that it holds just the stars of this case
    // and not those of the one before.
    store->deleteSelector("quest1");
    if (c.firstStars > 0) {
      // One project with one star per entry: firstStars 3 gives {1, 1, 1}. The ids move on by 10
      // after each seeding, to 2000, 2010, 2020 and 2030, which keeps the cases apart.
      std::vector<int> stars(static_cast<size_t>(c.firstStars), 1);
      seedStars("quest1", stars, nextId);
      nextId += 10;
    }
    // Checks the seeding itself, so that a wrong star count is not mistaken for a wrong lock.
    ASSERT_EQ(collected("quest1"), c.firstStars);
    user()->forceRole(c.role);
    EXPECT_EQ(HomeSelectorQuest::isLocked(record(c.quest), user()), c.locked);
  }
}

TEST_F(HomeSceneQuestTest, ALockedCardIsDimmedPadlockedUnnumberedAndOpensNothing) {
  useLists(quests(3));
  // Two stars are one short of the 3 that "quest2" asks for, and "quest3" waits for a list without
  // a row. That leaves the first card as the open one.
  seedStars("quest1", {1, 1}, 2001);
  HomeSceneQuest* scene = openQuests();
  HomeSelectorQuest* grid = gridOf(scene);
  ASSERT_NE(grid, nullptr);
  const std::vector<PEButton*> cards = cardsOf(grid);
  ASSERT_EQ(cards.size(), 3u);
  // Numbers follow the records; a locked card keeps its number's place.
  EXPECT_EQ(textsOf(cards[0]), (std::vector<std::string>{"1", "Quest 1"}));
  EXPECT_EQ(textsOf(cards[1]), (std::vector<std::string>{"Quest 2"}));
  EXPECT_EQ(textsOf(cards[2]), (std::vector<std::string>{"Quest 3"}));
  for (size_t i = 0; i < cards.size(); ++i) {
    SCOPED_TRACE(i);
    const bool locked = i > 0;
    // The state shows in four ways that have to agree: a locked card is disabled, drawn at opacity
    // 60, carries the padlock and lacks the star. Its size stays that of an open card, so the rows
    // keep their shape.
    EXPECT_EQ(cards[i]->isEnabled(), !locked);
    EXPECT_EQ(cards[i]->getNode()->getOpacity(), locked ? 60 : 255);
    EXPECT_EQ(spriteOf(cards[i], "quest_icon_lock.png") != nullptr, locked);
    EXPECT_EQ(spriteOf(cards[i], "star.png") != nullptr, !locked);
    EXPECT_EQ(cards[i]->getContentSize(), Size(170, 170));
  }
  // Neither a tap nor a right click does anything on it.
  const size_t before = PEDialogBox::openDialogBoxes.size();
  rightClick(cards[1]);
  EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), before);
  tapNode(cards[1]);
  frames(3);
  EXPECT_EQ(running(), scene);
  // The open one does both.
  rightClick(cards[0]);
  // The count taken before the locked card was clicked still holds, since that click opened no
  // box; the menu found here is therefore the open card's.
  EXPECT_EQ(menuEntries(before), std::vector<std::string>{"Restore"});
  // The menu has to be gone before the tap, which is meant for the card beneath it.
  PEDialogBox::dismissLatest(0);
  frames(2);
  tapNode(cards[0]);
  frames(3);
  EXPECT_EQ(runningClass(), "HomeSceneQuestProject");
}

// The card is made directly, so the stars collected are an argument and the store plays no part.
// "quest1" asks for 3: 2 are too few and 3 earn the medal. "quest3" asks for 0, and then even 5
// collected give none, so the rule is more than collected >= stars.
TEST_F(HomeSceneQuestTest, AMedalNeedsTheStarsOfAQuestThatAsksForAny) {
  useLists(quests(3));
  struct Case {
    const char* quest;
    int stars;
    int collected;
    bool medal;
  };
  const Case cases[] = {
      {"quest1", 3, 2, false}, {"quest1", 3, 3, true}, {"quest3", 0, 0, false}, {"quest3", 0, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.quest) + " " + std::to_string(c.collected));
    engine::Node* card = HomeSelectorQuest::createCard(record(c.quest), 1, false, c.collected);
    engine::Sprite* medal = spriteOf(card, "quest_icon_medal.png");
    EXPECT_EQ(medal != nullptr, c.medal);
    if (medal != nullptr) {
      EXPECT_EQ(medal->getPosition(), Vec2(153, 112));
    }
    // A locked card never shows one.
    EXPECT_EQ(spriteOf(HomeSelectorQuest::createCard(record(c.quest), 1, true, c.collected),
                       "quest_icon_medal.png"),
              nullptr);
  }
}

TEST_F(HomeSceneQuestTest, TheGridHoldsItsOwnKindAndScrollsFiftyFurtherOnlyBeyondOneRow) {
  struct Case {
    int count;
    float offset;
  };
  for (const Case& c : {Case{3, 0}, Case{4, 50}, Case{8, 50}}) {
    SCOPED_TRACE(c.count);
    useLists(quests(c.count));
    // A teacher has no locked cards. For a student the last card of three, "quest3", would be
    // locked and show no number, and the check of the last card's first text would find its title
    // instead.
    user()->forceRole(PEUser::RoleTeacher);
    HomeSelectorQuest* grid = gridOf(openQuests());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getQuests().size(), static_cast<size_t>(c.count));
    EXPECT_EQ(grid->getItems().size(), static_cast<size_t>(c.count));
    EXPECT_EQ(grid->getItemOffset(), c.offset);
    // Three cards to a row, rounded up: 3 cards give 5 / 3 = 1 row, 4 give 6 / 3 = 2 and 8 give 10
    // / 3 = 3.
    const int rows = (c.count + 2) / 3;
    const float view = grid->getScrollingLayer()->getContentSize().height;
    // A row takes the card's 170 and a gap of 20, with one more gap at the end: 210 for one row,
    // 400 for two, 590 for three. The scroll area is at least as high as the view, and the offset
    // comes on top of the larger of the two.
    const float needed = rows * (170 + 20) + 20;
    EXPECT_EQ(grid->getScrollingLayer()->getScrollRect().size.height, std::max(view, needed) + c.offset);
    EXPECT_EQ(textsOf(cardsOf(grid).back()).front(), std::to_string(c.count));
  }
  // The basic quests are a grid of their own.
  HomeSelectorQuest* basic = gridOf(open<HomeSceneQuest>(QUEST_BASIC, std::string()));
  ASSERT_NE(basic, nullptr);
  ASSERT_EQ(basic->getItems().size(), 1u);
  EXPECT_NE(labelOf(basic->getItems().front(), "Basic 1"), nullptr);
}

TEST_F(HomeSceneQuestTest, TheGridComesBackWhereTheChildLeftItAlsoThroughTheHomeMenu) {
  useLists(quests(10));
  user()->forceRole(PEUser::RoleTeacher);
  HomeSceneQuest* scene = openQuests();
  HomeSelectorQuest* grid = gridOf(scene);
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(grid->getScrollingLayer()->verticalScrollEnabled);
  // Scrolls without a duration; the frames after it let the new position settle before it is read.
  grid->getScrollingLayer()->scrollBy(Vec2(0, 300), 0);
  frames(2);
  const float scrolled = grid->getScrollingLayer()->innerNode->getPositionY();
  // The grid has to be well away from the view's height, or the equal positions checked below
  // would say little about a position being restored.
  ASSERT_GT(scrolled, grid->getScrollingLayer()->getContentSize().height + 100);
  PEButton* seventh = cardsOf(grid).at(6);
  tapNode(seventh);
  frames(3);
  auto* list = dynamic_cast<HomeSceneQuestProject*>(running());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getSelectorNames(), std::vector<std::string>{"quest7"});
  // Opening the child stored the position with the user, under the kind of quests. That is how it
  // outlives the scene, which is replaced.
  ASSERT_TRUE(user()->hasQuestScrollOffset(QUEST));
  EXPECT_EQ(user()->getQuestScrollOffset(QUEST), scrolled);

  key(EventKeyboard::KeyCode::KEY_ESCAPE);
  frames(3);
  // The grid is fetched again after each change of scene, because the old pointer belongs to a
  // scene that has been left.
  grid = gridOf(dynamic_cast<HomeSceneQuest*>(running()));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->getScrollingLayer()->innerNode->getPositionY(), scrolled);

  key(EventKeyboard::KeyCode::KEY_ESCAPE);
  frames(3);
  auto* home = dynamic_cast<HomeScene*>(running());
  ASSERT_NE(home, nullptr);
  tapNode(home->getTile(HomeScene::PUZZLE));
  frames(3);
  grid = gridOf(dynamic_cast<HomeSceneQuest*>(running()));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->getScrollingLayer()->innerNode->getPositionY(), scrolled);
  // Another kind of quests keeps its own position.
  EXPECT_FALSE(user()->hasQuestScrollOffset(QUEST_BASIC));
}

TEST_F(HomeSceneQuestTest, TheListHeaderShowsTheLastWordOfATitleOfTwoWords) {
  useLists(quests(3));
  struct Case {
    const char* title;
    const char* color;
    const char* number;
    bool star;
  };
  const Case cases[] = {{"Quest 12", "", "12", true},
                        {"Quest", "", nullptr, true},
                        {"Big Quest 7", "", "7", true},
                        {"Quest 12", "pink", nullptr, false},
                        {"Quest 12", "teal", nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.title) + "/" + c.color);
    // A copy of the record, whose title and colour are then changed; the catalogue keeps its own.
    SelectorInfo info = record("quest1");
    info.title = c.title;
    info.color = c.color;
    engine::Node* icon = HomeSceneQuestProject::createHeaderIcon(info, 0);
    if (std::string(c.color) == "teal") {
      // No such image: no icon, and so no title block.
      EXPECT_EQ(icon, nullptr);
      continue;
    }
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(spriteOf(icon, "star.png") != nullptr, c.star);
    const std::vector<std::string> texts = textsOf(icon);
    // The number is the last word of a title with more than one word, so "Big Quest 7" gives "7"
    // and "Quest" alone gives none. With a colour set the icon has neither star nor number,
    // whatever the title.
    if (c.number == nullptr) {
      EXPECT_TRUE(texts.empty());
    } else {
      EXPECT_EQ(texts, std::vector<std::string>{c.number});
    }
  }
  // The medal follows the quest's stars.
  SelectorInfo info = record("quest1");
  // The second argument is the stars collected. "quest1" asks for 3, so 3 earn the medal and 2 do
  // not; once the record asks for 0, the same 2 still earn none.
  EXPECT_NE(spriteOf(HomeSceneQuestProject::createHeaderIcon(info, 3), "quest_icon_medal.png"), nullptr);
  EXPECT_EQ(spriteOf(HomeSceneQuestProject::createHeaderIcon(info, 2), "quest_icon_medal.png"), nullptr);
  info.stars = 0;
  EXPECT_EQ(spriteOf(HomeSceneQuestProject::createHeaderIcon(info, 2), "quest_icon_medal.png"), nullptr);
}

TEST_F(HomeSceneQuestTest, BackFromAQuestListReturnsToItsKindOfQuests) {
  useLists(quests(3));
  // The list is opened directly, with no grid before it. Escape can then find the basic quests
  // only through the kind of the list "basic1".
  auto* list = open<HomeSceneQuestProject>(std::vector<std::string>{"basic1"}, true);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(showsText(list->getTab()->getTitleBlock(), "Basic 1"));
  EXPECT_NE(list->getTab()->getMascot(), nullptr);
  key(EventKeyboard::KeyCode::KEY_ESCAPE);
  frames(3);
  auto* scene = dynamic_cast<HomeSceneQuest*>(running());
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getSelectorType(), QUEST_BASIC);
  EXPECT_TRUE(showsText(scene->getTab()->getTitleBlock(), "Puzzle"));
  EXPECT_TRUE(showsText(scene->getTab()->getTitleBlock(), "Solve a puzzle in the program!"));
  EXPECT_EQ(scene->getTab()->getSettingsButton(), nullptr);
}

TEST_F(HomeSceneQuestTest, RestoreRebuildsTheGridInPlaceAndCompleteReloadsTheScene) {
  useLists(quests(3));
  // A teacher is offered Complete on a quest, where a student gets Restore alone.
  user()->forceRole(PEUser::RoleTeacher);
  seedStars("quest1", {1}, 2001);
  HomeSceneQuest* scene = openQuests();
  HomeSelectorQuest* grid = gridOf(scene);
  ASSERT_NE(grid, nullptr);
  PEButton* first = cardsOf(grid).front();
  // A rebuilt card can take the freed card's address, so the old one is
  // marked rather than compared by pointer.
  first->setName("before restore");
  const size_t before = PEDialogBox::openDialogBoxes.size();
  rightClick(first);
  EXPECT_EQ(menuEntries(before), (std::vector<std::string>{"Complete", "Restore"}));
  chooseEntry(HomeSelectorCard::kRestoreTag);
  // Restore works over several frames. The scene and its grid stay while it runs, so the grid
  // pointer remains good, but the card has to be fetched anew on each look.
  ASSERT_TRUE(frameUntil([grid] { return cardsOf(grid).front()->getName() != "before restore"; }));
  EXPECT_EQ(running(), scene);
  EXPECT_EQ(grid->getItems().size(), 3u);
  EXPECT_EQ(grid->loadingDialogBox, nullptr);

  rightClick(cardsOf(grid).front());
  chooseEntry(HomeSelectorCard::kCompleteTag);
  // Complete replaces the scene, so the wait is for another one to run; the old grid and its cards
  // must not be touched after this.
  ASSERT_TRUE(frameUntil([scene] { return running() != scene && running() != nullptr; }));
  grid = gridOf(dynamic_cast<HomeSceneQuest*>(running()));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(collected("quest1"), 3);
  EXPECT_NE(spriteOf(cardsOf(grid).front(), "quest_icon_medal.png"), nullptr);
}

}  // namespace
}  // namespace uitest
