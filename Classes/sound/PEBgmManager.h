// Background music on two alternating music channels, so that one track can
// fade into the next.
//
// A crossfade is one keyed per-frame timer of the manager: the new track rises
// from silence to the user's music volume over the fade time while the old one
// falls to silence, and the old one is stopped half a fade time later. Main
// thread only: plays, the timer and the finish callbacks all run there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Ref.h"

class PEBgmManager : public engine::Ref {
 public:
  // Both channels silent, no current channel; the caller owns the reference.
  static PEBgmManager* create();
  ~PEBgmManager() override;

  // Plays the file on the other channel, with a crossfade when fade (seconds)
  // is above 0, else cutting over at once. An empty path plays nothing new,
  // so it fades the music out (or stops it).
  void play(const std::string& path, bool loop, float fade);
  // Plays the file as music; a one-shot track marks its channel silent when
  // it ends by itself.
  int playAndCheckFinish(const std::string& path, bool loop, float volume);
  bool isPlaying() const { return _channels[0] != -1 || _channels[1] != -1; }
  // Sets the volume of every channel that plays (negative: the user's volume).
  void setVolume(float volume);

  int getChannelId(int channel) const { return _channels[channel]; }
  int getCurrentChannel() const { return _current; }

  // The wall clock in milliseconds the crossfade is timed by; null goes back
  // to the system clock. For tests.
  using Clock = std::function<int64_t()>;
  static void setClock(Clock clock);

 private:
  PEBgmManager() = default;
  struct Crossfade {
    float fade;
    int64_t start;
    int64_t end;
    int previous;
    float target;
    float previousStart;
  };
  void step(const Crossfade& crossfade);
  void stopChannel(int channel);

  int _channels[2] = {-1, -1};
  int _current = -1;
};
