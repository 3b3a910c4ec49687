// What the application costs while a child looks at a screen: the whole
// process (every thread, the software GL's included) started on the display of
// the benchmark (xvfb-run, 1280 x 800; tools/idle-bench.sh runs it), driven
// with the window system's synthetic input (xdotool) at the positions its scene
// report gives, and measured for ten seconds per screen from /proc: the CPU
// time of all its threads and of its main thread per wall second, and (from its
// frame report) the frames run, drawn and visited.
//
//   consent      a first start, the consent page, untouched
//   home         a player's home menu
//   editor       the programming scene with a project open, nothing running
//   editor_arrow the programming scene showing a script longer than its view,
//                whose arrow at the view's edge pulses
//   keyboard     a first player's nickname typed on the on-screen keyboard,
//                its cursor blinking
//   running      the same project running: 100 instances moving and turning,
//                ten drawing with the pen, bouncing off each other, four speaking
//
// HALCY_BENCH_EXECUTABLE names another build of the application to measure
// (the figures of two builds are compared by tools/idle-bench.sh).
// HALCY_BENCH_RUNNING_SECONDS measures the running project once more, in the
// ten seconds before that many seconds after Play (300 for five minutes), its
// figures named with "later_" in front: a project whose cost grows with
// time (its pens' drawings, say) shows it there.
// HALCY_BENCH_RUNNING_HOOK is a shell command run with the application's
// process id appended while the running project is measured (a profiler's
// `perf record -g -p`, for one), and waited for afterwards.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "bench/support/ScratchFolder.h"
#include "engine/renderer/Image.h"
#include "support/SceneReport.h"
#include "support/SpawnProcess.h"
#include "support/ZipArchiveWriter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kWait(30);
constexpr std::chrono::seconds kMeasured(10);
// A screen's fade in and first layouts end well within this.
constexpr std::chrono::milliseconds kSettle(2500);

std::string executable() {
  const char* other = std::getenv("HALCY_BENCH_EXECUTABLE");
  return other != nullptr && *other != '\0' ? other : HALCY_EXECUTABLE;
}

using halcytest::readReport;
using halcytest::Report;
using Node = halcytest::ReportedNode;

pid_t spawn(std::vector<std::string> command, std::vector<std::string> environment, bool quiet) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  const pid_t child = halcytest::spawnProcess(std::move(command), std::move(environment), &actions);
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

// Clock ticks of user and system time in a /proc stat line.
double ticksOf(const std::string& statPath) {
  std::ifstream file(statPath);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The command name may hold spaces; the fields count from its closing parenthesis.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 14) utime = std::atof(field.c_str());
    if (index == 15) {
      stime = std::atof(field.c_str());
      break;
    }
  }
  return utime + stime;
}

// A picture of width x height, as PNG bytes.
std::string pngOf(int width, int height, const std::function<uint32_t(int, int)>& paint) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t rgba = paint(x, y);
      unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<unsigned char>(rgba >> 24);
      p[1] = static_cast<unsigned char>(rgba >> 16);
      p[2] = static_cast<unsigned char>(rgba >> 8);
      p[3] = static_cast<unsigned char>(rgba);
    }
  }
  const std::string path = halcybench::makeScratchFolder("idle-png") + "/picture.png";
  auto* image = new engine::Image();
  const bool written =
      image->initWithRawData(pixels.data(), static_cast<int64_t>(pixels.size()), width, height, 8) &&
      image->saveToFile(path, false);
  image->release();
  if (!written) return {};
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The running project: three characters, each a disc, with 100 instances on
// a grid between them, as a child builds an animation from the palette's
// blocks: each points anywhere, then for ever moves, spins, bounces at the
// edges and off the others it hits, and waits a moment (one frame) so that its
// motion shows: 86 balls, 10 pens drawing their ways, 4 speakers.
std::string characterJson(int id, int image, const std::string& name, int first, int count,
                          const std::string& extra) {
  std::string instances;
  for (int i = first; i < first + count; ++i) {
    if (!instances.empty()) instances += ",";
    instances += "{\"x\": " + std::to_string(60 + (i % 10) * 70) + ", \"y\": " + std::to_string(40 + (i / 10) * 38) +
                 ", \"z\": " + std::to_string(i + 1) + "}";
  }
  return R"({"attributes": {"id": ")" + std::to_string(id) + R"(", "name": ")" + name + R"("},
    "images": [{"id": )" + std::to_string(image) +
         R"(, "name": "", "sizeX": 24, "sizeY": 24, "anchorX": 0.5, "anchorY": 0.5, "scale": 1}],
    "sounds": [],
    "programs": [{"attributes": {"type": "program", "x": 20, "y": 20}, "program": [
      {"call": "~onStart", "callArgs": []},
      {"call": "angleToRandom", "callArgs": []},)" +
         extra + R"(
      {"call": "~loop", "callArgs": [], "children": [
        {"call": "@forwardN", "callArgs": ["3"]},
        {"call": "addRotation", "callArgs": ["4"]},
        {"call": "@bounceAtEdge", "callArgs": []},
        {"call": "@bounceAtHit", "callArgs": []},
        {"call": "@sleep", "callArgs": ["0.02"]}]}]}],
    "instances": [)" +
         instances + "]}";
}

