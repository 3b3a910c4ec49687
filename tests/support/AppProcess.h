// The application's executable as a separate process on a display of the
// test's own, driven from outside the way a person drives it: clicks, drags
// and keys through the window system (xdotool) at the places its scene report
// (HALCY_SCENE_REPORT) gives. One display serves many starts of the
// executable on the same folders, so a test can end a run any way it likes
// (SIGKILL included) and start the executable again on what was left.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/BuildPaths.h"
#include "support/SceneReport.h"
#include "support/SpawnProcess.h"

namespace halcytest {

using SteadyClock = std::chrono::steady_clock;

// An X server of the test's own (xvfb-run with its own authority file, 1280
// x 800 at 24 bits) that stays up until the object goes.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::string& scratch) : scratch_(scratch) {}
  ~VirtualDisplay() {
    // The waiting shell ends; xvfb-run then ends its server and itself.
    if (waiter_ > 0) ::kill(waiter_, SIGTERM);
    if (launcher_ > 0) {
      int status = 0;
      ::waitpid(launcher_, &status, 0);
    }
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool start() {
    const std::string named = scratch_ + "display";
    const std::string waiter = scratch_ + "waiter";
    const std::string inner = "echo $$ > '" + waiter + "' && echo \"$DISPLAY\" > '" + named + ".tmp' && mv '" +
                              named + ".tmp' '" + named + "' && exec sleep 100000";
    launcher_ = spawnProcess(
        {"/usr/bin/xvfb-run", "-a", "-f", authority(), "-s", "-screen 0 1280x800x24", "sh", "-c", inner},
        environmentWithout([](const std::string& name) { return name == "DISPLAY" || name == "XAUTHORITY"; }));
    if (launcher_ <= 0) return false;
    for (const auto end = SteadyClock::now() + std::chrono::seconds(30); SteadyClock::now() < end;) {
      std::ifstream display(named);
      std::ifstream pid(waiter);
      if (display && pid && std::getline(display, name_) && (pid >> waiter_) && !name_.empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  const std::string& name() const { return name_; }
  std::string authority() const { return scratch_ + "auth"; }

  // Runs a window-system tool against the display and waits for it; whether
  // it ran and succeeded.
  bool tool(const std::vector<std::string>& command) const {
    std::vector<std::string> environment =
        environmentWithout([](const std::string& name) { return name == "DISPLAY" || name == "XAUTHORITY"; });
    environment.push_back("DISPLAY=" + name_);
    environment.push_back("XAUTHORITY=" + authority());
    const pid_t child = spawnProcess(command, environment);
    if (child <= 0) return false;
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  std::string scratch_;
  std::string name_;
  pid_t launcher_ = 0;
  pid_t waiter_ = 0;
};

// One run of the executable on a display and on a home of folders
// (`home` + "data", "config", "cache"), with its scene report in `scratch`.
class AppProcess {
 public:
  AppProcess(const VirtualDisplay& display, const std::string& home, const std::string& scratch,
             std::vector<std::string> extraEnvironment = {})
      : display_(display), home_(home), scratch_(scratch), extra_(std::move(extraEnvironment)) {}
  ~AppProcess() { kill(); }
  AppProcess(const AppProcess&) = delete;
  AppProcess& operator=(const AppProcess&) = delete;

  static std::string executable() {
    const char* named = std::getenv("HALCY_TEST_EXECUTABLE");
    return named != nullptr && *named != '\0' ? named : HALCY_EXECUTABLE;
  }

  bool start(const std::vector<std::string>& arguments = {}) {
    std::remove(reportPath().c_str());
    std::filesystem::create_directories(home_ + "runtime");
    std::filesystem::permissions(home_ + "runtime", std::filesystem::perms::owner_all);
    std::vector<std::string> command = {executable()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    pid_ = spawnProcess(command, environment());
    return pid_ > 0;
  }

  pid_t pid() const { return pid_; }

  // Whether the process is still there (it has not ended, or been reaped).
  bool running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = 0;
      return false;
    }
    return true;
  }

  // SIGKILL, and the process reaped.
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
  }

  // Ends the run as Ctrl+C does; its exit status, -1 when it did not end in
  // time (it is killed then) or did not exit.
  int stop(std::chrono::seconds wait = std::chrono::seconds(20)) {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGINT);
    for (const auto end = SteadyClock::now() + wait; SteadyClock::now() < end;) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill();
    return -1;
  }

  // A later launch with the arguments: it hands them to this run and ends.
  // Its exit status, -1 when it did not end within the wait.
  int launchAgain(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {executable()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const pid_t child = spawnProcess(command, environment());
    if (child <= 0) return -1;
    for (const auto end = SteadyClock::now() + std::chrono::seconds(20); SteadyClock::now() < end;) {
      int status = 0;
      if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return -1;
  }

  std::string reportPath() const { return scratch_ + "report"; }
  Report report() const { return readReport(reportPath()); }

  // The report once the check holds, within `seconds`; the last one read and
  // false in `held` when it never does (or the process went).
  Report waitFor(const std::function<bool(const Report&)>& check, double seconds, bool* held = nullptr) {
    Report now;
    const auto end = SteadyClock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    do {
      now = report();
      if (check(now)) {
        if (held != nullptr) *held = true;
        return now;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (SteadyClock::now() < end && running());
    if (held != nullptr) *held = false;
    return now;
  }
  // Whether the named screen comes within `seconds`; then its report once
  // it stayed the same for half a second (its fades and slides are over).
  bool arrive(const std::string& scene, double seconds, Report* settled = nullptr) {
    bool came = false;
    waitFor([&](const Report& r) { return r.scene == scene; }, seconds, &came);
    if (!came) return false;
    std::string before;
    for (const auto end = SteadyClock::now() + std::chrono::seconds(10); SteadyClock::now() < end;) {
      std::ifstream file(reportPath());
      const std::string now((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      if (!now.empty() && now == before) break;
      before = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    const Report last = report();
    if (settled != nullptr) *settled = last;
    return last.scene == scene;
  }

  bool click(int x, int y) {
    return display_.tool({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
  }
  bool click(const ReportedNode& node) { return click(node.centreX(), node.centreY()); }
  bool key(const std::string& name) { return display_.tool({"xdotool", "key", name}); }
  // The left button pressed at one point, moved to another in steps and let go.
  bool drag(int fromX, int fromY, int toX, int toY) {
    std::vector<std::string> command = {"xdotool", "mousemove", std::to_string(fromX), std::to_string(fromY),
                                        "mousedown", "1"};
    for (int i = 1; i <= 6; ++i) {
      command.insert(command.end(), {"sleep", "0.05", "mousemove", std::to_string(fromX + (toX - fromX) * i / 6),
                                     std::to_string(fromY + (toY - fromY) * i / 6)});
    }
    command.insert(command.end(), {"sleep", "0.1", "mouseup", "1"});
    return display_.tool(command);
  }

 private:
  std::vector<std::string> environment() const {
    std::vector<std::string> environment = environmentWithout([](const std::string& name) {
      return name == "DISPLAY" || name == "XAUTHORITY" || name == "HALCY_RESOURCES" || name.rfind("XDG_", 0) == 0;
    });
    environment.push_back("DISPLAY=" + display_.name());
    environment.push_back("XAUTHORITY=" + display_.authority());
    environment.push_back("XDG_DATA_HOME=" + home_ + "data");
    environment.push_back("XDG_CACHE_HOME=" + home_ + "cache");
    environment.push_back("XDG_CONFIG_HOME=" + home_ + "config");
    environment.push_back("XDG_STATE_HOME=" + home_ + "state");
    // The single-instance socket of this home alone.
    environment.push_back("XDG_RUNTIME_DIR=" + home_ + "runtime");
    environment.push_back("HALCY_SCENE_REPORT=" + reportPath());
    environment.push_back("ALSOFT_DRIVERS=null");
    environment.insert(environment.end(), extra_.begin(), extra_.end());
    return environment;
  }

  const VirtualDisplay& display_;
  std::string home_;
  std::string scratch_;
  std::vector<std::string> extra_;
  pid_t pid_ = 0;
};

}  // namespace halcytest
