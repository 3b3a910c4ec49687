/*
 * Plays each new track on the channel the last one did not use and can crossfade the two. For a
 * fade, play starts the track at volume 0 and schedules step, which sets both volumes each frame
 * from the elapsed clock time. A channel holds its play's id, or -1 when silent, and is checked
 * before each use, so a track that ends during a fade simply drops out of it.
 */
#include "sound/PEBgmManager.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "sound/PEAudio.h"
#include "utils/PETimeUtils.h"

namespace {

const char* const kCrossfadeKey = "BgmManager";

PEBgmManager::Clock& crossfadeClock() {
  static PEBgmManager::Clock current;
  return current;
}

int64_t nowMillis() { return crossfadeClock() ? crossfadeClock()() : getCurrentTimeMillis(); }

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

}  // namespace

PEBgmManager* PEBgmManager::create() { return new (std::nothrow) PEBgmManager(); }

PEBgmManager::~PEBgmManager() {
  // Released by the application object after the frame loop ended the director.
  if (engine::Director* director = engine::Director::existingInstance()) {
    director->getScheduler()->unschedule(kCrossfadeKey, this);
  }
  stopChannel(0);
  stopChannel(1);
}

void PEBgmManager::setClock(Clock source) { crossfadeClock() = std::move(source); }

void PEBgmManager::stopChannel(int channel) {
  if (_channels[channel] == -1) return;
  PEAudio::stopMusic(_channels[channel]);
  _channels[channel] = -1;
}

void PEBgmManager::play(const std::string& path, bool loop, float fade) {
  const float target = PEAudio::defaultMusicVolume();
  const int previous = _current;
  // The first play takes channel 0, then the channels alternate. An empty path moves on too, to a
  // channel that stays silent.
  const int next = previous == -1 ? 0 : 1 - previous;
  _current = next;
  // A crossfade in progress is abandoned where it stands.
  if (scheduler()->isScheduled(kCrossfadeKey, this)) scheduler()->unschedule(kCrossfadeKey, this);

  if (fade <= 0.0f) {
    if (previous >= 0) stopChannel(previous);
    stopChannel(next);
    if (!path.empty()) _channels[next] = playAndCheckFinish(path, loop, target);
    return;
  }

  // This channel can still hold the track an abandoned crossfade was fading out. With A on 0 and B
  // rising on 1, playing C cuts A off, and B falls from the level it had reached.
  stopChannel(next);
  const int64_t now = nowMillis();
  // A muted user volume starts nothing; the old track still fades out.
  if (!path.empty() && target > std::numeric_limits<float>::epsilon()) {
    _channels[next] = playAndCheckFinish(path, loop, 0.0f);
  }
  float previousStart = target;
  if (previous >= 0 && _channels[previous] != -1) previousStart = PEAudio::getMusicVolume(_channels[previous]);
  const Crossfade crossfade{fade, now, now + static_cast<int64_t>(fade * 1.5f * 1000.0f), previous, target,
                            previousStart};
  scheduler()->schedule([this, crossfade](float) { step(crossfade); }, this, 0.0f, false, kCrossfadeKey);
}

// With fade 2, target 0.8 and previousStart 0.5, t is 0.25 after 500 ms, so the old track is at
// 0.375 and the new one at 0.2. At 2000 ms they are at 0 and 0.8, and the first frame after 3000
// ms stops the old one. The clamp keeps t in range if the clock jumps.
void PEBgmManager::step(const Crossfade& crossfade) {
  const int64_t now = nowMillis();
  const float t = std::clamp(static_cast<float>(now - crossfade.start) / (crossfade.fade * 1000.0f), 0.0f, 1.0f);
  const int previous = crossfade.previous;
  if (previous >= 0 && _channels[previous] != -1) {
    PEAudio::setMusicVolume(_channels[previous], (1.0f - t) * crossfade.previousStart);
  }
  if (_current >= 0 && _channels[_current] != -1) PEAudio::setMusicVolume(_channels[_current], t * crossfade.target);
  if (now > crossfade.end) {
    if (previous >= 0) stopChannel(previous);
    if (_current >= 0 && _channels[_current] != -1) PEAudio::setMusicVolume(_channels[_current], crossfade.target);
    // Comes last because crossfade refers into the scheduled lambda, which unscheduling may
    // destroy.
    scheduler()->unschedule(kCrossfadeKey, this);
  }
}

int PEBgmManager::playAndCheckFinish(const std::string& path, bool loop, float volume) {
  const int id = PEAudio::playMusic(path, loop, volume);
  if (!loop && id != -1) {
    // The manager outlives its plays: its destructor stops both channels,
    // which ends them without a finish callback.
    PEAudio::setFinishCallback(id, [this](int finished, const std::string&) {
      // Matching by id leaves a channel alone when it has since been given another track.
      if (_channels[0] == finished) {
        _channels[0] = -1;
      } else if (_channels[1] == finished) {
        _channels[1] = -1;
      }
    });
  }
  return id;
}

// A running crossfade sets its own volumes again at its next frame, so a volume given here lasts
// only when none is running.
void PEBgmManager::setVolume(float volume) {
  for (int id : _channels) {
    if (id != -1) PEAudio::setMusicVolume(id, volume);
  }
}
