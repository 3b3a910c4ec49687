// The application as a process: a later launch hands its URL to the running
// instance and ends at once; the running instance's queue holds it once, and
// a home menu comes up for it when no welcome screen runs and takes it. A
// file named by a relative path arrives by its absolute path.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "home/HomeSceneMine.h"
#include "home/HomeUrlRoute.h"
#include "platform/OpenedUrlQueue.h"
#include "platform/SingleInstance.h"
#include "support/BuildPaths.h"
#include "support/ForeignListener.h"
#include "support/SpawnProcess.h"
#include "support/TestEnvironment.h"
#include "utils/PEUrl.h"

extern char** environ;

namespace shelltest {
namespace {

// The exit status of the application run with the arguments and this
// process's environment changed by `overrides` ("NAME=value", or "NAME" to
// leave it out); -1 when it did not exit.
// The launch starts in `folder` when one is given.
int runApplication(const std::vector<std::string>& arguments, const std::vector<std::string>& overrides = {},
                   const std::string& folder = "") {
  std::vector<std::string> variables;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const std::string& o : overrides) {
      const std::string name = o.substr(0, o.find('='));
      if (entry.rfind(name + "=", 0) == 0) replaced = true;
    }
    if (!replaced) variables.push_back(entry);
  }
  for (const std::string& o : overrides) {
    if (o.find('=') != std::string::npos) variables.push_back(o);
  }
  std::vector<std::string> command = {HALCY_EXECUTABLE};
  command.insert(command.end(), arguments.begin(), arguments.end());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  const pid_t child = halcytest::spawnProcess(std::move(command), std::move(variables), &actions);
  posix_spawn_file_actions_destroy(&actions);
  if (child <= 0) return -1;
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

using SecondLaunchTest = LaunchedTest;

TEST_F(SecondLaunchTest, ALaterLaunchHandsItsUrlOverAndEnds) {
  // What the process entry does before it runs the application.
  platform::SingleInstance instance(platform::SingleInstance::defaultSocketPath());
  ASSERT_TRUE(instance.listen(platform::OpenedUrlQueue::sharedInstance()));
  ASSERT_TRUE(launch());

  EXPECT_EQ(runApplication({"halcy:///projects"}), 0);
  for (int i = 0; i < 10; ++i) frames(1);
  ASSERT_TRUE(app->hasPendingUrl());
  EXPECT_EQ(app->popPendingUrl(), "halcy:///projects");
  frames(3);
  EXPECT_FALSE(app->hasPendingUrl()) << "handed over once";
}

TEST_F(SecondLaunchTest, AUrlHandedOverWhileATabSceneRunsBringsUpTheHomeMenu) {
  platform::SingleInstance instance(platform::SingleInstance::defaultSocketPath());
  ASSERT_TRUE(instance.listen(platform::OpenedUrlQueue::sharedInstance()));
  ASSERT_TRUE(launch());
  ASSERT_TRUE(platform::createDirectories(app->getUserFolder("Kai") + "/userdata"));
  app->setCurrentUser("Kai");
  director->replaceScene(HomeSceneMine::createScene(true));
  frames(3);
  ASSERT_EQ(PEBaseScene::getRunningBaseScene()->getClassName(), "HomeSceneMine");

  EXPECT_EQ(runApplication({"halcy:///projects"}), 0);
  // A home menu comes up and takes the URL when its entry ends: the own
  // works open.
  PEBaseScene* running = nullptr;
  for (int i = 0; i < 200; ++i) {
    frames(1);
    running = PEBaseScene::getRunningBaseScene();
    if (running != nullptr && running->getClassName() == "HomeSceneMine" && !app->hasPendingUrl()) break;
  }
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->getClassName(), "HomeSceneMine");
  EXPECT_EQ(director->getSceneCount(), 1u);
  EXPECT_FALSE(app->hasPendingUrl());
  EXPECT_EQ(app->getLastOpenedSelector(), "projects");
}

