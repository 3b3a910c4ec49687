// The camera, image, barcode and product built-ins against the bridge answered
// by hand: the value delivered after the wait, "serverError", the error dialog
// resuming on "OK", the refused camera, the photo size limits, and the cases
// in which no answer can come and the script goes on by itself.
#include "app/interpreter/DeviceBuiltinsFixture.h"

namespace interpretertest {
namespace {

using Helper = PEProgramHelper;

// The number beside each name is the argument count the script block declares. The names in this
// list are called through noteCall, which notes the value they deliver, while the names in
// kActions are called as plain statements.
const std::vector<std::pair<std::string, int>> kFunctions = {
    {"@scanBarcode", 0}, {"@findProductByBarcode", 1}, {"@capturePhoto", 2}, {"@pickImage", 2},
    {"@captureMovie", 0}, {"@pickMovie", 0}, {"@loadImage", 1}};
const std::vector<std::pair<std::string, int>> kActions = {
    {"@registerProductByBarcode", 5}, {"@captureImage", 0}, {"@saveImage", 1}, {"@writeImage", 1}};

class PECameraBuiltinsTest : public DeviceBuiltinsTest {
 protected:
  // Loads the script with the whole set of built-ins declared and returns its processor, so a test
  // can ask whether the script is waiting. A test that needs another argument count has to load
  // its program itself.
  PEProcessor* run(const std::string& statements) { return runWith(kFunctions, kActions, statements); }
};

// Both statements belong to one script, so the second note proves that the script resumed. While
// the lookup is unanswered the first statement holds it, and notes stays empty.
TEST_F(PECameraBuiltinsTest, AFoundProductIsTheCallsValueAndServerErrorIsZero) {
  PEProcessor* processor = run(noteCall("@findProductByBarcode", R"("4901234567894")") + "," +
                               R"({"call":"@note","callArgs":["$_serverError"]})");
  EXPECT_TRUE(processor->isWaiting());
  ASSERT_FALSE(editor->getRequests().empty());
  EXPECT_EQ(editor->getRequests().back().texts, std::vector<std::string>{"4901234567894"});
  EXPECT_TRUE(notes.empty());
  ASSERT_TRUE(editor->answer(Helper::FIND_PRODUCT, Helper::OK, R"({"name":"Tea","price":120})"));
  runPasses();
  ASSERT_EQ(notes.size(), 2u);
  // The product arrives as text, and only the presence of its name is checked, so the layout of
  // that text may change without breaking this test.
  EXPECT_NE(notes[0].find("Tea"), std::string::npos) << notes[0];
  EXPECT_EQ(notes[1], "0");
  EXPECT_EQ(host->dialogBox, nullptr);
}

// The failure has two stages. After the answer "serverError" is already 1, but the script still
// waits behind the dialog and has noted nothing; tapping button 0 closes the dialog and lets both
// notes through.
TEST_F(PECameraBuiltinsTest, AFailedLookupShowsTheErrorAndGoesOnAfterOk) {
  PEProcessor* processor = run(noteCall("@findProductByBarcode", R"("0000000000000")") + "," +
                               R"({"call":"@note","callArgs":["$_serverError"]})");
  ASSERT_TRUE(editor->answer(Helper::FIND_PRODUCT, Helper::INVALID_PARAMETERS));
  runPasses();
  ASSERT_NE(host->dialogBox, nullptr);
  EXPECT_EQ(dialogTitle(), "Error");
  EXPECT_EQ(dialogMessage(), "Invalid parameters");
  EXPECT_TRUE(processor->isWaiting());
  // The variable is read straight from the processor because no statement has run yet that could
  // note it. The name is given here without the "$_" that scripts put before it.
  EXPECT_EQ(local(processor, "serverError"), "1");
  EXPECT_TRUE(notes.empty());
  tapDialogButton(0);
  runPasses();
  EXPECT_EQ(host->dialogBox, nullptr);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[1], "1");
}

// The position in the table is the numeric result code, from 0 for "OK" to 6 for "Server error".
// Codes just outside, 7 and -1, give an empty text, so a new result needs a new entry here and a
// shift of both upper bounds.
TEST_F(PECameraBuiltinsTest, EveryResultHasItsText) {
  const char* texts[] = {"OK", "Canceled", "Interrupted", "Not signed in", "Invalid parameters", "Size too large.",
                         "Server error"};
  for (int code = 0; code <= 6; ++code) EXPECT_EQ(Helper::getResultMessage(code), texts[code]);
  EXPECT_EQ(Helper::getResultMessage(7), "");
  EXPECT_EQ(Helper::getResultMessage(-1), "");
}

// The barcode and name travel as the first two texts and the price as a number, so "120" becomes
// 120. Whatever follows the price is packed into a JSON array as the third text: no extras give
// "[]", while "green" and "small" give ["green","small"].
TEST_F(PECameraBuiltinsTest, AProductsExtrasBecomeItsDescription) {
  // Exactly three arguments.
  loadDevice({}, {{"@registerProductByBarcode", 3}},
             listener("~onStart", call("@registerProductByBarcode", R"("4901234567894","Tea","120")")));
  start();
  runPasses();
  ASSERT_EQ(editor->getRequests().size(), 1u);
  const Helper::Request& request = editor->getRequests()[0];
  EXPECT_EQ(request.texts, (std::vector<std::string>{"4901234567894", "Tea", "[]"}));
  EXPECT_DOUBLE_EQ(request.number, 120);
  ASSERT_TRUE(editor->answer(Helper::REGISTER_PRODUCT, Helper::SERVER_ERROR));
  runPasses();
  EXPECT_EQ(dialogMessage(), "Server error");
  tapDialogButton(0);
  runPasses();
  // The first program declares the built-in with three arguments, so it is unloaded before run()
  // brings in the declaration with five.
  unload();
  run(call("@registerProductByBarcode", R"("1","Jam","2.5","green","small")"));
  EXPECT_EQ(editor->getRequests().back().texts[2], R"(["green","small"])");
}

// Sizes reach the built-in as text. Fractions are cut off, so "3.9" becomes 3, and anything below
// one point is raised to 1: "0", "-5", the empty text and the non-numeric "x" all end there.
TEST_F(PECameraBuiltinsTest, PhotoSizesAreAtLeastOnePoint) {
  const struct {
    const char* width;
    const char* height;
    int expectedWidth;
    int expectedHeight;
  } cases[] = {{"0", "0", 1, 1}, {"-5", "3.9", 1, 3}, {"320", "240", 320, 240}, {"", "x", 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.width) + " x " + c.height);
    // Builds the argument list as two quoted strings, for example "320","240", since the script
    // passes both sizes as text.
    run(noteCall("@capturePhoto", std::string("\"") + c.width + "\",\"" + c.height + "\""));
    ASSERT_FALSE(editor->getRequests().empty());
    EXPECT_EQ(editor->getRequests().back().width, c.expectedWidth);
    EXPECT_EQ(editor->getRequests().back().height, c.expectedHeight);
    ASSERT_TRUE(editor->answer(Helper::CAPTURE_PHOTO, Helper::OK, projectFolder + "/photo.jpg"));
    runPasses();
    // Exactly one note is expected in each round, so the notes of the previous case must be gone
    // once its program is unloaded.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], projectFolder + "/photo.jpg");
    unload();
  }
}

