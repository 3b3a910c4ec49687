/*
 * Blocks users in the store, opens the blocked users page over the settings menu and checks its
 * tiles, its delete dialog and its layout. Users are blocked before the page is opened, since its
 * tiles are built from the store. A delete goes from a tile's button to a confirmation menu; Yes
 * takes the user out of the store and puts a new page in the place of the old one. Pointers to the
 * old page and its tiles must not be used after that.
 */
#include "app/settings/SettingsMenuFixture.h"
#include "engine/2d/Label.h"
#include "settings/SettingSceneBlockedUsers.h"
#include "settings/SettingSelectorBlockedUsers.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"

namespace uitest {
namespace {

class SettingSceneBlockedUsersTest : public SettingsMenuFixture {
 protected:
  // The page pushed over the settings menu, as its row opens it.
  SettingSceneBlockedUsers* openPage() {
    // The menu is opened first, which leaves two scenes on the stack and gives the back button
    // somewhere to go. Null means that the menu or the page did not open.
    if (openMenu() == nullptr) return nullptr;
    director->pushScene(SettingSceneBlockedUsers::createScene());
    frames(3);
    return dynamic_cast<SettingSceneBlockedUsers*>(running());
  }
  // Collects the labels in the tile and takes the first, so the nickname has to come before any
  // other label. A tile without labels gives an empty string.
  static std::string nicknameOf(PEButton* tile) {
    std::vector<engine::Label*> labels;
    collect(tile, labels);
    return labels.empty() ? "" : labels.front()->getString();
  }
  // The button hangs on the tile's inner node, not on the tile itself, and is found by its tag.
  // The result is null when there is none.
  static PEButton* deleteButtonOf(PEButton* tile) {
    return dynamic_cast<PEButton*>(
        tile->getNode()->getChildByTag(SettingSelectorBlockedUsers::kDeleteButtonTag));
  }
  // Asks the manager itself, so the result tells what is stored and not what is drawn. The list is
  // returned straight after the call, which relies on the callback having run for each user by
  // then.
  static std::vector<std::string> stored() {
    std::vector<std::string> usernames;
    user()->getUserBlockReportManager()->getBlockedUsers(
        [&usernames](const std::string& username, const std::string&) { usernames.push_back(username); });
    return usernames;
  }
  // Chooses an item of the open confirmation menu by its tag.
  void choose(int tag) {
    ASSERT_FALSE(PEDialogBox::openDialogBoxes.empty());
    PEDialogBox* confirmation = PEDialogBox::openDialogBoxes.back();
    EXPECT_TRUE(showsText(confirmation, "Are you sure?"));
    ASSERT_NE(confirmation->menu, nullptr);
    auto* item = dynamic_cast<engine::MenuItem*>(confirmation->menu->getChildByTag(tag));
    ASSERT_NE(item, nullptr);
    // Activates the item directly, without a touch. The frames that follow let the dialog close
    // and a new page take over.
    item->activate();
    frames(5);
  }
};

TEST_F(SettingSceneBlockedUsersTest, FiveUsersFillARowOfFourAndARowOfOneInStoreOrder) {
  const std::vector<std::pair<std::string, std::string>> users = {
      {"u-e", "Emma"}, {"u-a", "Aki"}, {"u-d", "Dai"}, {"u-c", "Chika"}, {"u-b", "Ben"}};
  for (const auto& [username, nickname] : users) block(username, nickname);
  SettingSceneBlockedUsers* page = openPage();
  ASSERT_NE(page, nullptr);
  SettingSelectorBlockedUsers* list = page->getSelector();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getColumns(), 4);
  EXPECT_EQ(list->getBackgroundColor().a, 0);

  // The expected order is read back from the manager, not written out, so the tiles only have to
  // follow the store, whatever order it keeps.
  std::vector<std::string> order;
  user()->getUserBlockReportManager()->getBlockedUsers(
      [&order](const std::string&, const std::string& nickname) { order.push_back(nickname); });
  const std::vector<PEButton*>& tiles = list->getItems();
  ASSERT_EQ(tiles.size(), 5u);
  for (size_t i = 0; i < tiles.size(); ++i) {
    EXPECT_EQ(nicknameOf(tiles[i]), order[i]);
    EXPECT_FLOAT_EQ(tiles[i]->getContentSize().width, 170);
    EXPECT_FLOAT_EQ(tiles[i]->getContentSize().height, 150);
  }
  // Tiles 1 to 3 share the line of tile 0 and step to the right. With four columns, tile 4 starts
  // the second line directly below tile 0.
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_FLOAT_EQ(tiles[i]->getPositionY(), tiles[0]->getPositionY());
    EXPECT_GT(tiles[i]->getPositionX(), tiles[i - 1]->getPositionX());
  }
  EXPECT_LT(tiles[4]->getPositionY(), tiles[0]->getPositionY());
  EXPECT_FLOAT_EQ(tiles[4]->getPositionX(), tiles[0]->getPositionX());
  // The delete button near the tile's top right corner.
  PEButton* remove = deleteButtonOf(tiles[0]);
  ASSERT_NE(remove, nullptr);
  // In a tile of 170 by 150 this point lies 15 from the right edge and 12 from the top.
  EXPECT_EQ(remove->getPosition(), engine::Vec2(155, 138));
  // The drawn width is the content width times the scale, and that product has to be 20.
  EXPECT_NEAR(remove->getContentSize().width * remove->getScaleX(), 20, 0.5f);
  // Below the title, which stands 30 points from the top.
  const engine::Rect title = page->getTitleLabel()->getBoundingBox();
  EXPECT_NEAR(page->getContentLayer()->getContentSize().height - title.getMaxY(), 30, 0.5f);
  // The list's height is the title's lower edge less a gap of 20 points: with that edge at 500 the
  // list is 480 high.
  EXPECT_NEAR(list->getContentSize().height, title.getMinY() - 20, 0.5f);

