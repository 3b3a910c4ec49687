/*
 * Drives the terms page in its two modes: asking for consent, with a checkbox that unlocks Agree
 * and Disagree, and plain reading with a Close button. The mode follows the consent flag when the
 * page is built, so a test sets the flag before openPage. Documents are small files in a temporary
 * folder that stands first in the search paths, and the column's children are read in order and
 * compared with heights added up from the top. Input goes through simulated taps and keys,
 * followed by enough frames for the move or scene change to end. A quit request is only counted,
 * so the page can still be examined afterwards.
 */
#include "shell/AgreementScene.h"

#include <fstream>

#include "app/ui/FullWindowSceneFixture.h"
#include "engine/2d/Label.h"
#include "engine/2d/MenuItem.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/UserDefault.h"
#include "platform/Platform.h"
#include "support/TestEnvironment.h"
#include "ui/PELabel.h"
#include "ui/PEMenu.h"
#include "ui/PEScrollingLayer.h"

namespace uitest {
namespace {

using engine::EventKeyboard;

// A paragraph at a fractional size, one without a size, a link with a label,
// a link alone, elements that are skipped (no object, neither text nor link,
// values that are no text), all kept in order.
constexpr const char* kTerms = R"([
  {"fontSize":"16.5","text":"First terms paragraph\n"},
  {"text":"Second terms paragraph\n"},
  7,
  {"fontSize":"20","text":"Terms site","link":"https://example.test/terms"},
  {"fontSize":"18","link":"https://example.test/bare"},
  {"fontSize":"30"},
  {"text":["not", "text"]},
  {"fontSize":"12","text":"Last terms paragraph\n"}
])";
// One short row, so that in reading mode the column fits inside the box and has nothing to scroll.
constexpr const char* kPrivacy = R"([{"fontSize":"14","text":"Privacy paragraph\n"}])";

// One line of text, repeated so that the column is many pages long.
std::string longDocument() {
  // The list is put together by hand, with the comma before every row but the first, since JSON
  // allows none after the last.
  std::string text = "[";
  for (int i = 0; i < 60; ++i) {
    if (i > 0) text += ",";
    // The number goes between two raw strings: for 3 the row reads
    // {"fontSize":"16","text":"Paragraph 3\n"}, its \n still escaped for the JSON reader.
    text += R"({"fontSize":"16","text":"Paragraph )" + std::to_string(i) + R"(\n"})";
  }
  return text + "]";
}

class AgreementSceneTest : public FullWindowSceneTest {
 protected:
  void SetUp() override {
    FullWindowSceneTest::SetUp();
    if (HasFatalFailure()) return;
    // A consent left from elsewhere would open the page in reading mode. Tests of that mode set
    // the flag to true themselves.
    AppDelegate::getInstance()->setAgreed(false);
    documents = halcytest::makeTemporaryFolder("documents");
    platform::createDirectories(documents + "text");
    write("terms-en.json", kTerms);
    write("privacy-en.json", kPrivacy);
    // This file is valid JSON with the wrong top level and the next one breaks off in the middle;
    // both have to add no rows.
    write("object-en.json", R"({"text":"a document that is no list"})");
    write("broken-en.json", "[{\"text\":");
    write("long-en.json", longDocument());
    engine::FileUtils::getInstance()->setSearchPaths({documents, resourcesFolder()});
    // The handler counts instead of ending the test program. It holds this fixture's address, so
    // it must not outlive the fixture.
    platform::setQuitHandler([this] { ++quits; });
  }
  void TearDown() override {
    // Removed first, before the object that the handler points to goes away.
    platform::setQuitHandler(nullptr);
    AppDelegate::getInstance()->setAgreed(false);
    FullWindowSceneTest::TearDown();
  }

  void write(const std::string& name, const std::string& text) const {
    std::ofstream(documents + "text/" + name) << text;
  }

