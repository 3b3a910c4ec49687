// Files handed to the running application that are no work to import: a FIFO
// named like a package, given as an argument of a later start, dropped on the
// window and opened as a "file" URL, and packages whose project file cannot
// be read. Each is refused at once with the import's message, the "Loading"
// box gone within a second, and "My stuff" gains nothing.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <system_error>

#include "app/flows/FlowFixture.h"
#include "engine/platform/desktop/GLFWEventHandler.h"
#include "platform/OpenedUrlQueue.h"
#include "support/SpecialFiles.h"
#include "support/TestEnvironment.h"
#include "support/ZipArchiveWriter.h"
#include "utils/PEUrl.h"

namespace flowtest {
namespace {

constexpr const char* kPlayer = "Mika";

class ImportFlowTest : public FlowTest {
 protected:
  // What "My stuff" holds on disk: its list file and its project folders.
  std::string ownWorks() const {
    std::string held = readFile(app->getSelectorJsonPath("projects"));
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(app->getProjectsFolder("projects"), error)) {
      held += "\n" + item.path().filename().string();
    }
    return held;
  }

  // The import's refusal of what was just handed over: its message under
  // "Error" comes, and no "Loading" stays up for more than a second on the
  // way; the box is photographed and closed.
  void expectRefused(const std::string& shot) {
    using Clock = std::chrono::steady_clock;
    const std::string message = tr("Failed to import the content");
    Clock::time_point loadingSince{};
    double loadingSeconds = 0;
    const bool refused = until(
        [&] {
          if (showsTextPart(tr("Loading"))) {
            if (loadingSince == Clock::time_point{}) loadingSince = Clock::now();
            loadingSeconds = std::chrono::duration<double>(Clock::now() - loadingSince).count();
          }
          return static_cast<bool>(find("label", message, true));
        },
        10);
    ASSERT_TRUE(refused) << shot << ": no \"" << message << "\"\n" << report();
    EXPECT_LE(loadingSeconds, 1.0) << shot << ": \"Loading\" stayed up for " << loadingSeconds << " s";
    EXPECT_TRUE(find("label", tr("Error"), true)) << report();
    EXPECT_FALSE(showsTextPart(tr("Loading"))) << report();
    frames(20);
    screenshot(shot);
    Shown ok = find("button", "OK", true);
    if (!ok) ok = find("button", tr("OK"), true);
    ASSERT_TRUE(ok) << report();
    click(ok);
    ASSERT_TRUE(until([&] { return dialogs().empty(); }, 5)) << report();
    EXPECT_EQ(screenName(), "HomeScene");
  }

  void drop(const std::string& path) {
    const char* paths[] = {path.c_str()};
    engine::GLFWEventHandler::onGLFWWindowDropCallback(view->getWindow(), 1, paths);
  }
};

TEST_P(ImportFlowTest, AFifoNamedLikeAPackageIsRefusedAtOnceHoweverItComes) {
  setFlowName("import_fifo");
  launchToHome(kPlayer);
  const std::string folder = halcytest::makeTemporaryFolder("handed");
  const std::string fifo = folder + "x.halcyproj";
  ASSERT_TRUE(halcytest::makeFifo(fifo));
  const std::string before = ownWorks();

  // A later start given the path hands over the file URL the process entry
  // makes of it.
  platform::OpenedUrlQueue::sharedInstance().push({PEUrl::fileUrlFromPath(fifo)});
  expectRefused("import_fifo_argument");
  if (HasFatalFailure()) return;
  drop(fifo);
  expectRefused("import_fifo_drop");
  if (HasFatalFailure()) return;
  // The desktop opens a file with the application as a "file" URL.
  platform::OpenedUrlQueue::sharedInstance().push({"file://" + fifo});
  expectRefused("import_fifo_url");
  if (HasFatalFailure()) return;

  EXPECT_EQ(ownWorks(), before) << "My stuff gained something";
  struct stat info {};
  ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO was left as it was";
}

TEST_P(ImportFlowTest, APackageWhoseProjectCannotBeReadIsRefusedAndNotListed) {
  setFlowName("import_unreadable");
  launchToHome(kPlayer);
  const std::string folder = halcytest::makeTemporaryFolder("unreadable");
  const std::string before = ownWorks();
  int index = 0;
  for (const char* project : {"null", "1e999", "NaN", "[]", R"({"characters":[)"}) {
    SCOPED_TRACE(project);
    const std::string path = folder + "work" + std::to_string(index++) + ".halcyproj";
    halcytest::ZipArchiveWriter(path).file("project.json", project).file("thumbnail.png", "t");
    drop(path);
    expectRefused("import_unreadable_" + std::to_string(index));
    if (HasFatalFailure()) return;
    EXPECT_EQ(ownWorks(), before) << "My stuff gained something";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, ImportFlowTest, ::testing::Values("en", "ja"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace flowtest
