#include "sound/PEAudio.h"

namespace {

std::vector<PEAudio::Event>& events() {
  static std::vector<PEAudio::Event> list;
  return list;
}

// Ids are never given twice in a run, so a stop or volume change names one play.
int nextId() {
  static int last = 0;
  return ++last;
}

int play(bool music, const std::string& path, bool loop, float volume) {
  const int id = nextId();
  events().push_back({PEAudio::Event::PLAY, music, id, path, loop, volume});
  return id;
}

void record(PEAudio::Event::Kind kind, bool music, int id, float volume) {
  events().push_back({kind, music, id, std::string(), false, volume});
}

}  // namespace

int PEAudio::playEffect(const std::string& path, bool loop, float volume) { return play(false, path, loop, volume); }

void PEAudio::stopEffect(int id) { record(Event::STOP, false, id, -1.0f); }

void PEAudio::setEffectVolume(int id, float volume) { record(Event::VOLUME, false, id, volume); }

int PEAudio::playMusic(const std::string& path, bool loop, float volume) { return play(true, path, loop, volume); }

void PEAudio::stopMusic(int id) { record(Event::STOP, true, id, -1.0f); }

void PEAudio::setMusicVolume(int id, float volume) { record(Event::VOLUME, true, id, volume); }

std::vector<PEAudio::EffectRequest> PEAudio::takeRequests() {
  std::vector<EffectRequest> effects;
  for (const Event& event : takeEvents()) {
    if (event.kind == Event::PLAY && !event.music) effects.push_back({event.path, event.loop, event.volume});
  }
  return effects;
}

std::vector<PEAudio::Event> PEAudio::takeEvents() {
  std::vector<Event> taken;
  taken.swap(events());
  return taken;
}
