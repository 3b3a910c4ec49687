/*
 * Passes sound calls on to AudioEngine, after joining the thread that may still be opening the
 * device, and keeps two bounded records for tests. Music and effects share the helpers play, stop
 * and setVolume, whose music flag picks the default volume and marks the record. The records have
 * no lock of their own and rely on the facade being called from one thread; the mutex guards only
 * the opening thread.
 */
#include "sound/PEAudio.h"

#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/audio/AudioEngine.h"
#include "settings/Settings.h"

using engine::AudioEngine;

namespace {

// Long enough for any test's look at what happened, short enough that a
// running application never notices it.
constexpr size_t kRecordLimit = 4096;

std::deque<PEAudio::Event>& events() {
  static std::deque<PEAudio::Event> list;
  return list;
}

std::vector<std::string>& preloadedEffects() {
  static std::vector<std::string> list;
  return list;
}

// The device openInBackground is opening. The engine is not made for two
// threads, so every call into it waits for the opening to end first.
struct Opening {
  std::mutex mutex;
  std::thread thread;
  // Destroying a std::thread that is still joinable ends the program, so an opening nobody waited
  // for is joined at exit.
  ~Opening() {
    if (thread.joinable()) thread.join();
  }
};

Opening& opening() {
  static Opening state;
  return state;
}

// The join runs under the mutex, so a second caller is also held until the opening has ended.
// Afterwards the thread is no longer joinable and later calls cost just a lock.
void waitForOpening() {
  Opening& state = opening();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (state.thread.joinable()) state.thread.join();
}

void record(PEAudio::Event event) {
  std::deque<PEAudio::Event>& list = events();
  list.push_back(std::move(event));
  if (list.size() > kRecordLimit) list.pop_front();
}

// Read at every call, so a change in the volume menu reaches the next play.
float defaultVolume(bool music) {
  const Settings* settings = Settings::getInstance();
  return music ? settings->volumeBGM : settings->volumeSE;
}

// Only a negative volume means the default: with a setting of 0.6, -1 gives 0.6, while 0 stays 0
// and is silent.
float orDefault(float volume, float fallback) { return volume < 0.0f ? fallback : volume; }

int play(bool music, const std::string& path, bool loop, float volume) {
  waitForOpening();
  const float resolved = orDefault(volume, defaultVolume(music));
  const int id = AudioEngine::play2d(path, loop, resolved);
  // Recorded after the engine call because the id comes from it; a failed play is recorded too.
  // The volume is kept as passed, so a test can tell the default from an explicit level.
  record({PEAudio::Event::PLAY, music, id, path, loop, volume});
  return id;
}

void stop(bool music, int id) {
  waitForOpening();
  record({PEAudio::Event::STOP, music, id, std::string(), false, -1.0f});
  AudioEngine::stop(id);
}

void setVolume(bool music, int id, float volume) {
  waitForOpening();
  record({PEAudio::Event::VOLUME, music, id, std::string(), false, volume});
  AudioEngine::setVolume(id, orDefault(volume, defaultVolume(music)));
}

}  // namespace

bool PEAudio::lazyInit() {
  waitForOpening();
  return AudioEngine::lazyInit();
}

void PEAudio::end() {
  waitForOpening();
  AudioEngine::end();
}

void PEAudio::openInBackground(const Callback& opened) {
  Opening& state = opening();
  std::lock_guard<std::mutex> lock(state.mutex);
  // Assigning to a joinable std::thread would end the program. The thread stays joinable after it
  // has finished, until another call of the facade joins it, so a second opening before that is
  // ignored as well.
  if (state.thread.joinable()) return;
  state.thread = std::thread([opened] {
    // Calls the engine directly, since PEAudio::lazyInit would wait for this very thread. For the
    // same reason opened must not call the facade.
    const bool ready = AudioEngine::lazyInit();
    if (opened) opened(ready);
  });
}

int PEAudio::playMusic(const std::string& path, bool loop, float volume) { return play(true, path, loop, volume); }

void PEAudio::stopMusic(int id) { stop(true, id); }

void PEAudio::pauseMusic(int id) {
  waitForOpening();
  AudioEngine::pause(id);
}

void PEAudio::resumeMusic(int id) {
  waitForOpening();
  AudioEngine::resume(id);
}

// Asks the engine, not the settings, so a track in mid-fade reports its present level;
// PEBgmManager starts a fade-out from it.
float PEAudio::getMusicVolume(int id) {
  waitForOpening();
  return AudioEngine::getVolume(id);
}

void PEAudio::setMusicVolume(int id, float volume) { setVolume(true, id, volume); }

void PEAudio::preloadMusic(const std::string& path, const Callback& callback) {
  waitForOpening();
  AudioEngine::preload(path, callback);
}

void PEAudio::uncacheMusic(const std::string& path) {
  waitForOpening();
  AudioEngine::uncache(path);
}

int PEAudio::playEffect(const std::string& path, bool loop, float volume) { return play(false, path, loop, volume); }

void PEAudio::stopEffect(int id) { stop(false, id); }

void PEAudio::pauseEffect(int id) {
  waitForOpening();
  AudioEngine::pause(id);
}

void PEAudio::resumeEffect(int id) {
  waitForOpening();
  AudioEngine::resume(id);
}

float PEAudio::getEffectVolume(int id) {
  waitForOpening();
  return AudioEngine::getVolume(id);
}

void PEAudio::setEffectVolume(int id, float volume) { setVolume(false, id, volume); }

void PEAudio::preloadEffect(const std::string& path, const Callback& callback) {
  waitForOpening();
  // Bounded as the events are: a program may preload in a loop.
  std::vector<std::string>& preloaded = preloadedEffects();
  if (preloaded.size() >= kRecordLimit) preloaded.erase(preloaded.begin());
  preloaded.push_back(path);
  AudioEngine::preload(path, callback);
}

void PEAudio::uncacheEffect(const std::string& path) {
  waitForOpening();
  AudioEngine::uncache(path);
}

void PEAudio::pauseAll() {
  waitForOpening();
  AudioEngine::pauseAll();
}

void PEAudio::resumeAll() {
  waitForOpening();
  AudioEngine::resumeAll();
}

void PEAudio::stopAll() {
  waitForOpening();
  AudioEngine::stopAll();
}

void PEAudio::setFinishCallback(int id, const FinishCallback& callback) {
  waitForOpening();
  AudioEngine::setFinishCallback(id, callback);
}

float PEAudio::defaultMusicVolume() { return defaultVolume(true); }

float PEAudio::defaultEffectVolume() { return defaultVolume(false); }

// Drops what it does not return: music plays, stops and volume changes are gone from the record
// afterwards, so a test that needs them calls takeEvents instead.
std::vector<PEAudio::EffectRequest> PEAudio::takeRequests() {
  std::vector<EffectRequest> effects;
  for (const Event& event : takeEvents()) {
    if (event.kind == Event::PLAY && !event.music) effects.push_back({event.path, event.loop, event.volume});
  }
  return effects;
}

std::vector<std::string> PEAudio::takePreloadedEffects() {
  std::vector<std::string> taken;
  taken.swap(preloadedEffects());
  return taken;
}

std::vector<PEAudio::Event> PEAudio::takeEvents() {
  std::vector<Event> taken(events().begin(), events().end());
  events().clear();
  return taken;
}
