// The like button of a work from the server and the share of an update on
// leaving, in the programming scene of a 1280 × 800 window against the API
// test server: one like per tap with the icon following the answer, and
// "Share" in the share-update question sharing the project before the scene
// leaves, also when the share fails.
#include <filesystem>
#include <string>
#include <vector>

#include "app/editor/EditorOnlineFixture.h"
#include "engine/2d/Label.h"
#include "ui/PEDialogBox.h"

namespace editortest {
namespace {

constexpr int kWorkId = 30000101;

class ProgrammingSceneLikeShareTest : public EditorOnlineTest {
 protected:
  bool likedIconShown() const {
    engine::Node* node = scene->getLikeButton()->getNode();
    return node->getChildByTag(PEBaseScene::kLikeOnIconTag)->isVisible() &&
           !node->getChildByTag(PEBaseScene::kLikeOffIconTag)->isVisible();
  }

  // Opens the fixture project as a work downloaded from the server.
  void openWork() {
    fixture.write();
    PEProjectRef* work = PEProjectRef::create(kWorkId, "Work");
    work->setSelectorInfo(Settings::getInstance()->getRecommendTab(0));
    const std::string folder = AppDelegate::getInstance()->getProjectFolder(kWorkId, work->getSelectorName());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy(EditorProject::folder(), folder, std::filesystem::copy_options::recursive);
    work->retain();
    project->release();
    project = work;
    openScene();
  }
};

TEST_F(ProgrammingSceneLikeShareTest, ATapOnLikeSendsOneLikeAndTheIconFollowsTheAnswer) {
  openWork();
  ASSERT_NE(scene->getLikeButton(), nullptr);
  EXPECT_FALSE(likedIconShown());
  frames(5);
  screenshot("like-button-off");
  halcytest::ApiReply slow = halcytest::ApiReply::json(R"({"like":"1","liked":"1"})");
  slow.statusDelay = std::chrono::milliseconds(300);
  server.script("POST", "/api/v1/works/like/*", slow, 1);
  tap(scene->getLikeButton());
  ASSERT_NE(scene->loadingDialogBox, nullptr);
  // A second tap while the loading dialog is open sends nothing.
  scene->getLikeButton()->tap();
  ASSERT_TRUE(framesUntil([this] { return scene->loadingDialogBox == nullptr; }));
  frames(5);
  EXPECT_EQ(requestsTo("/api/v1/works/like/30000101"), 1u);
  EXPECT_TRUE(project->liked);
  EXPECT_TRUE(likedIconShown());
  screenshot("like-button");

  // The next tap takes the like back; the icon follows again.
  tap(scene->getLikeButton());
  ASSERT_TRUE(framesUntil([this] { return scene->loadingDialogBox == nullptr; }));
  EXPECT_EQ(requestsTo("/api/v1/works/like/30000101"), 2u);
  EXPECT_FALSE(project->liked);
  EXPECT_FALSE(likedIconShown());
}

TEST_F(ProgrammingSceneLikeShareTest, ALikeRefusedWhileSignedOutShowsTheFlagAsItWas) {
  signIn(false, false);
  openWork();
  tap(scene->getLikeButton());
  frames(3);
  EXPECT_EQ(scene->loadingDialogBox, nullptr);
  EXPECT_EQ(requestsTo("/works/like/"), 0u);
  EXPECT_FALSE(likedIconShown());
}

struct LeaveCase {
  const char* name;
  int status;
};

TEST_F(ProgrammingSceneLikeShareTest, ShareInTheUpdateQuestionSharesAndLeavesWhateverTheOutcome) {
  const LeaveCase cases[] = {{"shared", 200}, {"failed", 500}};
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (scene != nullptr) closeScene();
    server.clearJournal();
    if (c.status != 200) {
      server.script("POST", "/api/v1/works/share/*", halcytest::ApiReply::json(R"({"error":"busy"})", c.status), 1);
    }
    project->sharedProjectId = kWorkId;
    open();
    // A change of this visit, saved.
    catInstance()->setPositionX(catInstance()->getX() + 5);
    ASSERT_TRUE(editor->saveProject());
    tap(scene->getBackButton());
    ASSERT_TRUE(framesUntil([this] { return scene->dialogBox != nullptr || ProgrammingScene::sharedObject() == nullptr; }));
    ASSERT_EQ(ProgrammingScene::sharedObject(), scene) << "the question comes first";
    ASSERT_NE(scene->dialogBox, nullptr);
    EXPECT_EQ(scene->dialogBox->titleLabel->getString(), "Share update");
    std::vector<PEButton*> buttons = dialogButtons(scene->dialogBox);
    ASSERT_EQ(buttons.size(), 2u);
    tap(buttons[0]);
    frames(2);
    ASSERT_TRUE(framesUntil([] { return ProgrammingScene::sharedObject() == nullptr; }));
    EXPECT_EQ(requestsTo("/api/v1/works/share/20000001"), 1u);
    closeScene();
  }
}

}  // namespace
}  // namespace editortest
