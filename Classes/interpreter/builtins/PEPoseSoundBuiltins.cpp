/*
 * Lets a script switch the pose of its own instance, play or stop the sounds of that instance's
 * character, and set or read its volume. A sound is found by its literal or by a place counted
 * from 1, and both lookups lead to the same play, playAndWait or stop code. A lookup that finds
 * nothing gives null, and the built-in then does nothing. Apart from "@stopAllSounds", the
 * functions rely on the processor having an instance.
 */
#include "interpreter/builtins/PEPoseSoundBuiltins.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "editor/PEProgramEditor.h"
#include "interpreter/PEProcessor.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "script/PEValue.h"
#include "sound/PESound.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"

namespace {

using A = PEBuiltinArguments;
using Args = std::vector<PEValue*>;
using Name = const std::string&;
using Frame = PEProcessorStackState;

// A place counted from 1, cut toward zero, as a list index; -1 for a place
// before the first or too large to be one, so that it selects nothing.
int indexOfPlace(const PEValue* place) {
  const double whole = std::trunc(place->getNumber());
  // Written as a negation so that NaN, which fails both comparisons, also gives -1; the upper
  // bound keeps the conversion to int defined. 2.9 is cut to place 2 and gives index 1, while 0.9
  // is cut to 0 and gives -1.
  if (!(whole >= 1 && whole <= std::numeric_limits<int>::max())) return -1;
  return static_cast<int>(whole) - 1;
}

// ---- Poses ----

PEValue* nextPose(PEProcessor* processor, Name, Args&, Frame*) {
  processor->getInstance()->nextPose();
  return nullptr;
}

PEValue* setPose(PEProcessor* processor, Name, Args& args, Frame*) {
  const std::string& pose = A::read(args, 1)->getText();
  PEInstance* instance = processor->getInstance();
  // A pose literal selects by id; any other text is taken as a pose's name.
  if (PEValue::isPoseLiteral(pose)) {
    instance->setPoseById(PEValue::parsePoseId(pose));
  } else {
    instance->setPoseByName(pose);
  }
  return nullptr;
}

PEValue* setPoseIndex(PEProcessor* processor, Name, Args& args, Frame*) {
  // Only the int range is checked on the way, so setPoseIndex has to cope with -1 and with an
  // index past the last pose.
  processor->getInstance()->setPoseIndex(indexOfPlace(A::read(args, 1)));
  return nullptr;
}

// ---- Sounds ----

PESound* soundByLiteral(PEProcessor* processor, const PEValue* literal) {
  const std::string& text = literal->getText();
  PECharacter* character = processor->getInstance()->getCharacter();
  // The kind of literal is checked before its id is parsed. A plain sound name therefore finds
  // nothing, whereas setPose does accept a name.
  if (!character || !PEValue::isSoundLiteral(text)) return nullptr;
  return character->getSoundById(PEValue::parseSoundId(text));
}

PESound* soundByPlace(PEProcessor* processor, const PEValue* place) {
  PECharacter* character = processor->getInstance()->getCharacter();
  return character ? character->getSoundAt(indexOfPlace(place)) : nullptr;
}

void play(PEInstance* instance, PESound* sound) {
  // Music and effects have separate volumes on the playing instance, and the sound's bgm flag
  // picks between them. The sound must not be null; callers test that first.
  sound->play(instance, sound->bgm ? instance->bgmVolume : instance->soundVolume);
}

void playAndWait(PEProcessor* processor, PESound* sound) {
  // Without a sound the processor is not set waiting, so the script simply goes on.
  if (!sound) return;
  play(processor->getInstance(), sound);
  // Set before the early return below, because looping music has to leave the processor waiting
  // with no sleep to end it.
  processor->setWaiting(true);
  // Only music repeats; it holds its caller until the caller is stopped. An
  // effect plays once whatever its loop flag says, so its caller waits its
  // length rather than for ever.
  if (sound->bgm && sound->loop) return;
  processor->sleep(sound->getPlayableDuration());
}

PEValue* playSound(PEProcessor* processor, Name, Args& args, Frame*) {
  if (PESound* sound = soundByLiteral(processor, A::read(args, 1))) play(processor->getInstance(), sound);
  return nullptr;
}

PEValue* playSoundIndex(PEProcessor* processor, Name, Args& args, Frame*) {
  if (PESound* sound = soundByPlace(processor, A::read(args, 1))) play(processor->getInstance(), sound);
  return nullptr;
}

PEValue* playSoundAndWait(PEProcessor* processor, Name, Args& args, Frame*) {
  playAndWait(processor, soundByLiteral(processor, A::read(args, 1)));
  return nullptr;
}

PEValue* playSoundIndexAndWait(PEProcessor* processor, Name, Args& args, Frame*) {
  playAndWait(processor, soundByPlace(processor, A::read(args, 1)));
  return nullptr;
}

PEValue* stopSound(PEProcessor* processor, Name, Args& args, Frame*) {
  if (PESound* sound = soundByLiteral(processor, A::read(args, 1))) sound->stop();
  return nullptr;
}

PEValue* stopSoundByIndex(PEProcessor* processor, Name, Args& args, Frame*) {
  if (PESound* sound = soundByPlace(processor, A::read(args, 1))) sound->stop();
  return nullptr;
}

PEValue* stopAllSounds(PEProcessor*, Name, Args&, Frame*) {
  // Goes through the editor and not through the calling instance; without an editor nothing is
  // stopped.
  if (PEProgramEditor* editor = PEProgramEditor::getInstance()) editor->stopAllSounds();
  return nullptr;
}

// ---- Volume ----

PEValue* setSoundVolume(PEProcessor* processor, Name, Args& args, Frame*) {
  const float given = static_cast<float>(A::read(args, 1)->getNumber());
  // Turns a percentage into a fraction from 0 to 1: 50 gives 0.5, 150 gives 1 and -20 gives 0.
  const float volume = given < 0 ? 0.0f : std::min(given, 100.0f) / 100.0f;
  PEInstance* instance = processor->getInstance();
  // Both volumes receive the same value, which is why getSoundVolume can report bgmVolume alone.
  instance->setBgmVolume(volume);
  instance->setSoundVolume(volume);
  return nullptr;
}

PEValue* getSoundVolume(PEProcessor* processor, Name, Args&, Frame*) {
  // The fraction is cut, not rounded: a volume of 0.256 reads as 25.
  return A::number(std::trunc(static_cast<double>(processor->getInstance()->bgmVolume) * 100.0));
}

}  // namespace

void PEPoseSoundBuiltins::registerAll(PEBuiltinTable& table) {
  // emplace keeps an entry that already exists, so a name registered earlier would win over the
  // one given here.
  table.emplace("@nextPose", nextPose);
  table.emplace("@setPose", setPose);
  table.emplace("@setPoseIndex", setPoseIndex);
  table.emplace("@playSound", playSound);
  table.emplace("@playSoundAndWait", playSoundAndWait);
  table.emplace("@playSoundIndex", playSoundIndex);
  table.emplace("@playSoundIndexAndWait", playSoundIndexAndWait);
  table.emplace("@stopSound", stopSound);
  table.emplace("@stopSoundByIndex", stopSoundByIndex);
  table.emplace("@stopAllSounds", stopAllSounds);
  table.emplace("@setSoundVolume", setSoundVolume);
  table.emplace("@getSoundVolume", getSoundVolume);
}
