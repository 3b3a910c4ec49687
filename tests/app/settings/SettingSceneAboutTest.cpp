/*
 * Opens the settings text page on a small JSON document and checks its rows, links and layout,
 * online and offline. SetUp writes the document into a temporary folder placed first on the search
 * path and puts a shell script in the browser's place that appends each address to a file. Tests
 * that depend on the network set HALCY_NETWORK before opening a page, since the rows are built
 * from it. They then reach rows, link buttons and the confirmation box through helpers that walk
 * the node tree. The parser is also tested alone, without a scene.
 */
#include "settings/SettingSceneAbout.h"

#include <fstream>
#include <sstream>
#include <thread>

#include "app/ui/BaseSceneFixture.h"
#include "engine/2d/Label.h"
#include "settings/TextDocumentRows.h"
#include "support/SettingsFixtures.h"
#include "support/TestEnvironment.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEScrollingLayer.h"
#include "support/BuildPaths.h"

namespace uitest {
namespace {

// Paragraphs, a link with its label, a link alone, a font size as text and one
// with a fraction, and an element that is no object.
constexpr const char* kDocument = R"([
  {"fontSize":18,"text":"Halcy settings help\n"},
  {"text":"Our web site","link":"https://example.test/site"},
  {"link":"https://example.test/bare"},
  {"fontSize":"16","text":"A long paragraph that has to wrap at the width of the page because it goes on and on about blocks, characters, sounds and the stage, well past the right edge of any window this page could be shown in.\n"},
  5,
  {"fontSize":10.7,"text":"small print"}
])";

