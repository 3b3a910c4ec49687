/*
 * Covers the small desktop services: mail and web addresses, simple hooks, the save panel, fonts,
 * the clipboard and the quit handler. Most are called directly and judged by their return value or
 * callback. The save panel is replaced by a shell script named in HALCY_SAVE_PANEL, which lets a
 * test choose the answer and see the arguments passed.
 */
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Platform.h"
#include "support/TestEnvironment.h"

namespace platform {
namespace {

// A missing file reads as an empty string, so a copy that was not made fails the comparison
// instead of stopping the test.
std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(ServicesTest, MailtoTextJoinsRecipientsAndFormEncodes) {
  // In the subject and body a space becomes "+", a line feed %0A, and "&", "=" and "?" become %26,
  // %3D and %3F, since they would otherwise split the fields. Recipients keep their "@" and are
  // joined by plain commas.
  EXPECT_EQ(mailtoText({"a@example.com", "b@example.com"}, "Hello there", "Line 1\nA&B=C?"),
            "mailto:a@example.com,b@example.com?subject=Hello+there&body=Line+1%0AA%26B%3DC%3F");
  EXPECT_EQ(mailtoText({}, "", ""), "mailto:?subject=&body=");
  // Encoding works on bytes: one character of three UTF-8 bytes gives three escapes, and the
  // percent sign itself becomes %25.
  EXPECT_EQ(mailtoText({"x@example.com"}, "\xE3\x81\x82", "50%"),
            "mailto:x@example.com?subject=%E3%81%82&body=50%25");
  // A recipient that would smuggle in header fields is refused before anything starts.
  EXPECT_FALSE(sendMail({"x@example.com?bcc=y@example.com"}, "s", "b"));
  // A line break could begin a new header just as "?" could begin a new field.
  EXPECT_FALSE(sendMail({"x@example.com\r\nBcc: y@example.com"}, "s", "b"));
}

TEST(ServicesTest, OnlyWebAndMailAddressesAreOpened) {
  for (const char* refused : {"file:///etc/passwd", "halcy://project/1", "javascript:alert(1)", "no scheme", ""}) {
    EXPECT_FALSE(openUrl(refused)) << refused;
  }
  EXPECT_TRUE(tryOpenUrl("file:///etc/passwd")) << "tryOpenUrl answers true whatever happened";
}

TEST(ServicesTest, HooksAnswerWhatTheirCallersExpect) {
  EXPECT_EQ(onBackgroundThreadEnd(), 0);
  EXPECT_EQ(getPlatformConfigValue("deviceRegistrationCode"), "");
  EXPECT_FALSE(getStoreFlag());
  // Starts as the opposite of the expected answer, so an untouched variable cannot pass; the
  // second flag shows that the callback ran before the call returned.
  bool fullScreen = true;
  bool answered = false;
  getFullScreenState([&](bool state) {
    fullScreen = state;
    answered = true;
  });
  EXPECT_TRUE(answered);
  EXPECT_FALSE(fullScreen);
  float radius = 7.0f;
  float factor = 8.0f;
  EXPECT_FALSE(getDisplayCornerInfo(&radius, &factor));
  // When the answer is false the caller's value stays as it was.
  EXPECT_EQ(radius, 7.0f);
  EXPECT_EQ(getDisplayCornerFactor(true), 0.0f);
  EXPECT_EQ(setContentProgress("/contents/x/1", 0.25f), 0.25f);
  // The score comes back unchanged, so exact comparison is right even for a fraction like two
  // thirds.
  EXPECT_EQ(setContentScore("/contents/x/1", 2.0f / 3.0f), 2.0f / 3.0f);
  std::string font = "unset";
  // The callback runs at once with an empty path, replacing "unset".
  pickFont([&](const std::string& path) { font = path; });
  EXPECT_EQ(font, "");
}

// The save dialog is replaced by a script that answers like zenity: the chosen
// path on standard output and status 0, or status 1 when cancelled.
class SavePanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _folder = halcytest::makeTemporaryFolder("save");
    _source = _folder + "My Project.halcyproj";
    std::ofstream(_source) << "archive";
  }
  // Writes the same panel.sh each time, so a later call in a test replaces the earlier behaviour.
  void standIn(const std::string& body) {
    std::string script = _folder + "panel.sh";
    std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
    ::chmod(script.c_str(), 0755);
    ::setenv("HALCY_SAVE_PANEL", script.c_str(), 1);
  }
  std::string _folder;
  std::string _source;
};