  // Runs a new page as the only scene, or pushed over a plain screen.
  AgreementScene* openPage(const std::vector<std::string>& names, bool pushed = false) {
    // Documents are named without folder, language or ending: "terms" is read from
    // text/terms-en.json while the language is English.
    engine::Scene* made = AgreementScene::createScene("", names);
    if (pushed) {
      director->pushScene(made);
    } else {
      director->replaceScene(made);
    }
    // The director changes scenes during a frame, so the page is running only after some have
    // passed.
    frames(3);
    // Gives null when the scene is no terms page, so tests assert the result before using it.
    return dynamic_cast<AgreementScene*>(PEBaseScene::fromScene(made));
  }
  static AgreementScene* runningPage() {
    return dynamic_cast<AgreementScene*>(PEBaseScene::getRunningBaseScene());
  }

  // Copies the children into a vector so that rows can be picked by index. The pointers belong to
  // the page and are good only while it lives.
  static std::vector<engine::Node*> column(AgreementScene* page) {
    std::vector<engine::Node*> nodes;
    for (engine::Node* child : page->getScrollingLayer()->innerNode->getChildren()) nodes.push_back(child);
    return nodes;
  }
  static std::string textOf(engine::Node* node) {
    // A link row is a button around its label; taking the inner node lets links and paragraphs be
    // compared alike. A node without a label gives an empty text.
    if (auto* button = dynamic_cast<PEButton*>(node)) node = button->getNode();
    auto* label = dynamic_cast<engine::Label*>(node);
    return label != nullptr ? label->getString() : "";
  }
  static float fontSizeOf(engine::Node* node) {
    if (auto* button = dynamic_cast<PEButton*>(node)) node = button->getNode();
    auto* label = dynamic_cast<engine::Label*>(node);
    return label != nullptr ? PELabel::getFontSize(label, true) : 0;
  }
  static float scaledHeight(const engine::Node* node) { return node->getContentSize().height * node->getScaleY(); }
  static engine::MenuItem* item(AgreementScene* page, int tag) {
    // Null when the page's mode has no item with this tag.
    return dynamic_cast<engine::MenuItem*>(page->getMenu()->getChildByTag(tag));
  }
  // The darkest channel sum inside the node's box: text shows dark when the
  // item is enabled and pale when dimmed.
  int darkest(const engine::Node* node) const {
    const engine::Rect box = worldBox(node);
    // Starts at 765, the sum for pure white, so a pixel of any colour can only lower it. A box too
    // small to sample returns this value.
    int least = 3 * 255;
    // The outer two points are left out, where the item's border blends with what lies around it.
    for (float x = box.getMinX() + 2; x < box.getMaxX() - 2; x += 1) {
      for (float y = box.getMinY() + 2; y < box.getMaxY() - 2; y += 1) {
        const Rgb c = designPixel(Vec2(x, y));
        least = std::min(least, c.r + c.g + c.b);
      }
    }
    return least;
  }
  // Scrolls to the end of the column and lets the move end.
  void scrollToBottom(AgreementScene* page) {
    // The distance exceeds any column here and is cut at the limit; with a duration of 0 there is
    // no gliding to wait for.
    page->getScrollingLayer()->scrollBy(Vec2(0, 100000), 0);
    frames(3);
  }

  std::string documents;
  int quits = 0;
};