class SettingSceneAboutTest : public BaseSceneTest {
 protected:
  void SetUp() override {
    BaseSceneTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so the rest has to be
    // skipped here.
    if (HasFatalFailure()) return;
    AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
    documents = halcytest::makeTemporaryFolder("documents");
    platform::createDirectories(documents + "text");
    std::ofstream(documents + "text/fixture-en.json") << kDocument;
    // The fixture's folder is searched first; the build's resources stay reachable for documents
    // such as about-settings.
    engine::FileUtils::getInstance()->setSearchPaths({documents, HALCY_BUILD_RESOURCES_DIR});
    // The browser is a recording stand-in: each address it is given becomes a line.
    opened = documents + "opened.txt";
    const std::string opener = documents + "opener.sh";
    // The script appends, so every address handed over leaves its own line, in order. The stream
    // closes with the statement, which completes the script before it is made executable.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
    ::chmod(opener.c_str(), 0755);
    ::setenv("HALCY_URL_OPENER", opener.c_str(), 1);
    // useCloud has to be 1 for links to appear: OfflineLinksBecomeTextOrDisappear sets it to 0 and
    // gets the offline rows with the network up.
    halcytest::startSettingsWith(R"({"webUrl":"https://web.test","useCloud":1})");
  }
  // The environment outlives a test, so both variables are unset for the tests that follow.
  void TearDown() override {
    ::unsetenv("HALCY_URL_OPENER");
    ::unsetenv("HALCY_NETWORK");
    BaseSceneTest::TearDown();
  }

  // createScene returns a scene that wraps the page, so the page is searched for among its
  // children once three frames have run. Gives null when none of them is the page.
  SettingSceneAbout* openPage(const std::string& document, bool logo = false, const std::string& title = "About") {
    engine::Scene* made = SettingSceneAbout::createScene(title, document, logo);
    director->pushScene(made);
    frames(3);
    for (engine::Node* child : made->getChildren()) {
      if (auto* page = dynamic_cast<SettingSceneAbout*>(child)) return page;
    }
    return nullptr;
  }

  // The rows are the direct children of the scrolled node, in child order. The page and its
  // scrolling layer must not be null.
  static std::vector<engine::Node*> rows(SettingSceneAbout* page) {
    std::vector<engine::Node*> out;
    for (engine::Node* child : page->getScrollingLayer()->innerNode->getChildren()) out.push_back(child);
    return out;
  }

  // Counts only the rows that are buttons, so index 0 is the first link however many paragraphs
  // stand before it. In the fixture shown online, index 0 is the second row and index 1 the third.
  // Past the last link the result is null.
  static PEButton* linkButton(SettingSceneAbout* page, int index) {
    int seen = 0;
    for (engine::Node* row : rows(page)) {
      if (auto* button = dynamic_cast<PEButton*>(row)) {
        if (seen++ == index) return button;
      }
    }
    return nullptr;
  }

  // Unwraps a button to the node it shows, then reads that as a label. A node of another kind
  // gives an empty string.
  static std::string labelText(engine::Node* node) {
    if (auto* button = dynamic_cast<PEButton*>(node)) node = button->getNode();
    auto* label = dynamic_cast<engine::Label*>(node);
    return label != nullptr ? label->getString() : "";
  }

  // The open confirmation box and its Yes and No buttons.
  struct Confirmation {
    PEDialogBox* box = nullptr;
    PEButton* yes = nullptr;
    PEButton* no = nullptr;
    std::string message;
  };
  // Looks at the newest box, at the back of the open list. The first button among its children is
  // taken as Yes and a later one as No, so this depends on the order in which the box adds them.
  // With no box open the pointers stay null and the message empty.
  static Confirmation confirmation() {
    Confirmation found;
    if (PEDialogBox::openDialogBoxes.empty()) return found;
    found.box = PEDialogBox::openDialogBoxes.back();
    for (engine::Node* child : found.box->contentLayer->getChildren()) {
      if (auto* button = dynamic_cast<PEButton*>(child)) {
        (found.yes == nullptr ? found.yes : found.no) = button;
      } else if (auto* label = dynamic_cast<engine::Label*>(child)) {
        found.message = label->getString();
      }
    }
    return found;
  }

  // Reads the whole file afresh on each call. Until the script has run there is no file, and the
  // result is an empty string.
  std::string openedAddresses() const {
    std::ifstream file(opened);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // The opener runs as its own process; give it a moment to write.
  std::string waitForOpenedAddresses() const {
    // Looks up to 500 times with 10 milliseconds between, about five seconds in all, and stops as
    // soon as anything is written.
    for (int i = 0; i < 500 && openedAddresses().empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return openedAddresses();
  }

  std::string documents;
  std::string opened;
};

TEST(TextDocumentRowsTest, RowsReadTheirKeysAsTexts) {
  const std::vector<TextDocumentRow> read = parseTextDocument(kDocument);
  // The document has six elements; the bare number 5 is no object and is dropped, which leaves
  // five rows.
  ASSERT_EQ(read.size(), 5u);
  EXPECT_EQ(read[0].fontSize, 18);
  // A row without a fontSize key gets 14.
  EXPECT_EQ(read[1].fontSize, 14);
  EXPECT_EQ(read[1].link, "https://example.test/site");
  EXPECT_EQ(read[2].text, "");
  // Sizes come as numbers or as texts: "16" reads as 16, and 10.7 loses its fraction and gives 10.
  EXPECT_EQ(read[3].fontSize, 16);
  EXPECT_EQ(read[4].fontSize, 10);
  // An empty text, an object at the top level and an empty array each give no rows.
  EXPECT_TRUE(parseTextDocument("").empty());
  EXPECT_TRUE(parseTextDocument(R"({"text":"x"})").empty());
  EXPECT_TRUE(parseTextDocument("[]").empty());
  const std::vector<TextDocumentRow> odd = parseTextDocument(R"([{"text":["a"],"link":{"x":"y"},"fontSize":null}])");
  ASSERT_EQ(odd.size(), 1u);
  // An array or an object where a text belongs reads as empty, and the row itself is kept. A null
  // fontSize gives 0, unlike a missing one, which gives 14.
  EXPECT_EQ(odd[0].text, "");
  EXPECT_EQ(odd[0].link, "");
  EXPECT_EQ(odd[0].fontSize, 0);
}

TEST_F(SettingSceneAboutTest, OnlineTheDocumentShowsParagraphsAndLinks) {
  ::setenv("HALCY_NETWORK", "online", 1);
  SettingSceneAbout* page = openPage("fixture");
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->getScrollingLayer(), nullptr);
  const std::vector<engine::Node*> shown = rows(page);
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(labelText(shown[1]), "Our web site");
  EXPECT_EQ(labelText(shown[2]), "https://example.test/bare");  // a link alone shows its address
  ASSERT_NE(linkButton(page, 1), nullptr);
  // Rows touch, links take one and a half lines; the rectangle spans them all.
  const engine::Rect rect = page->getScrollingLayer()->getScrollRect();
  EXPECT_EQ(rect.origin, Vec2::ZERO);
  const engine::Node* last = shown.back();
  // Rows run downwards from 0, so their y is negative. The last row's y less its scaled height is
  // the bottom of the column, and negating it gives the full height: a row at -300 that is 20 high
  // ends at -320, for a height of 320.
  EXPECT_NEAR(rect.size.height, -(last->getPositionY() - last->getContentSize().height * last->getScaleY()), 0.5f);
  // The long paragraph wraps inside the page.
  const float width = page->getScrollingLayer()->getContentSize().width;
  EXPECT_LE(shown[3]->getContentSize().width * shown[3]->getScaleX(), width + 0.5f);
  // The sizes 16 and 10 alone would not double the height of a single line, so more than twice the
  // small print's height means the text has wrapped.
  EXPECT_GT(shown[3]->getContentSize().height, shown[4]->getContentSize().height * 2);
  screenshot("settings_text_page_online");
}

TEST_F(SettingSceneAboutTest, OfflineLinksBecomeTextOrDisappear) {
  ::setenv("HALCY_NETWORK", "offline", 1);
  SettingSceneAbout* page = openPage("fixture");
  ASSERT_NE(page, nullptr);
  const std::vector<engine::Node*> shown = rows(page);
  // The bare link has no text to fall back on and vanishes, which turns five rows into four; the
  // labelled link stays as plain text.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(linkButton(page, 0), nullptr);
  EXPECT_EQ(labelText(shown[1]), "Our web site");
  screenshot("settings_text_page_offline");

  // The web endpoint off counts as offline, too.
  ::setenv("HALCY_NETWORK", "online", 1);
  Settings::getInstance()->setUseCloud(0);
  // The network is up again here, so only useCloud can account for the four rows.
  EXPECT_EQ(rows(openPage("fixture")).size(), 4u);
}

TEST_F(SettingSceneAboutTest, ALinkAsksFirstAndYesHandsTheAddressToTheBrowser) {
  ::setenv("HALCY_NETWORK", "online", 1);
  SettingSceneAbout* page = openPage("fixture");
  ASSERT_NE(page, nullptr);
  // The page has a dialog box of its own, so the count is taken before the tap and compared with
  // later, not assumed to start at zero.
  const size_t boxes = PEDialogBox::openDialogBoxes.size();
  ASSERT_NE(linkButton(page, 0), nullptr);
  tapOn(linkButton(page, 0), 1);
  frames(2);
  Confirmation asked = confirmation();
  ASSERT_EQ(PEDialogBox::openDialogBoxes.size(), boxes + 1);
  ASSERT_NE(asked.yes, nullptr);
  ASSERT_NE(asked.no, nullptr);
  EXPECT_EQ(asked.message, "Are you sure you want to view \"Our web site\" in your browser?");
  screenshot("settings_text_page_confirm");
  tapOn(asked.no, 2);
  frames(2);
  EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), boxes);
  EXPECT_EQ(openedAddresses(), "");

