// Records the voice from the default input (44.1 kHz, mono, 16-bit) into the
// temporary file "tmp.aiff" in the data root, reports the level at a fixed
// interval, and on stop converts the recording to AAC in an M4A file at the
// requested path. Main thread only; the samples arrive on a capture thread
// and the conversion runs on a worker, and every answer comes back to the
// main thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/AiffWriter.h"
#include "engine/audio/VoiceCaptureSource.h"

namespace engine {

class Scheduler;

class VoiceRecorder {
 public:
  // The finished M4A file's path, or the empty text when recording failed.
  using CompleteCallback = std::function<void(const std::string& path)>;
  // The largest average level since the last report, in dB and linear.
  using IntervalCallback = std::function<void(float levelDB, float level)>;

  static constexpr uint32_t kSampleRate = 44100;
  // 0.1 s of 2-byte frames: the size in bytes of each capture buffer.
  static constexpr uint32_t kFrameSize = 8820;
  static constexpr double kStartDelay = 0.1;
  static constexpr double kFloorDB = -100.0;

  // The recorder of the process, made on first use and never released.
  static VoiceRecorder* sharedInstance();

  // Ignored while a recording runs or is about to start; otherwise the
  // recording starts 0.1 s later. The level callback runs every interval
  // seconds while recording (never when the interval is not above 0).
  void startRecording(const std::string& path, CompleteCallback onComplete, double interval,
                      IntervalCallback onInterval);
  // Ends a running recording and answers its completion once the M4A file
  // is written (or failed); does nothing when none runs.
  void stopRecording();
  bool isRecording() const { return _recording; }

  // "tmp.aiff" in the data root.
  static std::string tmppath();

  // The largest reading since the previous call, or the previous answer
  // again when none rose above the floor (0, and -100 dB).
  double peakPower();
  double peakPowerDB();

 private:
  VoiceRecorder() = default;

  void requestRecording();
  // Opens the input and the file and starts capturing.
  void startRecording();
  void notifyRecordingFailed();
  void captureLoop();
  void handleBuffer(int16_t* samples, size_t frames);
  void releaseCapture();
  void convert(std::string path, CompleteCallback onComplete);

  Scheduler* _scheduler = nullptr;
  bool _recording = false;
  bool _starting = false;
  std::string _path;
  CompleteCallback _onRecordingComplete;
  IntervalCallback _onRecordingInterval;
  double _interval = 0.0;

  std::unique_ptr<VoiceCaptureSource> _source;
  std::thread _captureThread;
  AiffWriter _file;
  // Frames written so far; touched by the capture thread while it runs.
  uint32_t _position = 0;
  bool _writeFailed = false;
  // Set when the previous recording's conversion has read tmp.aiff.
  std::shared_future<void> _conversion;

  std::atomic<double> _currentPeakPower{0.0};
  std::atomic<double> _currentPeakPowerDB{kFloorDB};
  double _lastPeakPower = 0.0;
  double _lastPeakPowerDB = kFloorDB;
};

}  // namespace engine
