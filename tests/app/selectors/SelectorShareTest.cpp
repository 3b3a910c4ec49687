// Sharing a work and withdrawing it, against the API test server: the share
// dialog as the child sees it, the remix choice it opens with and what the
// upload then says about remixing, the messages of each outcome, and the
// unshare question and the tile rebuilt after it.
#include <algorithm>

#include "app/selectors/SelectorFixture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/renderer/Image.h"
#include "online/PEUser.h"
#include "settings/Settings.h"
#include "shell/AgreementSceneBeforeSharing.h"
#include "ui/PEInputBox.h"
#include "ui/PESelectBox.h"
#include "ui/PESelectBoxItem.h"

namespace uitest {
namespace {

// Drives the share and unshare dialogs of a single work against a scripted test server. A test
// sets up the project object, opens a dialog or starts the request directly, and then calls
// await(), which returns the texts of the done dialog. What was sent is read from the server's
// journal, and the address of the tile's node tells whether the tile was rebuilt. A thumbnail is
// written for every test, because without one neither dialog opens and no request goes out.
constexpr int kId = 20000031;
// Ends in the digits of kId, as do the unshare addresses further down; they have to change
// together.
constexpr const char* kShareAddress = "/api/v1/works/share/20000031";

class SelectorShareTest : public SelectorServerTest {
 protected:
  void SetUp() override {
    SelectorServerTest::SetUp();
    if (HasFatalFailure()) return;
    showWorks({{kId, "Rocket", {{"name", "Rocket"}}, ""}}, "Rocket");
    // Asked a second time because showWorks() can fail too, and the thumbnail belongs in the
    // folder of the work it sets up.
    if (HasFatalFailure()) return;
    writeThumbnail();
  }
  void TearDown() override {
    // The current choice list is reached through a static call rather than through the list under
    // test, so one left open by a failed test is closed before the base fixture goes.
    PESelectBox::close();
    SelectorServerTest::TearDown();
  }
  void writeThumbnail() {
    auto* image = new engine::Image();
    // Four bytes for each of 340 x 240 pixels, 326400 in all, every one set to 180.
    std::vector<unsigned char> pixels(340 * 240 * 4, 180);
    ASSERT_TRUE(image->initWithRawData(pixels.data(), static_cast<int64_t>(pixels.size()), 340, 240, 8, false));
    EXPECT_TRUE(image->saveToFile(AppDelegate::getThumbnailPath(folderOf(kId)), false));
    image->release();
  }
  // Null when no dialog is open or it has no such box, so tests assert the result before using it.
  PEInputBox* choiceBox() const {
    if (list->dialogBox == nullptr) return nullptr;
    return dynamic_cast<PEInputBox*>(list->dialogBox->contentLayer->getChildByName("remixChoice"));
  }
  // The request runs until the loading dialog closes; the done dialog's
  // texts, and the dialog tapped away.
  Done await() {
    // Must come first: the done dialog that takeDone() reads appears only once the request has
    // ended.
    EXPECT_TRUE(answered());
    frames(2);
    return takeDone(list);
  }
  std::string sentPart(const std::string& path, const std::string& name) const {
    for (const halcytest::ApiRequest& request : server.journal()) {
      if (request.path != path) continue;
      for (const halcytest::ApiPart& part : request.parts) {
        if (part.name == name) return part.bytes;
      }
    }
    return "<none>";
  }

};

TEST_F(SelectorShareTest, TheRemixChoiceStartsFromTheWorksStateAndTheApplication) {
  struct Case {
    int sharedId;
    bool defaultApp;
    bool disableAllowRemix;
    bool allowRemixBefore;
    int choice;
    bool allowRemixAfter;
  };
  // Choice 0 allows remixing and 1 does not. A disabled work gets 1 whatever else is set, and an
  // earlier permission otherwise gives 0. With neither, a work never shared (id 0) follows the
  // application: the default one gives 1, another gives 0. A work already shared, such as
  // 30000009, stays at 1.
  const Case cases[] = {
      {0, true, false, false, 1, false},      {0, true, false, true, 0, true},
      {0, false, false, false, 0, true},      {0, false, true, false, 1, false},
      {0, true, true, true, 1, false},        {30000009, false, false, false, 1, false},
      {30000009, false, false, true, 0, true}, {30000009, true, true, true, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sharedId << " default app " << c.defaultApp << " disabled "
                                    << c.disableAllowRemix << " before " << c.allowRemixBefore);
    project->sharedProjectId = c.sharedId;
    project->disableAllowRemix = c.disableAllowRemix;
    project->allowRemix = c.allowRemixBefore;
    EXPECT_EQ(HomeProjectSelector::preselectRemixChoice(project, c.defaultApp), c.choice);
    // The call also writes its choice back to the project: the third case goes in with false and
    // comes out with true.
    EXPECT_EQ(project->allowRemix, c.allowRemixAfter);
  }

  // In the dialog: the user's application against the default one.
  for (bool sameApp : {true, false}) {
    SCOPED_TRACE(sameApp);
    // The table above and the first pass leave their marks on the project, so all three fields are
    // reset and only the application differs between the passes.
    project->sharedProjectId = 0;
    project->disableAllowRemix = false;
    project->allowRemix = false;
    user()->setAppId("app-of-the-school");
    Settings::getInstance()->defaultAppId = sameApp ? "app-of-the-school" : "public-space";
    list->showShareProjectDialog(project);
    ASSERT_NE(choiceBox(), nullptr);
    EXPECT_EQ(choiceBox()->getText(), sameApp ? "Do not remix share" : "Allow remix share");
    list->dialogBox->dismiss(0);
    frames(2);
  }
}

TEST_F(SelectorShareTest, TheDialogShowsTheWorkTheCautionsAndTheChecklist) {
  list->showShareProjectDialog(project);
  PEDialogBox* box = list->dialogBox;
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->frameLayer->getContentSize(), Size(580, 400));
  EXPECT_EQ(box->titleLabel->getString(), "Share this work?");
  engine::Layer* content = box->contentLayer;
  const float w = content->getContentSize().width;

