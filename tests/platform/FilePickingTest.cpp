/*
 * Tests file picking, and the camera's image-file capture, with a script in place of the open
 * panel, so nobody has to click. A test sets the script's answer and exit status, starts a pick
 * and runs frames until the delegate is told, then reads the recorded arguments to check the
 * filter. A request gets one answer, and an empty path means refused or cancelled. Picks and
 * captures that come while another is pending are answered empty at once.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Capture.h"
#include "support/StandInCamera.h"
#include "support/TestEnvironment.h"

namespace platform {
namespace {

using halcytest::runFrames;
using halcytest::runFramesUntil;

// Keeps all answers, so a second one for the same pick shows. The path is stored before
// whileAnswering runs, and that hook lets a test start another pick from inside the callback.
struct PickAnswers : PEPickFileDelegate {
  std::vector<std::string> paths;
  std::function<void()> whileAnswering;
  void onPickFile(const std::string& path) override {
    paths.push_back(path);
    if (whileAnswering) whileAnswering();
  }
};

// A stand-in for zenity: prints the path in $PANEL_ANSWER and ends with
// $PANEL_STATUS, after writing its arguments one to a line where the test reads them.
class FilePickingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = halcytest::makeTemporaryFolder("picking");
    const std::string script = halcytest::writeStandInPanel(folder, "PANEL_ANSWER", "PANEL_STATUS");
    ::setenv("HALCY_OPEN_PANEL", script.c_str(), 1);
    ::setenv("PANEL_ARGUMENTS", (folder + "arguments").c_str(), 1);
    // The files have to exist on disk, since a picked path that leads nowhere is answered empty.
    for (const char* name : {"voice.wav", "voice.WAV", "notes.txt", "clip.mov", "photo.webp"}) {
      std::ofstream(folder + name) << "x";
    }
  }

  // Call this before starting the pick: the script takes both values from the environment. A
  // non-zero status plays a cancelled panel, even if a path is printed.
  void answerWith(const std::string& path, int status = 0) {
    ::setenv("PANEL_ANSWER", path.c_str(), 1);
    ::setenv("PANEL_STATUS", std::to_string(status).c_str(), 1);
  }

  std::string arguments() const {
    std::ifstream in(folder + "arguments");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string folder;
};

TEST(FilePickingKindsTest, OnlyFontsCannotBePicked) {
  // Unknown and negative kinds count as pickable too; only 103 is refused.
  for (int kind : {100, 101, 102, 0, 104, -3}) EXPECT_TRUE(canPickFile(kind)) << kind;
  EXPECT_FALSE(canPickFile(103));
}

TEST_F(FilePickingTest, EachKindFiltersItsExtensionsAndAnswersOnceWithThePickedPathOrEmpty) {
  struct Case {
    int kind;
    std::string answer;
    int status;
    std::string filter;
    bool accepted;
  };
  // The filter is not just a hint to the panel, because the answer is checked again: notes.txt is
  // refused for kind 100 even with status 0, while voice.WAV passes as case is ignored.
  // missing.png has a fitting extension but no file. Kind 7 has no filter and takes any extension.
  const Case cases[] = {
      {100, "voice.wav", 0, "--file-filter=*.m4a *.mp3 *.wav", true},
      {100, "voice.WAV", 0, "--file-filter=*.m4a *.mp3 *.wav", true},
      {100, "notes.txt", 0, "--file-filter=*.m4a *.mp3 *.wav", false},
      {101, "clip.mov", 0, "--file-filter=*.mp4 *.mov", true},
      {101, "voice.wav", 0, "--file-filter=*.mp4 *.mov", false},
      {102, "missing.png", 0, "--file-filter=*.png *.jpeg *.jpg", false},
      {100, "voice.wav", 1, "--file-filter=*.m4a *.mp3 *.wav", false},
      {7, "notes.txt", 0, "", true},
  };
  for (const Case& c : cases) {
    answerWith(folder + c.answer, c.status);
    PickAnswers answers;
    pickFile(&answers, c.kind);
    ASSERT_TRUE(runFramesUntil([&] { return !answers.paths.empty(); })) << c.answer;
    // A few more frames give a wrong second answer time to arrive before the whole list is
    // compared.
    runFrames(5);
    EXPECT_EQ(answers.paths, std::vector<std::string>{c.accepted ? folder + c.answer : ""})
        << c.kind << " " << c.answer << " status " << c.status;
    const std::string given = arguments();
    EXPECT_NE(given.find("--file-selection\n"), std::string::npos) << given;
    if (c.filter.empty()) {
      EXPECT_EQ(given.find("--file-filter"), std::string::npos) << given;
    } else {
      // The newline makes this match up to the end of the argument, so extra patterns after the
      // expected ones would fail.
      EXPECT_NE(given.find(c.filter + "\n"), std::string::npos) << given;
    }
  }
}

TEST_F(FilePickingTest, APickWhileOneIsPendingOrFromInsideTheAnswerIsAnsweredEmptyAtOnce) {
  answerWith(folder + "clip.mov");
  PickAnswers first;
  PickAnswers second;
  PickAnswers fromInside;
  pickFile(&first, PEPickFileKindMovie);
  pickFile(&second, PEPickFileKindMovie);
  // Checked before any frame runs, so the refusal must have come from within pickFile itself.
  EXPECT_EQ(second.paths, std::vector<std::string>{""});
  // This pick starts while the first is still being answered, and the first must count as pending
  // until its callback returns.
  first.whileAnswering = [&] { pickFile(&fromInside, PEPickFileKindMovie); };
  ASSERT_TRUE(runFramesUntil([&] { return !first.paths.empty(); }));
  EXPECT_EQ(first.paths, std::vector<std::string>{folder + "clip.mov"});
  EXPECT_EQ(fromInside.paths, std::vector<std::string>{""});
  PickAnswers later;
  pickFile(&later, PEPickFileKindMovie);
  ASSERT_TRUE(runFramesUntil([&] { return !later.paths.empty(); }));
  EXPECT_EQ(later.paths, std::vector<std::string>{folder + "clip.mov"}) << "the window is free again";
}

TEST_F(FilePickingTest, ImageFilesForTheCameraAreChosenInTheOpenPanel) {
  for (const auto& [answer, status, expected] : std::vector<std::tuple<std::string, int, std::string>>{
           {"photo.webp", 0, folder + "photo.webp"}, {"photo.webp", 1, ""}, {"clip.mov", 0, ""}}) {
    answerWith(folder + answer, status);
    halcytest::CameraAnswers chosen;
    halcytest::CameraAnswers meanwhile;
    startCapture(&chosen, PECaptureTypeImageFile, 320, 300);
    // A capture of another type is refused as well, so the open panel blocks the camera too.
    startCapture(&meanwhile, PECaptureTypePhoto, 320, 300);
    EXPECT_EQ(meanwhile.paths, std::vector<std::string>{""});
    ASSERT_TRUE(runFramesUntil([&] { return !chosen.paths.empty(); }));
    runFrames(5);
    EXPECT_EQ(chosen.paths, std::vector<std::string>{expected}) << answer << " status " << status;
    // This list is wider than that of kind 102: it adds *.jfif and *.webp.
    EXPECT_NE(arguments().find("--file-filter=*.png *.jpg *.jpeg *.jfif *.webp\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace platform
