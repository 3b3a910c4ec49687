// The debug console over a real connection on the loopback address: the
// prompt, the help listing, command lines with separators, log forwarding and
// the tasks it hands to the main thread.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ConsoleFixture.h"
#include "engine/base/Log.h"

namespace enginetest {
namespace {

using engine::Console;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(ConsoleTest, ClientGetsThePromptAndTheHelpListing) {
  auto client = connect();
  const std::string answer = ask(*client, "help");
  ASSERT_EQ(answer.rfind("\nAvailable commands:\n", 0), 0u) << answer;
  ASSERT_EQ(answer.substr(answer.size() - 2), "> ");

  std::vector<std::string> listed;
  for (const std::string& line : linesOf(answer.substr(0, answer.size() - 2))) {
    if (!line.empty() && line[0] == '\t') listed.push_back(line);
  }
  EXPECT_EQ(listed.size(), 15u);
  // Names shorter than 8 characters get three tabs, up to 15 two.
  for (const char* expected :
       {"\tfps\t\t\tTurn on / off the FPS. Args: [-h | help | on | off | ]",
        "\tallocator\t\tDisplay allocator diagnostics for all allocators. Args: [-h | help | ]",
        "\tscenegraph\t\tPrint the scene graph", "\tversion\t\t\tprint version string ",
        "\ttexture\t\t\tFlush or print the TextureCache info. Args: [-h | help | flush | ] "}) {
    EXPECT_NE(std::find(listed.begin(), listed.end(), expected), listed.end()) << expected;
  }
}

TEST_F(ConsoleTest, CommandLinesAreAnsweredPieceByPieceWithOnePrompt) {
  struct Case {
    const char* line;
    const char* answer;
  };
  const Case cases[] = {
      {"help|fps", nullptr},  // checked below: the listing, then the report
      {"foo|help", "Unknown command foo. Type 'help' for options\n> "},
      {"", "> "},
      {"fps", "FPS is: off\n> "},
      // The argument text " on" begins with a space: the report, not the switch.
      {"fps  on", "FPS is: off\n> "},
      {"  fps  ", "FPS is: off\n> "},
      {"help||fps", nullptr},
      {"director", "> "},
      {"debugmsg", "Debug message is: off\n> "},
      {"projection", "Current projection: 3d\n> "},
      {"allocator",
       "allocator diagnostics not available. ENGINE_ENABLE_ALLOCATOR_DIAGNOSTICS must be set to 1 in "
       "engineConfig\n> "},
      {"touch tap 1", "touch: invalid arguments.\n> "},
      {"touch swipe 1 2 3 x", "touch: invalid arguments.\n> "},
      // The byte after "upload" is the newline: not the space it needs.
      {"upload", "upload: invalid args! Type 'help' for options\n> "},
  };
  auto client = connect();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string answer = ask(*client, c.line);
    if (c.answer != nullptr) {
      EXPECT_EQ(answer, c.answer);
    }
  }

  std::string both = ask(*client, "help|fps");
  EXPECT_EQ(both.rfind("\nAvailable commands:\n", 0), 0u);
  EXPECT_EQ(both.substr(both.size() - 15), "\nFPS is: off\n> ");
  EXPECT_EQ(both.find("> "), both.size() - 2);

  // Only the one byte after "upload" is read; the rest stays for the next line.
  client->send("uploadx");
  EXPECT_EQ(client->readUntil("> "), "upload: invalid args! Type 'help' for options\n> ");

