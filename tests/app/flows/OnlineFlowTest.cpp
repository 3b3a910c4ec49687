// A child's online flow against the API test server the test starts on the
// loopback address: the title screen's mascot gesture opens the developer
// page, where the server's address is typed (on the on-screen keys, or on
// the computer's keyboard through the Japanese keys, which hold no latin
// letters); the
// player signs up, shares a work from My stuff and finds it among the recent
// shared works and by a title search; opens it and likes it (it is then in
// My Likes), reports it and blocks its author (it leaves the lists); the
// work is unshared from My stuff and the server no longer lists it. Then the
// server stops, and every list and the share button say why within a second.
#include <memory>

#include "app/flows/FlowFixture.h"
#include "editor/ProgrammingScene.h"
#include "online/PEUser.h"
#include "online/PEUserBlockReportManager.h"
#include "platform/CredentialStore.h"
#include "projects/PEProjectRef.h"
#include "selectors/HomeProjectSelectorShared.h"
#include "settings/Settings.h"
#include "shell/WelcomeStartScene.h"
#include "support/ApiTestServer.h"
#include "support/LoopbackApi.h"
#include "support/SampleProject.h"

namespace flowtest {
namespace {

constexpr int kWorkId = halcytest::kSampleProjectId;
// The work's title in each language, and the keys that type it (a kite: an
// English word on the latin keys, 凧 on the katakana keys).
std::string titleIn(bool japanese) { return japanese ? "タコ" : "Kite"; }
std::vector<std::string> titleKeys(bool japanese) {
  return japanese ? std::vector<std::string>{"タ", "コ"} : std::vector<std::string>{"K", "i", "t", "e"};
}
constexpr int kRulesLesson = 10000002;

class OnlineFlowTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    // Nothing but the loopback server is asked: no proxy, no network of the
    // machine, and the player's tokens in a file of the test's folders.
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      ::unsetenv(name);
    ::setenv("HALCY_NETWORK", "offline", 1);
    ::setenv("HALCY_CREDENTIAL_STORE", "file", 1);
    platform::CredentialStore::resetShared();
    server = std::make_unique<halcytest::ApiTestServer>();
  }

  void TearDown() override {
    FlowTest::TearDown();
    server->stop();
    halcytest::leaveLoopbackApi();
  }

  std::string player() const { return japanese() ? "みお" : "mio"; }