// A project of that name over the plain backdrop, with these characters
// (their JSON objects, comma-separated).
std::string projectJson(const std::string& name, const std::string& characters) {
  return R"({
  "attributes": {"name": ")" + name + R"(", "include": ["default"]},
  "background": {
    "attributes": {"id": "1", "name": ""},
    "images": [{"id": 10000001, "name": "", "sizeX": 160, "sizeY": 86, "anchorX": 0.5, "anchorY": 0.5, "scale": 1}],
    "sounds": [], "programs": [], "instances": [{"x": 0, "y": 0, "z": 0}]
  },
  "characters": [)" + characters + "]}";
}

std::string runningProjectJson() {
  return projectJson("Crowd", characterJson(10000001, 10000101, "Ball", 0, 86, "") + "," +
                                  characterJson(10000002, 10000201, "Pen", 86, 10,
                                                R"({"call": "@setPenSize", "callArgs": ["4"]}, )"
                                                R"({"call": "@startPen", "callArgs": []},)") +
                                  "," +
                                  characterJson(10000003, 10000301, "Speaker", 96, 4,
                                                R"({"call": "@say", "callArgs": ["Hello!", "1000"]},)"));
}

// A project whose one character's script reaches past the script view on
// more than one side: forty moves under its start.
std::string longScriptProjectJson() {
  std::string blocks;
  for (int i = 0; i < 40; ++i) blocks += R"({"call": "@forwardN", "callArgs": ["3"]},)";
  blocks += R"({"call": "addRotation", "callArgs": ["4"]})";
  return projectJson("Long", R"({"attributes": {"id": "10000001", "name": "Ball"},
    "images": [{"id": 10000101, "name": "", "sizeX": 24, "sizeY": 24, "anchorX": 0.5, "anchorY": 0.5, "scale": 1}],
    "sounds": [],
    "programs": [{"attributes": {"type": "program", "x": 20, "y": 20}, "program": [
      {"call": "~onStart", "callArgs": []},)" +
                                 blocks + R"(]}],
    "instances": [{"x": 200, "y": 150, "z": 1}]})");
}

bool writeProject(const std::string& path, const std::string& json) {
  const std::string backdrop = pngOf(160, 86, [](int, int y) { return y < 60 ? 0xbde6f6ffu : 0x98d878ffu; });
  const std::string disc = pngOf(24, 24, [](int x, int y) {
    const float dx = x + 0.5f - 12.0f, dy = y + 0.5f - 12.0f;
    return std::sqrt(dx * dx + dy * dy) <= 11.0f ? 0xe05030ffu : 0u;
  });
  if (backdrop.empty() || disc.empty()) return false;
  halcytest::ZipArchiveWriter archive(path);
  archive.file("project.json", json).file("backgrounds/10000001.png", backdrop);
  for (const char* image : {"10000101", "10000201", "10000301"}) {
    archive.file(std::string("characters/") + image + "/image.png", disc);
  }
  return archive.isOpen();
}

bool writeRunningProject(const std::string& path) { return writeProject(path, runningProjectJson()); }

// One run of the application on the benchmark's display, on folders of its own.
class ApplicationRun {
 public:
  // Who starts it: nobody yet (the consent page comes first), someone who
  // agreed to the terms but made no player, or a player.
  enum class Start { Fresh, Agreed, Player };
  explicit ApplicationRun(Start start) : root_(halcybench::makeScratchFolder("idle-run")) {
    for (const char* name : {"data", "config", "cache", "runtime"}) fs::create_directories(root_ + "/" + name);
    fs::permissions(root_ + "/runtime", fs::perms::owner_all);
    if (start == Start::Fresh) return;
    if (start == Start::Agreed) {
      fs::create_directories(root_ + "/config/com.tolvaworks.halcy");
      std::ofstream(root_ + "/config/com.tolvaworks.halcy/UserDefaults") << "halcy-defaults 1\ns\tagreement\t2\n";
      return;
    }
    // A player who agreed to the terms, has been to the home menu before and
    // asks for no pop-up there.
    const std::string user = root_ + "/data/com.tolvaworks.halcy/users/mika/userdata";
    fs::create_directories(user);
    std::ofstream(user + "/settings.json")
        << R"({"homeAccessCount": "5", "autoPopupRecommend": "0", "allowTieUp": "1"})";
    fs::create_directories(root_ + "/config/com.tolvaworks.halcy");
    std::ofstream(root_ + "/config/com.tolvaworks.halcy/UserDefaults")
        << "halcy-defaults 1\ns\tagreement\t2\ns\tusername\tmika\n";
  }
  ~ApplicationRun() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }
  ApplicationRun(const ApplicationRun&) = delete;
  ApplicationRun& operator=(const ApplicationRun&) = delete;

  bool start() {
    pid_ = spawn({executable()}, environment(), true);
    return pid_ > 0;
  }

  // A later launch with arguments, handed over to this one.
  bool handOver(const std::string& argument) {
    const pid_t child = spawn({executable(), argument}, environment(), true);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  // The report once the running screen is `scene` and the check holds; an
  // empty scene when the wait ran out.
  Report waitFor(const std::string& scene, const std::function<bool(const Report&)>& check = nullptr) {
    const Clock::time_point end = Clock::now() + kWait;
    while (Clock::now() < end) {
      Report report = readReport(root_ + "/report");
      if (report.scene == scene && (!check || check(report))) return report;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
  }

  Report settle(const std::string& scene, const std::function<bool(const Report&)>& check = nullptr) {
    if (waitFor(scene, check).scene.empty()) return {};
    std::this_thread::sleep_for(kSettle);
    return waitFor(scene, check);
  }

  void click(int x, int y) {
    const pid_t child =
        spawn({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}, environ_(), true);
    int status = 0;
    if (child > 0) ::waitpid(child, &status, 0);
    // The pointer is moved away, so no button stays highlighted under it.
    const pid_t away = spawn({"xdotool", "mousemove", "1279", "400"}, environ_(), true);
    if (away > 0) ::waitpid(away, &status, 0);
  }
  void click(const Node& node) { click(node.centreX(), node.centreY()); }

  // The display's picture, as "idle_<name>.png" among the build's artifacts.
  void shoot(const std::string& name) {
    fs::create_directories(HALCY_ARTIFACT_DIR);
    const pid_t child =
        spawn({"import", "-window", "root", std::string(HALCY_ARTIFACT_DIR) + "/idle_" + name + ".png"}, environ_(),
              true);
    int status = 0;
    if (child > 0) ::waitpid(child, &status, 0);
  }

  // The report's lines, for a benchmark that could not go on.
  std::string reportText() const {
    std::ifstream file(root_ + "/report");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (char& c : text) {
      if (c == '\n') c = ';';
    }
    return text;
  }

  struct Figures {
    double cores = 0;
    double mainCores = 0;
    double framesPerSecond = -1;
    double drawnPerSecond = -1;
    double visitedPerSecond = -1;
    double mainMillisecondsPerFrame = -1;
    // The renderer's draw calls and vertices in the last frame drawn.
    double drawCalls = -1;
    double vertices = -1;
  };

  // Ten seconds of the process as it is.
  Figures measure() {
    const std::string stat = "/proc/" + std::to_string(pid_) + "/stat";
    const std::string mainStat = "/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/stat";
    const double ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
    const auto [framesBefore, drawnBefore, visitedBefore] = frames();
    const double process0 = ticksOf(stat), main0 = ticksOf(mainStat);
    const Clock::time_point t0 = Clock::now();
    std::this_thread::sleep_for(kMeasured);
    const double process1 = ticksOf(stat), main1 = ticksOf(mainStat);
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const auto [framesAfter, drawnAfter, visitedAfter] = frames();
    Figures figures;
    drawCounts(figures.drawCalls, figures.vertices);
    figures.cores = (process1 - process0) / ticks / seconds;
    figures.mainCores = (main1 - main0) / ticks / seconds;
    // The frame report is written four times a second: its counts lag the
    // window by as much at either end, which the rates carry as noise.
    if (framesBefore >= 0 && framesAfter >= 0) {
      figures.framesPerSecond = (framesAfter - framesBefore) / seconds;
      figures.drawnPerSecond = (drawnAfter - drawnBefore) / seconds;
      if (visitedBefore >= 0 && visitedAfter >= 0) figures.visitedPerSecond = (visitedAfter - visitedBefore) / seconds;
      if (framesAfter > framesBefore)
        figures.mainMillisecondsPerFrame = (main1 - main0) / ticks * 1000.0 / (framesAfter - framesBefore);
    }
    return figures;
  }

  // The shell command with the process id appended, started now; its process.
  pid_t startHook(const std::string& command) const {
    return spawn({"/bin/sh", "-c", command + " " + std::to_string(pid_)}, environ_(), false);
  }

  // The frames drawn so far; -1 when the build writes no frame report.
  double drawnFrames() const { return std::get<1>(frames()); }

 private:
  // Frames run, drawn and visited from the frame report; -1 when the build
  // writes none, and visited -1 when it writes only the first two.
  std::tuple<double, double, double> frames() const {
    std::ifstream file(root_ + "/frames");
    std::string word;
    double run = -1, drawn = -1, visited = -1;
    if (!(file >> word >> run >> drawn) || word != "frames") return {-1, -1, -1};
    if (!(file >> visited)) visited = -1;
    return {run, drawn, visited};
  }

  // The last drawn frame's draw calls and vertices; left as they are when
  // the build reports none.
  void drawCounts(double& calls, double& vertices) const {
    std::ifstream file(root_ + "/frames");
    std::string word;
    double run = 0, drawn = 0, visited = 0, c = 0, v = 0;
    if (file >> word >> run >> drawn >> visited >> c >> v && word == "frames") {
      calls = c;
      vertices = v;
    }
  }

  std::vector<std::string> environment() const {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      if (entry.rfind("XDG_", 0) == 0 || entry.rfind("HALCY_", 0) == 0) continue;
      environment.push_back(entry);
    }
    environment.push_back("XDG_DATA_HOME=" + root_ + "/data");
    environment.push_back("XDG_CACHE_HOME=" + root_ + "/cache");
    environment.push_back("XDG_CONFIG_HOME=" + root_ + "/config");
    environment.push_back("XDG_RUNTIME_DIR=" + root_ + "/runtime");
    environment.push_back("HALCY_SCENE_REPORT=" + root_ + "/report");
    environment.push_back("HALCY_FRAME_REPORT=" + root_ + "/frames");
    environment.push_back("ALSOFT_DRIVERS=null");
    return environment;
  }
  static std::vector<std::string> environ_() {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) environment.push_back(*e);
    return environment;
  }

  std::string root_;
  pid_t pid_ = 0;
};

