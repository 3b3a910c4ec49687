/*
 * Turns beats, notes and drums from a script into calls on the synthesizer. The note and drum
 * built-ins and the rest first fetch the synthesizer of the processor's instance, then convert
 * beats to seconds at its current tempo; the waiting ones also make the processor rest for that
 * time. The instrument is kept on the instance, so setting it affects the notes that instance
 * loads or plays afterwards. System sound effects bypass the synthesizer and go to PEAudio.
 */
#include "interpreter/builtins/PEMusicBuiltins.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/FileUtils.h"
#include "interpreter/PEProcessor.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "script/PEValue.h"
#include "sound/PEAudio.h"
#include "sound/PESynthesizer.h"
#include "stage/PEInstance.h"
#include "utils/PELog.h"
#include "utils/PEPathUtils.h"

namespace {

using A = PEBuiltinArguments;
using Args = std::vector<PEValue*>;
using Name = const std::string&;
using Frame = PEProcessorStackState;

double limited(float x, double low, double high) {
  // NaN needs its own case: std::clamp would return it unchanged, as its comparisons with NaN are
  // both false.
  if (std::isnan(x)) return high;
  return std::clamp(static_cast<double>(x), low, high);
}

float numberArgument(const Args& args, size_t n) { return static_cast<float>(A::read(args, n)->getNumber()); }

// The synthesizer every music built-in acts through; null leaves them doing
// nothing, without waiting.
PESynthesizer* synthesizerOf(PEProcessor* processor) {
  PEInstance* instance = processor->getInstance();
  // A non-null result also proves that the instance exists, which is why callers read its
  // instrument without another test.
  return instance ? instance->getSynthesizer() : nullptr;
}

// The synthesizer must not be null. The tempo is read once, at the call, so a later change of
// tempo does not alter a length already worked out.
float beatsToSeconds(PESynthesizer* synthesizer, const Args& args, size_t n) {
  return PEMusicBuiltins::secondsOf(numberArgument(args, n), synthesizer->tempo);
}

void playNotes(PEProcessor* processor, PESynthesizer* synthesizer, const PEValue* notes, float seconds) {
  const std::string& instrument = processor->getInstance()->instrument;
  synthesizer->playNotes(instrument, notes, seconds, 1.0f);
}

void playDrum(PESynthesizer* synthesizer, const Args& args) {
  // The second argument is a percentage: 50 becomes 0.5. It is not limited here.
  synthesizer->playDrumValue(A::read(args, 1), numberArgument(args, 2) / 100.0f);
}

PEValue* setInstrument(PEProcessor* processor, Name, Args& args, Frame*) {
  if (PEInstance* instance = processor->getInstance()) instance->setInstrument(A::read(args, 1));
  return nullptr;
}

PEValue* loadNote(PEProcessor* processor, Name, Args& args, Frame*) {
  PESynthesizer* synthesizer = synthesizerOf(processor);
  if (synthesizer == nullptr) return nullptr;
  const float seconds = beatsToSeconds(synthesizer, args, 2);
  const std::string& instrument = processor->getInstance()->instrument;
  // The length goes into the preparation too, so loading should name the same beats as the later
  // playing for both to ask for the same notes.
  PESynthesizer::prepareNotes(instrument, A::read(args, 1), seconds);
  return nullptr;
}

PEValue* playNote(PEProcessor* processor, Name, Args& args, Frame*) {
  PESynthesizer* synthesizer = synthesizerOf(processor);
  if (synthesizer) playNotes(processor, synthesizer, A::read(args, 1), beatsToSeconds(synthesizer, args, 2));
  return nullptr;
}

// The wait starts before the sound is scheduled, so that with the music thread
// off a note played at once still leaves its script waiting for its length.
PEValue* playNoteAndWait(PEProcessor* processor, Name, Args& args, Frame*) {
  PESynthesizer* synthesizer = synthesizerOf(processor);
  if (synthesizer == nullptr) return nullptr;
  const float seconds = beatsToSeconds(synthesizer, args, 2);
  processor->rest(seconds);
  playNotes(processor, synthesizer, A::read(args, 1), seconds);
  return nullptr;
}

PEValue* loadDrum(PEProcessor* processor, Name, Args& args, Frame*) {
  // Preparing a drum needs nothing from the synthesizer; it is fetched only so that loading, like
  // playing, does nothing without one.
  if (synthesizerOf(processor)) PESynthesizer::prepareDrumValue(A::read(args, 1));
  return nullptr;
}

PEValue* playDrumNow(PEProcessor* processor, Name, Args& args, Frame*) {
  if (PESynthesizer* synthesizer = synthesizerOf(processor)) playDrum(synthesizer, args);
  return nullptr;
}

PEValue* playDrumAndWait(PEProcessor* processor, Name, Args& args, Frame*) {
  PESynthesizer* synthesizer = synthesizerOf(processor);
  if (synthesizer == nullptr) return nullptr;
  // The beats are the third argument here, since the second is the percentage playDrum reads. As
  // with notes, the rest begins before the sound.
  processor->rest(beatsToSeconds(synthesizer, args, 3));
  playDrum(synthesizer, args);
  return nullptr;
}

PEValue* rest(PEProcessor* processor, Name, Args& args, Frame*) {
  if (PESynthesizer* synthesizer = synthesizerOf(processor))
    processor->rest(beatsToSeconds(synthesizer, args, 1));
  return nullptr;
}

PEValue* playSystemSoundEffect(PEProcessor*, Name, Args& args, Frame*) {
  const std::string& path = A::read(args, 1)->getText();
  // A program names the application's own effects, the files under se/; any other file of
  // the machine stays out of its reach.
  if (!isRelativePathInside(path) ||
      engine::FileUtils::getInstance()->fullPathForFilename(path).empty()) {
    // A refused path is logged and the script carries on without a sound or an error.
    PELog("@playSystemSoundEffect: ignored \"%s\", not a sound of the application's resources", path.c_str());
    return nullptr;
  }
  PEAudio::playEffect(path, false, -1.0f);
  return nullptr;
}

}  // namespace

float PEMusicBuiltins::secondsOf(float beats, float tempo) {
  // Four beats at tempo 120 last 4 * 60 / 120 = 2 seconds. Limiting the tempo to at least 20 rules
  // out a division by zero and, with at most 100 beats, keeps the result within 300 seconds;
  // negative beats give 0.
  return static_cast<float>(limited(beats, 0.0, 100.0) * 60.0 / limited(tempo, 20.0, 500.0));
}

// Unlike an assignment, emplace leaves an entry already registered under the same name in place.
void PEMusicBuiltins::registerAll(PEBuiltinTable& table) {
  table.emplace("@setInstrument", setInstrument);
  table.emplace("@loadNote", loadNote);
  table.emplace("@playNote", playNote);
  table.emplace("@playNoteAndWait", playNoteAndWait);
  table.emplace("@loadDrum", loadDrum);
  table.emplace("@playDrum", playDrumNow);
  table.emplace("@playDrumAndWait", playDrumAndWait);
  table.emplace("@rest", rest);
  table.emplace("@playSystemSoundEffect", playSystemSoundEffect);
}