  const std::string empty = ask(*client, "help||fps");
  EXPECT_EQ(empty.substr(empty.size() - 43), "Unknown command. Type 'help' for options\n> ");
  EXPECT_EQ(empty.find("FPS is"), std::string::npos);
}

TEST_F(ConsoleTest, HelpOfACommandListsItsSubCommands) {
  auto client = connect();
  const std::string director = ask(*client, "director help");
  EXPECT_EQ(director.rfind("director commands, type -h or [director help] to list supported directives\n", 0),
            0u);
  for (const char* sub :
       {"\tpause\t\t\t", "\tresume\t\t\t", "\tstop\t\t\t", "\tstart\t\t\t", "\tend\t\t\t"}) {
    EXPECT_NE(director.find(sub), std::string::npos) << sub;
  }
  EXPECT_EQ(ask(*client, "director -h"), director);
  // The report's own sub-command has no help, so none is listed.
  EXPECT_EQ(
      ask(*client, "resolution -h"),
      "Change or print the window resolution. Args: [-h | help | width height resolution_policy | ]\n> ");
}

TEST_F(ConsoleTest, ExitClosesTheClientBeforeTheRestOfTheLine) {
  auto client = connect();
  client->send("exit|help\n");
  EXPECT_TRUE(client->closedByPeer());
  // Another client is still served.
  auto other = connect();
  EXPECT_EQ(ask(*other, "fps"), "FPS is: off\n> ");
}

TEST_F(ConsoleTest, DirectorCommandsRunOnTheMainThreadAtTheNextUpdate) {
  auto client = connect();
  EXPECT_EQ(ask(*client, "fps on|director pause|projection 2d"), "> ");
  // Nothing has changed before the main thread runs the tasks.
  EXPECT_FALSE(director->isDisplayStats());
  EXPECT_FALSE(director->isPaused());
  runMainThreadTasks();
  EXPECT_TRUE(director->isDisplayStats());
  EXPECT_TRUE(director->isPaused());
  EXPECT_EQ(ask(*client, "fps|projection"), "FPS is: on\nCurrent projection: 2d\n> ");
}

TEST_F(ConsoleTest, SceneGraphIsReportedFromTheMainThreadAfterThePrompt) {
  auto client = connect();
  EXPECT_EQ(ask(*client, "scenegraph"), "> ");
  runMainThreadTasks();
  EXPECT_EQ(client->readUntil("> "), "\nTotal Nodes: 0\n> ");
}

TEST_F(ConsoleTest, LogLinesReachClientsOnlyWhileForwardingIsOn) {
  auto client = connect();
  engine::log("before forwarding");
  EXPECT_EQ(ask(*client, "debugmsg on"), "> ");
  EXPECT_EQ(ask(*client, "debugmsg"), "Debug message is: on\n> ");
  engine::log("forwarded %d", 1);
  // The loop sends queued lines at its next pass; a command line makes one.
  EXPECT_EQ(client->readUntil("forwarded 1\n"), "forwarded 1\n");
  EXPECT_EQ(ask(*client, "debugmsg off"), "> ");
  engine::log("after forwarding");
  EXPECT_EQ(ask(*client, "fps"), "FPS is: off\n> ");
}

TEST_F(ConsoleTest, AClientThatDoesNotReadIsDroppedAndOthersAreStillServed) {
  // A small receive window, and help listings asked for until the console's
  // sends can no longer go anywhere.
  auto stalled = std::make_unique<ConsoleClient>(port, 4096);
  ASSERT_TRUE(stalled->connected);
  std::string lines;
  for (int i = 0; i < 20000; ++i) lines += "help\n";
  stalled->send(lines);

  EXPECT_TRUE(stalled->droppedWithoutReading());
  auto other = connect();
  EXPECT_EQ(ask(*other, "fps"), "FPS is: off\n> ");
}

TEST_F(ConsoleTest, ListensOnTheLoopbackAddressOnlyAndOnlyOnce) {
  // The kernel's table of TCP sockets: the listening one is bound to
  // 127.0.0.1 (0100007F), never to every address (00000000).
  std::ifstream table("/proc/net/tcp");
  char portText[8];
  std::snprintf(portText, sizeof(portText), ":%04X", port);
  std::string line;
  std::string localAddress;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    if (state == "0A" && local.size() > 8 && local.substr(8) == portText) localAddress = local.substr(0, 8);
  }
  EXPECT_EQ(localAddress, "0100007F");
  EXPECT_FALSE(console->isIpv6Server());
  EXPECT_FALSE(console->listenOnTCP(ephemeralPort()));
  auto client = connect();
  EXPECT_EQ(ask(*client, "fps"), "FPS is: off\n> ");
}

TEST(ConsoleLifeTest, TheDirectorsConsoleIsNeverStarted) {
  auto* director = engine::Director::getInstance();
  for (int i = 0; i < 3; ++i) director->mainLoop(1.0f / 60);
  ASSERT_NE(director->getConsole(), nullptr);
  EXPECT_FALSE(director->getConsole()->isRunning());
  director->end();
  director->mainLoop();
  engine::PoolManager::destroyInstance();
}

TEST(ConsoleLifeTest, StoppedConsoleListensAgain) {
  Console console;
  for (int round = 0; round < 2; ++round) {
    const int port = ephemeralPort();
    ASSERT_TRUE(console.listenOnTCP(port)) << round;
    ConsoleClient client(port);
    EXPECT_EQ(client.readUntil("> "), "> ");
    console.stop();
    EXPECT_FALSE(console.isRunning());
  }
}

}  // namespace
}  // namespace enginetest