  PEButton* agree = buttonOf(box, "Agree and Share");
  PEButton* cancel = buttonOf(box, "Cancel");
  PEButton* terms = buttonOf(box, "Terms");
  ASSERT_NE(agree, nullptr);
  ASSERT_NE(cancel, nullptr);
  ASSERT_NE(terms, nullptr);
  EXPECT_EQ(agree->getContentSize(), Size(250, 60));
  EXPECT_EQ(agree->getPosition(), Vec2(w / 4, 35));
  EXPECT_EQ(cancel->getPosition(), Vec2(w * 3 / 4, 35));

  auto* thumbnail = dynamic_cast<engine::Sprite*>(content->getChildByName("thumbnail"));
  ASSERT_NE(thumbnail, nullptr);
  // The content size leaves out the scale, so the width on screen is the product of the two.
  EXPECT_NEAR(thumbnail->getContentSize().width * thumbnail->getScaleX(), 170, 0.01f);
  const engine::Rect a = agree->getBoundingBox();
  // The picture is placed from the edges of the Agree button, 105 points right of its left edge
  // and 125 above its top, so moving or resizing the button moves the picture too.
  EXPECT_EQ(thumbnail->getPosition(), Vec2(a.getMinX() + 105, a.getMaxY() + 125));
  engine::Node* frameNode = content->getChildByName("frame");
  ASSERT_NE(frameNode, nullptr);
  EXPECT_EQ(frameNode->getPosition(), thumbnail->getPosition() + Vec2(0, -1));
  const auto& children = content->getChildren();
  const auto indexOf = [&children](engine::Node* node) {
    return std::find(children.begin(), children.end(), node) - children.begin();
  };
  // An earlier child is drawn beneath a later one. Both nodes were found above, so neither index
  // is the end position that std::find gives for a missing node.
  EXPECT_LT(indexOf(frameNode), indexOf(thumbnail)) << "the frame lies behind the picture";

