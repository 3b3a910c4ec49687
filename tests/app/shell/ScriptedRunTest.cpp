// The application process driven from outside, as a child uses it: the
// executable started with no arguments (as tools/run.sh starts it) on a
// display of its own (xvfb-run, 1280 x 800), on empty folders and the
// bundle's offline settings, clicked and keyed through the window system
// (xdotool) at the positions its scene report gives, and photographed from
// the root window (ImageMagick's import) after every step. A second launch on
// the same folders finds the player made by the first. Later launches while
// it runs hand their URL or file over to it.
//
// $HALCY_TEST_EXECUTABLE names another executable to drive the same way (an
// installed one, by tests/install/installed-run.sh); its pictures go to the
// artifacts' installed/ folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/BuildPaths.h"
#include "support/SceneReport.h"
#include "support/SpawnProcess.h"
#include "support/TestEnvironment.h"
#include "support/ZipArchiveWriter.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
// Generous: a loaded machine may take seconds to start the process or to end
// a screen's fade.
constexpr std::chrono::seconds kWait(20);
// The frames run unchanged after which a screen's scroll is taken as over.
constexpr long kSteadyFrames = 6;

// The executable under test: the build's, or the one the environment names.
std::string executable() {
  const char* named = std::getenv("HALCY_TEST_EXECUTABLE");
  return named != nullptr && *named != '\0' ? named : HALCY_EXECUTABLE;
}

std::string artifactFolder() {
  const char* named = std::getenv("HALCY_TEST_EXECUTABLE");
  return std::string(HALCY_ARTIFACT_DIR) + (named != nullptr && *named != '\0' ? "/installed" : "");
}

using halcytest::readReport;
using halcytest::Report;
using halcytest::ReportedNode;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

bool near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// A picture of the whole display.
struct Shot {
  std::vector<unsigned char> rgb;
  Rgb at(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * kWidth + x) * 3;
    if (i + 2 >= rgb.size()) return {};
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
  // The darkest channel sum inside the node's rectangle, a few pixels in.
  int darkest(const ReportedNode& node) const {
    int least = 3 * 255;
    for (int y = std::max(node.top + 3, 0); y < std::min(node.top + node.height - 3, kHeight); ++y) {
      for (int x = std::max(node.left + 3, 0); x < std::min(node.left + node.width - 3, kWidth); ++x) {
        const Rgb c = at(x, y);
        least = std::min(least, c.r + c.g + c.b);
      }
    }
    return least;
  }
};

