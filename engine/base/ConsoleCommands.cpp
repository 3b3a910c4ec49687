// The debug console's built-in command table and the handlers that need no
// more than the director: diagnostics, log forwarding, the director's
// controls, the statistics switch, help, projection and the scene graph.
#include <sys/select.h>
#include <unistd.h>

#include <cstring>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Console.h"
#include "engine/base/Director.h"

namespace engine {

namespace {
using Handler = void (Console::*)(int, const std::string&);

struct SubCommandEntry {
  const char* name;
  const char* help;
  Handler handler;
};

struct CommandEntry {
  const char* name;
  const char* help;
  Handler handler;  // null: only sub-commands
  std::vector<SubCommandEntry> subCommands;
};

}  // namespace

struct ConsoleCommandTable {
  // The table in its order of registration.
  static const std::vector<CommandEntry>& builtinCommands();
};

const std::vector<CommandEntry>& ConsoleCommandTable::builtinCommands() {
  static const std::vector<CommandEntry> table = {
      {"allocator",
       "Display allocator diagnostics for all allocators. Args: [-h | help | ]",
       &Console::commandAllocator,
       {}},
      {"config", "Print the Configuration object. Args: [-h | help | ]", &Console::commandConfig, {}},
      {"debugmsg",
       "Whether or not to forward the debug messages on the console. Args: [-h | help | on | off | ]",
       &Console::commandDebugMsg,
       {{"on", "enable debug logging", &Console::commandDebugMsgSubCommandOnOff},
        {"off", "disable debug logging", &Console::commandDebugMsgSubCommandOnOff}}},
      {"director",
       "director commands, type -h or [director help] to list supported directives",
       nullptr,
       {{"pause", "pause all scheduled timers, the draw rate will be 4 FPS to reduce CPU consumption",
         &Console::commandDirectorSubCommandPause},
        {"resume", "resume all scheduled timers", &Console::commandDirectorSubCommandResume},
        {"stop", "Stops the animation. Nothing will be drawn.", &Console::commandDirectorSubCommandStop},
        {"start",
         "Restart the animation again, Call this function only if [director stop] was called earlier",
         &Console::commandDirectorSubCommandStart},
        {"end", "exit this app.", &Console::commandDirectorSubCommandEnd}}},
      {"exit", "Close connection to the console. Args: [-h | help | ]", &Console::commandExit, {}},
      {"fileutils",
       "Flush or print the FileUtils info. Args: [-h | help | flush | ]",
       &Console::commandFileUtils,
       {{"flush", "Purges the file searching cache.", &Console::commandFileUtilsSubCommandFlush}}},
      {"fps",
       "Turn on / off the FPS. Args: [-h | help | on | off | ]",
       &Console::commandFps,
       {{"on", "Display the FPS on the bottom-left corner.", &Console::commandFpsSubCommandOnOff},
        {"off", "Hide the FPS on the bottom-left corner.", &Console::commandFpsSubCommandOnOff}}},
      {"help", "Print this message. Args: [ ]", &Console::commandHelp, {}},
      {"projection",
       "Change or print the current projection. Args: [-h | help | 2d | 3d | ]",
       &Console::commandProjection,
       {{"2d", "sets a 2D projection (orthogonal projection).", &Console::commandProjectionSubCommand2d},
        {"3d", "sets a 3D projection with a fovy=60, znear=0.5f and zfar=1500.",
         &Console::commandProjectionSubCommand3d}}},
      {"resolution",
       "Change or print the window resolution. Args: [-h | help | width height resolution_policy | ]",
       &Console::commandResolution,
       {{"", "", &Console::commandResolutionSubCommandEmpty}}},
      {"scenegraph", "Print the scene graph", &Console::commandSceneGraph, {}},
      {"texture",
       "Flush or print the TextureCache info. Args: [-h | help | flush | ] ",
       &Console::commandTextures,
       {{"flush", "Purges the dictionary of loaded textures.", &Console::commandTexturesSubCommandFlush}}},
      {"touch",
       "simulate touch event via console, type -h or [touch help] to list supported directives",
       nullptr,
       {{"tap", "touch tap x y: simulate touch tap at (x,y).", &Console::commandTouchSubCommandTap},
        {"swipe", "touch swipe x1 y1 x2 y2: simulate touch swipe from (x1,y1) to (x2,y2).",
         &Console::commandTouchSubCommandSwipe}}},
      {"upload",
       "upload file. Args: [filename base64_encoded_data]",
       static_cast<Handler>(&Console::commandUpload),
       {}},
      {"version", "print version string ", &Console::commandVersion, {}},
  };
  return table;
}

void Console::registerBuiltinCommands() {
  for (const CommandEntry& entry : ConsoleCommandTable::builtinCommands()) {
    Command command(entry.name, entry.help);
    if (entry.handler != nullptr) {
      command.setCallback(
          [this, handler = entry.handler](int fd, const std::string& args) { (this->*handler)(fd, args); });
    }
    for (const SubCommandEntry& sub : entry.subCommands) {
      command.addSubCommand(Command(
          sub.name, sub.help,
          [this, handler = sub.handler](int fd, const std::string& args) { (this->*handler)(fd, args); }));
    }
    addCommand(command);
  }
}

void Console::commandAllocator(int fd, const std::string&) {
  Utility::sendFormatted(
      fd, "%s",
      "allocator diagnostics not available. ENGINE_ENABLE_ALLOCATOR_DIAGNOSTICS must be set to 1 "
      "in engineConfig\n");
}

void Console::commandDebugMsg(int fd, const std::string&) {
  Utility::sendFormatted(fd, "Debug message is: %s\n", _sendDebugStrings ? "on" : "off");
}

void Console::commandDebugMsgSubCommandOnOff(int, const std::string& args) {
  _sendDebugStrings = args == "on";
}

void Console::commandDirectorSubCommandPause(int, const std::string&) {
  runOnMainThread([] { Director::getInstance()->pause(); });
}

void Console::commandDirectorSubCommandResume(int, const std::string&) {
  runOnMainThread([] { Director::getInstance()->resume(); });
}

void Console::commandDirectorSubCommandStop(int, const std::string&) {
  runOnMainThread([] { Director::getInstance()->stopAnimation(); });
}

void Console::commandDirectorSubCommandStart(int, const std::string&) {
  runOnMainThread([] { Director::getInstance()->startAnimation(); });
}

void Console::commandDirectorSubCommandEnd(int, const std::string&) {
  runOnMainThread([] { Director::getInstance()->end(); });
}

void Console::commandExit(int fd, const std::string&) { dropClient(fd); }

void Console::commandFps(int fd, const std::string&) {
  Utility::sendFormatted(fd, "FPS is: %s\n", Director::getInstance()->isDisplayStats() ? "on" : "off");
}

void Console::commandFpsSubCommandOnOff(int, const std::string& args) {
  const bool on = args == "on";
  runOnMainThread([on] { Director::getInstance()->setDisplayStats(on); });
}

void Console::commandHelp(int fd, const std::string&) {
  Utility::sendHelp(fd, _commands, "\nAvailable commands:\n");
}

void Console::commandProjection(int fd, const std::string&) {
  static const char* const kNames[] = {"2d", "3d", "custom"};
  const auto projection = static_cast<unsigned>(Director::getInstance()->getProjection());
  Utility::sendFormatted(fd, "Current projection: %s\n", projection < 3 ? kNames[projection] : "unknown");
}

void Console::commandProjectionSubCommand2d(int, const std::string&) {
  runOnMainThread([] { Director::getInstance()->setProjection(Director::Projection::_2D); });
}

void Console::commandProjectionSubCommand3d(int, const std::string&) {
  runOnMainThread([] { Director::getInstance()->setProjection(Director::Projection::_3D); });
}

void Console::commandSceneGraph(int fd, const std::string&) {
  runOnMainThread([fd] { printSceneGraphBoot(fd); });
}

void Console::printSceneGraphBoot(int fd) {
  Utility::sendToConsole(fd, "\n", 1);
  Scene* scene = Director::getInstance()->getRunningScene();
  // Without a running scene there is no tree: the count is 0.
  const int total = scene != nullptr ? printSceneGraph(fd, scene, 0) : 0;
  Utility::sendFormatted(fd, "Total Nodes: %d\n", total);
  Utility::sendPrompt(fd);
}

int Console::printSceneGraph(int fd, Node* node, int level) {
  for (int i = 0; i < level; ++i) Utility::sendToConsole(fd, "-", 1);
  Utility::sendFormatted(fd, " %s\n", node->getDescription().c_str());
  int total = 1;
  for (Node* child : node->getChildren()) total += printSceneGraph(fd, child, level + 1);
  return total;
}

}  // namespace engine
