// A project list on a running test screen in the 1280 × 800 window, over the
// real project service of the child "kid" and project folders written on
// disk as the service reads them. The list records what its hooks were asked
// (menu requests, opened projects) and the log lines it wrote.
#pragma once

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "app/home/HomeFixture.h"
#include "app/utils/SystemLogCapture.h"
#include "engine/2d/Label.h"
#include "engine/2d/MenuItem.h"
#include "platform/Platform.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "selectors/HomeProjectSelector.h"
#include "sound/PEAudio.h"
#include "support/ApiTestServer.h"
#include "support/LoopbackApi.h"
#include "support/TestEnvironment.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEMenu.h"
#include "utils/PELog.h"

namespace uitest {

// The base list with its hooks recorded; opening runs only when asked to.
class RecordingSelector : public HomeProjectSelector {
 public:
  RecordingSelector(engine::Layer* root, engine::Layer* parent) : HomeProjectSelector(root, parent) {}

  using HomeProjectSelector::onButtonTappedSettings;
  void onButtonTappedSettings(PEButton* button) override {
    menuRequests.push_back(dynamic_cast<PEProjectRef*>(button->getUserObject()));
  }
  void openProjectWithRole(PEProjectRef* project) override {
    opened.push_back(project->getName(""));
    openedIds.push_back(project->id);
    returnSelectors.push_back(project->returnSelectorName);
    if (reallyOpen) HomeProjectSelector::openProjectWithRole(project);
  }
  void onLoadedSelectors() override {
    loadingDialogAtEnd.push_back(loadingDialogBox != nullptr);
    HomeProjectSelector::onLoadedSelectors();
  }