void report(benchmark::State& state, ApplicationRun& run, const std::string& screen,
            const std::string& prefix = "") {
  const ApplicationRun::Figures figures = run.measure();
  run.shoot(prefix + screen);
  state.SetIterationTime(static_cast<double>(kMeasured.count()));
  state.counters[prefix + "cores"] = figures.cores;
  state.counters[prefix + "main_cores"] = figures.mainCores;
  if (figures.framesPerSecond >= 0) {
    state.counters[prefix + "frames_per_s"] = figures.framesPerSecond;
    state.counters[prefix + "drawn_per_s"] = figures.drawnPerSecond;
    if (figures.visitedPerSecond >= 0) state.counters[prefix + "visited_per_s"] = figures.visitedPerSecond;
  }
  if (figures.mainMillisecondsPerFrame >= 0)
    state.counters[prefix + "main_ms_per_frame"] = figures.mainMillisecondsPerFrame;
  if (figures.drawCalls >= 0) {
    state.counters[prefix + "draw_calls"] = figures.drawCalls;
    state.counters[prefix + "vertices"] = figures.vertices;
  }
}

void BM_ConsentScreenAtRest(benchmark::State& state) {
  for (auto _ : state) {
    ApplicationRun run(ApplicationRun::Start::Fresh);
    if (!run.start() || run.settle("AgreementScene").scene.empty()) {
      state.SkipWithError("the consent page did not show (no display?)");
      return;
    }
    report(state, run, "consent");
  }
}

