// Plays a sound file through the audio engine from a start time, reports the
// position at a fixed interval and reports the end. One playback at a time:
// a new one ends the running one, answering it first. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace engine {

class VoicePlayer {
 public:
  using CompleteCallback = std::function<void()>;
  using IntervalCallback = std::function<void(float position)>;

  // The player of the process, made on first use and never released.
  static VoicePlayer* sharedInstance();

  // Plays from startTime to the end of the file; the end time is not applied
  // (the sound editor stops playback itself once the position passes it).
  void startPlayback(const std::string& path, double startTime, double endTime, CompleteCallback onComplete,
                     double interval, IntervalCallback onInterval);
  // Stops the sound and answers the stored completion, once.
  void stopPlayback();
  // Seconds from the start of the file; 0 without a sound.
  float getVoicePlaybackPosition() const;
  // The file's length in seconds; 0 when it cannot be opened.
  float getDuration(const std::string& path) const;

  // The audio engine ended the sound.
  void audioPlayerDidFinishPlaying(bool successfully);

 private:
  VoicePlayer() = default;
  // Applies the start time as soon as the engine has the sound ready.
  void applyStartTime();

  int _audioID = -1;
  double _startTime = 0.0;
  bool _startPending = false;
  CompleteCallback _onPlaybackComplete;
  IntervalCallback _onPlaybackInterval;
};

}  // namespace engine
