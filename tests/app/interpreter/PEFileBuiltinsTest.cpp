// The movie, file, saved-data and board built-ins: saved data on real files in
// the test's project folder, the places a program may name files from, the
// two stages of a download, and the board's three kinds of reply.
#include <filesystem>

#include "app/interpreter/DeviceBuiltinsFixture.h"
#include "online/PEUser.h"
#include "shell/AppDelegate.h"

namespace interpretertest {
namespace {

using Helper = PEProgramHelper;
namespace fs = std::filesystem;

// Each name goes with the number of arguments its definition takes. These are the built-ins that
// give a value; the list after them holds those used as statements.
const std::vector<std::pair<std::string, int>> kFunctions = {
    {"@savedData", 1}, {"@uploadFile", 2}, {"@downloadFile", 2}};
const std::vector<std::pair<std::string, int>> kActions = {
    {"@saveData", 2}, {"@removeData", 1}, {"@playMovie", 1}, {"@downloadAndPlayMovie", 1}, {"@runMiniBoard", 0}};

// Gathers what the file tests share: one way to run statements with all these built-ins defined,
// and paths inside the project folder.
class PEFileBuiltinsTest : public DeviceBuiltinsTest {
 protected:
  // Returns once the script has ended or is waiting, so callers can look at notes, dialogs and
  // requests straight away. The processor returned may still be waiting for an answer.
  PEProcessor* run(const std::string& statements) { return runWith(kFunctions, kActions, statements); }
  // Only builds the path; whether a file is there is what the tests find out.
  std::string saved(const std::string& name) const { return projectFolder + "/savedata/" + name; }
  // Creates a real file inside the project folder, a place programs may name files from, and
  // returns its full path to be quoted into a script.
  std::string file(const std::string& name, const std::string& contents = "bytes") const {
    const std::string path = projectFolder + "/" + name;
    writeFile(path, contents);
    return path;
  }
};

TEST_F(PEFileBuiltinsTest, SavedDataIsKeptUnderTheKeyAndALaterFileReplacesIt) {
  const std::string png = file("picture.png");
  // The slash is left out of the stored name and the source's extension is kept, so key "a/b" with
  // a .png source becomes "ab.png". The script goes on using the key as it wrote it.
  run(call("@saveData", quoted(png) + R"(,"a/b")") + "," + noteCall("@savedData", R"("a/b")"));
  EXPECT_EQ(readFile(saved("ab.png")), "bytes");
  EXPECT_EQ(notes, std::vector<std::string>{saved("ab.png")});
  unload();

  const std::string movie = file("clip.mov", "movie");
  run(call("@saveData", quoted(movie) + R"(,"a/b")") + "," + noteCall("@savedData", R"("a/b")"));
  // The new file has another extension and so would not overwrite the old one by name. The earlier
  // file has to be removed by key, or two files would answer to "a/b".
  EXPECT_FALSE(fs::exists(saved("ab.png")));
  EXPECT_EQ(readFile(saved("ab.mov")), "movie");
  EXPECT_EQ(notes, std::vector<std::string>{saved("ab.mov")});
  unload();

  // Saving the saved file again under its own key keeps it.
  run(call("@saveData", quoted(saved("ab.mov")) + R"(,"a/b")"));
  // Source and destination are the same file here. Clearing the key's earlier file before copying
  // would destroy the only copy, so the contents are checked, not just the file's presence.
  EXPECT_EQ(readFile(saved("ab.mov")), "movie");
  EXPECT_EQ(host->dialogBox, nullptr);
  unload();

  run(call("@removeData", R"("a/b")") + "," + noteCall("@savedData", R"("a/b")"));
  EXPECT_FALSE(fs::exists(saved("ab.mov")));
  EXPECT_EQ(notes, std::vector<std::string>{""});
  EXPECT_NE(logText().find("@removeData(a/b)"), std::string::npos);
}

TEST_F(PEFileBuiltinsTest, ATextFileIsSavedButNeverFoundOrRemoved) {
  const std::string text = file("notes.txt", "hello");
  // The text file lands in the folder as "memo.txt", yet "@savedData" answers with an empty text
  // and "@removeData" leaves the file in place.
  run(call("@saveData", quoted(text) + R"(,"memo")") + "," + noteCall("@savedData", R"("memo")") + "," +
      call("@removeData", R"("memo")"));
  EXPECT_EQ(notes, std::vector<std::string>{""});
  EXPECT_EQ(readFile(saved("memo.txt")), "hello");
  EXPECT_NE(logText().find("@saveData(" + text + ",memo)"), std::string::npos);
}

TEST_F(PEFileBuiltinsTest, FailuresShowTheirTextAndGoOnAfterOk) {
  const std::string outside = halcytest::makeTemporaryFolder("elsewhere") + "secret.png";
  // The file really exists, so its refusal is about where it lies and not about a missing file.
  writeFile(outside, "secret");
  // A missing file in a permitted place gives "Canceled", a place that is not permitted "Invalid
  // parameters". The third path begins with the project folder and leaves it through "..", so
  // comparing the beginning of the path would not be enough.
  const struct {
    std::string path;
    const char* message;
  } cases[] = {{projectFolder + "/missing.png", "Canceled"},
               {outside, "Invalid parameters"},
               {projectFolder + "/../elsewhere/x.png", "Invalid parameters"},
               {"relative.png", "Invalid parameters"},
               {"", "Invalid parameters"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    PEProcessor* processor = run(call("@saveData", quoted(c.path) + R"(,"k")") + "," + call("@note", R"("after")"));
    ASSERT_NE(host->dialogBox, nullptr);
    EXPECT_EQ(dialogTitle(), "Error");
    EXPECT_EQ(dialogMessage(), c.message);
    // The error dialog holds the script: "after" is noted only once OK has been tapped.
    EXPECT_TRUE(processor->isWaiting());
    tapDialogButton(0);
    runPasses();
    EXPECT_EQ(notes, std::vector<std::string>{"after"});
    unload();
  }
  EXPECT_FALSE(fs::exists(saved("k.png")));
}

TEST_F(PEFileBuiltinsTest, TheUploadLimitCountsTheWholeFolder) {
  AppDelegate::getInstance()->getCurrentUser()->setMaxUploadMbytes(1);
  // 700 KB fits under the limit of 1 MB. The next file of 400 KB would fit by itself too, but
  // together they make 1100 KB, more than 1024, so the second save is refused.
  const std::string big = file("big.png", std::string(700 * 1024, 'x'));
  run(call("@saveData", quoted(big) + R"(,"one")"));
  EXPECT_EQ(host->dialogBox, nullptr);
  unload();
  const std::string more = file("more.png", std::string(400 * 1024, 'y'));
  run(call("@saveData", quoted(more) + R"(,"two")"));
  EXPECT_EQ(dialogMessage(), "Size too large.");
  tapDialogButton(0);
  runPasses();
  EXPECT_FALSE(fs::exists(saved("two.png")));
  // The user is shared with later tests, which would otherwise meet the small limit.
  AppDelegate::getInstance()->getCurrentUser()->setMaxUploadMbytes(20);
}

TEST_F(PEFileBuiltinsTest, MoviesPlayOnlyFromThePlacesAProgramMayName) {
  const std::string clip = file("clip.mp4");
  const std::string outside = halcytest::makeTemporaryFolder("strangers") + "clip.mp4";
  writeFile(outside, "x");
  // This path lies outside the project folder and is accepted only because the editor remembers
  // it.
  editor->rememberPlatformPath("/media/picked/movie.mov");
  // Five paths, gathered by "@array" into one JSON array.
  loadDevice({{"@array", 5}}, kActions,
             listener("~onStart", call("@playMovie", call("@array", quoted(clip) + "," + quoted(outside) +
                                                                     R"(,"hint/intro.mp4","../x.mp4",)" +
                                                                     R"("/media/picked/movie.mov")")) +
                                      "," + call("@note", R"("after")")));
  PEProcessor* processor = start();
  runPasses();
  EXPECT_TRUE(processor->isWaiting());
  ASSERT_EQ(editor->getRequests().size(), 1u);
  // Three of the five paths remain, in their original order. The relative "hint/intro.mp4" is
  // accepted, while the stranger's file and "../x.mp4" are skipped and logged; a refused path does
  // not stop the others from playing.
  EXPECT_EQ(editor->getRequests()[0].texts,
            (std::vector<std::string>{clip, "hint/intro.mp4", "/media/picked/movie.mov"}));
  EXPECT_NE(logText().find("skipped " + outside), std::string::npos);
  EXPECT_NE(logText().find("skipped ../x.mp4"), std::string::npos);

  // A second movie window while one is open: refused, the script goes on.
  ASSERT_NE(start("~onStart", stage->addInstance(character)), nullptr);
  runPasses();
  // The only note is the second script's. The first still waits for its movie window.
  EXPECT_EQ(notes, std::vector<std::string>{"after"});

  // Closing the window wakes the first script, which adds the second "after".
  editor->onMovieClosed();
  runPasses();
  EXPECT_EQ(notes, (std::vector<std::string>{"after", "after"}));
  unload();

  run(call("@downloadAndPlayMovie", R"("x")") + "," + call("@note", R"("done")"));
  // This built-in neither waits nor asks the editor to play anything.
  EXPECT_EQ(notes, std::vector<std::string>{"done"});
  EXPECT_FALSE(editor->isPending(Helper::PLAY_MOVIES));
}

TEST_F(PEFileBuiltinsTest, UploadsNameOnlyAllowedFilesAndDeliverTheUrl) {
  const std::string picture = file("p.png");
  run(noteCall("@uploadFile", quoted(picture) + R"(,"photo")") + "," +
                               R"({"call":"@note","callArgs":["$_serverError"]})");
  ASSERT_TRUE(editor->isPending(Helper::UPLOAD));
  // The answer's text becomes the value of the call, and "$_serverError" reads "0" after a
  // success.
  ASSERT_TRUE(editor->answer(Helper::UPLOAD, Helper::OK, "https://example.org/a/p.png"));
  runPasses();
  EXPECT_EQ(notes, (std::vector<std::string>{"https://example.org/a/p.png", "0"}));
  unload();

  run(noteCall("@uploadFile", R"("/etc/hostname","h")"));
  // The path is turned down before any request is made. The user sees the dialog, and after OK the
  // call gives an empty text.
  EXPECT_FALSE(editor->isPending(Helper::UPLOAD));
  EXPECT_EQ(dialogMessage(), "Invalid parameters");
  tapDialogButton(0);
  runPasses();
  EXPECT_EQ(notes, std::vector<std::string>{""});
}

TEST_F(PEFileBuiltinsTest, DownloadsGoThroughTwoStagesWithoutADialog) {
  const std::string serverError = R"({"call":"@note","callArgs":["$_serverError"]})";
  // A local attachment is its own file.
  run(noteCall("@downloadFile", R"("amy","song")") + "," + serverError);
  // The request carries the user's name and the attachment's name in the order the script gave
  // them.
  EXPECT_EQ(editor->getRequests().back().texts, (std::vector<std::string>{"amy", "song"}));
  // The answer is a path on the device, so the first stage is also the last and the path itself is
  // the result.
  ASSERT_TRUE(editor->answer(Helper::DOWNLOAD, Helper::OK, "/data/attachments/song.m4a"));
  runPasses();
  EXPECT_EQ(notes, (std::vector<std::string>{"/data/attachments/song.m4a", "0"}));
  unload();

  // A server attachment is fetched into the saved-data folder.
  run(noteCall("@downloadFile", R"("amy","song")") + "," + serverError);
  // A web address as the first answer does not finish the call: it starts a second request that
  // fetches the file, and the script gets its value only when that one is answered.
  ASSERT_TRUE(editor->answer(Helper::DOWNLOAD, Helper::OK, "https://example.org/files/song.m4a"));
  EXPECT_TRUE(editor->isPending(Helper::DOWNLOAD_URL));
  ASSERT_TRUE(editor->answer(Helper::DOWNLOAD_URL, Helper::SERVER_ERROR));
  runPasses();
  EXPECT_EQ(notes, (std::vector<std::string>{"", "1"}));
  // Unlike a failed upload, a failed download opens no dialog. The script learns of it from the
  // empty value and from "$_serverError" being "1".
  EXPECT_EQ(host->dialogBox, nullptr);
  unload();

  // Nobody uploaded that name.
  run(noteCall("@downloadFile", R"("amy","nothing")") + "," + serverError);
  // Here the first stage fails, and the script sees the same pair of values as when the second one
  // does.
  ASSERT_TRUE(editor->answer(Helper::DOWNLOAD, Helper::INVALID_PARAMETERS));
  runPasses();
  EXPECT_EQ(notes, (std::vector<std::string>{"", "1"}));
  EXPECT_EQ(host->dialogBox, nullptr);
}

TEST_F(PEFileBuiltinsTest, TheBoardsRepliesRunTheProgramReportTheErrorOrEnd) {
  const std::string serverError = R"({"call":"@note","callArgs":["$_serverError"]})";
  // The "stderr" text is shown as the message, and for role 1 the "code" follows it after a blank
  // line. Replies without it, even one that is no object, show no dialog and let the script go on.
  const struct {
    const char* reply;
    int role;
    const char* message;
  } cases[] = {{R"({"hex_path":"/tmp/board.hex"})", 0, nullptr},
               {R"({"stderr":"line 3: oops","code":"int x"})", 0, "line 3: oops"},
               {R"({"stderr":"line 3: oops","code":"int x"})", 1, "line 3: oops\n\nint x"},
               {R"({"other":1})", 0, nullptr},
               {R"([1,2])", 0, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    AppDelegate::getInstance()->getCurrentUser()->forceRole(c.role);
    PEProcessor* processor = run(call("@runMiniBoard") + "," + serverError);
    EXPECT_TRUE(processor->isWaiting());
    ASSERT_TRUE(editor->answerJson(Helper::BUILD_MINI_BOARD, Helper::OK, parseJson(c.reply)));
    // The loading box has to be gone as soon as the answer arrives, before any error dialog is
    // looked for.
    EXPECT_EQ(host->loadingDialogBox, nullptr);
    if (c.message) {
      ASSERT_NE(host->dialogBox, nullptr);
      EXPECT_EQ(dialogTitle(), "Error");
      EXPECT_EQ(dialogMessage(), c.message);
      // Passes alone do not wake the script while the error is on display; only the tap does.
      runPasses();
      EXPECT_TRUE(processor->isWaiting());
      tapDialogButton(0);
    } else {
      EXPECT_EQ(host->dialogBox, nullptr);
    }
    runPasses();
    // A program that fails to build is not a server error: the server did reply, so the flag stays
    // "0" in every case.
    EXPECT_EQ(notes, std::vector<std::string>{"0"});
    unload();
  }
  // The role belongs to the shared user and is set back before the last part and for later tests.
  AppDelegate::getInstance()->getCurrentUser()->forceRole(0);
  EXPECT_NE(logText().find("not implemented"), std::string::npos);

  run(call("@runMiniBoard") + "," + serverError);
  ASSERT_TRUE(editor->answerJson(Helper::BUILD_MINI_BOARD, Helper::NOT_SIGNED_IN, picojson::value()));
  EXPECT_EQ(dialogMessage(), "Not signed in");
  tapDialogButton(0);
  runPasses();
  // Not being signed in does set the flag, in contrast to the build error above.
  EXPECT_EQ(notes, std::vector<std::string>{"1"});
}

}  // namespace
}  // namespace interpretertest