// The home menu, the project at rest and the project running share one run,
// in this order.
std::unique_ptr<ApplicationRun>& playerRun() {
  static std::unique_ptr<ApplicationRun> run;
  return run;
}

// From the title screen to the player's home menu; an error, empty when it came.
std::string toHomeMenu(ApplicationRun& run) {
  if (!run.start() || run.settle("WelcomeStartScene").scene.empty()) return "the title screen did not show (no display?)";
  run.click(640, 150);
  const Report players = run.settle("WelcomeExistingPlayerScene", [](const Report& r) {
    for (const Node& node : r.nodes) {
      if (node.kind == "button" && node.text == "mika") return true;
    }
    return false;
  });
  for (const Node& node : players.nodes) {
    if (node.kind == "button" && node.text == "mika") run.click(node);
  }
  if (run.settle("HomeScene").scene.empty()) return "the home menu did not show";
  return {};
}

void BM_HomeMenuAtRest(benchmark::State& state) {
  for (auto _ : state) {
    playerRun() = std::make_unique<ApplicationRun>(ApplicationRun::Start::Player);
    const std::string error = toHomeMenu(*playerRun());
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    report(state, *playerRun(), "home");
  }
}

void BM_ProgrammingSceneAtRest(benchmark::State& state) {
  for (auto _ : state) {
    if (!playerRun()) {
      state.SkipWithError("runs after the home menu's benchmark");
      return;
    }
    ApplicationRun& run = *playerRun();
    const std::string project = halcybench::makeScratchFolder("idle-project") + "/crowd.halcyproj";
    if (!writeRunningProject(project) || !run.handOver(project) || run.settle("ProgrammingScene").scene.empty()) {
      state.SkipWithError("the project did not open in the programming scene");
      return;
    }
    report(state, run, "editor");
  }
}

