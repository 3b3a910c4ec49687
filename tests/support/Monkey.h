// What every seeded monkey of the application shares: its events and their
// one-line form, the seed or the replay file that chooses them, the log that
// keeps them on disk as they go (written before each event is sent, so a crash
// keeps the one that did it), the window entry points they go in through, and
// the process's resident memory and thread count.
//
// HALCY_MONKEY_SEED and HALCY_MONKEY_EVENTS choose a run (the seed is
// printed); the events of every run go to artifacts/<name>-<seed>.events and
// stay there when the run fails or crashes. HALCY_MONKEY_REPLAY=<that file>
// plays them again.
#pragma once

#include <GLFW/glfw3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/platform/desktop/GLViewImpl.h"
#include "support/BuildPaths.h"
#include "support/ProcessFigures.h"

namespace halcytest {

// One event; points are in window pixels, y from the top, as the window
// system reports them. The kinds every monkey sends are D, M, U (a finger
// down, moved, up), T (a tap), G (a drag over n frames to x2, y2), L (a long
// press of n frames), R (a right click), W (a wheel turn of x2), K (the key
// n) and Z (the window resized to size n); a monkey adds kinds of its own.
struct MonkeyEvent {
  char kind = 'F';
  float x = 0, y = 0, x2 = 0, y2 = 0;
  int n = 0;
  int frames = 1;

  std::string line() const {
    std::ostringstream out;
    out << kind << ' ' << x << ' ' << y << ' ' << x2 << ' ' << y2 << ' ' << n << ' ' << frames;
    return out.str();
  }
  static bool parse(const std::string& text, MonkeyEvent& event) {
    std::istringstream in(text);
    return static_cast<bool>(in >> event.kind >> event.x >> event.y >> event.x2 >> event.y2 >> event.n >>
                             event.frames);
  }
};

inline std::string monkeyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The seed and length of a run from the environment, or the given defaults.
inline unsigned monkeySeed(unsigned fallback) {
  const std::string text = monkeyEnv("HALCY_MONKEY_SEED");
  return text.empty() ? fallback : static_cast<unsigned>(std::stoul(text));
}
inline int monkeyEventCount(int fallback) {
  const std::string text = monkeyEnv("HALCY_MONKEY_EVENTS");
  return text.empty() ? fallback : std::stoi(text);
}

// The random choices of a run.
class MonkeyDice {
 public:
  void seed(unsigned value) { random_.seed(value); }
  float uniform(float from, float to) { return std::uniform_real_distribution<float>(from, to)(random_); }
  size_t pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random_); }
  int between(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }

 private:
  std::mt19937 random_;
};

// The events of a run: made as it goes from the seed, or read from the replay
// file; each is written to the run's events file before it is sent.
class MonkeyRecording {
 public:
  // `name` names the events file; false when a replay file has no events.
  bool open(const std::string& name, unsigned seed, int& count) {
    const std::string replayPath = monkeyEnv("HALCY_MONKEY_REPLAY");
    if (!replayPath.empty()) {
      std::ifstream in(replayPath);
      std::string text;
      MonkeyEvent e;
      while (std::getline(in, text)) {
        if (MonkeyEvent::parse(text, e)) replay_.push_back(e);
      }
      if (replay_.empty()) {
        std::cout << "no events in " << replayPath << std::endl;
        return false;
      }
      count = static_cast<int>(replay_.size());
      std::cout << name << " replays " << replayPath << " (" << count << " events)" << std::endl;
      return true;
    }
    std::cout << name << " seed " << seed << ", " << count << " events (HALCY_MONKEY_SEED=" << seed
              << " repeats it)" << std::endl;
    ::mkdir(HALCY_ARTIFACT_DIR, 0755);
    path_ = std::string(HALCY_ARTIFACT_DIR) + "/" + name + "-" + std::to_string(seed) + ".events";
    log_ = std::fopen(path_.c_str(), "w");
    return true;
  }
  // The event at `index`: the replay's, or the one `make` makes; logged.
  MonkeyEvent next(int index, const std::function<MonkeyEvent()>& make) {
    last_ = replay_.empty() ? make() : replay_[static_cast<size_t>(index)];
    if (log_ != nullptr) {
      std::fprintf(log_, "%s\n", last_.line().c_str());
      std::fflush(log_);
    }
    return last_;
  }
  const MonkeyEvent& last() const { return last_; }
  bool replaying() const { return !replay_.empty(); }
  // Closes the events file; it goes unless the run failed.
  void close(bool failed) {
    if (log_ == nullptr) return;
    std::fclose(log_);
    log_ = nullptr;
    if (failed) {
      std::cout << "monkey events kept in " << path_ << std::endl;
    } else {
      std::remove(path_.c_str());
    }
  }
  ~MonkeyRecording() {
    if (log_ != nullptr) std::fclose(log_);
  }