  // A work of the player's own, as one made and saved before would lie on
  // disk, with its picture; and the rules lesson passed before.
  void prepareWork() {
    AppDelegate* delegate = AppDelegate::getInstance();
    delegate->setAgreed(true);
    ASSERT_TRUE(platform::createDirectories(delegate->getUserFolder(player()) + "/userdata"));
    halcytest::markHomeVisited(delegate->getUser(player()));
    delegate->setCurrentUser(player());
    const std::string folder = halcytest::installSampleProject(kWorkId);
    ASSERT_FALSE(folder.empty());
    // The stage's shape, as the editor saves it: sky over grass.
    ASSERT_TRUE(
        halcytest::sampleproject::writePicture(delegate->getThumbnailPath(folder), 240, 130, [](int, int y) {
          return y < 90 ? halcytest::sampleproject::Rgba{120, 190, 240, 255}
                        : halcytest::sampleproject::Rgba{110, 200, 90, 255};
        }));
    std::ofstream(delegate->getSelectorJsonPath("projects"))
        << R"({"projects":[{"id":")" << kWorkId << R"(","name":{"en":")" << titleIn(false) << R"(","ja":")"
        << titleIn(true) << R"("}}]})";
    // The stars of the rules lesson, in its project file, as the lesson left them.
    const std::string lesson = delegate->getProjectFolder(kRulesLesson, "projects1");
    ASSERT_TRUE(platform::createDirectories(lesson));
    ASSERT_TRUE(platform::writeFile(delegate->getProjectJsonPath(lesson), R"({"attributes":{"star":"2"}})"));
  }

  // The keys of the on-screen keyboard that read these texts, pressed in
  // turn; where the layout shown has no such key, the keys that change the
  // layout are tried.
  void typeOnKeys(const std::vector<std::string>& texts) {
    ASSERT_TRUE(until([&] { return !keys().empty(); }, 5)) << "no keyboard\n" << report();
    frames(10);
    static const int kLayouts[] = {PEKeyboardButton::LATIN_LOWER, PEKeyboardButton::LATIN_UPPER,
                                   PEKeyboardButton::KATAKANA, PEKeyboardButton::HIRAGANA};
    for (const std::string& text : texts) {
      for (int layout : kLayouts) {
        if (find("key", text)) break;
        if (const Shown change = keyOfKind(layout)) {
          click(change);
          frames(5);
        }
      }
      click("key", text);
      if (HasFatalFailure()) return;
    }
  }
  // Each character of an ASCII text as one key.
  static std::vector<std::string> keysOf(const std::string& text) {
    std::vector<std::string> texts;
    for (const char c : text) texts.emplace_back(1, c);
    return texts;
  }
  // The text typed on the computer's own keyboard: the on-screen keyboard's
  // key to it, then the characters.
  void typeOnSystemKeyboard(const std::string& text) {
    ASSERT_TRUE(until([&] { return !keys().empty(); }, 5)) << "no keyboard\n" << report();
    frames(10);
    const Shown system = keyOfKind(PEKeyboardButton::SYSTEM);
    ASSERT_TRUE(system) << "no key to the computer's keyboard\n" << report();
    click(system);
    frames(10);
    input->characters(std::u32string(text.begin(), text.end()));
    frames(5);
  }

  // The smallest shown button that reads `text`: a tile's own button inside
  // it rather than the tile whose first words those are.
  Shown innermostButton(const std::string& text) const {
    Shown found;
    for (const Shown& s : shown()) {
      if (s.kind == "button" && s.text == text && (!found || s.width * s.height < found.width * found.height))
        found = s;
    }
    return found;
  }
  // From the home menu, My stuff, and the button of the work's tile that
  // reads `text`.
  void pressInMyStuff(const std::string& text) {
    click("button", tr("My stuff"));
    ASSERT_TRUE(arrive("HomeSceneMine")) << screenName();
    until([&] { return !showsTextPart(tr("Loading")); }, 10);
    const Shown button = innermostButton(text);
    ASSERT_TRUE(button && button.enabled) << "no \"" << text << "\" on the work's tile\n" << report();
    click(button);
  }
  // The shared list's tile of the work with the id, or an empty one.
  Shown sharedTile(int id) const {
    auto* list = findNode<HomeProjectSelectorShared>();
    if (list == nullptr) return {};
    for (const auto& [project, button] : list->getProjectButtons()) {
      if (project->id == id && shownInHierarchy(button)) return describe(button, "button");
    }
    return {};
  }
  // The works the shared list shows, by id.
  std::vector<int> sharedIds() const {
    std::vector<int> ids;
    if (auto* list = findNode<HomeProjectSelectorShared>()) {
      for (const auto& [project, button] : list->getProjectButtons()) {
        if (shownInHierarchy(button)) ids.push_back(project->id);
      }
    }
    return ids;
  }
  // A shared list on the screen, its loading box gone.
  bool listLoaded(double seconds = 20) {
    return until(
        [&] { return !showsTextPart(tr("Loading")) && findNode<HomeProjectSelectorShared>() != nullptr; },
        seconds);
  }
  // The work's menu from the gear of its tile, and the entry chosen.
  void chooseFromMenu(int id, const std::string& entry, const std::string& shot) {
    const Shown tile = sharedTile(id);
    ASSERT_TRUE(tile) << "no tile of the work\n" << report();
    auto* button = dynamic_cast<PEButton*>(tile.node);
    engine::Node* gear = button != nullptr && button->getNode() != nullptr
                             ? button->getNode()->getChildByName("settings")
                             : nullptr;
    ASSERT_NE(gear, nullptr) << "no gear on the tile\n" << report();
    click(describe(gear, "button"));
    ASSERT_TRUE(until([&] { return static_cast<bool>(find("item", entry, true)); }, 5))
        << "the menu offers no \"" << entry << "\"\n"
        << report();
    frames(15);
    screenshot(shot);
    click("item", entry, true);
  }

  // The home menu's "Shared works", and the recent works loaded.
  void openSharedWorks() {
    click("button", tr("Shared works"));
    ASSERT_TRUE(arrive("HomeSceneShared")) << screenName();
    ASSERT_TRUE(listLoaded()) << report();
    frames(10);
  }
  // Back from the shared works to the home menu: each back first walks the
  // lists seen before (a search, the liked or featured works).
  void leaveSharedWorks() {
    for (int i = 0; i < 6 && screenName() != "HomeScene"; ++i) {
      until([&] { return dialogs().empty() && !inTransition(); }, 5);
      if (screen() != nullptr && screen()->getBackButton() != nullptr)
        clickButton(screen()->getBackButton(), "Back");
      frames(30);
      // A list that could not come says so; its OK closes the message.
      if (!dialogs().empty() && find("button", "OK", true)) click("button", "OK", true);
    }
    ASSERT_TRUE(arrive("HomeScene")) << screenName();
  }
  void backTo(const std::string& screenClass) {
    clickButton(screen()->getBackButton(), "Back");
    ASSERT_TRUE(arrive(screenClass)) << screenName();
    until([&] { return !showsTextPart(tr("Loading")); }, 10);
  }

  // The requests the server received for the path.
  std::vector<halcytest::ApiRequest> requestsTo(const std::string& path) const {
    std::vector<halcytest::ApiRequest> found;
    for (const halcytest::ApiRequest& request : server->journal()) {
      if (request.path == path) found.push_back(request);
    }
    return found;
  }
  // The server's state, read under its lock.
  halcytest::ApiState serverState() const {
    halcytest::ApiState copy;
    server->changeState([&copy](halcytest::ApiState& state) { copy = state; });
    return copy;
  }

  std::unique_ptr<halcytest::ApiTestServer> server;
};

