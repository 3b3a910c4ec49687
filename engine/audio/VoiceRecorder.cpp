#include "engine/audio/VoiceRecorder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/AudioLog.h"
#include "engine/audio/M4aExport.h"
#include "engine/audio/VoiceTask.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "platform/Platform.h"

namespace engine {
namespace {

constexpr const char* kStartKey = "voice_recorder_start";
constexpr const char* kLevelKey = "voice_recorder_level";
constexpr size_t kBufferFrames = VoiceRecorder::kFrameSize / 2;

// Raises the stored value to the reading when it is larger, atomically with
// respect to the timer that takes and resets it.
void raiseTo(std::atomic<double>& stored, double reading) {
  double current = stored.load();
  while (reading > current && !stored.compare_exchange_weak(current, reading)) {
  }
}

}  // namespace

VoiceRecorder* VoiceRecorder::sharedInstance() {
  // The first call makes it; a static's initialisation is locked, so two
  // threads never make two.
  static VoiceRecorder* instance = new VoiceRecorder();
  return instance;
}

std::string VoiceRecorder::tmppath() { return platform::getApplicationSupportPath("tmp.aiff"); }

void VoiceRecorder::startRecording(const std::string& path, CompleteCallback onComplete, double interval,
                                   IntervalCallback onInterval) {
  // A request during the short wait before capturing counts as one during
  // the recording: it would otherwise take over the first one's completion,
  // which then is never answered, and start a second capture.
  if (_recording || _starting) return;
  _currentPeakPower = 0.0;
  _lastPeakPower = 0.0;
  _currentPeakPowerDB = kFloorDB;
  _lastPeakPowerDB = kFloorDB;
  _path = path;
  _onRecordingComplete = std::move(onComplete);
  _interval = interval;
  _onRecordingInterval = std::move(onInterval);
  _scheduler = Director::getInstance()->getScheduler();
  requestRecording();
}

void VoiceRecorder::requestRecording() {
  // The desktop asks no permission for the microphone: an input that cannot
  // be opened is the refusal, and ends the request when the start finds it.
  _starting = true;
  _scheduler->schedule([this](float) { startRecording(); }, this, 0.0f, 0, static_cast<float>(kStartDelay),
                       false, kStartKey);
}

void VoiceRecorder::startRecording() {
  _starting = false;
  // The previous recording's conversion may still be reading tmp.aiff.
  if (_conversion.valid()) _conversion.wait();

  _position = 0;
  _writeFailed = false;
  _source = VoiceCaptureSource::create();
  if (_source == nullptr || !_source->open(kSampleRate, kBufferFrames)) {
    audioLog("AudioQueueNewInput failed: status=%d", -1);
    notifyRecordingFailed();
    return;
  }
  platform::createDirectories(platform::getApplicationSupportPath(""));
  if (!_file.create(tmppath(), kSampleRate)) {
    audioLog("AudioFileCreateWithURL failed: status=%d", -1);
    notifyRecordingFailed();
    return;
  }
  if (!_source->start()) {
    audioLog("AudioQueueStart failed: status=%d", -1);
    notifyRecordingFailed();
    return;
  }
  _captureThread = std::thread([this] { captureLoop(); });
  _recording = true;
  if (_interval > 0.0) {
    _scheduler->schedule(
        [this](float) {
          const double levelDB = peakPowerDB();
          const double level = peakPower();
          if (_onRecordingInterval)
            _onRecordingInterval(static_cast<float>(levelDB), static_cast<float>(level));
        },
        this, static_cast<float>(_interval), false, kLevelKey);
  }
}

void VoiceRecorder::captureLoop() {
  std::vector<int16_t> buffer(kBufferFrames);
  for (;;) {
    const size_t got = _source->read(buffer.data(), buffer.size());
    if (got == 0) return;
    handleBuffer(buffer.data(), got);
  }
}

void VoiceRecorder::handleBuffer(int16_t* samples, size_t frames) {
  // The level is the input's, measured before the start is silenced below.
  double squares = 0.0;
  for (size_t index = 0; index < frames; ++index)
    squares += static_cast<double>(samples[index]) * samples[index];
  const double level = std::sqrt(squares / static_cast<double>(frames)) / 32768.0;
  raiseTo(_currentPeakPower, level);
  if (level > 0.0) raiseTo(_currentPeakPowerDB, 20.0 * std::log10(level));

  // Packets written are compared with the buffer's size in bytes, so the
  // first two buffers, 0.2 s, are silenced: the click of starting is never
  // in the recording.
  if (_position < kFrameSize) std::fill(samples, samples + frames, int16_t{0});
  if (_file.write(samples, frames)) {
    _position += static_cast<uint32_t>(frames);
  } else {
    _writeFailed = true;
  }
}

double VoiceRecorder::peakPowerDB() {
  const double current = _currentPeakPowerDB.exchange(kFloorDB);
  if (current > kFloorDB) _lastPeakPowerDB = current;
  return _lastPeakPowerDB;
}

double VoiceRecorder::peakPower() {
  const double current = _currentPeakPower.exchange(0.0);
  if (current > 0.0) _lastPeakPower = current;
  return _lastPeakPower;
}

void VoiceRecorder::releaseCapture() {
  if (_source != nullptr) _source->stop();
  if (_captureThread.joinable()) _captureThread.join();
  _source.reset();
}

void VoiceRecorder::notifyRecordingFailed() {
  _path.clear();
  releaseCapture();
  _file.close();
  CompleteCallback onComplete = std::move(_onRecordingComplete);
  _onRecordingComplete = nullptr;
  _onRecordingInterval = nullptr;
  if (onComplete) _scheduler->performFunctionInEngineThread([onComplete] { onComplete(std::string()); });
}

void VoiceRecorder::stopRecording() {
  if (!_recording) return;
  releaseCapture();
  const bool fileComplete = _file.close() && !_writeFailed;
  _recording = false;
  _scheduler->unschedule(kLevelKey, this);
  _onRecordingInterval = nullptr;

  CompleteCallback onComplete = std::move(_onRecordingComplete);
  _onRecordingComplete = nullptr;
  std::string path = std::move(_path);
  _path.clear();
  if (!onComplete) return;
  if (path.empty() || !fileComplete) {
    onComplete(std::string());
    return;
  }
  convert(std::move(path), std::move(onComplete));
}

void VoiceRecorder::convert(std::string path, CompleteCallback onComplete) {
  auto read = std::make_shared<std::promise<void>>();
  _conversion = read->get_future().share();
  auto written = std::make_shared<bool>(false);
  auto work = [read, written, path] {
    const M4aExportResult result = exportToM4a(tmppath(), path, 0.0, std::numeric_limits<double>::infinity());
    if (result == M4aExportResult::ReadFailed) audioLog("Faild to read: status=%d", -1);
    if (result == M4aExportResult::WriteFailed) audioLog("Faild to write: status=%d", -1);
    *written = result == M4aExportResult::Written;
    read->set_value();
  };
  auto answer = [written, path, onComplete = std::move(onComplete)] {
    onComplete(*written ? path : std::string());
  };
  runVoiceTask(std::move(work), std::move(answer));
}

}  // namespace engine