TEST_F(AgreementSceneTest, TheConsentColumnStacksIntroductionDocumentsCheckboxAndButtons) {
  // The three unusable documents stand between the good ones, to show that they neither stop the
  // later document nor leave a gap.
  AgreementScene* page = openPage({"terms", "missing", "object", "broken", "privacy"});
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->isConsentMode());
  PEDialogBox* box = page->dialogBox;
  ASSERT_NE(box, nullptr);
  const Size root = page->getRootLayer()->getContentSize();
  EXPECT_EQ(box->frameLayer->getContentSize(), Size(root.width - 30, root.height - 30));
  // The box holds back touches and has no close button, so the page cannot be dismissed in
  // passing.
  EXPECT_TRUE(box->modal);
  EXPECT_TRUE(box->swallowTouches);
  EXPECT_EQ(box->closeButton, nullptr);
  const float w = page->getScrollingLayer()->getContentSize().width;
  EXPECT_EQ(page->getScrollingLayer()->getContentSize(), box->contentLayer->getContentSize());

  const std::vector<engine::Node*> nodes = column(page);
  // Language button, introduction, five terms rows, one privacy row, the
  // checkbox row, the closing instruction and the menu: nothing from the
  // missing, object-topped and malformed documents.
  ASSERT_EQ(nodes.size(), 11u);
  EXPECT_EQ(nodes[0], page->getPageLanguageButton());
  // Positions in the column run down from 0 at its top, hence the negative values.
  EXPECT_EQ(nodes[0]->getPosition(), Vec2(w / 2, -18));
  EXPECT_EQ(textOf(nodes[1]), "By tapping \"Agree\", you agree to Notes below.");
  EXPECT_EQ(nodes[1]->getPositionY(), -54);

  struct Row {
    const char* text;
    float fontSize;
    bool link;
  };
  // The expected sizes show two rules: a fractional size loses its fraction, 16.5 giving 16, and a
  // row without a size gets 14.
  const Row rows[] = {
      {"First terms paragraph\n", 16, false},     {"Second terms paragraph\n", 14, false},
      {"Terms site", 20, true},                   {"https://example.test/bare", 18, true},
      {"Last terms paragraph\n", 12, false},      {"Privacy paragraph\n", 14, false},
  };
  // From here y is the top edge of the next row. With an introduction 20 high it starts at -54 -
  // 20 - 18 = -92.
  float y = -54 - scaledHeight(nodes[1]) - 18;
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].text);
    engine::Node* node = nodes[2 + i];
    EXPECT_EQ(textOf(node), rows[i].text);
    EXPECT_EQ(fontSizeOf(node), rows[i].fontSize);
    const float h = scaledHeight(node);
    if (rows[i].link) {
      ASSERT_NE(dynamic_cast<PEButton*>(node), nullptr);
      const float bw = node->getContentSize().width * node->getScaleX();
      // A link is placed by its centre and indented by twice its font size: at size 20 and 100
      // wide, its left edge is at 40 and its centre at 90.
      EXPECT_NEAR(node->getPositionX(), 2 * rows[i].fontSize + bw / 2, 0.01f);
      EXPECT_NEAR(node->getPositionY(), y - h / 2, 0.01f);
      const auto* label = dynamic_cast<engine::Label*>(dynamic_cast<PEButton*>(node)->getNode());
      EXPECT_EQ(label->getDisplayedColor(), engine::Color3B(38, 139, 210));
    } else {
      // A paragraph hangs from its top left corner, so its position is the row's top edge without
      // the half height a link needs.
      EXPECT_EQ(node->getAnchorPoint(), Vec2(0, 1));
      EXPECT_NEAR(node->getPositionX(), 0, 0.01f);
      EXPECT_NEAR(node->getPositionY(), y, 0.01f);
    }
    // Rows follow each other without a gap, so the next one starts where this one ends.
    y -= h;
  }

  // The checkbox row, 54 high, then the closing instruction 18 below it.
  EXPECT_EQ(nodes[8], page->getCheckboxButton());
  // The row is 54 high and the checkbox is placed by its centre, half of that down.
  EXPECT_NEAR(nodes[8]->getPositionY(), y - 27, 0.01f);
  EXPECT_NEAR(nodes[8]->getPositionX(), w / 2, 0.01f);
  y -= 54 + 18;
  EXPECT_NEAR(nodes[9]->getPositionY(), y, 0.01f);
  EXPECT_EQ(textOf(nodes[9]),
            "If you have read and agree with the above-mentioned EULA and Privacy Policy, please choose \"Agree\".");
  y -= scaledHeight(nodes[9]) + 18;

  // Disagree on the left, Agree on the right, 54 below the text, with 54
  // more of column below them.
  PEMenu* menu = page->getMenu();
  EXPECT_EQ(nodes[10], menu);
  EXPECT_NEAR(menu->getPositionY(), y - 54, 0.01f);
  // An item's position counts from the menu and the column's middle from the inner node, so both
  // are taken to world coordinates before comparing.
  const Vec2 disagree = menu->convertToWorldSpace(item(page, AgreementScene::kDisagreeTag)->getPosition());
  const Vec2 agree = menu->convertToWorldSpace(item(page, AgreementScene::kAgreeTag)->getPosition());
  const Vec2 middle = page->getScrollingLayer()->innerNode->convertToWorldSpace(Vec2(w / 2, y - 54));
  EXPECT_NEAR(disagree.x, middle.x - 160, 0.01f);
  EXPECT_NEAR(agree.x, middle.x + 160, 0.01f);
  EXPECT_NEAR(agree.y, middle.y, 0.01f);
  // The extent is positive while y is negative: 54 down to the buttons and 54 below them make 108,
  // so a y of -500 gives 608.
  EXPECT_TRUE(page->getScrollingLayer()->getScrollRect().equals(engine::Rect(0, 0, 0, 108 - y)))
      << page->getScrollingLayer()->getScrollRect().size.height;
  EXPECT_EQ(page->getRootColor(), engine::Color4B(237, 232, 219, 255));
}