// Width and height are limited separately and the proportions are not kept: with a 640 x 480
// frame, 100000 becomes 640 and 99999 becomes 480.
TEST_F(PECameraBuiltinsTest, PhotoSizesAboveTheWindowAreTheWindows) {
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  ASSERT_NE(view, nullptr);
  // The test director's view has no window, so it gets the size one would have.
  view->setFrameSize(640, 480);
  const engine::Size frame = view->getFrameSize();
  for (const char* function : {"@capturePhoto", "@pickImage"}) {
    SCOPED_TRACE(function);
    run(noteCall(function, R"("100000","99999")"));
    ASSERT_FALSE(editor->getRequests().empty());
    EXPECT_EQ(editor->getRequests().back().width, static_cast<int>(frame.width));
    EXPECT_EQ(editor->getRequests().back().height, static_cast<int>(frame.height));
    unload();
  }
}

// Cancelling is not treated as a failure here: the call's value and the variable that belongs to
// it are both empty, and the script goes on without a dialog. Images and movies share the request
// kind PICK, so only the variable name tells the two picks apart.
TEST_F(PECameraBuiltinsTest, CancelledPicksAndMoviesLeaveTheEmptyText) {
  const struct {
    const char* name;
    const char* args;
    Helper::Kind kind;
    const char* variable;
  } cases[] = {{"@pickImage", R"("10","10")", Helper::PICK, "pickedImage"},
               {"@captureMovie", "", Helper::CAPTURE_MOVIE, "capturedMovie"},
               {"@pickMovie", "", Helper::PICK, "pickedMovie"},
               {"@capturePhoto", R"("10","10")", Helper::CAPTURE_PHOTO, "capturedPhoto"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    run(noteCall(c.name, c.args) + "," + call("@note", quoted(std::string("$_") + c.variable)));
    ASSERT_TRUE(editor->answer(c.kind, Helper::CANCELED, ""));
    runPasses();
    EXPECT_EQ(notes, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(host->dialogBox, nullptr) << "photos and movies report nothing";
    unload();
  }
  // The movie call takes no size arguments, so the request carries a fixed 320 x 320.
  run(noteCall("@captureMovie"));
  EXPECT_EQ(editor->getRequests().back().width, 320);
  EXPECT_EQ(editor->getRequests().back().height, 320);
}

// With cameraEnabled at 2 the refusal comes before any request is made, for picking an image as
// well as for taking a photo. The script still waits, but for the dialog and not for the bridge.
TEST_F(PECameraBuiltinsTest, ARefusedCameraSaysPermissionDeniedAndAsksNothing) {
  editor->cameraEnabled = 2;
  for (const char* name : {"@capturePhoto", "@pickImage"}) {
    SCOPED_TRACE(name);
    PEProcessor* processor = run(noteCall(name, R"("10","10")"));
    EXPECT_TRUE(editor->getRequests().empty());
    ASSERT_NE(host->dialogBox, nullptr);
    EXPECT_EQ(dialogTitle(), "Error");
    EXPECT_EQ(dialogMessage(), "Permission denied");
    EXPECT_TRUE(processor->isWaiting());
    tapDialogButton(0);
    runPasses();
    unload();
  }
}

TEST_F(PECameraBuiltinsTest, RequestsThatCannotBeAnsweredGoOnAtOnce) {
  // A scan of another script still pending: the second is refused as busy.
  PEProcessor* first = run(noteCall("@scanBarcode"));
  EXPECT_TRUE(first->isWaiting());
  // Starts the same script on a second instance while the first one's scan is pending. Only one
  // scan can be open, so the second call gives the empty text at once.
  ASSERT_NE(start("~onStart", stage->addInstance(character)), nullptr);
  runPasses();
  EXPECT_NE(logText().find("scanBarcode is busy"), std::string::npos);
  EXPECT_EQ(notes, std::vector<std::string>{""});
  ASSERT_TRUE(editor->answer(Helper::SCAN_BARCODE, Helper::OK, "4901234567894"));
  runPasses();
  // The order shows who got what: the empty text came from the refused script, and the later
  // answer still reached the first one.
  EXPECT_EQ(notes, (std::vector<std::string>{"", "4901234567894"}));
  unload();

  // Nothing captured yet: the image cannot be saved.
  run(call("@saveImage", R"("shot")") + "," + call("@note", R"("after")"));
  EXPECT_EQ(notes, std::vector<std::string>{"after"});
  EXPECT_NE(logText().find("no image"), std::string::npos);
  unload();

  // The error cannot show while another dialog is open: "serverError" is 1
  // and the script goes on.
  ASSERT_TRUE(host->beginDialog("Busy", "", [](int) {}, {"OK"}));
  run(noteCall("@findProductByBarcode", R"("1")") + "," +
                            R"({"call":"@note","callArgs":["$_serverError"]})");
  ASSERT_TRUE(editor->answer(Helper::FIND_PRODUCT, Helper::SERVER_ERROR));
  runPasses();
  EXPECT_EQ(notes, (std::vector<std::string>{"", "1"}));
}

// Stopping a script does not withdraw its request: answer() still returns true afterwards, so the
// late result has to be dropped without resuming anything or opening a dialog.
TEST_F(PECameraBuiltinsTest, AnAnswerAfterTheScriptWasStoppedTouchesNothing) {
  PEProcessor* processor = run(noteCall("@scanBarcode"));
  // The extra reference keeps the processor readable after the passes that follow stop();
  // release() below balances it. The second half needs none because it does not touch its
  // processor after the passes.
  processor->retain();
  processor->stop();
  runPasses();
  EXPECT_TRUE(processor->isFinished() || processor->isEnded());
  ASSERT_TRUE(editor->answer(Helper::SCAN_BARCODE, Helper::OK, "123"));
  EXPECT_EQ(host->dialogBox, nullptr);
  EXPECT_TRUE(notes.empty());
  processor->release();
  // A failure after the stop opens no dialog either.
  unload();
  PEProcessor* other = run(noteCall("@findProductByBarcode", R"("1")"));
  other->stop();
  runPasses();
  ASSERT_TRUE(editor->answer(Helper::FIND_PRODUCT, Helper::SERVER_ERROR));
  EXPECT_EQ(host->dialogBox, nullptr);
}

// The two calls run one after the other, so the movie request exists only once the scan's dialog
// is closed. Interrupting the scan opens a dialog, while interrupting the pick lets the script go
// on with no button tapped.
TEST_F(PECameraBuiltinsTest, StopInterruptsEveryPendingRequest) {
  run(noteCall("@scanBarcode") + "," + noteCall("@pickMovie"));
  EXPECT_TRUE(editor->isPending(Helper::SCAN_BARCODE));
  editor->interruptAll(Helper::INTERRUPTED);
  EXPECT_FALSE(editor->isPending(Helper::SCAN_BARCODE));
  ASSERT_NE(host->dialogBox, nullptr);
  EXPECT_EQ(dialogMessage(), "Interrupted");
  tapDialogButton(0);
  runPasses();
  EXPECT_TRUE(editor->isPending(Helper::PICK));
  editor->interruptAll(Helper::INTERRUPTED);
  runPasses();
  EXPECT_EQ(notes, (std::vector<std::string>{"", ""}));
}

// Neither call suspends the script, so all notes are there without an answer or a further pass.
// The image call yields the empty text, and the screen capture leaves no image behind.
TEST_F(PECameraBuiltinsTest, LoadImageDoesNothingAndCapturingWithoutAScreenGoesOn) {
  run(noteCall("@loadImage", R"("a.png")") + "," + call("@captureImage") + "," +
                               call("@note", R"("after")"));
  EXPECT_EQ(notes, (std::vector<std::string>{"", "after"}));
  EXPECT_EQ(editor->getCapturedImage(), nullptr);
}

}  // namespace
}  // namespace interpretertest
