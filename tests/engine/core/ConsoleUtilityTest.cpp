// The console's text helpers, its sending rules and its command table.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/base/Console.h"

namespace {

using engine::Console;
using Strings = std::vector<std::string>;

TEST(ConsoleUtilityTest, SplitKeepsInnerEmptyPiecesButNoTrailingOne) {
  EXPECT_EQ(Console::Utility::split("", '|'), Strings{});
  EXPECT_EQ(Console::Utility::split("a", '|'), Strings{"a"});
  EXPECT_EQ(Console::Utility::split("a||b|", '|'), (Strings{"a", "", "b"}));
  EXPECT_EQ(Console::Utility::split("|a", '|'), (Strings{"", "a"}));
  EXPECT_EQ(Console::Utility::split("fps  on", ' '), (Strings{"fps", "", "on"}));
}

TEST(ConsoleUtilityTest, IsFloatTakesOnlyAWholeNumber) {
  for (const char* yes : {"1", "-2.5", "1e3", "0x10", ".5"})
    EXPECT_TRUE(Console::Utility::isFloat(yes)) << yes;
  for (const char* no : {"", " 1", "1 ", "1x", "x", "--1"}) EXPECT_FALSE(Console::Utility::isFloat(no)) << no;
}

TEST(ConsoleUtilityTest, TrimRemovesCWhiteSpaceAtEitherEnd) {
  std::string text = " \t\n\v\f\ra b\r\n";
  EXPECT_EQ(Console::Utility::trim(text), "a b");
  std::string left = "  x ";
  EXPECT_EQ(Console::Utility::ltrim(left), "x ");
  std::string right = "  x ";
  EXPECT_EQ(Console::Utility::rtrim(right), "  x");
}

TEST(ConsoleUtilityTest, SendToConsoleRefusesThePromptAndSendsLongTextsWhole) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Console::Utility::sendToConsole(pair[0], "> ", 2), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "bad parameter error: a buffer is the prompt string.\n");

  const std::string text(1300, 'z');
  EXPECT_EQ(Console::Utility::sendToConsole(pair[0], text.data(), text.size()), 1300);
  EXPECT_EQ(Console::Utility::sendFormatted(pair[0], "%s %d\n", "n", 7), 4);
  Console::Utility::sendPrompt(pair[0]);
  std::string received(1306, '\0');
  size_t got = 0;
  while (got < received.size()) {
    const ssize_t n = ::recv(pair[1], received.data() + got, received.size() - got, 0);
    ASSERT_GT(n, 0);
    got += static_cast<size_t>(n);
  }
  EXPECT_EQ(received, text + "n 7\n> ");
  ::close(pair[0]);
  ::close(pair[1]);
}

TEST(ConsoleCommandTest, CopiesOwnTheirSubCommandsAndTablesReplaceByName) {
  std::vector<std::string> calls;
  Console::Command command("cmd", "help",
                           [&](int, const std::string& args) { calls.push_back("own:" + args); });
  command.addSubCommand(
      {"sub", "sub help", [&](int, const std::string& args) { calls.push_back("sub:" + args); }});
  Console::Command copy(command);
  command.delSubCommand("sub");
  ASSERT_NE(copy.getSubCommand("sub"), nullptr);
  EXPECT_EQ(command.getSubCommand("sub"), nullptr);

  copy.commandGeneric(0, "sub 1 2");
  copy.commandGeneric(0, "other");
  copy.commandGeneric(0, " sub");
  EXPECT_EQ(calls, (Strings{"sub:sub 1 2", "own:other", "own: sub"}));

  Console console;
  ASSERT_NE(console.getCommand("fps"), nullptr);
  console.addCommand(copy);
  console.addSubCommand("cmd", Console::Command("more", "more help"));
  EXPECT_NE(console.getSubCommand("cmd", "more"), nullptr);
  EXPECT_NE(console.getSubCommand("cmd", "sub"), nullptr);
  console.addCommand(Console::Command("cmd", "replaced"));
  EXPECT_EQ(console.getCommand("cmd")->getHelp(), "replaced");
  EXPECT_EQ(console.getSubCommand("cmd", "sub"), nullptr);
  console.delCommand("cmd");
  EXPECT_EQ(console.getCommand("cmd"), nullptr);
  console.addSubCommand("cmd", Console::Command("lost", ""));
  EXPECT_EQ(console.getCommand("cmd"), nullptr);
}

}  // namespace
