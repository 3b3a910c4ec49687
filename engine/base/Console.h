// A remote debug console: a TCP server on a thread of its own that reads
// command lines from text connections, answers them and can forward every
// engine log line to its clients.
//
// The director creates one and the application never starts it; tests and
// developers start it with listenOnTCP, which binds to the loopback address
// unless another address is set. Commands that touch engine state run as
// tasks on the main thread through the director's scheduler.
#pragma once

#include <sys/select.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Console : public Ref {
 public:
  class Command;

  // Sending helpers shared by the console thread and the main-thread tasks.
  class Utility {
   public:
    static const std::string& getPrompt();
    static void setPrompt(const std::string& prompt);

    // In place, removing the C locale's white space.
    static std::string& ltrim(std::string& text);
    static std::string& rtrim(std::string& text);
    static std::string& trim(std::string& text);
    // Adjacent delimiters give an empty piece, a trailing one none.
    static std::vector<std::string> split(const std::string& text, char delimiter);
    // The whole text is one floating-point number, nothing around it.
    static bool isFloat(const std::string& text);
    // The arguments of "resolution": two finite positive sizes and a known
    // policy, or false (and the outputs untouched) for anything else.
    static bool parseResolution(const std::string& args, float& width, float& height, int& policy);

    // Chunks of at most 512 bytes; a buffer equal to the prompt is refused,
    // since the prompt only ever goes out through sendPrompt. Sends never block
    // for long: a client that does not make room within half a second is shut
    // down, and the console's loop then drops it.
    static ssize_t sendToConsole(int fd, const void* buffer, size_t length, int flags = 0);
    static ssize_t sendFormatted(int fd, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static void sendPrompt(int fd);
    // Lists each command of the map with a non-empty help after the heading.
    static void sendHelp(int fd, const std::unordered_map<std::string, Command*>& commands,
                         const char* heading);
  };

  class Command {
   public:
    using Callback = std::function<void(int fd, const std::string& args)>;
    using Map = std::unordered_map<std::string, Command*>;

    Command();
    Command(std::string name, std::string help);
    Command(std::string name, std::string help, Callback callback);
    Command(const Command& other);
    Command(Command&& other) noexcept;
    Command& operator=(const Command& other);
    Command& operator=(Command&& other) noexcept;
    ~Command();

    // A sub-command of the same name is replaced.
    void addSubCommand(const Command& subCommand);
    const Command* getSubCommand(const std::string& name) const;
    void delSubCommand(const std::string& name);
    void setCallback(Callback callback) { _callback = std::move(callback); }

    void commandHelp(int fd, const std::string& args) const;
    // Runs the help, the sub-command named by the first word, or the
    // command's own callback.
    void commandGeneric(int fd, const std::string& args) const;
    // Runs one command line of the table: its first word names the command,
    // the other words, trimmed and joined by single spaces, are its arguments.
    // Throws std::runtime_error with the client's message for an unknown command.
    static void perform(const Map& commands, int fd, const std::string& line);

    const std::string& getName() const { return _name; }
    const std::string& getHelp() const { return _help; }
    const Map& getSubCommands() const { return _subCommands; }

   private:
    void copySubCommands(const Command& other);
    void deleteSubCommands();

    std::string _name;
    std::string _help;
    Callback _callback;
    Map _subCommands;
  };

  Console();
  ~Console() override;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  bool listenOnTCP(int port);
  // Serves a socket that already listens.
  bool listenOnFileDescriptor(int fd);
  // Ends the loop and waits for its thread (at most one select time-out).
  void stop();
  // The address the next listenOnTCP binds to; empty means the loopback.
  void setBindAddress(const std::string& address) { _bindAddress = address; }
  bool isIpv6Server() const { return _isIpv6Server; }
  bool isRunning() const { return _running; }

  // Queues the line for the clients when one of them asked for log lines.
  void log(const char* text);

  virtual char getCommandSeparator() const { return _commandSeparator; }
  virtual void setCommandSeparator(char separator) { _commandSeparator = separator; }

  // The table stores copies; a command of the same name is replaced.
  void addCommand(const Command& command);
  void addSubCommand(const std::string& commandName, const Command& subCommand);
  void addSubCommand(Command& command, const Command& subCommand);
  const Command* getCommand(const std::string& name) const;
  const Command* getSubCommand(const std::string& commandName, const std::string& subCommandName) const;
  const Command* getSubCommand(const Command& command, const std::string& subCommandName) const;
  void delCommand(const std::string& name);
  void delSubCommand(const std::string& commandName, const std::string& subCommandName);
  void delSubCommand(Command& command, const std::string& subCommandName);

 protected:
  void loop();
  void addClient();
  void dropClient(int fd);
  // True once the connection is shut down, as sends do to a client that stops reading.
  static bool isShutDown(int fd);
  bool parseCommand(int fd);
  void performCommand(int fd, const std::string& command);
  // recv of one byte, repeated while a signal interrupts it.
  static ssize_t receiveByte(int fd, char* byte);
  ssize_t readline(int fd, char* buffer, size_t maxlen);
  ssize_t readBytes(int fd, char* buffer, size_t maxlen, bool* more);
  void commandUpload(int fd);
  // The table's entry: the name and data follow on the connection.
  void commandUpload(int fd, const std::string& args);

  // The fifteen built-in commands, in their order of registration.
  void registerBuiltinCommands();
  void commandAllocator(int fd, const std::string& args);
  void commandConfig(int fd, const std::string& args);
  void commandDebugMsg(int fd, const std::string& args);
  void commandDebugMsgSubCommandOnOff(int fd, const std::string& args);
  void commandDirectorSubCommandPause(int fd, const std::string& args);
  void commandDirectorSubCommandResume(int fd, const std::string& args);
  void commandDirectorSubCommandStop(int fd, const std::string& args);
  void commandDirectorSubCommandStart(int fd, const std::string& args);
  void commandDirectorSubCommandEnd(int fd, const std::string& args);
  void commandExit(int fd, const std::string& args);
  void commandFileUtils(int fd, const std::string& args);
  void commandFileUtilsSubCommandFlush(int fd, const std::string& args);
  void commandFps(int fd, const std::string& args);
  void commandFpsSubCommandOnOff(int fd, const std::string& args);
  void commandHelp(int fd, const std::string& args);
  void commandProjection(int fd, const std::string& args);
  void commandProjectionSubCommand2d(int fd, const std::string& args);
  void commandProjectionSubCommand3d(int fd, const std::string& args);
  void commandResolution(int fd, const std::string& args);
  void commandResolutionSubCommandEmpty(int fd, const std::string& args);
  void commandSceneGraph(int fd, const std::string& args);
  void commandTextures(int fd, const std::string& args);
  void commandTexturesSubCommandFlush(int fd, const std::string& args);
  void commandTouchSubCommandTap(int fd, const std::string& args);
  void commandTouchSubCommandSwipe(int fd, const std::string& args);
  void commandVersion(int fd, const std::string& args);

  // Main thread; static, since the console may be gone when they run.
  static void printFileUtils(int fd);
  static void printSceneGraphBoot(int fd);
  static int printSceneGraph(int fd, Node* node, int level);

  // A main-thread task through the director's scheduler.
  static void runOnMainThread(std::function<void()> task);

 private:
  // The built-in table names the protected handlers.
  friend struct ConsoleCommandTable;

  bool isClient(int fd) const;
  intptr_t newTouchId();
  // A main-thread task touching the window at (x, y) with the current id.
  void postTouch(int phase, float x, float y);

  char _commandSeparator = '|';
  int _listenfd = -1;
  int _maxfd = -1;
  std::vector<int> _fds;
  std::thread _thread;
  fd_set _read_set;
  std::atomic<bool> _running{false};
  std::atomic<bool> _endThread{false};
  bool _isIpv6Server = false;
  Command::Map _commands;
  std::atomic<bool> _sendDebugStrings{false};
  std::mutex _debugStringsMutex;
  std::vector<std::string> _debugStrings;
  // Drawn on the console thread, read by the touch tasks on the main thread.
  std::atomic<intptr_t> _touchId{0};
  std::string _bindAddress;
};

}  // namespace engine
