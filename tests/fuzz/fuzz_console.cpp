// The debug console's command lines: the input is one line as a client sends
// it, split into commands at the separator and run through a table with the
// built-in commands' names and sub-commands. The touch commands read their
// numbers and plan their swipes as the console does, "resolution" reads its
// sizes and policy as the console does; the others only answer.
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Console.h"
#include "engine/base/ConsoleTouchPath.h"

namespace {
using engine::Console;
using engine::ConsoleTouchPath;

// No client: every answer is refused at once by the closed descriptor.
constexpr int kNoClient = -1;

void swipeOn(float width, float height, const std::vector<float>& points) {
  int touches = 0;
  ConsoleTouchPath::swipe(points[0], points[1], points[2], points[3], width, height,
                          [&](int phase, float x, float y) {
                            ++touches;
                            // Every touch lands on the window.
                            if (phase < 0 || phase > 2 || !(x >= 0 && x <= width) || !(y >= 0 && y <= height)) {
                              std::abort();
                            }
                          });
  if (touches < 2 || touches > ConsoleTouchPath::kMaxSwipeSteps + 2) std::abort();
}

Console::Command::Map& table() {
  // Never destroyed, so the commands stay reachable to the leak check.
  static Console::Command::Map* const commands = [] {
    auto* built = new Console::Command::Map();
    const auto answer = [](int fd, const std::string& args) {
      Console::Utility::sendFormatted(fd, "%s\n", args.c_str());
    };
    const auto add = [&](const char* name, const char* help, Console::Command::Callback callback,
                         std::vector<Console::Command> subCommands) {
      auto* command = new Console::Command(name, help, std::move(callback));
      for (const Console::Command& sub : subCommands) command->addSubCommand(sub);
      (*built)[name] = command;
    };
    add("allocator", "allocator", answer, {});
    add("config", "config", answer, {});
    add("debugmsg", "debugmsg", answer,
        {Console::Command("on", "on", answer), Console::Command("off", "off", answer)});
    add("director", "director", {},
        {Console::Command("pause", "pause", answer), Console::Command("resume", "resume", answer),
         Console::Command("stop", "stop", answer), Console::Command("start", "start", answer),
         Console::Command("end", "end", answer)});
    add("exit", "exit", answer, {});
    add("fileutils", "fileutils", answer, {Console::Command("flush", "flush", answer)});
    add("fps", "fps", answer, {Console::Command("on", "on", answer), Console::Command("off", "off", answer)});
    add("help", "help", [built](int fd, const std::string&) {
      Console::Utility::sendHelp(fd, *built, "\nAvailable commands:\n");
    }, {});
    add("projection", "projection", answer,
        {Console::Command("2d", "2d", answer), Console::Command("3d", "3d", answer)});
    add("resolution", "resolution", [](int, const std::string& args) {
      float width = -1.0f;
      float height = -1.0f;
      int policy = -1;
      if (!Console::Utility::parseResolution(args, width, height, policy)) return;
      // Whatever is accepted is a size a window can be scaled to.
      if (!std::isfinite(width) || !std::isfinite(height) || !(width > 0.0f) || !(height > 0.0f) ||
          policy < 0 || policy > 4) {
        std::abort();
      }
    }, {Console::Command("", "", answer)});
    add("scenegraph", "scenegraph", answer, {});
    add("texture", "texture", answer, {Console::Command("flush", "flush", answer)});
    add("touch", "touch", {},
        {Console::Command("tap", "tap",
                          [](int, const std::string& args) { ConsoleTouchPath::numbersOf(args, 3); }),
         Console::Command("swipe", "swipe", [](int, const std::string& args) {
           const std::vector<float> points = ConsoleTouchPath::numbersOf(args, 5);
           if (points.empty()) return;
           swipeOn(1280.0f, 800.0f, points);
           swipeOn(0.0f, 0.0f, points);  // a window that reports no size
         })});
    add("upload", "upload", answer, {});
    add("version", "version", answer, {});
    return built;
  }();
  return *commands;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  // The console reads up to the newline, which it drops.
  line = line.substr(0, line.find('\n'));
  for (std::string piece : Console::Utility::split(line, '|')) {
    try {
      Console::Command::perform(table(), kNoClient, Console::Utility::trim(piece));
    } catch (const std::runtime_error&) {
      break;
    }
  }
  return 0;
}
