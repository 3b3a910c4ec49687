// The sound editor's way to the voice services: recording, playback, trimming
// and waveform reading. Main thread only; every delegate is called on the
// main thread. A delegate is not owned: the caller keeps it alive until its
// request has been answered. Times are in seconds.
#pragma once

#include <string>

#include "bridge/PEPlaybackDelegate.h"
#include "bridge/PEReadSamplesDelegate.h"
#include "bridge/PERecordDelegate.h"
#include "bridge/PETrimDelegate.h"

bool canRecordVoice();
// Ignored while a recording runs; the levels arrive every interval seconds.
void startVoiceRecording(const std::string& path, PERecordDelegate* delegate, double interval);
void stopVoiceRecording();

// Plays from the start time to the end of the file (the end time is not
// applied); a running playback is ended and answered first.
void startVoicePlayback(const std::string& path, PEPlaybackDelegate* delegate, double interval,
                        double startTime, double endTime);
void stopVoicePlayback();
float getVoicePlaybackPosition();
// 0 when the file cannot be opened.
float getSoundDuration(const std::string& path);

void readSoundSamples(const std::string& path, PEReadSamplesDelegate* delegate, unsigned targetSamples,
                      double startTime, double endTime);

bool canTrimSound(const std::string& path);
void trimSound(const std::string& inPath, const std::string& outPath, PETrimDelegate* delegate,
               double startTime, double endTime);