  // The address-only link quotes its address.
  ASSERT_NE(linkButton(page, 1), nullptr);
  tapOn(linkButton(page, 1), 3);
  frames(2);
  asked = confirmation();
  EXPECT_EQ(asked.message, "Are you sure you want to view \"https://example.test/bare\" in your browser?");
  tapOn(asked.yes, 4);
  frames(2);
  // The file must hold this one line only, which also shows that the No given earlier sent
  // nothing.
  EXPECT_EQ(waitForOpenedAddresses(), "https://example.test/bare\n");
  EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), boxes);
  EXPECT_EQ(director->getRunningScene(), page->getParent());  // the page stays open
}

TEST_F(SettingSceneAboutTest, AResizeLeavesAThirtyPointMarginAndShowsTheTop) {
  ::setenv("HALCY_NETWORK", "online", 1);
  SettingSceneAbout* page = openPage("fixture", true);
  ASSERT_NE(page, nullptr);
  PEDialogBox* box = page->dialogBox;
  ASSERT_NE(box, nullptr);
  const engine::Size root = page->getRootLayer()->getContentSize();
  // The first layout takes 60 points off the width and height of the root layer, the layout after
  // a resize only 30. A root layer 1000 wide would give a frame of 940 at first and 970
  // afterwards.
  EXPECT_EQ(box->frameLayer->getContentSize(), engine::Size(root.width - 60, root.height - 60));
  screenshot("settings_text_page_logo");
  // Moves the text off its starting position, so that the position checked at the end can only
  // come from the resize.
  page->getScrollingLayer()->innerNode->setPosition(0, 500);  // scrolled down
  resizeWindow(1000, kHeight);
  const engine::Size after = page->getRootLayer()->getContentSize();
  EXPECT_EQ(box->frameLayer->getContentSize(), engine::Size(after.width - 30, after.height - 30));
  EXPECT_EQ(page->getScrollingLayer()->getContentSize(), box->contentLayer->getContentSize());
  // The rows hang below the inner node's origin, so the top of the text shows when that origin
  // stands at the full height of the visible area.
  EXPECT_EQ(page->getScrollingLayer()->innerNode->getPosition(),
            Vec2(0, box->contentLayer->getContentSize().height));
  screenshot("settings_text_page_resized");
}

