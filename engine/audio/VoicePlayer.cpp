#include "engine/audio/VoicePlayer.h"


#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

namespace engine {
namespace {

constexpr const char* kPositionKey = "voice_player_position";

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }

}  // namespace

VoicePlayer* VoicePlayer::sharedInstance() {
  // The first call makes it; a static's initialisation is locked, so two
  // threads never make two.
  static VoicePlayer* instance = new VoicePlayer();
  return instance;
}

void VoicePlayer::startPlayback(const std::string& path, double startTime, double /*endTime*/,
                                CompleteCallback onComplete, double interval, IntervalCallback onInterval) {
  stopPlayback();
  // A file that cannot be opened leaves no sound: the position reads 0 and
  // the completion waits for the next stop. The engine loads on a worker, so
  // the file is tried here first to know at once.
  _audioID = getDuration(path) > 0.0f ? AudioEngine::play2d(path) : AudioEngine::INVALID_AUDIO_ID;
  if (_audioID != AudioEngine::INVALID_AUDIO_ID) {
    _startTime = startTime;
    _startPending = startTime > 0.0;
    AudioEngine::setFinishCallback(_audioID, [this](int audioID, const std::string&) {
      if (audioID == _audioID) audioPlayerDidFinishPlaying(true);
    });
    // The engine decodes the file before it can seek; until then the start
    // time is applied once per frame.
    if (_startPending) scheduler()->schedulePerFrame([this](float) { applyStartTime(); }, this, 0, false);
  }
  _onPlaybackComplete = std::move(onComplete);
  if (interval > 0.0) {
    _onPlaybackInterval = std::move(onInterval);
    scheduler()->schedule(
        [this](float) {
          if (_onPlaybackInterval) _onPlaybackInterval(getVoicePlaybackPosition());
        },
        this, static_cast<float>(interval), false, kPositionKey);
  }
}

void VoicePlayer::applyStartTime() {
  const AudioInstanceState state = AudioEngine::getState(_audioID);
  if (state == AudioInstanceState::Initializing) return;
  if (state != AudioInstanceState::Error)
    AudioEngine::setCurrentTime(_audioID, static_cast<float>(_startTime));
  _startPending = false;
  scheduler()->unscheduleUpdate(this);
}

void VoicePlayer::stopPlayback() {
  Scheduler* engineScheduler = scheduler();
  engineScheduler->unschedule(kPositionKey, this);
  engineScheduler->unscheduleUpdate(this);
  _startPending = false;
  if (_audioID != AudioEngine::INVALID_AUDIO_ID) {
    const int audioID = _audioID;
    _audioID = AudioEngine::INVALID_AUDIO_ID;
    if (AudioEngine::getState(audioID) != AudioInstanceState::Error) AudioEngine::stop(audioID);
  }
  _onPlaybackInterval = nullptr;
  if (_onPlaybackComplete) {
    // Cleared before the call, so the completion may start the next playback.
    CompleteCallback onComplete = std::move(_onPlaybackComplete);
    _onPlaybackComplete = nullptr;
    onComplete();
  }
}

float VoicePlayer::getVoicePlaybackPosition() const {
  if (_audioID == AudioEngine::INVALID_AUDIO_ID) return 0.0f;
  if (_startPending) return static_cast<float>(_startTime);
  return AudioEngine::getCurrentTime(_audioID);
}

float VoicePlayer::getDuration(const std::string& path) const {
  AudioDecoder decoder;
  if (!decoder.open(path.c_str()) || decoder.getSampleRate() == 0) return 0.0f;
  return static_cast<float>(static_cast<double>(decoder.getTotalFrames()) / decoder.getSampleRate());
}

void VoicePlayer::audioPlayerDidFinishPlaying(bool /*successfully*/) { stopPlayback(); }

}  // namespace engine
