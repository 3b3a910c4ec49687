/*
 * Opens the page shown before sharing on documents written for each test, measures where its two
 * buttons land below the rows, and follows each button to its page and back. The fixture turns
 * consent on, because the terms page picks its mode from it. A test's document has to be written
 * before the page is opened, and it hides the shipped one by standing first in the search paths.
 * Pages are pushed, so the scene count and the running page's address show whether a close really
 * came back.
 */
#include <fstream>
#include <functional>

#include "DocumentPageFixture.h"
#include "engine/2d/Label.h"
#include "engine/2d/MenuItem.h"
#include "shell/AgreementScene.h"
#include "shell/AgreementSceneBeforeSharing.h"
#include "support/TestEnvironment.h"
#include "ui/PEMenu.h"
#include "ui/PEScrollingLayer.h"

namespace uitest {
namespace {

using engine::EventKeyboard;

class AgreementSceneBeforeSharingTest : public DocumentPageTest {
 protected:
  void SetUp() override {
    DocumentPageTest::SetUp();
    if (HasFatalFailure()) return;
    // Sharing comes after the consent, so the terms open to be read only.
    AppDelegate::getInstance()->setAgreed(true);
    // Later names are appended directly, so this path has to end in a slash.
    documents = halcytest::makeTemporaryFolder("documents");
    platform::createDirectories(documents + "text");
  }
  void TearDown() override {
    // The consent belongs to the application object, which outlives the fixture; left on, it would
    // change the mode of pages in later tests.
    AppDelegate::getInstance()->setAgreed(false);
    DocumentPageTest::TearDown();
  }

  // The page's document for this test, ahead of the shipped one; "" gives an
  // empty file, which reads like a missing one.
  void useDocument(const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed by the end of the statement,
    // before a page can read it.
    std::ofstream(documents + "text/before-sharing-en.json") << text;
    // The first folder that has a file wins. The shipped folder stays second for everything the
    // test does not replace.
    engine::FileUtils::getInstance()->setSearchPaths({documents, resourcesFolder()});
  }

  AgreementSceneBeforeSharing* openPage() {
    return push<AgreementSceneBeforeSharing>(&AgreementSceneBeforeSharing::createScene);
  }
  // The width as drawn in the parent: the content size ignores the node's own scale, so it is
  // multiplied in.
  static float scaledWidth(const engine::Node* node) {
    return node->getContentSize().width * node->getScaleX();
  }
  static float scaledHeight(const engine::Node* node) {
    return node->getContentSize().height * node->getScaleY();
  }

