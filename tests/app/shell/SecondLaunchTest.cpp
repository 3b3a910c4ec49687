// The application as a process: a later launch hands its URL to the running
// instance and ends at once; the running instance's queue holds it once, and
// a home menu comes up for it when no welcome screen runs.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "home/HomeSceneMine.h"
#include "platform/OpenedUrlQueue.h"
#include "platform/SingleInstance.h"
#include "support/BuildPaths.h"

extern char** environ;

namespace shelltest {
namespace {

// The exit status of the application run with the arguments and this
// process's environment changed by `overrides` ("NAME=value", or "NAME" to
// leave it out); -1 when it did not exit.
int runApplication(const std::vector<std::string>& arguments, const std::vector<std::string>& overrides = {}) {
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
  std::vector<char*> argv;
  for (std::string& a : command) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, HALCY_EXECUTABLE, nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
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
  for (int i = 0; i < 10; ++i) frames(1);
  PEBaseScene* running = PEBaseScene::getRunningBaseScene();
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->getClassName(), "HomeScene");
  EXPECT_EQ(director->getSceneCount(), 1u);
  // The home menu takes it when its entry ends.
  ASSERT_TRUE(app->hasPendingUrl());
  EXPECT_EQ(app->popPendingUrl(), "halcy:///projects");
}

TEST(ApplicationProcess, StartsOnEmptyFoldersDrawsAFrameAndEnds) {
  const std::string root = platform::getApplicationSupportPath("") + "-process/";
  EXPECT_EQ(runApplication({"--frames", "2"}, {"XDG_DATA_HOME=" + root + "data", "XDG_CACHE_HOME=" + root + "cache",
                                               "XDG_CONFIG_HOME=" + root + "config"}),
            0);
  EXPECT_TRUE(std::filesystem::is_directory(root + "data/com.tolvaworks.halcy/users"));
  EXPECT_TRUE(std::filesystem::is_directory(root + "data/com.tolvaworks.halcy/userdata"));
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