  std::vector<PEProjectRef*> menuRequests;
  std::vector<std::string> opened;
  // Of each opened project: its id and the list it returns to when set.
  std::vector<int> openedIds;
  std::vector<std::string> returnSelectors;
  std::vector<bool> loadingDialogAtEnd;
  bool reallyOpen = false;
};

class SelectorTest : public HomeFixture {
 protected:
  void SetUp() override {
    PELog_SetEnabled(true);
    HomeFixture::SetUp();
    if (HasFatalFailure()) return;
    pictures = halcytest::makeTemporaryFolder("pictures");
    ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    screen = runScreen();
    manager = AppDelegate::getInstance()->getProjectManager();
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override {
    PEProjectManager::setWorkerStarter(nullptr);
    HomeFixture::TearDown();
    ::unsetenv("XDG_PICTURES_DIR");
    PELog_SetEnabled(false);
  }

  // No worker thread can be made from now on: file operations of the
  // project service fail at once with Result 7.
  static void refuseWorkers() {
    PEProjectManager::setWorkerStarter([](std::function<void()>) {
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
  }

  // The lists of the catalogue besides the own works and the assignments.
  void useLists(const std::vector<std::string>& names) {
    std::string more;
    for (const std::string& name : names) more += (more.empty() ? "" : ",") + halcytest::catalogueList(name, "MINE");
    startCatalogue(more);
    manager->refreshSelectorInfos();
  }

  struct Work {
    int id;
    std::string name;
    // Members of the project file's "attributes"; none: no project file.
    std::map<std::string, std::string> attributes;
    // Extra members of the list entry, as JSON text.
    std::string entry;
  };
  // The list file of the selector and a folder for each work, with its
  // project file when it has attributes.
  static void writeWorks(const std::string& selector, const std::vector<Work>& works) {
    AppDelegate* app = AppDelegate::getInstance();
    std::string entries;
    for (const Work& work : works) {
      const std::string folder = app->getProjectFolder(work.id, selector);
      platform::createDirectories(folder);
      if (!work.attributes.empty()) {
        std::string members;
        for (const auto& [key, value] : work.attributes) {
          members += (members.empty() ? "" : ",") + picojson::value(key).serialize() + ":" +
                     picojson::value(value).serialize();
        }
        platform::writeFile(app->getProjectJsonPath(folder), R"({"attributes":{)" + members + "}}");
      }
      if (!entries.empty()) entries += ",";
      entries += R"({"id":")" + std::to_string(work.id) + R"(","name":{"en":)" + picojson::value(work.name).serialize() +
                 "}" + work.entry + "}";
    }
    const std::string path = app->getSelectorJsonPath(selector);
    platform::createDirectories(path.substr(0, path.rfind('/')));
    platform::writeFile(path, R"({"projects":[)" + entries + "]}");
  }
  static std::string folderOf(int id, const std::string& selector = "projects") {
    return AppDelegate::getInstance()->getProjectFolder(id, selector);
  }

  // A list of the selectors on the screen, filling it below its buttons.
  RecordingSelector* makeList(const std::vector<std::string>& names) {
    auto* list = new RecordingSelector(screen->getRootLayer(), screen->getContentLayer());
    EXPECT_TRUE(list->init(Size(760, 380), names));
    list->autorelease();
    list->setPosition(20, 10);
    return list;
  }
  // Loaded quietly from the files; false when the load did not end.
  bool load(HomeProjectSelector* list, bool quiet = true) {
    list->loadSelectors(quiet);
    return frameUntil([list] { return !list->isLoading(); });
  }
  RecordingSelector* loadedList(const std::vector<std::string>& names = {"projects"}) {
    RecordingSelector* list = makeList(names);
    EXPECT_TRUE(load(list));
    frames(2);
    return list;
  }

  // The works listed in the own works and the list loaded, its project of
  // that name at hand.
  void showWorks(const std::vector<Work>& works, const std::string& name) {
    writeWorks("projects", works);
    list = loadedList();
    project = projectNamed(list, name);
    ASSERT_NE(project, nullptr);
  }

  static PEProjectRef* projectNamed(HomeProjectSelector* list, const std::string& name) {
    for (const auto& [project, button] : list->getProjectButtons()) {
      if (project->getName("") == name) return project;
    }
    return nullptr;
  }
  static std::vector<std::string> cardNames(HomeProjectSelector* list) {
    std::vector<std::string> names;
    for (PEButton* item : list->getItems()) {
      if (auto* project = dynamic_cast<PEProjectRef*>(item->getUserObject())) names.push_back(project->getName(""));
    }
    return names;
  }

  // Every text of the open normal dialog of the list, "" without one.
  static std::string dialogTexts(HomeProjectSelector* list) {
    if (list->dialogBox == nullptr) return "";
    std::vector<engine::Label*> labels;
    collect(list->dialogBox, labels);
    std::string texts;
    for (engine::Label* label : labels) texts += label->getString() + "|";
    return texts;
  }
  // The done dialog's title and message, and its "OK" tapped away.
  struct Done {
    std::string title;
    std::string message;
  };
  Done takeDone(HomeProjectSelector* list) {
    Done done;
    PEDialogBox* box = list->dialogBox;
    if (box == nullptr) return done;
    if (box->titleLabel != nullptr) done.title = box->titleLabel->getString();
    if (box->messageLabel != nullptr) done.message = box->messageLabel->getString();
    list->dialogCallback(0);
    frame();
    return done;
  }
  // Waits for the operation's end: the loading dialog gone.
  bool finished(HomeProjectSelector* list, int limit = 600) {
    return frameUntil([list] { return list->loadingDialogBox == nullptr; }, limit);
  }

  // The button of the dialog box labelled with the text.
  static PEButton* buttonOf(engine::Node* box, const std::string& text) {
    std::vector<PEButton*> buttons;
    collect(box, buttons);
    for (PEButton* button : buttons) {
      if (showsText(button, text)) return button;
    }
    return nullptr;
  }
  // The entries of a popup menu, in order, and one of them chosen.
  static std::vector<engine::MenuItem*> menuItems(PEDialogBox* box) {
    std::vector<engine::MenuItem*> items;
    if (box == nullptr || box->menu == nullptr) return items;
    for (engine::Node* child : box->menu->getChildren()) {
      if (auto* item = dynamic_cast<engine::MenuItem*>(child)) items.push_back(item);
    }
    return items;
  }
  static PEDialogBox* latestBox() {
    return PEDialogBox::openDialogBoxes.empty() ? nullptr : PEDialogBox::openDialogBoxes.back();
  }

  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  halcytest::SystemLogCapture log;
  TestScreen* screen = nullptr;
  RecordingSelector* list = nullptr;
  PEProjectRef* project = nullptr;
  PEProjectManager* manager = nullptr;
  std::string pictures;
};

// The list's online services answer from the API test server, for a child
// who is signed in and may share.
class SelectorServerTest : public SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    if (HasFatalFailure()) return;
    halcytest::useLoopbackApi(server.baseUrl());
    user()->setSignedIn(true);
    user()->setAllowSharing(true);
  }
  void TearDown() override {
    server.stop();
    frames(2);
    halcytest::leaveLoopbackApi();
    SelectorTest::TearDown();
  }
  // Frames until the condition holds; the server answers on its own threads.
  bool answered(const std::function<bool()>& done) {
    return halcytest::framesUntilAnswered([this] { frame(); }, done);
  }
  // Frames until the running operation's loading dialog closed.
  bool answered() {
    return answered([this] { return list->loadingDialogBox == nullptr; });
  }

  halcytest::ApiTestServer server;
};

}  // namespace uitest
