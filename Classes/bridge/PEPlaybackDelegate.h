// What hears of a voice playback: its position while it plays and its end.
#pragma once

#include "platform/WatchedDelegate.h"

class PEPlaybackDelegate : public platform::WatchedDelegate {
 public:
  virtual void onPlaybackInterval(float position) = 0;
  // Playback ended or was stopped.
  virtual void onPlaybackComplete() = 0;

 protected:
  // Callers never delete a delegate through this interface.
  ~PEPlaybackDelegate() = default;
};
