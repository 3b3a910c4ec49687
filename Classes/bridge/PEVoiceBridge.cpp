#include "bridge/PEVoiceBridge.h"

#include "engine/audio/AudioAnalyzer.h"
#include "engine/audio/VoiceEditor.h"
#include "engine/audio/VoicePlayer.h"
#include "engine/audio/VoiceRecorder.h"

// The bridge keeps no delegate of its own: each request carries its delegate
// in the callbacks it hands to the service.

bool canRecordVoice() { return true; }

void startVoiceRecording(const std::string& path, PERecordDelegate* delegate, double interval) {
  engine::VoiceRecorder::sharedInstance()->startRecording(
      path,
      [delegate](const std::string& done) {
        if (delegate != nullptr) delegate->onRecordComplete(done);
      },
      interval,
      [delegate](float levelDB, float level) {
        if (delegate != nullptr) delegate->onRecordInterval(levelDB, level);
      });
}

void stopVoiceRecording() { engine::VoiceRecorder::sharedInstance()->stopRecording(); }

void startVoicePlayback(const std::string& path, PEPlaybackDelegate* delegate, double interval,
                        double startTime, double endTime) {
  engine::VoicePlayer::sharedInstance()->startPlayback(
      path, startTime, endTime,
      [delegate] {
        if (delegate != nullptr) delegate->onPlaybackComplete();
      },
      interval,
      [delegate](float position) {
        if (delegate != nullptr) delegate->onPlaybackInterval(position);
      });
}

void stopVoicePlayback() { engine::VoicePlayer::sharedInstance()->stopPlayback(); }

float getVoicePlaybackPosition() { return engine::VoicePlayer::sharedInstance()->getVoicePlaybackPosition(); }

float getSoundDuration(const std::string& path) {
  return engine::VoicePlayer::sharedInstance()->getDuration(path);
}

void readSoundSamples(const std::string& path, PEReadSamplesDelegate* delegate, unsigned targetSamples,
                      double startTime, double endTime) {
  engine::AudioAnalyzer::sharedInstance()->readSamples(
      path, startTime, endTime, targetSamples,
      [delegate](const float* levels, unsigned count, float minimum, float maximum) {
        if (delegate != nullptr) delegate->onReadSamples(levels, count, minimum, maximum);
      });
}

bool canTrimSound(const std::string& /*path*/) { return true; }

void trimSound(const std::string& inPath, const std::string& outPath, PETrimDelegate* delegate,
               double startTime, double endTime) {
  engine::VoiceEditor::sharedInstance()->trimSound(inPath, outPath, startTime, endTime,
                                                   [delegate](const std::string& done) {
                                                     if (delegate != nullptr) delegate->onTrimComplete(done);
                                                   });
}
