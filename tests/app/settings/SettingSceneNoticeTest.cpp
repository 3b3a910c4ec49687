/*
 * Checks how a notice's text is cut into rows and how the page built from stored notices shows
 * them. The first test calls the cutting functions directly. The others store notices through the
 * fixture, push the page as a scene and read the result back from the children of the scrolling
 * layer's inner node. Notices are stored and the language is chosen before the page opens. Opening
 * the page also marks the notices as read, so dots and indents show on a first visit and are gone
 * on the next.
 */
#include "app/settings/SettingsMenuFixture.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Label.h"
#include "settings/NoticeBody.h"
#include "settings/SettingSceneNotice.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"

namespace uitest {
namespace {

// An address gets a row of its own, so one line break on either side of it is dropped, and any
// further break stays: "Two breaks\n\n" before an address becomes "Two breaks\n". The end of the
// body loses one break in the same way, but its start keeps its own.
TEST(NoticeBodyTest, TheBodyIsCutAroundAddressesWithoutTheirLineBreaks) {
  struct Case {
    const char* body;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"A sentence.\nhttps://halcy.test/a\nSecond sentence.",
       {"A sentence.", "https://halcy.test/a", "Second sentence."}},
      {"Windows lines.\r\nhttp://halcy.test/b\r\nEnd.", {"Windows lines.", "http://halcy.test/b", "End."}},
      {"Go to https://halcy.test/m now, please", {"Go to ", "https://halcy.test/m", " now, please"}},
      {"No address at all\n", {"No address at all"}},
      {"\nOnly its end loses a break\n\n", {"\nOnly its end loses a break\n"}},
      {"Two breaks\n\nhttps://halcy.test/c", {"Two breaks\n", "https://halcy.test/c"}},
      // The break between two addresses leaves nothing to show.
      {"https://halcy.test/1\nhttps://halcy.test/2", {"https://halcy.test/1", "https://halcy.test/2"}},
      {"https://halcy.test/only", {"https://halcy.test/only"}},
      {"httpish words stay text", {"httpish words stay text"}},
      {"", {}},
      {"\n", {}},
  };
  for (const Case& c : cases) {
    // The cases carry no names, so the body itself is printed to tell which one failed.
    EXPECT_EQ(splitNoticeBody(c.body), c.rows) << c.body;
  }
  // "\r\n" counts as one break and goes as a whole. "\n\r" is not a pair, so only the outer
  // character goes: the last one here, the first one when the start is trimmed.
  EXPECT_EQ(removeTrailingLineBreak("a\r\n"), "a");
  EXPECT_EQ(removeTrailingLineBreak("a\n\r"), "a\n");
  EXPECT_EQ(removeTrailingLineBreak("a\r"), "a");
  EXPECT_EQ(removeLeadingLineBreak("\r\na"), "a");
  EXPECT_EQ(removeLeadingLineBreak("\n\ra"), "\ra");
  EXPECT_EQ(removeLeadingLineBreak(""), "");
}

class SettingSceneNoticeTest : public SettingsMenuFixture {
 protected:
  SettingSceneNotice* openPage() {
    engine::Scene* made = SettingSceneNotice::createScene();
    // Pushed rather than replaced, so that popScene() can close the page again and a second visit
    // can be tested.
    director->pushScene(made);
    frames(3);
    // Null when some other scene is running, so callers assert on the result before using it.
    return dynamic_cast<SettingSceneNotice*>(running());
  }

  // The rows of the page top down: the text of each label, link or dot ("•").
  static std::vector<std::string> rows(SettingSceneNotice* page) {
    std::vector<std::pair<float, std::string>> found;
    for (engine::Node* child : page->getScrollingLayer()->innerNode->getChildren()) {
      if (child->getTag() == SettingSceneNotice::kUnreadDotTag) continue;
      std::string text;
      // A label's y is its top edge, but a button's is its centre. Half the scaled height is added
      // for buttons to make both comparable: a link at y 100 with height 40 and scale 0.5 has its
      // top at 110.
      float top = child->getPositionY();
      if (auto* button = dynamic_cast<PEButton*>(child)) {
        if (auto* label = dynamic_cast<engine::Label*>(button->getNode()))
          text = "link:" + label->getString();
        top += button->getContentSize().height * button->getScaleY() / 2;
      } else if (auto* label = dynamic_cast<engine::Label*>(child)) {
        text = label->getString();
      }
      // A child that is neither a label nor a button with a label is kept with an empty text, so
      // an unexpected node shows up as an extra row in the comparison.
      found.emplace_back(top, text);
    }
    // y grows upward, so descending order reads from the top down. The stable sort keeps children
    // with equal tops in the order they were added.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> texts;
    for (const auto& [top, text] : found) texts.push_back(text);
    return texts;
  }
  // Finds the first label with exactly this text among the direct children. Link texts are not
  // found, because their labels sit inside buttons. The result is null when nothing matches, so
  // the text has to be one of the rows on the page.
  static engine::Label* labelOf(SettingSceneNotice* page, const std::string& text) {
    for (engine::Node* child : page->getScrollingLayer()->innerNode->getChildren()) {
      if (auto* label = dynamic_cast<engine::Label*>(child); label != nullptr && label->getString() == text) {
        return label;
      }
    }
    return nullptr;
  }
  static std::vector<engine::Node*> dots(SettingSceneNotice* page) {
    std::vector<engine::Node*> found;
    for (engine::Node* child : page->getScrollingLayer()->innerNode->getChildren()) {
      if (child->getTag() == SettingSceneNotice::kUnreadDotTag) found.push_back(child);
    }
    return found;
  }

