/*
 * Passes each request to one of four shared audio services and turns the service's callbacks into
 * calls on the asker's delegate. Start functions return at once with no result; success, failure
 * and progress arrive only through the delegate. The stop and position functions name no request,
 * so they act on whatever the shared recorder or player is doing, whoever started it.
 */
#include "bridge/PEVoiceBridge.h"

#include "engine/audio/AudioAnalyzer.h"
#include "engine/audio/VoiceEditor.h"
#include "engine/audio/VoicePlayer.h"
#include "engine/audio/VoiceRecorder.h"

// The bridge keeps no delegate of its own: each request carries its delegate
// in the callbacks it hands to the service, through a handle that reaches it
// only while it lives, since an answer may come after its asker went.

using platform::DelegateHandle;

// A constant answer: neither a microphone nor a permission is looked at here, so a recording can
// still fail and report an empty path.
bool canRecordVoice() { return true; }

void startVoiceRecording(const std::string& path, PERecordDelegate* delegate, double interval) {
  // The end and the levels are separate callbacks, and each holds its own handle, so either one
  // can find the delegate gone without affecting the other.
  engine::VoiceRecorder::sharedInstance()->startRecording(
      path,
      [asker = DelegateHandle<PERecordDelegate>(delegate)](const std::string& done) {
        if (PERecordDelegate* live = asker.get()) live->onRecordComplete(done);
      },
      interval,
      [asker = DelegateHandle<PERecordDelegate>(delegate)](float levelDB, float level) {
        if (PERecordDelegate* live = asker.get()) live->onRecordInterval(levelDB, level);
      });
}

void stopVoiceRecording() { engine::VoiceRecorder::sharedInstance()->stopRecording(); }

void startVoicePlayback(const std::string& path, PEPlaybackDelegate* delegate, double interval,
                        double startTime, double endTime) {
  // The service takes the times before the callbacks, while this function takes them last. Start,
  // end and interval are all doubles, so a mix-up would still compile.
  engine::VoicePlayer::sharedInstance()->startPlayback(
      path, startTime, endTime,
      [asker = DelegateHandle<PEPlaybackDelegate>(delegate)] {
        if (PEPlaybackDelegate* live = asker.get()) live->onPlaybackComplete();
      },
      interval,
      [asker = DelegateHandle<PEPlaybackDelegate>(delegate)](float position) {
        if (PEPlaybackDelegate* live = asker.get()) live->onPlaybackInterval(position);
      });
}

void stopVoicePlayback() { engine::VoicePlayer::sharedInstance()->stopPlayback(); }

float getVoicePlaybackPosition() { return engine::VoicePlayer::sharedInstance()->getVoicePlaybackPosition(); }

float getSoundDuration(const std::string& path) {
  return engine::VoicePlayer::sharedInstance()->getDuration(path);
}

void readSoundSamples(const std::string& path, PEReadSamplesDelegate* delegate, unsigned targetSamples,
                      double startTime, double endTime) {
  // targetSamples follows the times here but precedes them in this function's own parameters. The
  // numbers convert into each other silently, so the order has to be checked by eye.
  engine::AudioAnalyzer::sharedInstance()->readSamples(
      path, startTime, endTime, targetSamples,
      [asker = DelegateHandle<PEReadSamplesDelegate>(delegate)](const float* levels, unsigned count,
                                                                float minimum, float maximum) {
        // The levels are handed on without a copy; a delegate that needs them later has to copy
        // them inside this call.
        if (PEReadSamplesDelegate* live = asker.get()) live->onReadSamples(levels, count, minimum, maximum);
      });
}

bool canTrimSound(const std::string& /*path*/) { return true; }

void trimSound(const std::string& inPath, const std::string& outPath, PETrimDelegate* delegate,
               double startTime, double endTime) {
  engine::VoiceEditor::sharedInstance()->trimSound(
      inPath, outPath, startTime, endTime,
      [asker = DelegateHandle<PETrimDelegate>(delegate)](const std::string& done) {
        if (PETrimDelegate* live = asker.get()) {
          // The path is passed on unchanged, so the delegate tells a failed trim by the empty
          // text.
          live->onTrimComplete(done);
        }
      });
}