  const engine::Rect t = thumbnail->getBoundingBox();
  struct Text {
    const char* text;
    Vec2 topLeft;
    engine::Color3B color;
  };
  // The anchor (0, 1) makes each position the text's top left corner, with y growing upwards. The
  // checklist starts 30 points below its heading, at 40 against 10 under the picture's top edge.
  const Text texts[] = {
      {"Check with an adult before sharing", Vec2(t.getMinX(), t.getMaxY() + 75), engine::Color3B(243, 125, 106)},
      {"Final check!", Vec2(t.getMaxX() + 30, t.getMaxY() - 10), engine::Color3B(30, 40, 34)},
      {"- Copyrights ok for images and audio?\n- Not a message for other users?\n- No personal information?",
       Vec2(t.getMaxX() + 30, t.getMaxY() - 40), engine::Color3B(30, 40, 34)},
  };
  std::vector<engine::Label*> labels;
  collect(content, labels);
  for (const Text& text : texts) {
    SCOPED_TRACE(text.text);
    engine::Label* found = nullptr;
    for (engine::Label* label : labels) {
      if (label->getString() == text.text) found = label;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getPosition(), text.topLeft);
    EXPECT_EQ(found->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(found->getColor(), text.color);
  }
  ASSERT_NE(choiceBox(), nullptr);
  EXPECT_EQ(choiceBox()->getPosition(), Vec2(w / 4, t.getMinY() - 16 - 20));
  EXPECT_EQ(terms->getPosition(), Vec2(w * 3 / 4, t.getMinY() - 16 - 20));

  tapNode(cancel);
  frames(2);
  // Cancelling must also clear the list's pointer, which choiceBox() and the other tests read as
  // the sign of an open dialog.
  EXPECT_EQ(list->dialogBox, nullptr);
  EXPECT_EQ(server.journalSize(), 0u);
}

TEST_F(SelectorShareTest, ScreenshotsOfTheShareDialog) {
  screenshotsInBothLanguages(
      "selector_share_dialog",
      [this] {
        if (list->dialogBox != nullptr) list->dialogBox->dismiss(0);
        frames(2);
        list->showShareProjectDialog(project);
      },
      [this](engine::LanguageType) { ASSERT_NE(list->dialogBox, nullptr); });
  screenshotsInBothLanguages(
      "selector_unshare_dialog",
      [this] {
        // On the first run here this closes the share dialog left open by the last screenshot
        // above.
        if (list->dialogBox != nullptr) list->dialogBox->dismiss(0);
        frames(2);
        list->showUnshareProjectDialog(project);
      },
      [this](engine::LanguageType) { ASSERT_NE(list->dialogBox, nullptr); });
}

TEST_F(SelectorShareTest, TheChoiceListOffersTheRowsTheWorkAllows) {
  for (bool disabled : {false, true}) {
    SCOPED_TRACE(disabled);
    project->disableAllowRemix = disabled;
    // Remixing is allowed on both passes, so the second one shows that the disabled flag wins over
    // it.
    project->allowRemix = true;
    list->showShareProjectDialog(project);
    PEInputBox* choice = choiceBox();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->getText(), disabled ? "Do not remix share" : "Allow remix share");
    ASSERT_TRUE(choice->onTap);
    choice->onTap();
    PESelectBox* open = PESelectBox::getCurrent();
    ASSERT_NE(open, nullptr);
    std::vector<PESelectBoxItem*> rows;
    collect(open, rows);
    std::vector<std::string> values;
    for (PESelectBoxItem* row : rows) values.push_back(row->getValue());
    EXPECT_EQ(values, disabled ? std::vector<std::string>{"Do not remix share"}
                               : (std::vector<std::string>{"Allow remix share", "Do not remix share"}));
    // Discards the sounds recorded so far, so that the single one counted below comes from the
    // choice.
    PEAudio::takeRequests();
    // A copy: choosing closes the list that holds the callback.
    const PESelectBox::SelectCallback select = open->onSelect;
    select(choice, nullptr, "Do not remix share");
    frames(2);
    EXPECT_EQ(PESelectBox::getCurrent(), nullptr);
    EXPECT_EQ(choice->getText(), "Do not remix share");
    const std::vector<PEAudio::EffectRequest> sounds = PEAudio::takeRequests();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].path, "se/put.m4a");
    list->dialogBox->dismiss(0);
    frames(2);
  }
}

TEST_F(SelectorShareTest, AgreeAndShareSendsTheRemixChoice) {
  struct Case {
    const char* chosen;
    const char* sent;
  };
  for (const Case& c : {Case{"Allow remix share", "1"}, Case{"Do not remix share", "0"}}) {
    SCOPED_TRACE(c.chosen);
    // Without this the second round would find the first round's "1", since sentPart() stops at
    // the first match.
    server.clearJournal();
    // Starts from the opposite of the expected value, so the check after the tap proves that the
    // choice was stored: for a sent "1" the project begins with false.
    project->allowRemix = std::string(c.sent) == "0";
    list->showShareProjectDialog(project);
    ASSERT_NE(choiceBox(), nullptr);
    choiceBox()->setText(c.chosen);
    tapNode(buttonOf(list->dialogBox, "Agree and Share"));
    // Checked before waiting, because the choice is stored by the tap itself and not by the
    // server's answer.
    EXPECT_EQ(project->allowRemix, std::string(c.sent) == "1");
    const Done done = await();
    EXPECT_EQ(done.title, "Share");
    EXPECT_EQ(done.message, "Share: done\nRocket");
    EXPECT_EQ(sentPart(kShareAddress, "allow_remix"), c.sent);
    EXPECT_EQ(sentPart(kShareAddress, "keep_review_status"), "<none>");
    // The id stays set, so the second round shares a work that has been shared already.
    EXPECT_NE(project->sharedProjectId, 0);
  }
}