TEST_F(AgreementSceneTest, WithoutDocumentsTheConsentColumnHoldsOnlyItsOwnRows) {
  AgreementScene* page = openPage({});
  ASSERT_NE(page, nullptr);
  const std::vector<engine::Node*> nodes = column(page);
  // What remains is the language button, the introduction, the checkbox, the closing instruction
  // and the menu, so the two texts are at 1 and 3.
  ASSERT_EQ(nodes.size(), 5u);
  const float introduction = scaledHeight(nodes[1]);
  const float closing = scaledHeight(nodes[3]);
  // The fixed part is 54 above the introduction, 18 below it, 54 for the checkbox, 18 on each side
  // of the closing text, and 108 around the buttons: 270.
  EXPECT_NEAR(page->getScrollingLayer()->getScrollRect().size.height, 270 + introduction + closing, 0.01f);
}

TEST_F(AgreementSceneTest, BothButtonsWaitForTheTickAndAgreeRecordsTheConsentBeforeTheTitle) {
  AgreementScene* page = openPage({"terms", "privacy"});
  ASSERT_NE(page, nullptr);
  // The buttons are at the end of the column and have to be in view for taps and pixel readings to
  // reach them.
  scrollToBottom(page);
  PEMenu* menu = page->getMenu();
  engine::MenuItem* agree = item(page, AgreementScene::kAgreeTag);
  engine::MenuItem* disagree = item(page, AgreementScene::kDisagreeTag);
  // The items are blocked through their menu, so one switch and one opacity cover both.
  EXPECT_FALSE(menu->isEnabled());
  EXPECT_EQ(menu->getOpacity(), 60);
  // Measured before the tick, as the value the lit text is compared with later.
  const int dimmed = darkest(agree);
  screenshot("consent_buttons_dimmed");

  // Taps before the tick do nothing.
  tapNode(agree);
  // Disagree waits for the tick too, so this tap must not count as a quit.
  tapNode(disagree);
  EXPECT_EQ(runningPage(), page);
  EXPECT_EQ(quits, 0);
  EXPECT_FALSE(AppDelegate::getInstance()->isAgreed());

  // Ticking lights both, unticking dims them again.
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  tapNode(page->getCheckboxButton());
  EXPECT_TRUE(page->isAdultConfirmed());
  EXPECT_TRUE(menu->isEnabled());
  EXPECT_EQ(menu->getOpacity(), 255);
  // The cache hands out one shared frame for a name, so comparing addresses tells which picture
  // shows.
  EXPECT_EQ(page->getCheckboxIcon()->getSpriteFrame(), cache->getSpriteFrameByName("ic_check_box_white_24dp.png"));
  EXPECT_EQ(page->getCheckboxIcon()->getColor(), engine::Color3B(30, 40, 34));
  EXPECT_NEAR(page->getCheckboxIcon()->getContentSize().width * page->getCheckboxIcon()->getScaleX(), 27, 0.01f);
  // The new opacity has to be drawn before its pixels can be read.
  frames(2);
  const int lit = darkest(agree);
  // On the scale up to 765 the text must get darker by more than 150: if it read 600 while dimmed,
  // it has to be below 450 now.
  EXPECT_LT(lit + 150, dimmed) << "the Agree text is no darker once ticked";
  screenshot("consent_buttons_lit");
  tapNode(page->getCheckboxButton());
  EXPECT_FALSE(menu->isEnabled());
  EXPECT_EQ(page->getCheckboxIcon()->getSpriteFrame(),
            cache->getSpriteFrameByName("ic_check_box_outline_blank_white_24dp.png"));
  tapNode(agree);
  EXPECT_EQ(runningPage(), page);

  // The third tap on the checkbox ticks it again, so this time Agree goes through.
  tapNode(page->getCheckboxButton());
  tapNode(agree);
  frames(2);
  EXPECT_TRUE(AppDelegate::getInstance()->isAgreed());
  // The consent is written to the stored settings as well as to the flag in memory.
  EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("agreement"), "2");
  ASSERT_NE(PEBaseScene::getRunningBaseScene(), nullptr);
  EXPECT_EQ(PEBaseScene::getRunningBaseScene()->getClassName(), "WelcomeStartScene");
  // Replaced, not pushed: nothing to go back to.
  EXPECT_EQ(director->getSceneCount(), 1u);
  EXPECT_EQ(quits, 0);
}