 private:
  std::vector<MonkeyEvent> replay_;
  MonkeyEvent last_;
  std::string path_;
  FILE* log_ = nullptr;
};

// Window sizes a resize picks from.
constexpr int kMonkeySizes[][2] = {{1280, 800}, {1024, 768}, {800, 600}, {640, 480}, {1366, 700}};
constexpr int kMonkeyKeys[] = {GLFW_KEY_ENTER, GLFW_KEY_BACKSPACE, GLFW_KEY_LEFT, GLFW_KEY_RIGHT, GLFW_KEY_UP,
                               GLFW_KEY_DOWN,  GLFW_KEY_A,         GLFW_KEY_K,    GLFW_KEY_Z,     GLFW_KEY_1};

// Sends the common kinds of event through the window's entry points, with a
// frame (`frame`) wherever a person's hand takes one; between a tap's down and
// up goes `step`, a frame within one gesture (the frame when none is given).
class MonkeyHand {
 public:
  MonkeyHand(engine::GLViewImpl* view, std::function<void()> frame, std::function<void()> step = nullptr)
      : view_(view), frame_(std::move(frame)), step_(step ? std::move(step) : frame_) {}

  // Input goes to the window only while `alive` holds: after a Quit the
  // director is gone, and input would make a new one.
  void setAlive(std::function<bool()> alive) { alive_ = std::move(alive); }

  // Makes one of the common kinds at p (q for a drag's end), or leaves the
  // event's kind as it is for a roll of 80 and over, where a monkey's own
  // kinds go. Escape is rarer than the other keys: it leaves a screen.
  static void roll(MonkeyDice& dice, int roll, MonkeyEvent& e, const engine::Vec2& p,
                   const std::function<engine::Vec2()>& elsewhere) {
    engine::Vec2 q;
    if (roll < 12) {
      e.kind = 'D';
      e.n = dice.between(0, 1);
    } else if (roll < 26) {
      e.kind = 'M';
      e.n = dice.between(0, 1);
    } else if (roll < 36) {
      e.kind = 'U';
      e.n = dice.between(0, 1);
    } else if (roll < 52) {
      e.kind = 'G';
      q = elsewhere();
      e.n = dice.between(2, 10);
    } else if (roll < 62) {
      e.kind = 'T';
    } else if (roll < 64) {
      e.kind = 'L';
      e.n = dice.between(60, 80);
    } else if (roll < 67) {
      e.kind = 'R';
    } else if (roll < 70) {
      e.kind = 'W';
      q.x = static_cast<float>(dice.between(-3, 3));
    } else if (roll < 79) {
      e.kind = 'K';
      e.n = dice.between(0, 29) == 0 ? GLFW_KEY_ESCAPE : kMonkeyKeys[dice.pick(std::size(kMonkeyKeys))];
    } else if (roll < 80) {
      e.kind = 'Z';
      e.n = static_cast<int>(dice.pick(std::size(kMonkeySizes)));
    } else {
      return;
    }
    e.x = p.x;
    e.y = p.y;
    e.x2 = q.x;
    e.y2 = q.y;
  }