TEST_F(SelectorShareTest, AWorkThatMayNotAllowRemixingIsSharedWithoutIt) {
  project->disableAllowRemix = true;
  // The two flags contradict each other on purpose, and the choice box is left as it opens: the
  // upload must still carry "0".
  project->allowRemix = true;
  list->showShareProjectDialog(project);
  tapNode(buttonOf(list->dialogBox, "Agree and Share"));
  EXPECT_EQ(await().message, "Share: done\nRocket");
  EXPECT_EQ(sentPart(kShareAddress, "allow_remix"), "0");
}

TEST_F(SelectorShareTest, ASuccessfulShareRebuildsTheTile) {
  engine::Node* before = list->findProjectButton(project)->getNode();
  // Starts the request directly, without the dialog and its choice.
  list->shareProject(project, false);
  EXPECT_EQ(await().message, "Share: done\nRocket");
  frames(2);
  EXPECT_NE(list->findProjectButton(project)->getNode(), before);
}

TEST_F(SelectorShareTest, EachFailureSaysWhy) {
  // The message is built from the outcome, a reason and the work's name, each on its own line. A
  // text from the server replaces the built-in reason, and code 2 has no reason, so that line is
  // left out.
  EXPECT_EQ(HomeProjectSelector::shareMessage(6, "", "Rocket"), "Share: failed\nSize too large.\nRocket");
  EXPECT_EQ(HomeProjectSelector::shareMessage(6, "Too big for us", "Rocket"),
            "Share: failed\nToo big for us\nRocket");
  EXPECT_EQ(HomeProjectSelector::shareMessage(3, "", "Rocket"), "Share: failed\nNot signed in\nRocket");
  EXPECT_EQ(HomeProjectSelector::shareMessage(5, "", "Rocket"), "Share: failed\nServer error\nRocket");
  EXPECT_EQ(HomeProjectSelector::shareMessage(2, "", "Rocket"), "Share: failed\nRocket");

  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* message;
  };
  // The first two cases and the last fail because of local state, the other two through a scripted
  // reply. A limit of 0 megabytes makes even this small work too large.
  const Case cases[] = {
      {"not signed in", [] { user()->setSignedIn(false); }, "Share: failed\nNot signed in\nRocket"},
      {"too large", [] { user()->setMaxUploadMbytes(0); }, "Share: failed\nSize too large.\nRocket"},
      {"refused with a text",
       [this] { server.script("POST", kShareAddress, halcytest::ApiReply::json(R"({"error":"Title not allowed"})", 422)); },
       "Share: failed\nTitle not allowed\nRocket"},
      {"refused without a text",
       [this] { server.script("POST", kShareAddress, halcytest::ApiReply::json("{}", 500), 1); },
       "Share: failed\nServer error\nRocket"},
      {"server use switched off",
       [] {
         // Signed out as well, to fix the order of the reasons: with server use off the message
         // speaks of the network and not of signing in.
         user()->setSignedIn(false);
         Settings::getInstance()->setUseCloud(0);
       },
       "Share: failed\nNo network\nRocket"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a state in which sharing would succeed, because the changes made by
    // the case before are still in force.
    user()->setSignedIn(true);
    user()->setMaxUploadMbytes(20);
    Settings::getInstance()->setUseCloud(1);
    c.arrange();
    engine::Node* before = list->findProjectButton(project)->getNode();
    list->shareProject(project, false);
    const Done done = await();
    EXPECT_EQ(done.title, "Share");
    EXPECT_EQ(done.message, c.message);
    frames(2);
    // A failure must leave the old tile in place, in contrast to a successful share.
    EXPECT_EQ(list->findProjectButton(project)->getNode(), before);
  }
  // The last case switched server use off in the Settings singleton, which would otherwise carry
  // over to later tests.
  Settings::getInstance()->setUseCloud(1);
}