TEST_F(AgreementSceneTest, DisagreeQuitsOnceTicked) {
  AgreementScene* page = openPage({"terms"});
  ASSERT_NE(page, nullptr);
  scrollToBottom(page);
  tapNode(page->getCheckboxButton());
  tapNode(item(page, AgreementScene::kDisagreeTag));
  // The page survives its own quit request here, because the handler only counts; that leaves it
  // open for the Escape check.
  EXPECT_EQ(quits, 1);
  EXPECT_FALSE(AppDelegate::getInstance()->isAgreed());
  // Escape does nothing on the consent page.
  key(EventKeyboard::KeyCode::KEY_ESCAPE);
  frames(2);
  EXPECT_EQ(runningPage(), page);
}

TEST_F(AgreementSceneTest, PageAndArrowKeysScrollTheColumnWithinItsLimits) {
  AgreementScene* page = openPage({"long"});
  ASSERT_NE(page, nullptr);
  PEScrollingLayer* layer = page->getScrollingLayer();
  // One page of scrolling is the height of the box's content area, and an arrow key moves a fifth
  // of it.
  const float h = page->dialogBox->contentLayer->getContentSize().height;
  const float top = layer->innerNode->getPositionY();
  // The inner node's origin is the column's top, so at rest it sits at the upper edge of the area.
  // A larger y moves the column up and shows later rows.
  EXPECT_EQ(top, h);
  engine::Node* down = page->getChildByTag(AgreementScene::kArrowDownTag);
  engine::Node* up = page->getChildByTag(AgreementScene::kArrowUpTag);
  ASSERT_NE(down, nullptr);
  ASSERT_NE(up, nullptr);
  const Size screen = page->getContentSize();
  EXPECT_TRUE(down->isVisible());
  EXPECT_EQ(down->getPosition(), Vec2(screen.width / 2, 9));
  EXPECT_FALSE(up->isVisible());
  // These two belong to directions in which this column does not scroll, so they stay hidden.
  for (int tag : {AgreementScene::kFirstArrowTag, AgreementScene::kFirstArrowTag + 2}) {
    EXPECT_FALSE(page->getChildByTag(tag)->isVisible());
  }

  struct Press {
    int code;
    float move;
    int frames;
  };
  // The moves add up to zero. With a height of 500 the column goes to 500, 600, 700, 600, 500 and
  // back to 0 from its start. A full page gets more frames, as each move has to end before the
  // position is read.
  const Press presses[] = {
      {25, h, 40},       // Page Down
      {29, h / 5, 12},   // down arrow
      {162, h / 5, 12},  // the directional pad's down
      {28, -h / 5, 12},  // up arrow
      {161, -h / 5, 12}, // the directional pad's up
      {22, -h, 40},      // Page Up
  };
  float expected = top;
  for (const Press& press : presses) {
    SCOPED_TRACE(press.code);
    key(static_cast<EventKeyboard::KeyCode>(press.code));
    frames(press.frames);
    // The target is carried from press to press, so a move that falls short also shows in the
    // presses after it.
    expected += press.move;
    EXPECT_NEAR(layer->innerNode->getPositionY(), expected, 0.5f);
  }
  // Another key leaves the column alone.
  key(EventKeyboard::KeyCode::KEY_LEFT_ARROW);
  frames(12);
  EXPECT_NEAR(layer->innerNode->getPositionY(), top, 0.5f);

  // Midway both arrows show; at the end only the one toward the top.
  key(EventKeyboard::KeyCode::KEY_PAGE_DOWN);
  frames(40);
  EXPECT_TRUE(down->isVisible());
  EXPECT_TRUE(up->isVisible());
  EXPECT_EQ(up->getPosition(), Vec2(screen.width / 2, screen.height - 8));
  // Twelve pages are more than the column holds, so the last presses push against its end and must
  // be stopped there.
  for (int i = 0; i < 12; ++i) {
    key(EventKeyboard::KeyCode::KEY_PAGE_DOWN);
    frames(35);
  }
  EXPECT_NEAR(layer->innerNode->getPositionY(), layer->getMaxScrollY(), 0.5f);
  EXPECT_FALSE(down->isVisible());
  // A hidden arrow is also moved far outside the window, away from where taps land.
  EXPECT_EQ(down->getPosition(), Vec2(-1000, -1000));
  EXPECT_TRUE(up->isVisible());

  // The arrow at the top moves the column back by the box's height.
  const float before = layer->innerNode->getPositionY();
  tapNode(up);
  frames(40);
  EXPECT_NEAR(layer->innerNode->getPositionY(), before - h, 0.5f);
}

