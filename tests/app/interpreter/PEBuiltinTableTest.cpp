// The built-in table holds exactly the names the block language calls, no
// more and no fewer.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "interpreter/PEProcessor.h"

namespace {

// Compares names only, in both directions: the keys of the table against a list written out by
// hand. No built-in is called, so a name bound to the wrong function still passes here. Adding,
// renaming or removing a built-in means changing the list and the count below together.
TEST(PEBuiltinTableTest, HoldsEveryNameOfTheBlockLanguageAndNoOther) {
  // The names are case sensitive and carry their leading "@", exactly as the table's keys do.
  // Their order here is free, since the set sorts them.
  const std::set<std::string> expected{
      "@return", "@cat", "@add", "@sub", "@mult", "@div", "@mod", "@and", "@or", "@eq", "@ne", "@gt", "@lt",
      "@gte", "@lte", "@min", "@max", "@floor", "@ceil", "@round", "@not", "@bitwiseAnd", "@bitwiseNot",
      "@bitwiseOr", "@bitwiseXor", "@sqrt", "@abs", "@log", "@log10", "@pow", "@sin", "@cos", "@tan",
      "@atan2", "@screenLeft", "@screenRight", "@screenTop", "@screenBottom", "@characterLeft",
      "@characterRight", "@characterTop", "@characterBottom", "@touchX", "@touchY", "@isStarted",
      "@isInactive", "@hitWith", "@hitOnPositionWith", "@hitWithSomething", "@bringToFront", "@selfInstance",
      "@isOutSideOfStage", "@isFullyOutSideOfStage", "@gotToTouchPoint", "@moveToInsideStage", "@moveTo",
      "@warpStage", "@dump", "@stopSaying", "@say", "@ask", "@sleep", "@clone2position", "@clone", "@clone2",
      "@clone2random", "@instanceNumber", "@sendMessage", "@sendMessage2", "@sendMessageAndWait",
      "@sendMessage2AndWait", "@leave", "@setVariable", "@addToVariable", "@evalVariable", "@array",
      "@dictionary", "@array2dictionary", "@getValueForKey", "@setValueForKey", "@isArray", "@isDictionary",
      "@countItems", "@shuffleArray", "@pushBackArray", "@popBackArray", "@joinArray", "@sortArray",
      "@keyArrayOfDictionary", "@valueArrayOfDictionary", "@forward", "@forwardN", "@hideN", "@showN",
      "@scaleByN", "@random", "@date", "@time", "@timeInMillis", "@setFps", "@fps", "@nextPose", "@setPose",
      "@setPoseIndex", "@playSound", "@playSoundAndWait", "@playSoundIndex", "@playSoundIndexAndWait",
      "@stopSound", "@stopSoundByIndex", "@stopAllSounds", "@setSoundVolume", "@getSoundVolume", "@setStar",
      "@getStar", "@steps", "@openProject", "@startProject", "@stopProject", "@stopProcessor",
      "@isProcessorAlmostFinished", "@bounceAtEdge", "@bounceAtHit", "@angleToNearest", "@angleToNearest2",
      "@captureImage", "@writeImage", "@saveImage", "@loadImage", "@scanBarcode",
      "@registerProductByBarcode", "@findProductByBarcode", "@captureMovie", "@pickMovie", "@capturePhoto",
      "@pickImage", "@startAccelerometer", "@accelerationX", "@accelerationY", "@accelerationZ",
      "@tiltAngle", "@tiltScalar", "@battery", "@orientation", "@brightness", "@setBrightness",
      "@uploadFile", "@downloadFile", "@downloadAndPlayMovie", "@playMovie", "@saveData", "@savedData",
      "@removeData", "@runMiniBoard", "@clearPen", "@stamp", "@setPenSize", "@setPenColor", "@setPenAlpha",
      "@startPen", "@stopPen", "@shiftPenLeft", "@shiftPenRight", "@shiftPenUp", "@shiftPenDown",
      "@unshiftPen", "@setPenFontSize", "@drawText", "@drawTextAt", "@setPenAnchorPoint", "@setPenAlignment",
      "@setPenZ", "@bringPenToFront", "@setInstrument", "@loadNote", "@playNote", "@playNoteAndWait",
      "@loadDrum", "@playDrum", "@playDrumAndWait", "@rest", "@playSystemSoundEffect", "@encodeColor",
      "@encodeQRcode", "@encodeBarcode", "@encodeTag", "@strlen", "@toCharArray", "@substr", "@toLowerCase",
      "@toUpperCase", "@dialog", "@pressKey", "@enterLabel", "@selectLabel", "@setBreakPoint", "@callCounts",
      "@clearCallCounts", "@isScrapped", "@isEditing", "@isPlayingMovies", "@hasPlayedMovies", "@tutorial",
      "@isSharedWork", "@projectTitle", "@getTeacherMode", "@skillLevel", "@cm2px", "@getInstanceVariable",
      "@getInstanceVariables", "@nickname", "@platform", "@stopwatch", "@resetStopwatch", "@isCharacter"};
  // A set silently drops repeats, so a name typed twice would go unnoticed without this count: 215
  // entries with one repeated leave 214 and fail. The assertion ends the test at once, since
  // comparing the table with a wrong list would only mislead.
  ASSERT_EQ(expected.size(), 215u);
  // Has to come before the table is read, so that the test does not depend on another test having
  // registered the built-ins first.
  PEProcessor::initInternalFunctions();
  // Other tests of this program add their probes to the same table when the
  // cases run in one process.
  const std::set<std::string> probes{"@echo", "@first", "@later", "@note", "@putVariable",
                                     "@second", "@shout", "@wait", "@whisper"};
  // A sorted copy of the keys, so that failures are reported in the same order on every run.
  std::set<std::string> registered;
  for (const auto& entry : PEProcessor::getBuiltinTable()) {
    // A probe's name is dropped whether or not it is in the table, so the result is the same alone
    // and after other tests. No name may stand in both lists: an expected one that is also a probe
    // would be reported as missing.
    if (!probes.count(entry.first)) registered.insert(entry.first);
  }
  // Expectations rather than assertions, so one run reports every difference. A renamed built-in
  // shows up twice: its old name as missing here, its new one as unexpected below.
  for (const std::string& name : expected) EXPECT_TRUE(registered.count(name)) << "missing " << name;
  for (const std::string& name : registered) EXPECT_TRUE(expected.count(name)) << "unexpected " << name;
}

}  // namespace