  // Sends an event of a common kind; false for a kind it does not know.
  // `still` says whether a drag or long press goes on (its screen is there).
  bool send(const MonkeyEvent& e, const std::function<bool()>& still) {
    GLFWwindow* window = view_->getWindow();
    if (!isAlive()) return true;
    switch (e.kind) {
      case 'D': touchDown(e.n, e.x, e.y); break;
      case 'M': touchMove(e.n, e.x, e.y); break;
      case 'U': touchUp(e.n, e.x, e.y); break;
      case 'T': tap(e.x, e.y); break;
      case 'G':
        touchDown(0, e.x, e.y);
        frame_();
        for (int i = 1; i <= e.n; ++i) {
          const float t = static_cast<float>(i) / static_cast<float>(e.n);
          touchMove(0, e.x + (e.x2 - e.x) * t, e.y + (e.y2 - e.y) * t);
          frame_();
          if (!still()) return true;
        }
        touchUp(0, e.x2, e.y2);
        break;
      case 'L':
        touchDown(0, e.x, e.y);
        for (int i = 0; i < e.n && still(); ++i) frame_();
        touchUp(0, e.x, e.y);
        break;
      case 'R':
        view_->onGLFWMouseMoveCallBack(window, e.x, e.y);
        view_->onGLFWMouseCallBack(window, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
        view_->onGLFWMouseCallBack(window, GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
        break;
      case 'W':
        view_->onGLFWMouseMoveCallBack(window, e.x, e.y);
        view_->onGLFWMouseScrollCallback(window, 0, e.x2);
        break;
      case 'K': keyStroke(e.n); break;
      case 'Z': {
        const auto& size = kMonkeySizes[static_cast<size_t>(e.n) % std::size(kMonkeySizes)];
        view_->onGLFWWindowSizeFunCallback(window, size[0], size[1]);
        break;
      }
      default: return false;
    }
    return true;
  }

  void tap(float x, float y) {
    touchDown(0, x, y);
    step_();
    touchUp(0, x, y);
  }
  void touchDown(int id, float x, float y) { touch(&engine::GLView::handleTouchesBegin, id, x, y); }
  void touchMove(int id, float x, float y) {
    touch(static_cast<void (engine::GLView::*)(int, const intptr_t[], const float[], const float[])>(
              &engine::GLView::handleTouchesMove),
          id, x, y);
  }
  void touchUp(int id, float x, float y) { touch(&engine::GLView::handleTouchesEnd, id, x, y); }
  // Fingers still down are lifted.
  void liftAll() {
    for (int id : {0, 1}) touchUp(id, 0, 0);
  }
  void keyStroke(int code) {
    if (!isAlive()) return;
    GLFWwindow* window = view_->getWindow();
    view_->onGLFWKeyCallback(window, code, 0, GLFW_PRESS, 0);
    if (code >= GLFW_KEY_A && code <= GLFW_KEY_Z) {
      view_->onGLFWCharCallback(window, static_cast<unsigned>('a' + (code - GLFW_KEY_A)));
    }
    if (code >= GLFW_KEY_0 && code <= GLFW_KEY_9) {
      view_->onGLFWCharCallback(window, static_cast<unsigned>('0' + (code - GLFW_KEY_0)));
    }
    view_->onGLFWKeyCallback(window, code, 0, GLFW_RELEASE, 0);
  }

 private:
  void touch(void (engine::GLView::*phase)(int, const intptr_t[], const float[], const float[]), int id, float x,
             float y) {
    if (!isAlive()) return;
    const intptr_t ids[] = {id};
    const float xs[] = {x};
    const float ys[] = {y};
    (view_->*phase)(1, ids, xs, ys);
  }

  bool isAlive() const { return !alive_ || alive_(); }

  engine::GLViewImpl* view_;
  std::function<bool()> alive_;
  std::function<void()> frame_;
  std::function<void()> step_;
};

}  // namespace halcytest