TEST_F(AgreementSceneTest, AShortColumnDoesNotMoveAndShowsNoArrows) {
  // Reading mode leaves out the introduction, checkbox and buttons of the consent, which keeps the
  // column short enough.
  AppDelegate::getInstance()->setAgreed(true);
  AgreementScene* page = openPage({"privacy"});
  ASSERT_NE(page, nullptr);
  const float top = page->getScrollingLayer()->innerNode->getPositionY();
  key(EventKeyboard::KeyCode::KEY_PAGE_DOWN);
  frames(40);
  // Compared exactly, since a column that fits must not move at all, not even for a moment's glide
  // back.
  EXPECT_EQ(page->getScrollingLayer()->innerNode->getPositionY(), top);
  EXPECT_FALSE(page->getChildByTag(AgreementScene::kArrowDownTag)->isVisible());
  EXPECT_FALSE(page->getChildByTag(AgreementScene::kArrowUpTag)->isVisible());
}

TEST_F(AgreementSceneTest, ReadingModeShowsTheDocumentAloneAndCloseEscapeAndTheBoxButtonPopIt) {
  AppDelegate::getInstance()->setAgreed(true);
  runScreen();
  // Kept by address, to show later that each way out returns to this very scene.
  engine::Scene* under = director->getRunningScene();

  struct Leave {
    const char* how;
    std::function<void(AgreementScene*)> act;
  };
  const Leave leaves[] = {
      {"Close", [this](AgreementScene* page) { tapNode(item(page, AgreementScene::kCloseTag)); }},
      {"Escape",
       [this](AgreementScene*) {
         key(EventKeyboard::KeyCode::KEY_ESCAPE);
         frames(2);
       }},
      {"box button", [this](AgreementScene* page) { tapNode(page->dialogBox->closeButton); }},
  };
  // Leaving takes the page away, so every way gets a newly pushed one.
  for (const Leave& leave : leaves) {
    SCOPED_TRACE(leave.how);
    AgreementScene* page = openPage({"privacy"}, true);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isConsentMode());
    EXPECT_EQ(page->getPageLanguageButton(), nullptr);
    EXPECT_EQ(page->getCheckboxButton(), nullptr);
    ASSERT_NE(page->dialogBox->closeButton, nullptr);
    const std::vector<engine::Node*> nodes = column(page);
    ASSERT_EQ(nodes.size(), 2u);
    // Without the language button and introduction, the document starts right at the top of the
    // column.
    EXPECT_EQ(nodes[0]->getPositionY(), 0);
    const float y = -scaledHeight(nodes[0]);
    EXPECT_NEAR(nodes[1]->getPositionY(), y - 54, 0.01f);
    EXPECT_NEAR(nodes[1]->getPositionX(), page->getScrollingLayer()->getContentSize().width / 2, 0.01f);
    EXPECT_NE(item(page, AgreementScene::kCloseTag), nullptr);
    EXPECT_TRUE(page->getMenu()->isEnabled());
    // The 108 points around the button are the same as in the consent column, though y now holds
    // only the document's height.
    EXPECT_TRUE(page->getScrollingLayer()->getScrollRect().equals(engine::Rect(0, 0, 0, 108 - y)))
      << page->getScrollingLayer()->getScrollRect().size.height;
    leave.act(page);
    frames(3);
    EXPECT_EQ(director->getRunningScene(), under);
    EXPECT_EQ(director->getSceneCount(), 1u);
  }
}