TEST_F(SecondLaunchTest, AFileNamedByARelativePathIsHandedOverByItsAbsolutePath) {
  platform::SingleInstance instance(platform::SingleInstance::defaultSocketPath());
  ASSERT_TRUE(instance.listen(platform::OpenedUrlQueue::sharedInstance()));
  ASSERT_TRUE(launch());
  const std::string folder = halcytest::makeTemporaryFolder("launched from");
  EXPECT_EQ(
      runApplication({"my work #1.halcyproj", "sub/../other.halcyproj", "halcy:///projects"}, {}, folder), 0);
  for (int i = 0; i < 10 && !app->hasPendingUrl(); ++i) frames(1);
  const std::filesystem::path base(folder);
  const std::vector<std::string> expected = {(base / "my work #1.halcyproj").lexically_normal().string(),
                                             (base / "other.halcyproj").lexically_normal().string()};
  for (const std::string& path : expected) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(app->hasPendingUrl());
    const HomeUrlRoute route = HomeUrlRoute::decide(app->popPendingUrl());
    EXPECT_EQ(route.kind, HomeUrlRoute::IMPORT_FILE);
    EXPECT_EQ(PEUrl::unescape(route.filePath), path);
  }
  ASSERT_TRUE(app->hasPendingUrl());
  EXPECT_EQ(app->popPendingUrl(), "halcy:///projects") << "a URL is handed over as it is";
}

TEST(ApplicationProcess, StartsOnEmptyFoldersDrawsAFrameAndEnds) {
  const std::string root = platform::getApplicationSupportPath("") + "-process/";
  EXPECT_EQ(
      runApplication({"--frames", "2"}, {"XDG_DATA_HOME=" + root + "data", "XDG_CACHE_HOME=" + root + "cache",
                                         "XDG_CONFIG_HOME=" + root + "config"}),
      0);
  EXPECT_TRUE(std::filesystem::is_directory(root + "data/com.tolvaworks.halcy/users"));
  EXPECT_TRUE(std::filesystem::is_directory(root + "data/com.tolvaworks.halcy/userdata"));
}

// A runtime folder others may write to (one of mode 1777, as /tmp) may hold
// someone else's listener at the socket's name: a later start then hands it
// nothing and runs as a first start, on its own folders.
TEST(ApplicationProcess, ALaterStartInASharedRuntimeFolderRunsAsAFirstStart) {
  const std::string runtime = halcytest::makeTemporaryFolder("shared-runtime");
  halcytest::ForeignListener listener(runtime + "com.tolvaworks.halcy.socket");
  ASSERT_TRUE(listener.listening());
  ASSERT_EQ(::chmod(runtime.c_str(), 01777), 0);
  const std::string root = platform::getApplicationSupportPath("") + "-shared-runtime/";
  EXPECT_EQ(runApplication({"--frames", "2", "halcy:///projects", "/home/kid/secret.halcyproj"},
                           {"XDG_RUNTIME_DIR=" + runtime, "XDG_DATA_HOME=" + root + "data",
                            "XDG_CACHE_HOME=" + root + "cache", "XDG_CONFIG_HOME=" + root + "config"}),
            0);
  EXPECT_EQ(listener.heard(), "") << "the start's URLs went to the listener";
  EXPECT_TRUE(std::filesystem::is_directory(root + "data/com.tolvaworks.halcy/users"))
      << "the start did not run";
}

TEST(ApplicationProcess, WithoutADisplayItExitsWithOne) {
  EXPECT_EQ(runApplication({"--frames", "1"}, {"DISPLAY", "WAYLAND_DISPLAY"}), 1);
}

TEST(ApplicationProcess, AnUnknownOptionIsAUsageError) {
  EXPECT_EQ(runApplication({"--frame"}), 2);
  EXPECT_EQ(runApplication({"--frames", "0"}), 2);
}

}  // namespace
}  // namespace shelltest
