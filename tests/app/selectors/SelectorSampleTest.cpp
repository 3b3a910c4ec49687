// The content list tiles: their height with and without an author, the star
// row of lists that count stars, and the settings button asking for the
// project's menu.
#include "app/selectors/SelectorListsFixture.h"
#include "selectors/HomeProjectSelectorSample.h"
#include "ui/PELabel.h"

namespace uitest {
namespace {

// The content list with its settings taps recorded.
class RecordingSample : public HomeProjectSelectorSample {
 public:
  using HomeProjectSelectorSample::HomeProjectSelectorSample;
  static RecordingSample* make(engine::Layer* root, engine::Layer* parent, const std::vector<std::string>& names) {
    auto* list = new RecordingSample(root, parent);
    EXPECT_TRUE(list->init(Size(760, 380), names));
    list->autorelease();
    return list;
  }
  void onButtonTappedSettings(PEButton* button) override {
    menuRequests.push_back(dynamic_cast<PEProjectRef*>(button->getUserObject()));
  }
  std::vector<PEProjectRef*> menuRequests;
};

class SelectorSampleTest : public SelectorListsTest {
 protected:
  void SetUp() override {
    SelectorListsTest::SetUp();
    if (HasFatalFailure()) return;
    useCatalogue({contentList("stars", "COURSE", 0, 3), contentList("plain", "SAMPLE", 0, 0)});
    writeList("stars", {entry(100101, "No stars", R"("star":0)"), entry(100102, "Two stars", R"("star":2)"),
                        entry(100103, "All stars", R"("star":3,"author":{"en":"Ann"})")});
    writeList("plain", {entry(100201, "Plain", R"("author":{"en":"A very long author name that will not fit"})"),
                        entry(100202, "Nobody's")});
  }

  RecordingSample* show(const std::vector<std::string>& names) {
    RecordingSample* list = RecordingSample::make(screen->getRootLayer(), screen->getContentLayer(), names);
    list->setPosition(20, 10);
    EXPECT_TRUE(load(list));
    frames(2);
    return list;
  }
  static engine::Node* tileOf(HomeProjectSelector* list, const std::string& name) {
    PEProjectRef* project = projectNamed(list, name);
    return project != nullptr ? list->findProjectButton(project)->getNode() : nullptr;
  }
  // The named children of the star row: "star" and "slot".
  static std::vector<std::string> slotsOf(engine::Node* tile) {
    std::vector<std::string> names;
    engine::Node* band = tile->getChildByName("stars");
    if (band == nullptr) return names;
    for (engine::Node* child : band->getChildren()) {
      if (!child->getName().empty()) names.push_back(child->getName());
    }
    return names;
  }
};

TEST_F(SelectorSampleTest, TilesGrowForAnAuthorAndShowStarsOnlyWhereStarsCount) {
  RecordingSample* list = show({"stars", "plain"});
  struct Case {
    const char* name;
    float height;
    std::vector<std::string> slots;
  };
  const Case cases[] = {
      {"No stars", 150, {"slot", "slot", "slot"}},
      {"Two stars", 150, {"star", "star", "slot"}},
      {"All stars", 170, {"star", "star", "star"}},
      {"Plain", 170, {}},
      {"Nobody's", 150, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Node* tile = tileOf(list, c.name);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getContentSize().width, 170);
    EXPECT_EQ(tile->getContentSize().height, c.height);
    EXPECT_EQ(slotsOf(tile), c.slots);
    EXPECT_TRUE(showsText(tile, c.name));
  }
  EXPECT_TRUE(showsText(tileOf(list, "All stars"), "Ann"));
  // The band sits 45 points below the top of the tile.
  EXPECT_EQ(tileOf(list, "All stars")->getChildByName("stars")->getPositionY(), 170 - 45);
  screenshotsInBothLanguages("selector_sample_tiles", [&] {
    list->removeFromParent();
    list = show({"stars", "plain"});
  });
}

TEST_F(SelectorSampleTest, TheBandsStarHolesLieUnderTheSlots) {
  RecordingSample* list = show({"stars"});
  frames(5);
  engine::Node* band = tileOf(list, "No stars")->getChildByName("stars");
  ASSERT_NE(band, nullptr);
  const float width = band->getContentSize().width;
  // Across the band 5 points above the slots' centres, clear of the grey
  // slot marks: the band is white but for the top points of its three star
  // holes, each centred over its slot.
  std::vector<float> holes;
  float runStart = -1;
  for (float x = 10; x <= width - 10; x += 0.25f) {
    const bool white = near(designPixel(band->convertToWorldSpace(Vec2(x, 25 + 5))), {255, 255, 255}, 20);
    if (!white && runStart < 0) runStart = x;
    if (white && runStart >= 0) {
      holes.push_back((runStart + x - 0.25f) / 2);
      runStart = -1;
    }
  }
  ASSERT_EQ(holes.size(), 3u);
  for (size_t i = 0; i < holes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(holes[i], width * (i + 1) / 4, 1.0f);
  }
  // The slots' own centres show the hole's grey, not the band's white.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_FALSE(near(designPixel(band->convertToWorldSpace(Vec2(width * i / 4, 25))), {255, 255, 255}, 20));
  }
}

TEST_F(SelectorSampleTest, ALongAuthorIsCutToTheTile) {
  RecordingSample* list = show({"plain"});
  std::vector<engine::Label*> labels;
  collect(tileOf(list, "Plain"), labels);
  bool cut = false;
  for (engine::Label* label : labels) {
    const std::string text = label->getString();
    if (text.rfind("A very", 0) == 0) {
      cut = text.size() >= 2 && text.substr(text.size() - 2) == "..";
      EXPECT_LE(PELabel::measure(label).width, 150.5f);
    }
  }
  EXPECT_TRUE(cut);
}

TEST_F(SelectorSampleTest, TheSettingsButtonAsksForTheProjectsMenu) {
  RecordingSample* list = show({"stars"});
  PEProjectRef* project = projectNamed(list, "Two stars");
  std::vector<PEButton*> buttons;
  collect(list->findProjectButton(project)->getNode(), buttons);
  ASSERT_EQ(buttons.size(), 1u);
  tapNode(buttons.front());
  frames(2);
  ASSERT_EQ(list->menuRequests.size(), 1u);
  EXPECT_EQ(list->menuRequests.front(), project);
  // A touch just outside the picture still reaches the small button.
  EXPECT_EQ(buttons.front()->touchMargin, 20);
}

TEST_F(SelectorSampleTest, CreateGivesTheListOfTheNames) {
  HomeProjectSelectorSample* list =
      HomeProjectSelectorSample::create(screen->getRootLayer(), screen->getContentLayer(), Size(760, 380), {"plain"});
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getParent(), screen->getContentLayer());
  EXPECT_EQ(list->getSelectorNames(), std::vector<std::string>{"plain"});
  EXPECT_EQ(list->createProjectNode(nullptr), nullptr);
}

}  // namespace
}  // namespace uitest