TEST_F(AgreementSceneTest, ALinkAsksBeforeTheBrowserAndNoClosesOnlyTheQuestion) {
  AgreementScene* page = openPage({"terms"});
  ASSERT_NE(page, nullptr);
  // The list is shared by all open boxes, so only its growth by one is checked.
  const size_t boxes = PEDialogBox::openDialogBoxes.size();
  // Rows start at index 2, after the language button and the introduction, so 5 is the fourth row
  // shown: the link without a label, whose address serves as its text.
  auto* link = dynamic_cast<PEButton*>(column(page)[5]);
  ASSERT_NE(link, nullptr);
  tapNode(link);
  ASSERT_EQ(PEDialogBox::openDialogBoxes.size(), boxes + 1);
  // The question was opened last, so it is at the end of the list.
  PEDialogBox* question = PEDialogBox::openDialogBoxes.back();
  std::string message;
  PEButton* no = nullptr;
  // Each match replaces the one before, so the loop ends with the last label and the last button.
  for (engine::Node* child : question->contentLayer->getChildren()) {
    if (auto* label = dynamic_cast<engine::Label*>(child)) message = label->getString();
    if (auto* button = dynamic_cast<PEButton*>(child)) no = button;  // the second one
  }
  EXPECT_EQ(message, "Are you sure you want to view \"https://example.test/bare\" in your browser?");
  screenshot("consent_link_question");
  ASSERT_NE(no, nullptr);
  tapNode(no);
  EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), boxes);
  EXPECT_EQ(runningPage(), page);
}