  screenshotsInBothLanguages("settings_blocked_users", [this] {
    // Replaces the scene instead of pushing one, so each picture shows a page built in its own
    // language without the stack growing.
    director->replaceScene(SettingSceneBlockedUsers::createScene());
    frames(3);
  });
}

TEST_F(SettingSceneBlockedUsersTest, YesRemovesOnlyThatUserAndNoKeepsIt) {
  // Equal nicknames stay two tiles, each deleting its own user.
  block("u-1", "Sora");
  block("u-2", "Sora");
  block("u-3", "Umi");
  SettingSceneBlockedUsers* page = openPage();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->getSelector()->getItems().size(), 3u);
  // Takes the second of the two equal nicknames, so a delete that went by nickname or by the first
  // match would remove u-1 and show up in the stored list.
  PEButton* second = page->getSelector()->getItems()[1];
  EXPECT_EQ(nicknameOf(second), "Sora");

  deleteButtonOf(second)->tap();
  frames(3);
  choose(SettingSelectorBlockedUsers::kNoTag);
  // After No the very same page object is still running, and nothing was rebuilt.
  EXPECT_EQ(running(), page);
  EXPECT_EQ(stored(), (std::vector<std::string>{"u-1", "u-2", "u-3"}));

  deleteButtonOf(page->getSelector()->getItems()[1])->tap();
  frames(3);
  choose(SettingSelectorBlockedUsers::kYesTag);
  EXPECT_EQ(stored(), (std::vector<std::string>{"u-1", "u-3"}));
  auto* rebuilt = dynamic_cast<SettingSceneBlockedUsers*>(running());
  ASSERT_NE(rebuilt, nullptr);
  // The old pointer is only compared, not followed, since its page has been replaced.
  EXPECT_NE(rebuilt, page);
  EXPECT_EQ(director->getSceneCount(), 2u) << "the menu below stays";
  ASSERT_EQ(rebuilt->getSelector()->getItems().size(), 2u);
  // The Sora that is left belongs to u-1, as the stored list above shows.
  EXPECT_EQ(nicknameOf(rebuilt->getSelector()->getItems()[0]), "Sora");
  EXPECT_EQ(nicknameOf(rebuilt->getSelector()->getItems()[1]), "Umi");

  tapNode(rebuilt->getBackButton());
  EXPECT_TRUE(frameUntil([] { return runningClass() == "SettingScene"; }));
}

TEST_F(SettingSceneBlockedUsersTest, ALongNicknameShrinksIntoItsTileAndAResizeWidensTheList) {
  block("u-long", "A very long nickname that goes on and on past any tile");
  SettingSceneBlockedUsers* page = openPage();
  ASSERT_NE(page, nullptr);
  PEButton* tile = page->getSelector()->getItems().at(0);
  std::vector<engine::Label*> labels;
  collect(tile, labels);
  ASSERT_FALSE(labels.empty());
  const engine::Rect box = labels.front()->getBoundingBox();
  // The limits are 136 by 120 with half a point for rounding, which is 80 percent of the 170 by
  // 150 tile. The bounding box includes the label's scale, so this measures the text as drawn.
  EXPECT_LE(box.size.width, 136.5f);
  EXPECT_LE(box.size.height, 120.5f);

  // A relayout sets the title 20 points from the top where the first layout
  // left 30.
  page->relayout();
  EXPECT_NEAR(
      page->getContentLayer()->getContentSize().height - page->getTitleLabel()->getBoundingBox().getMaxY(),
      20, 0.5f);
  EXPECT_FLOAT_EQ(page->getSelector()->getContentSize().width,
                  page->getContentLayer()->getContentSize().width);
}

}  // namespace
}  // namespace uitest