// A script longer than its view: the view's arrow pulses, and nothing else moves.
void BM_ProgrammingSceneWithPulsingArrow(benchmark::State& state) {
  for (auto _ : state) {
    ApplicationRun run(ApplicationRun::Start::Player);
    const std::string error = toHomeMenu(run);
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    const std::string project = halcybench::makeScratchFolder("idle-long") + "/long.halcyproj";
    if (!writeProject(project, longScriptProjectJson()) || !run.handOver(project) ||
        run.settle("ProgrammingScene").scene.empty()) {
      state.SkipWithError("the long script did not open in the programming scene");
      return;
    }
    // The character's card, first in the list at the top left, opens its
    // scripts beside the palette.
    run.click(64, 88);
    const double drawnBefore = run.drawnFrames();
    std::this_thread::sleep_for(kSettle);
    // Opening the view draws frames (a build without the frame report is
    // taken at its word).
    if (drawnBefore >= 0 && run.drawnFrames() <= drawnBefore) {
      run.shoot("no_script_view");
      state.SkipWithError(("the script view did not open: " + run.reportText()).c_str());
      return;
    }
    report(state, run, "editor_arrow");
  }
}

// Whether the report holds a node of the kind.
bool shows(const Report& report, const std::string& kind) {
  for (const Node& node : report.nodes) {
    if (node.kind == kind) return true;
  }
  return false;
}