TEST_F(AgreementSceneTest, ALanguageChangeRebuildsThePageUntickedWithTheSameDocuments) {
  write("terms-ja.json", R"([{"text":"規約の段落\n"}])");
  AgreementScene* page = openPage({"terms"});
  ASSERT_NE(page, nullptr);
  tapNode(page->getCheckboxButton());
  // Without a tick to lose, the unticked page after the rebuild would prove nothing.
  ASSERT_TRUE(page->isAdultConfirmed());
  useLanguage(engine::LanguageType::JAPANESE);
  page->reload();
  frames(3);
  // The rebuild replaces the page, so from here the old pointer is only compared and no longer
  // followed.
  AgreementScene* rebuilt = runningPage();
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_NE(rebuilt, page);
  EXPECT_TRUE(rebuilt->isConsentMode());
  EXPECT_FALSE(rebuilt->isAdultConfirmed());
  EXPECT_FALSE(rebuilt->getMenu()->isEnabled());
  // The same document name now leads to the Japanese file, so the names were carried over and the
  // text was read again.
  EXPECT_EQ(textOf(column(rebuilt)[2]), "規約の段落\n");
  EXPECT_EQ(director->getSceneCount(), 1u);
}

TEST_F(AgreementSceneTest, ResizingKeepsTheBoxThirtyPointsInsideAndShowsTheTop) {
  AgreementScene* page = openPage({"long"});
  ASSERT_NE(page, nullptr);
  // Scrolled away from the top first, so that the return to the top after the resize can be seen.
  key(EventKeyboard::KeyCode::KEY_PAGE_DOWN);
  frames(40);
  resizeWindow(1600, 800);
  frames(2);
  const Size root = page->getRootLayer()->getContentSize();
  EXPECT_EQ(page->dialogBox->frameLayer->getContentSize(), Size(root.width - 30, root.height - 30));
  const Size area = page->dialogBox->contentLayer->getContentSize();
  EXPECT_EQ(page->getScrollingLayer()->getContentSize(), area);
  // The rest position depends on the area's height, so it has to be set anew for the new size.
  EXPECT_EQ(page->getScrollingLayer()->innerNode->getPosition(), Vec2(0, area.height));
  EXPECT_FALSE(page->getChildByTag(AgreementScene::kArrowUpTag)->isVisible());
  EXPECT_TRUE(page->getChildByTag(AgreementScene::kArrowDownTag)->isVisible());
}

TEST_F(AgreementSceneTest, ScreenshotsOfTheShippedDocumentsInBothLanguages) {
  // Drops the temporary folder from the search; otherwise the short English privacy text written
  // in SetUp would stand in for the shipped one.
  engine::FileUtils::getInstance()->setSearchPaths({resourcesFolder()});
  screenshotsInBothLanguages(
      "consent_top", [this] { openPage({"tos", "privacy"}); },
      [this](engine::LanguageType) {
        AgreementScene* page = runningPage();
        ASSERT_NE(page, nullptr);
        // The root colour shows around the box, under the box's dimming.
        const Rgb margin = designPixel(Vec2(4, 250));
        // The root colour, 237, 232, 219, has its blue lowest. That order must survive while red
        // falls below 237, which shows the dimming over it.
        EXPECT_TRUE(margin.r > margin.b && margin.g > margin.b && margin.r < 237) << margin;
      });
  screenshotsInBothLanguages("consent_bottom_ticked", [this] {
    AgreementScene* page = openPage({"tos", "privacy"});
    scrollToBottom(page);
    tapNode(page->getCheckboxButton());
  });
  // Set only now, because the two series before need the consent page.
  AppDelegate::getInstance()->setAgreed(true);
  screenshotsInBothLanguages("terms_reading", [this] { openPage({"tos"}); });
}

TEST_F(AgreementSceneTest, AReadingPageReplacedWhileOpenPopsNothingOnItsWayOut) {
  AppDelegate::getInstance()->setAgreed(true);
  runScreen();
  // Pushed over a plain screen, so a pop made by the leaving page would have something to take
  // away.
  ASSERT_NE(openPage({"terms"}, true), nullptr);
  replaceExpectingTheStackKept();
}

}  // namespace
}  // namespace uitest