  // One notice read before, two unread, one without an English title.
  void storeFixture() {
    storeNotices("[" + notice(1, 100, "Oldest", "Read long ago.", "いちばん古い", "前に読んだ。") + "]");
    // Runs between the two stores, so notice 1 is read while the later three stay unread.
    user()->getNoticeManager()->readAll(PENoticeTargetAll);
    // The second argument decides the order, and the notices are deliberately not stored in that
    // order. Notice 2 has no Japanese texts and notice 4 has no English title, so each of them is
    // missing from the list of one language.
    storeNotices("[" + notice(2, 300, "Newest", "Read this.\nhttps://halcy.test/news\nThanks.") + "," +
                 notice(3, 200, "Middle", "Go to https://halcy.test/m now", "まんなか",
                        "こちらへ https://halcy.test/m") +
                 "," + notice(4, 400, "", "An English body without a title", "題だけ日本語", "本文") + "]");
  }
};

TEST_F(SettingSceneNoticeTest, NoticesComeNewestFirstWithDotsLinksAndBodyRows) {
  storeFixture();
  SettingSceneNotice* page = openPage();
  ASSERT_NE(page, nullptr);
  // Notice 4 would come first with its 400, but it has no English title and is left out. The
  // blanks around the link in "Go to ... now" stay with the texts.
  const std::vector<std::string> expected = {
      "Newest", "Read this.",    "link:https://halcy.test/news", "Thanks.",
      "Middle", "Go to ",        "link:https://halcy.test/m",    " now",
      "Oldest", "Read long ago."};
  EXPECT_EQ(rows(page), expected);
  ASSERT_EQ(dots(page).size(), 2u);
  // Unread titles move right by 12 to make room for the dot, which is placed at 6.6. A read title
  // starts at 0.
  EXPECT_FLOAT_EQ(labelOf(page, "Newest")->getPositionX(), 12);
  EXPECT_FLOAT_EQ(labelOf(page, "Middle")->getPositionX(), 12);
  EXPECT_FLOAT_EQ(labelOf(page, "Oldest")->getPositionX(), 0);
  EXPECT_FLOAT_EQ(labelOf(page, "Read this.")->getPositionX(), 0) << "bodies are not indented";
  for (engine::Node* dot : dots(page)) {
    EXPECT_FLOAT_EQ(dot->getPositionX(), 6.6f);
    EXPECT_NE(dynamic_cast<engine::DrawNode*>(dot), nullptr);
  }
  // The dot sits beside the title's first line.
  engine::Label* newest = labelOf(page, "Newest");
  // The order of the two dots among the children is not relied on. The higher one belongs to the
  // topmost notice.
  const float dotY = std::max(dots(page)[0]->getPositionY(), dots(page)[1]->getPositionY());
  EXPECT_LT(dotY, newest->getPositionY());
  EXPECT_GT(dotY, newest->getPositionY() - newest->getContentSize().height);
  // No blank row lies around the link: it starts where the text above ends,
  // and the text below starts half a line below it.
  engine::Label* before = labelOf(page, "Read this.");
  PEButton* link = nullptr;
  for (engine::Node* child : page->getScrollingLayer()->innerNode->getChildren()) {
    if (auto* button = dynamic_cast<PEButton*>(child); button != nullptr && link == nullptr) link = button;
  }
  ASSERT_NE(link, nullptr);
  const float linkHeight = link->getContentSize().height * link->getScaleY();
  EXPECT_NEAR(link->getPositionY() + linkHeight / 2,
              before->getPositionY() - before->getContentSize().height * before->getScaleY(), 0.5f);
  // With a link top at 100 and a link height of 20, the link ends at 80 and the text starts at 100
  // - 30 = 70, half a link height further down.
  EXPECT_NEAR(labelOf(page, "Thanks.")->getPositionY(),
              link->getPositionY() + linkHeight / 2 - 1.5f * linkHeight, 0.5f);
  const engine::Rect scroll = page->getScrollingLayer()->getScrollRect();
  EXPECT_GT(scroll.size.height, 100.0f);

  // Notice 4 was not listed in English, yet it counts as read in Japanese too: the page marks all
  // notices of the target, not just those it shows.
  EXPECT_EQ(user()->getNoticeManager()->countUnread(PENoticeTargetAll, "en"), 0);
  EXPECT_EQ(user()->getNoticeManager()->countUnread(PENoticeTargetAll, "ja"), 0)
      << "every notice of the target";
  screenshot("settings_notices_first_en");
  director->popScene();
  frames(3);

  SettingSceneNotice* again = openPage();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(dots(again).empty());
  EXPECT_FLOAT_EQ(labelOf(again, "Newest")->getPositionX(), 0);
}

TEST_F(SettingSceneNoticeTest, ALinkAsksBeforeOpeningTheBrowser) {
  storeFixture();
  SettingSceneNotice* page = openPage();
  ASSERT_NE(page, nullptr);
  PEButton* link = nullptr;
  for (engine::Node* child : page->getScrollingLayer()->innerNode->getChildren()) {
    if (auto* button = dynamic_cast<PEButton*>(child); button != nullptr && link == nullptr) link = button;
  }
  ASSERT_NE(link, nullptr);
  // The position is the button's centre, so half the scaled width is taken off to get its left
  // edge.
  EXPECT_FLOAT_EQ(link->getPositionX() - link->getContentSize().width * link->getScaleX() / 2, 16);
  link->tap();
  frames(3);
  // The page has a dialog box of its own, so the confirmation makes at least two, and the one
  // opened last is at the back.
  ASSERT_GE(PEDialogBox::openDialogBoxes.size(), 2u);
  PEDialogBox* confirmation = PEDialogBox::openDialogBoxes.back();
  std::vector<PEButton*> buttons;
  collect(confirmation->contentLayer, buttons);
  ASSERT_EQ(buttons.size(), 2u);
  // The first of the two buttons is the one that agrees to open the address.
  buttons[0]->tap();
  frames(3);
  EXPECT_EQ(waitForLines(opened), "https://halcy.test/news\n");
  EXPECT_EQ(running(), page) << "the page stays open";
}

TEST_F(SettingSceneNoticeTest, InJapaneseOnlyNoticesWithJapaneseTextsAreListed) {
  storeFixture();
  useLanguage(engine::LanguageType::JAPANESE);
  SettingSceneNotice* page = openPage();
  ASSERT_NE(page, nullptr);
  // Notice 2 is missing for want of Japanese texts, and notice 4 now leads. The address ends the
  // body of notice 3, and no empty row follows it.
  const std::vector<std::string> expected = {
      "題だけ日本語", "本文",        "まんなか", "こちらへ ", "link:https://halcy.test/m",
      "いちばん古い", "前に読んだ。"};
  EXPECT_EQ(rows(page), expected);
}

TEST_F(SettingSceneNoticeTest, PageAndArrowKeysScrollByTheVisibleHeight) {
  std::string longBody;
  // Sixty lines make the content tall enough for a full page step, so no step below is cut short
  // at the end.
  for (int i = 1; i <= 60; ++i) longBody += "Line " + std::to_string(i) + " of a long notice\n";
  storeNotices("[" + notice(1, 100, "Long", longBody) + "]");
  SettingSceneNotice* page = openPage();
  ASSERT_NE(page, nullptr);
  PEScrollingLayer* scroller = page->getScrollingLayer();
  const float h = page->dialogBox->contentLayer->getContentSize().height;
  const float top = scroller->innerNode->getPositionY();
  // The inner node's y rises as the page scrolls down. With a visible height h of 500, the offsets
  // from the top go 500, 400, 500 and back to 0: a page key moves by h, an arrow key by a fifth of
  // it. The frames after each key let the movement finish before it is measured.
  key(engine::EventKeyboard::KeyCode::KEY_PAGE_DOWN);
  frames(40);
  EXPECT_NEAR(scroller->innerNode->getPositionY() - top, h, 0.5f);
  key(engine::EventKeyboard::KeyCode::KEY_UP_ARROW);
  frames(20);
  EXPECT_NEAR(scroller->innerNode->getPositionY() - top, h - h / 5, 0.5f);
  key(engine::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
  frames(20);
  EXPECT_NEAR(scroller->innerNode->getPositionY() - top, h, 0.5f);
  key(engine::EventKeyboard::KeyCode::KEY_PAGE_UP);
  frames(40);
  EXPECT_NEAR(scroller->innerNode->getPositionY(), top, 0.5f);
  key(engine::EventKeyboard::KeyCode::KEY_ESCAPE);
  frames(5);
  EXPECT_NE(running(), page) << "Escape closes the page";
}

TEST_F(SettingSceneNoticeTest, ScreenshotsOfTheNotices) {
  storeNotices(
      "[" +
      notice(
          1, 100, "Welcome to Halcy",
          "Thank you for using Halcy.\nThe guide for parents is here:\nhttps://halcy.test/guide\nHave fun!",
          "ハルシーへようこそ",
          "ご利用ありがとうございます。\nhttps://halcy.test/guide\nお楽しみください。") +
      "," +
      notice(2, 200, "New blocks", "Sound blocks arrived. See https://halcy.test/sound for more.",
             "新しいブロック", "音のブロックが増えました。くわしくは https://halcy.test/sound へ。") +
      "]");
  // The page is built inside the callback, so each language gets a page made for it. Replacing the
  // scene keeps the stack from growing with every call.
  screenshotsInBothLanguages("settings_notices", [this] {
    director->replaceScene(SettingSceneNotice::createScene());
    frames(3);
  });
}

}  // namespace
}  // namespace uitest