// A first player's nickname box, pressed: the on-screen keyboard is up and the
// box's cursor blinks.
void BM_KeyboardCursorBlinking(benchmark::State& state) {
  for (auto _ : state) {
    ApplicationRun run(ApplicationRun::Start::Agreed);
    if (!run.start() || run.settle("WelcomeStartScene").scene.empty()) {
      state.SkipWithError("the title screen did not show (no display?)");
      return;
    }
    run.click(640, 150);
    const Report entry = run.settle("WelcomeNewPlayerScene", [](const Report& r) { return shows(r, "input"); });
    for (const Node& node : entry.nodes) {
      if (node.kind == "input") {
        run.click(node);
        break;
      }
    }
    const Report keyboard = run.settle("WelcomeNewPlayerScene", [](const Report& r) { return shows(r, "key"); });
    if (keyboard.scene.empty()) {
      state.SkipWithError(("no on-screen keyboard: " + run.reportText()).c_str());
      return;
    }
    report(state, run, "keyboard");
  }
}

// The running project; its frame rate and main-thread time per frame at
// 1280 x 800 are the figures to read.
void BM_RunningProject(benchmark::State& state) {
  for (auto _ : state) {
    if (!playerRun()) {
      state.SkipWithError("runs after the programming scene's benchmark");
      return;
    }
    ApplicationRun& run = *playerRun();
    const Report editor = run.waitFor("ProgrammingScene");
    // Play: the big round button in the bottom-right corner.
    const Node* play = nullptr;
    for (const Node& node : editor.nodes) {
      if (node.kind == "button" && node.enabled && node.width > 100 && node.top >= 0 && node.top + node.height <= 800 &&
          node.left + node.width > 1100)
        play = &node;
    }
    if (play == nullptr) {
      state.SkipWithError(("no Play button: " + run.reportText()).c_str());
      return;
    }
    const double drawnBefore = run.drawnFrames();
    const Clock::time_point played = Clock::now();
    run.click(*play);
    std::this_thread::sleep_for(kSettle);
    // Running, the stage moves: frames are drawn again (a build without the
    // frame report is taken at its word).
    if (drawnBefore >= 0 && run.drawnFrames() < drawnBefore + 10) {
      run.shoot("not_running");
      state.SkipWithError(("the project did not start: " + run.reportText()).c_str());
      return;
    }
    const char* hook = std::getenv("HALCY_BENCH_RUNNING_HOOK");
    const pid_t hooked = hook != nullptr && *hook != '\0' ? run.startHook(hook) : -1;
    report(state, run, "running");
    if (hooked > 0) {
      int status = 0;
      ::waitpid(hooked, &status, 0);
    }
    const char* later = std::getenv("HALCY_BENCH_RUNNING_SECONDS");
    const int laterSeconds = later != nullptr ? std::atoi(later) : 0;
    if (laterSeconds > 0) {
      std::this_thread::sleep_until(played + std::chrono::seconds(laterSeconds) - kMeasured);
      report(state, run, "running", "later_");
    }
    playerRun().reset();
  }
}

}  // namespace

BENCHMARK(BM_ConsentScreenAtRest)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_HomeMenuAtRest)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ProgrammingSceneAtRest)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_RunningProject)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ProgrammingSceneWithPulsingArrow)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_KeyboardCursorBlinking)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
