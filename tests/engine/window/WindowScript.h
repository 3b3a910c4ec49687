// What the tests of visible windows share: running the programs that drive
// the window (xdotool, import) with arguments only, and a record of what the
// engine's listeners saw that the script thread polls, in bounded waits.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace halcytest {

// Runs a program with arguments only and returns its exit status.
inline int runProgram(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The text of a program's standard output.
inline std::string programOutput(const std::string& commandLine) {
  std::string output;
  if (FILE* pipe = popen(commandLine.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    pclose(pipe);
  }
  return output;
}

// What the listeners saw, shared with the script thread.
class Record {
 public:
  void add(const std::string& line) {
    std::lock_guard<std::mutex> lock(_mutex);
    _lines.push_back(line);
  }
  std::vector<std::string> lines() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _lines;
  }
  int count(const std::string& line) const {
    const auto all = lines();
    return static_cast<int>(std::count(all.begin(), all.end(), line));
  }
  // Polls for the line, at most about five seconds.
  bool waitFor(const std::string& line) const { return waitForCount(line, 1); }
  bool waitForCount(const std::string& line, int times) const {
    for (int attempt = 0; attempt < 500; ++attempt) {
      if (count(line) >= times) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  mutable std::mutex _mutex;
  std::vector<std::string> _lines;
};

// The failures of a script thread, kept for the test's own thread to report.
class ScriptChecks {
 public:
  bool check(bool ok, const std::string& what) {
    if (!ok) _failures.push_back(what);
    return ok;
  }
  const std::vector<std::string>& failures() const { return _failures; }

 private:
  std::vector<std::string> _failures;
};

// Runs the application's loop on this thread and the script's steps on a
// thread of their own, then reports the script's failures. A failed step may
// leave the window open: the loop is then ended from inside (through the
// application's `abandon` flag, which its frames check), so the test reports
// its failures instead of running into the time-out; with `abandonAtEnd` the
// loop is ended so after the steps in every case. Answers the loop's status.
template <class App, class Steps>
int runWithScript(App& application, ScriptChecks& checks, Steps steps, bool abandonAtEnd = false) {
  std::thread script([&] {
    steps();
    if (abandonAtEnd || !checks.failures().empty()) application.abandon = true;
  });
  const int status = application.run();
  script.join();
  for (const std::string& failure : checks.failures()) ADD_FAILURE() << failure;
  return status;
}

// Waits, at most about twenty seconds, until the window has drawn a few
// frames: the software renderer of the test display draws its first frames
// slowly while other tests keep the processors busy.
template <class Counter>
bool waitForFrames(const Counter& frames, int count = 5) {
  for (int attempt = 0; attempt < 2000 && frames < count; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return frames >= count;
}

}  // namespace halcytest