TEST_P(OnlineFlowTest, FromTheDeveloperPageToASharedWorkAndBackOfflineWhereEveryListSaysWhy) {
  setFlowName("online");
  prepareWork();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(launch());
  Settings* settings = Settings::getInstance();
  // As shipped: no server, so nothing online.
  EXPECT_FALSE(settings->isApiEnabled());
  ASSERT_TRUE(arrive("WelcomeStartScene")) << screenName();
  screenshot("title");

  // The developer page: the mascots tapped in its order, the server's
  // address typed, OK.
  for (int mascot : {6, 0, 6, 0, 3, 3, 6, 0}) {
    clickButton(dynamic_cast<PEButton*>(
                    screen()->getContentLayer()->getChildByTag(WelcomeStartScene::kMascotTag + mascot)),
                "mascot");
    if (HasFatalFailure()) return;
  }
  ASSERT_TRUE(arrive("SettingSceneDevelop")) << screenName();
  const Shown address = find("input", "https://");
  ASSERT_TRUE(address) << report();
  click(address);
  if (japanese()) {
    // The kana keys hold no latin letters: a parent types the address on
    // the computer's keyboard, and Return ends it.
    typeOnSystemKeyboard(server->baseUrl());
    if (HasFatalFailure()) return;
    screenshot("developer-page-server");
    input->key(GLFW_KEY_ENTER, 0);
    frames(5);
  } else {
    typeOnKeys(keysOf(server->baseUrl()));
    if (HasFatalFailure()) return;
    frames(5);
    screenshot("developer-page-server");
    click("key", tr("OK"));
  }
  ASSERT_TRUE(until([&] { return keys().empty(); }, 5)) << report();
  EXPECT_TRUE(find("input", server->baseUrl())) << report();
  click("button", tr("OK"));
  ASSERT_TRUE(arrive("WelcomeStartScene")) << screenName();
  EXPECT_EQ(settings->apiBaseUrl, server->baseUrl());
  EXPECT_TRUE(settings->isApiEnabled());
  EXPECT_NE(readFile(platform::getApplicationSupportPath("my-settings.json")).find("127.0.0.1"),
            std::string::npos);

  // The player signs up on the server, and the shared works open to it.
  click(find("label", tr("Touch the screen to start!")));
  ASSERT_TRUE(arrive("WelcomeExistingPlayerScene")) << screenName();
  ASSERT_TRUE(until([&] { return static_cast<bool>(find("button", player())); }, 10)) << report();
  click("button", player());
  ASSERT_TRUE(arrive("HomeScene")) << screenName();
  ASSERT_TRUE(until([&] { return dialogs().empty(); }, 10)) << report();
  ASSERT_EQ(requestsTo("/api/v1/users/sign_up").size(), 1u);
  PEUser* user = app->getCurrentUser();
  ASSERT_TRUE(user->isSignedIn());
  const Shown sharedTileOnHome = find("button", tr("Shared works"));
  ASSERT_TRUE(sharedTileOnHome) << report();
  EXPECT_TRUE(sharedTileOnHome.enabled) << "\"Shared works\" stays greyed";
  screenshot("home-online");

  // Shared from My stuff.
  pressInMyStuff(tr("Share"));
  if (HasFatalFailure()) return;
  press(tr("Agree and Share"), "share-dialog");
  if (HasFatalFailure()) return;
  EXPECT_EQ(done(tr("Share"), "shared"), oneLine(tr("Share: done") + "\n" + titleIn(japanese())));
  const halcytest::ApiState afterShare = serverState();
  ASSERT_EQ(afterShare.works.size(), 1u);
  const halcytest::ApiState::Work shared = afterShare.works.front();
  const std::string title = titleIn(japanese());
  EXPECT_EQ(shared.title, title);
  EXPECT_EQ(shared.nickname, player());
  EXPECT_EQ(shared.projectId, kWorkId);
  EXPECT_FALSE(shared.withdrawn);

  // Among the recent works, with the server's word on the player in the
  // status box, and found by its title.
  backTo("HomeScene");
  openSharedWorks();
  if (HasFatalFailure()) return;
  screenshot("recent");
  EXPECT_TRUE(sharedTile(shared.id)) << "the shared work is not among the recent ones\n" << report();
  EXPECT_TRUE(showsText(title)) << report();
  EXPECT_TRUE(showsText(player())) << "the tile does not name its author\n" << report();
  EXPECT_TRUE(showsText(user->getNicknameInfo()) && !user->getNicknameInfo().empty())
      << "the status box shows nothing beside its arrow\n"
      << report();
  const std::string worksList = readFile(app->getSelectorJsonPath("works"));
  EXPECT_NE(worksList.find(std::to_string(shared.id)), std::string::npos) << worksList;
  EXPECT_TRUE(dialogs().empty()) << report();

  const Shown titleBox = find("input", tr("Title"));
  ASSERT_TRUE(titleBox) << report();
  click(titleBox);
  typeOnKeys(titleKeys(japanese()));
  if (HasFatalFailure()) return;
  click("key", tr("OK"));
  ASSERT_TRUE(listLoaded()) << report();
  frames(10);
  screenshot("found-by-title");
  EXPECT_EQ(sharedIds(), std::vector<int>{shared.id}) << report();
  // The query as sent: the title percent-encoded.
  const std::string asked = std::string("title=") + (japanese() ? "%E3%82%BF%E3%82%B3" : "Kite");
  bool searched = false;
  for (const halcytest::ApiRequest& request : server->journal()) {
    searched |= request.query.find(asked) != std::string::npos;
  }
  EXPECT_TRUE(searched) << "the title was not asked for";

  // Opened and liked; then among My Likes.
  click(sharedTile(shared.id));
  ASSERT_TRUE(arrive("ProgrammingScene", 30)) << screenName() << "\n" << report();
  auto* programming = dynamic_cast<ProgrammingScene*>(screen());
  ASSERT_NE(programming, nullptr);
  clickButton(programming->getLikeButton(), "Like");
  ASSERT_TRUE(until([&] { return programming->project->liked && !showsTextPart(tr("Loading")); }, 10))
      << report();
  screenshot("liked");
  EXPECT_EQ(serverState().works.front().likedBy, std::vector<std::string>{user->getId()});
  for (int i = 0; i < 3 && screenName() == "ProgrammingScene"; ++i) {
    clickButton(programming->getBackButton(), "Back");
    frames(20);
  }
  ASSERT_TRUE(arrive("HomeSceneShared")) << screenName();
  ASSERT_TRUE(listLoaded()) << report();
  // My Likes holds it; both lists have their title card.
  for (const bool likes : {true, false}) {
    const std::string tab = likes ? tr("My Likes") : tr("Featured");
    click("button", tab);
    ASSERT_TRUE(arrive("HomeSceneSharedProject")) << screenName();
    ASSERT_TRUE(listLoaded()) << report();
    frames(10);
    screenshot(likes ? "my-likes" : "featured");
    EXPECT_TRUE(showsText(tab)) << tab << " has no title card\n" << report();
    if (likes) {
      EXPECT_EQ(sharedIds(), std::vector<int>{shared.id}) << report();
    }
    backTo("HomeSceneShared");
    ASSERT_TRUE(listLoaded()) << report();
    frames(10);
  }

  // Reported as spam with a reason typed in.
  chooseFromMenu(shared.id, tr("Block or Report"), "work-menu");
  if (HasFatalFailure()) return;
  press(tr("Report as spam"));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(until([&] { return static_cast<bool>(find("input", tr("Reason (required)"), true)); }, 5))
      << report();
  click(find("input", tr("Reason (required)"), true));
  const std::string reason = japanese() ? "うそ" : "spam";
  typeOnKeys(japanese() ? std::vector<std::string>{"う", "そ"} : keysOf(reason));
  if (HasFatalFailure()) return;
  click("key", tr("OK"));
  until([&] { return keys().empty(); }, 5);
  press(tr("Report"), "report-dialog");
  if (HasFatalFailure()) return;
  EXPECT_EQ(done(tr("Report as spam"), "reported"), tr("Report: done"));
  const std::vector<halcytest::ApiRequest> reports = requestsTo("/api/v1/users/report");
  ASSERT_EQ(reports.size(), 1u);
  ASSERT_TRUE(reports[0].json.is<picojson::object>());
  EXPECT_EQ(reports[0].json.get("reason").to_str(), "1");
  EXPECT_EQ(reports[0].json.get("comment").to_str(), reason);
  EXPECT_EQ(reports[0].json.get("project_id").to_str(), std::to_string(shared.id));
  EXPECT_EQ(reports[0].json.get("token").to_str(), shared.reportToken);

  // Its author blocked: the work leaves the list.
  chooseFromMenu(shared.id, tr("Block or Report"), "work-menu-again");
  if (HasFatalFailure()) return;
  press(tr("Block this user"));
  if (HasFatalFailure()) return;
  press(tr("Yes"), "block-question");
  if (HasFatalFailure()) return;
  EXPECT_EQ(done(tr("Block"), "blocked"), oneLine(tr("Block: done") + "\n" + player()));
  ASSERT_TRUE(listLoaded()) << report();
  frames(20);
  screenshot("author-blocked");
  EXPECT_FALSE(sharedTile(shared.id)) << "the blocked author's work is still listed\n" << report();
  EXPECT_TRUE(user->getUserBlockReportManager()->isBlockedUser(shared.reportToken));

  // Unshared from My stuff: the server withdraws it, and its list no longer
  // holds it.
  leaveSharedWorks();
  if (HasFatalFailure()) return;
  pressInMyStuff(tr("Unshare"));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(until([&] { return static_cast<bool>(find("button", tr("Cancel"), true)); }, 5)) << report();
  frames(15);
  screenshot("unshare-dialog");
  // The way out reads otherwise than the withdrawal it keeps from happening.
  EXPECT_EQ(tr("Unshare").find(tr("Cancel")), std::string::npos) << tr("Cancel") << " / " << tr("Unshare");
  press(tr("Yes"));
  if (HasFatalFailure()) return;
  EXPECT_EQ(done(tr("Unshare"), "unshared"), oneLine(tr("Unshare: done") + "\n" + title));
  EXPECT_TRUE(serverState().works.front().withdrawn) << "the server still lists the unshared work";
  backTo("HomeScene");
  openSharedWorks();
  if (HasFatalFailure()) return;
  const std::string afterUnshare = readFile(app->getSelectorJsonPath("works"));
  EXPECT_EQ(afterUnshare.find(std::to_string(shared.id)), std::string::npos) << afterUnshare;
  EXPECT_TRUE(sharedIds().empty()) << report();

  // The server stops: every list and the share button say why, within a
  // second of being asked.
  server->stop();
  const std::string why = tr("Server error");
  leaveSharedWorks();
  if (HasFatalFailure()) return;
  click("button", tr("Shared works"));
  ASSERT_TRUE(arrive("HomeSceneShared")) << screenName();
  EXPECT_EQ(done(tr("Error"), "offline-recent", 1), why);
  const Shown searchAgain = find("input", tr("Title"));
  ASSERT_TRUE(searchAgain) << report();
  click(searchAgain);
  typeOnKeys({japanese() ? "タ" : "k"});
  if (HasFatalFailure()) return;
  click("key", tr("OK"));
  EXPECT_EQ(done(tr("Error"), "offline-search", 1), why);
  for (const char* tab : {"My Likes", "Featured"}) {
    const std::string name = tab[0] == 'M' ? "likes" : "featured";
    click("button", tr(tab));
    ASSERT_TRUE(arrive("HomeSceneSharedProject")) << screenName();
    EXPECT_EQ(done(tr("Error"), "offline-" + name, 1), why) << tab;
    clickButton(screen()->getBackButton(), "Back");
    ASSERT_TRUE(arrive("HomeSceneShared")) << screenName();
    EXPECT_EQ(done(tr("Error"), "offline-recent-after-" + name, 1), why) << tab;
  }
  leaveSharedWorks();
  if (HasFatalFailure()) return;
  pressInMyStuff(tr("Share"));
  if (HasFatalFailure()) return;
  press(tr("Agree and Share"));
  if (HasFatalFailure()) return;
  EXPECT_EQ(done(tr("Share"), "offline-share", 1), oneLine(tr("Share: failed") + "\n" + why + "\n" + title));
}

INSTANTIATE_TEST_SUITE_P(Languages, OnlineFlowTest, ::testing::Values("en", "ja"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace flowtest