  std::string documents;
};

TEST_F(AgreementSceneBeforeSharingTest, TheTwoButtonsSitBelowTheDocumentAndExtendTheColumnBySixty) {
  struct Case {
    const char* name;
    const char* document;
  };
  // In these raw strings \n stays a backslash and an n, and the JSON reader makes the line end of
  // it. The last two cases must give a page without rows, not a failure.
  const Case cases[] = {
      {"paragraphs",
       R"([{"fontSize":"22","text":"Before you share\n"},{"fontSize":"16","text":"Be kind.\n"}])"},
      {"empty file", ""},
      {"no list", R"({"text":"a document that is no list"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    useDocument(c.document);
    AgreementSceneBeforeSharing* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getClassName(), "SettingSceneAbout");
    EXPECT_EQ(page->getRootColor(), engine::Color4B(237, 232, 219, 255));
    ASSERT_NE(page->dialogBox, nullptr);
    // A missing title label counts as an empty title, so the check reports a difference instead of
    // following a null pointer.
    EXPECT_EQ(page->dialogBox->titleLabel != nullptr ? page->dialogBox->titleLabel->getString() : "",
              "Terms");
    PEScrollingLayer* column = page->getScrollingLayer();
    ASSERT_NE(column, nullptr);
    const float w = column->getContentSize().width;

    // The document's own height: what its rows take, nothing without rows.
    float h = 0;
    // The buttons share the column with the rows, so they are left out of the sum by address.
    for (engine::Node* child : column->innerNode->getChildren()) {
      if (child != page->getTermsButton() && child != page->getRulesButton()) h += scaledHeight(child);
    }
    if (std::string(c.name) == "paragraphs") {
      EXPECT_GT(h, 0);
    } else {
      EXPECT_EQ(h, 0);
    }

    PEButton* terms = page->getTermsButton();
    PEButton* rules = page->getRulesButton();
    ASSERT_NE(terms, nullptr);
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(terms->getParent(), column->innerNode);
    // In a column 400 wide the centres are at 100 and 300 and each button is 133.3 wide, leaving
    // 33.3 outside each and 66.7 between them.
    EXPECT_NEAR(terms->getPositionX(), w / 4, 0.01f);
    EXPECT_NEAR(rules->getPositionX(), 3 * w / 4, 0.01f);
    for (PEButton* button : {terms, rules}) {
      // Column y runs down from 0. With rows 100 high the centre is at -140 and the button reaches
      // from -120 to -160, exactly the end of the 160 high scroll extent checked below.
      EXPECT_NEAR(button->getPositionY(), -h - 40, 0.01f);
      EXPECT_NEAR(scaledWidth(button), w / 3, 0.5f);
      EXPECT_NEAR(scaledHeight(button), 40, 0.5f);
      EXPECT_TRUE(button->consumesTouch);
    }
    const engine::Rect extent = column->getScrollRect();
    EXPECT_EQ(extent.origin, Vec2::ZERO);
    EXPECT_EQ(extent.size.width, 0);
    EXPECT_NEAR(extent.size.height, h + 60, 0.01f);
    // Closes this page so that the next case does not stack its own on top.
    key(EventKeyboard::KeyCode::KEY_ESCAPE);
    frames(3);
  }
}

TEST_F(AgreementSceneBeforeSharingTest, TermsOfServiceOpensTheReadingPageAndItsCloseComesBack) {
  useDocument(R"([{"text":"Before you share\n"}])");
  AgreementSceneBeforeSharing* page = openPage();
  ASSERT_NE(page, nullptr);
  // One more scene after the tap means the page was pushed, not put in place of this one, so there
  // is something to come back to.
  const size_t depth = director->getSceneCount();
  tapNode(page->getTermsButton());
  frames(2);
  ASSERT_EQ(director->getSceneCount(), depth + 1);
  auto* terms = dynamic_cast<AgreementScene*>(PEBaseScene::getRunningBaseScene());
  ASSERT_NE(terms, nullptr);
  EXPECT_FALSE(terms->isConsentMode());
  // The full terms of service alone, with the page's own Close below them.
  auto* close = dynamic_cast<engine::MenuItem*>(terms->getMenu()->getChildByTag(AgreementScene::kCloseTag));
  ASSERT_NE(close, nullptr);
  // The distance is far past any column's end and the scroll stops at its limit, bringing Close
  // into view for the tap.
  terms->getScrollingLayer()->scrollBy(Vec2(0, 100000), 0);
  frames(3);
  tapNode(close);
  frames(3);
  EXPECT_EQ(director->getSceneCount(), depth);
  EXPECT_EQ(PEBaseScene::getRunningBaseScene(), page);
}

TEST_F(AgreementSceneBeforeSharingTest, RulesOpensTheGuidelinePageUntitledAndItsCloseComesBack) {
  useDocument(R"([{"text":"Before you share\n"}])");
  // The folder already leads the search paths, so writing the file before the tap is enough for
  // the next page to find it.
  std::ofstream(documents + "text/guideline-en.json") << R"([{"text":"The rules of sharing\n"}])";
  AgreementSceneBeforeSharing* page = openPage();
  ASSERT_NE(page, nullptr);
  const size_t depth = director->getSceneCount();
  tapNode(page->getRulesButton());
  frames(2);
  ASSERT_EQ(director->getSceneCount(), depth + 1);
  auto* rules = dynamic_cast<SettingSceneAbout*>(PEBaseScene::getRunningBaseScene());
  ASSERT_NE(rules, nullptr);
  // The sharing page would pass the cast above as well; this one shows that a different page has
  // opened.
  EXPECT_EQ(dynamic_cast<AgreementSceneBeforeSharing*>(rules), nullptr);
  EXPECT_EQ(rules->dialogBox->titleLabel != nullptr ? rules->dialogBox->titleLabel->getString() : "", "");
  std::vector<std::string> texts;
  for (engine::Node* child : rules->getScrollingLayer()->innerNode->getChildren()) {
    if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
  }
  // Comparing the whole list also rules out further text rows.
  EXPECT_EQ(texts, std::vector<std::string>{"The rules of sharing\n"});
  tapNode(rules->dialogBox->closeButton);
  frames(3);
  EXPECT_EQ(director->getSceneCount(), depth);
  EXPECT_EQ(PEBaseScene::getRunningBaseScene(), page);
}

TEST_F(AgreementSceneBeforeSharingTest, TheCloseButtonEscapeAndATapOutsidePopThePage) {
  useDocument(R"([{"text":"Before you share\n"}])");
  // The box leaves 30 points of the window around it: its corner is outside.
  expectEachWayOfClosingPops([this] { return openPage(); }, Vec2(5, 5));
}

TEST_F(AgreementSceneBeforeSharingTest, ScreenshotsAtTheTopAndAfterPageDownInBothLanguages) {
  // No document is written here, so the shipped text of each language is what shows.
  topAndPageDownScreenshots(
      "terms_before_sharing", [this] { ASSERT_NE(openPage(), nullptr); }, 40,
      [this](engine::LanguageType) {
        auto* page = dynamic_cast<AgreementSceneBeforeSharing*>(PEBaseScene::getRunningBaseScene());
        ASSERT_NE(page, nullptr);
        // Both buttons show in full inside the box, white on the page.
        const engine::Rect box = worldBox(page->dialogBox->contentLayer);
        for (PEButton* button : {page->getTermsButton(), page->getRulesButton()}) {
          const engine::Rect r = worldBox(button);
          // Two opposite corners are enough, as both boxes are upright rectangles.
          EXPECT_TRUE(box.containsPoint(Vec2(r.getMinX(), r.getMinY())) &&
                      box.containsPoint(Vec2(r.getMaxX(), r.getMaxY())));
          // Four points in from the left edge lies past the blended border and short of the
          // caption in the middle.
          const Rgb face = designPixel(Vec2(r.getMinX() + 4, r.getMidY()));
          EXPECT_TRUE(near(face, Rgb{255, 255, 255}, 20)) << face;
        }
      });
}

}  // namespace
}  // namespace uitest