TEST_F(SavePanelTest, CopiesToTheChosenPlaceAndProposesTheSourceNameInTheDocuments) {
  // The script notes its fourth argument, the proposed file name, in "asked" and then prints the
  // chosen path as its answer.
  standIn("echo \"$4\" > \"" + _folder + "asked\"; echo \"" + _folder + "out/chosen.halcyproj\"");
  std::filesystem::create_directory(_folder + "out");
  // An older file is already there, so the copy has to replace its contents and not refuse.
  std::ofstream(_folder + "out/chosen.halcyproj") << "older copy";
  // The dialog starts in the user's documents, or at home while there are none.
  const std::string documents = _folder + "documents";
  ::setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
  EXPECT_TRUE(exportFileWithSavePanel(_source));
  EXPECT_EQ(readFile(_folder + "out/chosen.halcyproj"), "archive");
  // Trailing slashes are cut because the proposal joins folder and name with one slash.
  std::string home = std::getenv("HOME");
  while (home.back() == '/') home.pop_back();
  EXPECT_EQ(readFile(_folder + "asked"), "--filename=" + home + "/My Project.halcyproj\n");
  // Only the folder's existence changes between the two exports, and it moves the proposal from
  // home to the documents.
  std::filesystem::create_directory(documents);
  EXPECT_TRUE(exportFileWithSavePanel(_source));
  EXPECT_EQ(readFile(_folder + "asked"), "--filename=" + documents + "/My Project.halcyproj\n");
  ::unsetenv("XDG_DOCUMENTS_DIR");
}

TEST_F(SavePanelTest, CancelIsReportedAndWritesNothing) {
  standIn("exit 1");
  EXPECT_FALSE(exportFileWithSavePanel(_source));
  // Here the panel confirms with a path, but its folder does not exist, so the copy itself fails.
  standIn("echo \"" + _folder + "into-a-missing-folder/x\"");
  EXPECT_FALSE(exportFileWithSavePanel(_source));
  ::setenv("HALCY_SAVE_PANEL", (_folder + "no-such-program").c_str(), 1);
  EXPECT_FALSE(exportFileWithSavePanel(_source));
  // Neither the cancelled nor the failed exports left a file behind. The listing is sorted because
  // the order of directory entries is not fixed.
  std::vector<std::string> names = listDirectory(_folder);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"My Project.halcyproj", "panel.sh"}));
}

TEST(ServicesTest, FontListHoldsTheInstalledFonts) {
  std::vector<std::string> fonts = getFontFamilies();
  // fonts-dejavu-core is among the build's packages.
  EXPECT_NE(std::find(fonts.begin(), fonts.end(), "DejaVuSans"), fonts.end());
}

TEST(ServicesTest, ClipboardTakesTheTextThroughTheApplicationWindow) {
  // Runs before GLFW is started and has to return quietly, also on a machine without a display.
  copyToClipboard("without a window nothing happens");
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs the test display";
  ASSERT_EQ(glfwInit(), GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
  GLFWwindow* window = glfwCreateWindow(64, 64, "clipboard", nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  // copyToClipboard is handed no window, so this one is made current before the call.
  glfwMakeContextCurrent(window);
  copyToClipboard("\xE3\x81\x8A\xE3\x81\xAF\xE3\x82\x88\xE3\x81\x86 blocks");
  // The string belongs to GLFW and is valid only until the clipboard is used again or the library
  // ends, so it is compared before glfwTerminate.
  const char* pasted = glfwGetClipboardString(window);
  EXPECT_STREQ(pasted, "\xE3\x81\x8A\xE3\x81\xAF\xE3\x82\x88\xE3\x81\x86 blocks");
  glfwDestroyWindow(window);
  glfwTerminate();
}

}  // namespace
}  // namespace platform

TEST(QuitApplicationTest, EveryQuitGoesThroughTheHandlerTheEntrySet) {
  platform::setQuitHandler(nullptr);
  platform::quitApplication();  // nothing set: nothing happens

  int quits = 0;
  platform::setQuitHandler([&quits] { ++quits; });
  platform::quitApplication();
  // The handler stays set after a quit, so a second quit calls it again.
  platform::quitApplication();
  EXPECT_EQ(quits, 2);

  int replaced = 0;
  // A new handler takes the place of the old one and is not added to it: quits stays at 2 while
  // replaced goes to 1.
  platform::setQuitHandler([&replaced] { ++replaced; });
  platform::quitApplication();
  EXPECT_EQ(quits, 2);
  EXPECT_EQ(replaced, 1);
  // The handler refers to a local variable of this test, so it is removed before that variable
  // goes away.
  platform::setQuitHandler(nullptr);
}