// One run of the application on its own display.
class ApplicationRun {
 public:
  ApplicationRun(const std::string& folders, const std::string& scratch)
      : folders_(folders), scratch_(scratch) {}
  ~ApplicationRun() {
    if (launcher_ > 0) {
      // Without the application's id, xvfb-run itself ends and takes its
      // server and child along.
      if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
      } else {
        ::kill(launcher_, SIGTERM);
      }
      int status = 0;
      ::waitpid(launcher_, &status, 0);
    }
  }

  // Starts xvfb-run with the executable; false when it cannot be started or
  // the process never reports its display.
  bool start() {
    for (const char* name : {"display", "pid", "report"}) std::remove((scratch_ + name).c_str());
    const std::string inner = "echo \"$DISPLAY\" > '" + scratch_ + "display.tmp' && mv '" + scratch_ +
                              "display.tmp' '" + scratch_ + "display' && echo $$ > '" + scratch_ +
                              "pid' && exec \"$0\"";
    std::vector<std::string> command = {
        "/usr/bin/xvfb-run", "-a", "-f", scratch_ + "auth", "-s", "-screen 0 1280x800x24", "sh", "-c", inner,
        executable()};
    std::filesystem::create_directories(scratch_ + "runtime");
    std::filesystem::permissions(scratch_ + "runtime", std::filesystem::perms::owner_all);
    launcher_ = spawn(command, environment());
    if (launcher_ <= 0) return false;
    const Clock::time_point end = Clock::now() + kWait;
    while (Clock::now() < end) {
      std::ifstream display(scratch_ + "display");
      std::ifstream pid(scratch_ + "pid");
      if (display && pid && std::getline(display, display_) && (pid >> pid_) && !display_.empty())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // The report once the running screen is `scene` and the check (if any)
  // holds; the last report read when the wait runs out.
  Report waitFor(const std::string& scene, const std::function<bool(const Report&)>& check = nullptr) {
    Report report;
    const Clock::time_point end = Clock::now() + kWait;
    while (Clock::now() < end) {
      report = readReport(scratch_ + "report");
      if (report.scene == scene && (!check || check(report))) return report;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "waited for " << scene << ", the screen is " << report.scene;
    return report;
  }

  // The report of `scene` once its fade in (at most a second) is over.
  Report settle(const std::string& scene, const std::function<bool(const Report&)>& check = nullptr) {
    waitFor(scene, check);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    return waitFor(scene, check);
  }

  // The report of `scene` once the application has run several frames
  // since it wrote it: under load one frame can take longer than a quarter
  // of a second, so a report unchanged for that long may still be a scroll
  // under way.
  Report steady(const std::string& scene) {
    const Clock::time_point end = Clock::now() + kWait;
    Report report = waitFor(scene);
    while (Clock::now() < end) {
      const std::vector<long> counts = frames();
      if (report.frame >= 0 && !counts.empty() && counts[0] >= report.frame + kSteadyFrames) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      report = waitFor(scene);
    }
    return report;
  }

  // A later launch of the executable with the arguments, started in
  // `folder` on this run's folders: it hands them to this run and ends. Its
  // exit status, -1 when it did not end.
  int launchAgain(const std::vector<std::string>& arguments, const std::string& folder) {
    std::vector<std::string> command = {executable()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    const pid_t child = spawn(command, environment(), &actions);
    posix_spawn_file_actions_destroy(&actions);
    if (child <= 0) return -1;
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  // The frame report's fields: frames run, frames drawn, frames visited, and
  // the draw calls and vertices of the last frame drawn; empty until the
  // first report.
  std::vector<long> frames() const {
    std::ifstream file(scratch_ + "frames");
    std::string word;
    std::vector<long> fields;
    if (!(file >> word) || word != "frames") return fields;
    for (long field = 0; file >> field;) fields.push_back(field);
    return fields;
  }

  void click(int x, int y) {
    tool({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
  }
  void click(const ReportedNode& node) { click(node.centreX(), node.centreY()); }
  void key(const std::string& name) { tool({"xdotool", "key", name}); }

  // The display's picture once the check holds (the first frames of a screen
  // may not be presented yet), kept as "<name>.png" among the artifacts.
  Shot shootWhen(const std::string& name, const std::function<bool(const Shot&)>& check) {
    Shot shot = shoot(name);
    const Clock::time_point end = Clock::now() + kWait;
    while (!check(shot) && Clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      shot = shoot(name);
    }
    return shot;
  }

  // The display's picture, kept as "<name>.png" among the artifacts.
  Shot shoot(const std::string& name) {
    const std::string png = artifactFolder() + "/" + name + ".png";
    std::filesystem::create_directories(artifactFolder());
    tool({"import", "-window", "root", png});
    const std::string raw = scratch_ + "shot.rgb";
    tool({"convert", png, "-depth", "8", "rgb:" + raw});
    std::ifstream file(raw, std::ios::binary);
    Shot shot;
    shot.rgb.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    EXPECT_EQ(shot.rgb.size(), static_cast<size_t>(kWidth) * kHeight * 3) << name;
    return shot;
  }

  // Ends the process as Ctrl+C does and returns its exit status.
  int stop() {
    if (pid_ > 0) ::kill(pid_, SIGINT);
    int status = -1;
    const Clock::time_point end = Clock::now() + kWait;
    while (Clock::now() < end) {
      const pid_t done = ::waitpid(launcher_, &status, WNOHANG);
      if (done == launcher_) {
        launcher_ = 0;
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

 private:
  // This process's environment on this run's folders, single-instance
  // socket and scene report, without sound.
  std::vector<std::string> environment() const {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('='));
      if (name == "DISPLAY" || name == "XAUTHORITY" || name == "HALCY_RESOURCES" ||
          name.rfind("XDG_", 0) == 0) {
        continue;
      }
      environment.push_back(entry);
    }
    environment.push_back("XDG_DATA_HOME=" + folders_ + "data");
    environment.push_back("XDG_CACHE_HOME=" + folders_ + "cache");
    environment.push_back("XDG_CONFIG_HOME=" + folders_ + "config");
    // The single-instance socket of this run alone.
    environment.push_back("XDG_RUNTIME_DIR=" + scratch_ + "runtime");
    environment.push_back("HALCY_SCENE_REPORT=" + scratch_ + "report");
    environment.push_back("HALCY_FRAME_REPORT=" + scratch_ + "frames");
    environment.push_back("ALSOFT_DRIVERS=null");
    return environment;
  }

  static pid_t spawn(std::vector<std::string> command, std::vector<std::string> environment,
                     const posix_spawn_file_actions_t* actions = nullptr) {
    return halcytest::spawnProcess(std::move(command), std::move(environment), actions);
  }

  // Runs a window-system tool against this run's display and waits for it.
  void tool(const std::vector<std::string>& command) {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("XAUTHORITY=", 0) != 0) environment.push_back(entry);
    }
    environment.push_back("DISPLAY=" + display_);
    environment.push_back("XAUTHORITY=" + scratch_ + "auth");
    const pid_t child = spawn(command, environment);
    ASSERT_GT(child, 0) << command.front() << " cannot be started";
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command.front() << " failed";
  }

  std::string folders_;
  std::string scratch_;
  std::string display_;
  pid_t launcher_ = 0;
  pid_t pid_ = 0;
};

// The own projects' folders under the projects folder.
size_t ownProjectFolders(const std::string& projects) {
  size_t count = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(projects, error)) {
    count += entry.path().filename().string().rfind("project2", 0) == 0;
  }
  return count;
}

const Rgb kWelcomeRoot{2, 185, 135};
const Rgb kHomeRoot{237, 232, 219};
const Rgb kGreen{2, 182, 135};

// A point of the title screen away from the logo's line and the mascots.
constexpr int kTitleTapX = 640;
constexpr int kTitleTapY = 150;

// The first project of the tutorial course that ships with the application.
constexpr int kFirstTutorialLesson = 10000011;

TEST(ScriptedRun, AFirstLaunchGoesFromTheConsentToTheHomeMenuAndASecondFindsThePlayer) {
  const std::string folders = halcytest::makeTemporaryFolder("scripted-folders");
  const std::string scratch = halcytest::makeTemporaryFolder("scripted-run");
  {
    ApplicationRun run(folders, scratch);
    ASSERT_TRUE(run.start()) << "the application did not start on its own display";

    // The consent page: scrolled to its end with Page Down, both buttons
    // dimmed until the box is ticked.
    Report report = run.waitFor("AgreementScene");
    Shot shot = run.shootWhen("scripted_1_consent", [](const Shot& s) { return s.at(5, kHeight / 2).r > 0; });
    const Rgb margin = shot.at(5, kHeight / 2);
    EXPECT_TRUE(margin.r > margin.b && margin.g > margin.b && margin.r < 237)
        << "root behind the box " << margin;
    // The frame report counts the frames run, drawn and visited, and what the
    // last frame drawn of the page cost: some draw calls and their vertices.
    // It is rewritten four times a second, so it may lag the picture.
    std::vector<long> counts = run.frames();
    for (const Clock::time_point end = Clock::now() + kWait;
         (counts.size() != 5 || counts[3] == 0) && Clock::now() < end;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      counts = run.frames();
    }
    ASSERT_EQ(counts.size(), 5u) << "no frame report";
    EXPECT_GE(counts[0], counts[2]);
    EXPECT_GE(counts[2], counts[1]);
    EXPECT_GT(counts[1], 0);
    EXPECT_GT(counts[3], 0);
    EXPECT_GE(counts[4], 3 * counts[3]);
    // Each page is waited out until nothing moves, so that a report written
    // in the middle of a scroll is never taken for where it ends.
    report = run.steady("AgreementScene");
    for (int i = 0; i < 30; ++i) {
      const ReportedNode* agree = report.find("item", "Agree");
      ASSERT_NE(agree, nullptr);
      if (agree->top + agree->height < kHeight) break;
      run.key("Next");
      report = run.steady("AgreementScene");
    }
    const ReportedNode* agree = report.find("item", "Agree");
    ASSERT_NE(agree, nullptr);
    ASSERT_LT(agree->top + agree->height, kHeight) << "Agree never came into view";
    EXPECT_FALSE(agree->enabled);
    // Frames have run since the report, so the picture is of the same page.
    shot = run.shoot("scripted_2_consent_bottom");
    const int dimmed = shot.darkest(*agree);

    const ReportedNode* tick = report.find("button", "I am an adult in my country of residence.");
    ASSERT_NE(tick, nullptr);
    run.click(*tick);
    report = run.waitFor("AgreementScene", [](const Report& r) {
      const ReportedNode* item = r.find("item", "Agree");
      return item != nullptr && item->enabled;
    });
    agree = report.find("item", "Agree");
    ASSERT_NE(agree, nullptr);
    // The report comes before the frame that shows it is presented.
    shot = run.shootWhen("scripted_3_consent_ticked",
                         [&](const Shot& s) { return s.darkest(*agree) + 150 < dimmed; });
    EXPECT_LT(shot.darkest(*agree) + 150, dimmed) << "Agree is no darker once ticked";

    // The title screen, then a tap on it: no user yet, so the nickname.
    run.click(*agree);
    run.settle("WelcomeStartScene");
    shot = run.shoot("scripted_4_title");
    EXPECT_TRUE(near(shot.at(5, 5), kWelcomeRoot, 12)) << shot.at(5, 5);
    run.click(kTitleTapX, kTitleTapY);

    report = run.waitFor("WelcomeNewPlayerScene");
    const ReportedNode* input = report.find("input", "Nickname");
    ASSERT_NE(input, nullptr);
    const ReportedNode* ok = report.find("button", "OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->enabled);
    shot = run.shoot("scripted_5_nickname");
    EXPECT_TRUE(near(shot.at(5, 5), kWelcomeRoot, 12)) << shot.at(5, 5);
    run.click(*input);
    report =
        run.waitFor("WelcomeNewPlayerScene", [](const Report& r) { return r.find("key", "k") != nullptr; });
    for (const char* letter : {"k", "i", "t", "a"}) {
      const ReportedNode* key = report.find("key", letter);
      ASSERT_NE(key, nullptr) << letter;
      run.click(*key);
    }
    const ReportedNode* done = report.find("key", "OK");
    ASSERT_NE(done, nullptr);
    shot = run.shoot("scripted_6_nickname_typed");
    run.click(*done);
    report = run.waitFor("WelcomeNewPlayerScene", [](const Report& r) {
      const ReportedNode* button = r.find("button", "OK");
      return button != nullptr && button->enabled && r.find("key", "k") == nullptr;
    });
    ok = report.find("button", "OK");
    ASSERT_NE(ok, nullptr);
    run.click(*ok);

    // The confirmation: No goes straight to the home menu.
    report = run.settle("WelcomeConfirmPlayerScene");
    shot = run.shoot("scripted_7_confirmation");
    EXPECT_TRUE(near(shot.at(5, 5), kWelcomeRoot, 12)) << shot.at(5, 5);
    const ReportedNode* no = report.find("button", "No");
    ASSERT_NE(no, nullptr);
    run.click(*no);

    // The home menu, and on this first visit the first lesson of the
    // tutorial course, in the programming scene.
    report = run.waitFor("HomeScene");
    for (const char* tile : {"New work", "My stuff", "Rewards", "Put together", "Puzzle"}) {
      EXPECT_NE(report.find("button", tile), nullptr) << tile;
    }
    report = run.settle("ProgrammingScene");
    // The first lesson of the tutorial, the first list of the catalogue.
    EXPECT_EQ(report.project, kFirstTutorialLesson);
    shot = run.shoot("scripted_8_tutorial_lesson");
    EXPECT_FALSE(near(shot.at(640, 400), kWelcomeRoot, 12)) << shot.at(640, 400);

    // Later launches hand their URL or file over to this one: the own works
    // open, then the project the file holds, named by a path relative to the
    // folder the launch started in.
    EXPECT_EQ(run.launchAgain({"halcy:///projects"}, scratch), 0);
    run.settle("HomeSceneMine");
    run.shoot("scripted_9_own_works_by_url");
    const std::string projects = folders + "data/com.tolvaworks.halcy/users/kita/userdata/projects";
    const size_t before = ownProjectFolders(projects);
    halcytest::ZipArchiveWriter(scratch + "dropped work.halcyproj")
        .file("project.json", R"({"attributes":{"name":"Dropped"}})");
    EXPECT_EQ(run.launchAgain({"dropped work.halcyproj"}, scratch), 0);
    report = run.settle("ProgrammingScene");
    EXPECT_GE(report.project, 20000000) << "not an own work";
    EXPECT_LT(report.project, 30000000) << "not an own work";
    run.shoot("scripted_10_project_by_file");
    EXPECT_EQ(ownProjectFolders(projects), before + 1) << "the file was not imported";
    EXPECT_EQ(run.stop(), 0);
  }
  EXPECT_TRUE(std::filesystem::is_directory(folders + "data/com.tolvaworks.halcy/users/kita/userdata"));

  // The second launch: title, the player list with the new player, home.
  ApplicationRun again(folders, scratch);
  ASSERT_TRUE(again.start());
  again.settle("WelcomeStartScene");
  again.shoot("scripted_11_second_title");
  again.click(kTitleTapX, kTitleTapY);
  Report report = again.settle("WelcomeExistingPlayerScene",
                               [](const Report& r) { return r.find("button", "kita") != nullptr; });
  Shot shot = again.shoot("scripted_12_player_list");
  EXPECT_TRUE(near(shot.at(5, 5), kWelcomeRoot, 12)) << shot.at(5, 5);
  const ReportedNode* player = report.find("button", "kita");
  ASSERT_NE(player, nullptr) << "the player made by the first launch is not listed";
  again.click(*player);
  // Not a first visit: the recommendations open by themselves, and the
  // child asks them to stay closed.
  report = again.settle("HomeScene",
                        [](const Report& r) { return r.find("button", "Do not show next time") != nullptr; });
  again.shoot("scripted_13_second_home_recommended");
  const ReportedNode* never = report.find("button", "Do not show next time");
  ASSERT_NE(never, nullptr);
  again.click(*never);
  report = again.settle("HomeScene",
                        [](const Report& r) { return r.find("button", "Do not show next time") == nullptr; });
  shot = again.shoot("scripted_14_second_home");
  EXPECT_TRUE(near(shot.at(5, 150), kHomeRoot, 12)) << shot.at(5, 150);
  for (const char* tile : {"New work", "My stuff", "Rewards", "Put together", "Puzzle"}) {
    const ReportedNode* node = report.find("button", tile);
    ASSERT_NE(node, nullptr) << tile;
    // The tile's title band across its top, green at both ends.
    for (int x : {node->left + 12, node->left + node->width - 12}) {
      EXPECT_TRUE(near(shot.at(x, node->top + 10), kGreen, 12)) << tile << " " << shot.at(x, node->top + 10);
    }
  }
  EXPECT_EQ(again.stop(), 0);
}

}  // namespace