// The pages opened without a title (the limits page's help among them) have
// their close button over the top of the content: the text starts below it,
// as shown first and after a resize.
TEST_F(SettingSceneAboutTest, AnUntitledPageKeepsItsTextClearOfTheCloseButton) {
  struct Case {
    engine::LanguageType language;
    const char* document;
  };
  for (const Case& each : {Case{engine::LanguageType::ENGLISH, "fixture"},
                           Case{engine::LanguageType::ENGLISH, "about-settings"},
                           Case{engine::LanguageType::JAPANESE, "about-settings"}}) {
    SCOPED_TRACE(each.document);
    // The language is set before the page opens, because the document's file name carries it: the
    // fixture is written as fixture-en.json and is used in English only.
    AppDelegate::getInstance()->setLanguage(each.language);
    SettingSceneAbout* page = openPage(each.document, false, "");
    ASSERT_NE(page, nullptr);
    PEDialogBox* box = page->dialogBox;
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->titleLabel, nullptr);
    ASSERT_NE(box->closeButton, nullptr);
    // With no rows the loop below would pass without having compared anything.
    ASSERT_FALSE(rows(page).empty());
    // The first pass checks the page as opened and then resizes the window; the second checks the
    // new layout. The button's box is read again in each pass because a layout may move it.
    for (int layout = 0; layout < 2; ++layout) {
      const engine::Rect button = worldBox(box->closeButton);
      for (engine::Node* row : rows(page)) {
        EXPECT_FALSE(worldBox(row).intersectsRect(button)) << "layout " << layout;
      }
      // The text still uses the whole width below the button.
      EXPECT_FLOAT_EQ(page->getScrollingLayer()->getContentSize().width, box->contentLayer->getContentSize().width);
      if (layout == 0) {
        screenshot(std::string("settings_untitled_page_") + each.document +
                   (each.language == engine::LanguageType::JAPANESE ? "_ja" : ""));
        resizeWindow(1000, kHeight);
      }
    }
    // Puts the window back and drops the page, so that the next case starts from a first layout at
    // the usual size.
    resizeWindow(kWidth, kHeight);
    director->popScene();
    frames(2);
  }
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
}

TEST_F(SettingSceneAboutTest, AMissingDocumentGivesATitledPageWithoutScrollRectangle) {
  SettingSceneAbout* page = openPage("no-such-document");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(rows(page).empty());
  // Without rows there is nothing to scroll, and the rectangle keeps a height of 0.
  EXPECT_EQ(page->getScrollingLayer()->getScrollRect().size.height, 0.0f);
  EXPECT_EQ(page->getClassName(), "SettingSceneAbout");
  // The close button leaves the page.
  ASSERT_NE(page->dialogBox->closeButton, nullptr);
  // Kept only to compare addresses. The scene must not be read through this pointer after the tap,
  // as popping may free it.
  const engine::Node* pageScene = page->getParent();
  tapOn(page->dialogBox->closeButton, 5);
  frames(3);  // the page is gone now
  EXPECT_NE(director->getRunningScene(), pageScene);
}

TEST_F(SettingSceneAboutTest, APageReplacedWhileOpenPopsNothingOnItsWayOut) {
  // Puts a screen below the page first, so that there is something a stray pop could take away.
  runScreen();
  ASSERT_NE(openPage("fixture"), nullptr);
  replaceExpectingTheStackKept();
}

}  // namespace
}  // namespace uitest