TEST_F(SelectorShareTest, WithoutAThumbnailNothingIsSharedAndNothingIsAsked) {
  platform::removeFile(AppDelegate::getThumbnailPath(folderOf(kId)));
  list->showShareProjectDialog(project);
  // Read without await(), as the failure is reported at once and no request is started.
  const Done done = takeDone(list);
  EXPECT_EQ(done.title, "Share");
  EXPECT_EQ(done.message, "Share: failed\nRocket");

  const std::string line = "File does not exist: " + AppDelegate::getThumbnailPath(folderOf(kId));
  // The share attempt above may have logged the same line, so only the increase is compared.
  const size_t logged = log.count(line);
  list->showUnshareProjectDialog(project);
  // Unlike sharing, the unshare call shows no message here: it opens nothing and only logs the
  // missing file.
  EXPECT_EQ(list->dialogBox, nullptr);
  EXPECT_EQ(log.count(line), logged + 1);
  frames(2);
  EXPECT_EQ(server.journalSize(), 0u);
}

TEST_F(SelectorShareTest, TermsOpenOverTheOpenDialog) {
  list->showShareProjectDialog(project);
  PEDialogBox* box = list->dialogBox;
  ASSERT_NE(box, nullptr);
  engine::Scene* below = engine::Director::getInstance()->getRunningScene();
  tapNode(buttonOf(box, "Terms"));
  frames(3);
  engine::Scene* terms = engine::Director::getInstance()->getRunningScene();
  EXPECT_NE(terms, below);
  std::vector<AgreementSceneBeforeSharing*> pages;
  collect(terms, pages);
  // The terms page may be a node within the new scene or the scene itself, and either is accepted.
  const bool isTermsPage = !pages.empty() || dynamic_cast<AgreementSceneBeforeSharing*>(static_cast<engine::Node*>(terms));
  EXPECT_TRUE(isTermsPage);
  EXPECT_EQ(list->dialogBox, box) << "the share dialog waits beneath";
  // Going back must uncover the same scene with the same dialog still open, so the child can go on
  // from where the terms were opened.
  engine::Director::getInstance()->popScene();
  frames(3);
  EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), below);
  EXPECT_EQ(list->dialogBox, box);
}

TEST_F(SelectorShareTest, UnsharingAsksThenWithdrawsAndRebuildsTheTile) {
  project->sharedProjectId = 30000101;
  // The server has to know a work under the shared id, or there would be nothing to withdraw.
  server.changeState([](halcytest::ApiState& api) {
    api.works.push_back(halcytest::ApiState::Work::of(30000101, "Rocket", "Kiddo", "work-token-1"));
  });
  list->showUnshareProjectDialog(project);
  PEDialogBox* box = list->dialogBox;
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->titleLabel->getString(), "Unshare this work?");
  EXPECT_TRUE(showsText(box, "Are you sure you want to unshare this work?"));
  tapNode(buttonOf(box, "Cancel"));
  frames(2);
  // Opening the question and cancelling it must not reach the server; only Yes does.
  EXPECT_EQ(server.journalSize(), 0u);

  list->showUnshareProjectDialog(project);
  engine::Node* before = list->findProjectButton(project)->getNode();
  tapNode(buttonOf(list->dialogBox, "Yes"));
  const Done done = await();
  EXPECT_EQ(done.title, "Unshare");
  EXPECT_EQ(done.message, "Unshare: done\nRocket");
  EXPECT_EQ(project->sharedProjectId, 0);
  EXPECT_EQ(project->reviewStatus, 5);
  bool sent = false;
  // The address carries the work's own number, 20000031, and not the shared id 30000101.
  for (const halcytest::ApiRequest& request : server.journal()) sent |= request.path == "/api/v1/works/unshare/20000031";
  EXPECT_TRUE(sent);
  frames(2);
  EXPECT_NE(list->findProjectButton(project)->getNode(), before);
}

TEST_F(SelectorShareTest, AFailedUnshareSaysSoAndKeepsTheTile) {
  project->sharedProjectId = 30000101;
  // An empty body gives no text to show, so the message falls back to the built-in reason for a
  // server error.
  server.script("POST", "/api/v1/works/unshare/20000031", halcytest::ApiReply::json("{}", 500));
  engine::Node* before = list->findProjectButton(project)->getNode();
  list->unshareProject(project);
  const Done done = await();
  EXPECT_EQ(done.title, "Unshare");
  EXPECT_EQ(done.message, "Unshare: failed\nServer error\nRocket");
  // The shared id is kept, since the work is still shared as far as the project knows; a success
  // sets it to 0.
  EXPECT_EQ(project->sharedProjectId, 30000101);
  frames(2);
  EXPECT_EQ(list->findProjectButton(project)->getNode(), before);
}

}  // namespace
}  // namespace uitest
