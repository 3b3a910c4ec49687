/*
 * Runs one camera or screen session at a time and answers whoever asked with a file path, a
 * barcode's text or "". A request sets the type, opens a source and starts a tick that posts
 * itself to the main queue; each tick pulls one picture and passes it to the photo, the scanner,
 * the movie and the preview as the type needs. Endings go through posted calls too, so a session
 * is not torn down inside its own tick. _isNotified marks a request as answered, and two
 * generation counters let calls posted for an earlier session or request do nothing.
 */
#include "platform/CameraViewController.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/BarcodeDetector.h"
#include "platform/MainQueue.h"
#include "platform/PhotoScaling.h"
#include "platform/Platform.h"
#include "platform/SystemLog.h"

namespace platform {
namespace {

// How long a photo waits for the camera's next picture before it counts as
// yielding nothing (the request is then answered with the empty path).
constexpr int kPhotoWaitLimitFrames = 300;
// Movies from the camera are kept to the session's medium size.
constexpr float kCameraMovieLongSide = 640.0f;

// Only a regular file counts, so an empty path or a folder is no recording.
bool fileExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

uint64_t freeBytesAt(const std::string& folder) {
  struct statvfs info {};
  // When the space cannot be read it counts as unlimited, so tick() does not end a recording over
  // it.
  if (::statvfs(folder.c_str(), &info) != 0) return UINT64_MAX;
  return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
}

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

CameraViewController& CameraViewController::sharedInstance() {
  static CameraViewController* controller = new CameraViewController();
  return *controller;
}

CameraViewController::CameraViewController()
    : _cameraFactory(makeDefaultCamera), _screenFactory(makeWindowScreenSource), _clock(steadySeconds) {}

void CameraViewController::setCameraFactory(CameraSourceFactory factory) {
  _cameraFactory = std::move(factory);
}
void CameraViewController::setScreenFactory(CameraSourceFactory factory) {
  _screenFactory = std::move(factory);
}
void CameraViewController::setClock(std::function<double()> seconds) { _clock = std::move(seconds); }

// Photo and movie names are fixed, so a new one takes the place of the last. A receiver that wants
// to keep a file has to copy it before the next request.
std::string CameraViewController::photoPath() { return getCachesPath("cameraImage.jpg"); }
std::string CameraViewController::moviePath() { return getCachesPath("capturedvideo.mov"); }

// ---- Requests. ----

void CameraViewController::capture(int type, int width, int height) {
  CameraViewController& controller = sharedInstance();
  if (controller._session != nullptr || controller._isRecording) {
    // The window serves another session: that one goes on, this one is refused.
    controller.postCameraImageMessage("");
    return;
  }
  controller.setType(type, width, height);
  controller.showWindowForRequest();
  controller.capture();
}

void CameraViewController::scanBarcode(std::function<void(const std::string&)> handler) {
  // A scan that comes while another request is open is answered "" at once and leaves that
  // request's handler untouched.
  if (_onScanBarcode || _session != nullptr || _isRecording) {
    handler("");
    return;
  }
  _onScanBarcode = std::move(handler);
  setType(5, 800, 430);
  showWindowForRequest();
  capture();
}

void CameraViewController::startScreenRecord(std::function<void(bool)> handler) {
  if (_isRecording || _session != nullptr) {
    handler(false);
    return;
  }
  setType(4, 800, 430);
  // Stored first, because startScreenRecording() calls it with true before it returns.
  _onScreenRecordingStarted = std::move(handler);
  startScreenRecording();
}

void CameraViewController::stopScreenRecord(std::function<void(bool)> handler) {
  if (!_isRecording) {
    handler(false);
    return;
  }
  // The answer comes later: the finished file is reported to didFinishRecording(), which runs
  // saveScreenRecording(), and that calls this handler.
  _onScreenRecordingStopped = std::move(handler);
  stopVideoRecordingWithCompletion([this](const std::string& path) { saveScreenRecording(path); });
}

// Begins a request afresh. Type 1 takes a photo, 3 a camera movie, 4 records the screen and 5
// scans barcodes. Photos are fitted to the longer side, so 800 x 430 gives 800.
void CameraViewController::setType(int type, int width, int height) {
  _srcType = type;
  _imageWidth = width;
  _imageHeight = height;
  _imagePickerFitLength = std::max(width, height);
  _isNotified = false;
  // Keeps the window closing that an earlier dismiss() posted from hiding the window of this
  // request.
  ++_requestGeneration;
}

void CameraViewController::showWindowForRequest() {
  _windowShown = true;
  _accessAlert = false;
  setCameraButtonsHidden(true);
  setCameraButtonsEnabled(true);
}

void CameraViewController::capture() {
  if (_session != nullptr) return;
  if (_srcType == 4) {
    startScreenRecording();
    return;
  }
  if (_srcType != 1 && _srcType != 3 && _srcType != 5) return;
  std::unique_ptr<CameraSource> camera = _cameraFactory ? _cameraFactory() : nullptr;
  // No factory, or one that gives no camera, counts the same as a machine without a camera.
  CameraStart started = camera ? camera->start() : CameraStart::Absent;
  if (started == CameraStart::Refused) {
    // The window stays open with its buttons hidden; closing it answers "".
    systemLog("camera access refused");
    _accessAlert = true;
    return;
  }
  if (started == CameraStart::Absent) {
    systemLog("no camera");
    MainQueue::sharedInstance().post([this] { dismiss(); });
    return;
  }
  // Held before startSession() runs, so a request arriving in between finds the session taken and
  // is refused.
  _session = std::move(camera);
  MainQueue::sharedInstance().post([this] { startSession(); });
}

// ---- Sessions. ----

void CameraViewController::startSession() {
  // The session may have ended between the post and this call.
  if (_session == nullptr) return;
  _inProgress = true;
  _isCanceled = false;
  _flipButton.hidden = false;
  _previewMirrored = true;
  if (_srcType == 3) {
    _recordButton.hidden = false;
    startVideoSession();
    return;
  }
  if (_srcType == 1) _stillButton.hidden = false;
  // A photo session waits for the still button, while a scan looks at each new picture by itself.
  _photoOutput = _srcType == 1;
  _videoOutput = _srcType != 1;
  scheduleTick();
}

// Only prepares the output: the preview runs, and nothing is recorded until onRecord().
void CameraViewController::startVideoSession() {
  _movieOutput = std::make_unique<MovieOutput>();
  _movieOutput->path = moviePath();
  setIsRecording(false);
  scheduleTick();
}

void CameraViewController::startScreenRecording() {
  std::unique_ptr<CameraSource> screen = _screenFactory ? _screenFactory() : nullptr;
  // Without a window to read the session runs without input and writes no file.
  if (screen != nullptr && screen->start() != CameraStart::Started) screen.reset();
  _session = screen != nullptr ? std::move(screen) : nullptr;
  if (_session == nullptr) {
    struct NoInput final : CameraSource {
      CameraStart start() override { return CameraStart::Started; }
      bool readFrame(RgbaImage&) override { return false; }
      void stop() override {}
    };
    _session = std::make_unique<NoInput>();
  }
  _movieOutput = std::make_unique<MovieOutput>();
  _movieOutput->path = moviePath();
  // Needs _movieOutput in place; without it only the recording flag would be set.
  startVideoRecording();
  scheduleTick();
  if (_onScreenRecordingStarted) {
    // Moved out and cleared before the call, so the handler can make a new request without its own
    // handler being wiped afterwards. The other handlers here are called the same way.
    auto handler = std::move(_onScreenRecordingStarted);
    _onScreenRecordingStarted = nullptr;
    handler(true);
  }
}

void CameraViewController::endSession() {
  _inProgress = false;
  _preview = RgbaImage();
  _photoOutput = false;
  _photoRequested = false;
  // Finishes the movie while the session still exists. After a cancel this is also where an
  // unanswered request gets its "".
  stopVideoRecording();
  _videoOutput = false;
  if (_session != nullptr) {
    _session->stop();
    _session.reset();
  }
  // Ticks still in the queue carry the old number and return at once.
  ++_tickGeneration;
}

void CameraViewController::dismiss() {
  endSession();
  // A request that got its photo, movie or code is not answered again. Otherwise a waiting scan
  // handler gets "", and failing that the camera message goes out empty.
  if (!_isNotified) {
    if (_onScanBarcode) {
      auto handler = std::move(_onScanBarcode);
      _onScanBarcode = nullptr;
      handler("");
    } else {
      postCameraImageMessage("");
    }
    _isNotified = true;
  }
  // A later request may have opened the window again by the time this runs.
  MainQueue::sharedInstance().post([this, request = _requestGeneration] {
    if (request == _requestGeneration) _windowShown = false;
  });
}

// ---- The per-frame pull of pictures. ----

void CameraViewController::scheduleTick() {
  // A new number for each chain of ticks, so an older chain stops and pictures are not pulled
  // twice a round.
  const uint64_t generation = ++_tickGeneration;
  MainQueue::sharedInstance().post([this, generation] { tick(generation); });
}

void CameraViewController::tick(uint64_t generation) {
  if (generation != _tickGeneration || _session == nullptr) return;
  RgbaImage frame;
  const bool fresh = _session->readFrame(frame);
  if (fresh) {
    if (_photoRequested) {
      _photoRequested = false;
      notifyStillData(&frame);
      // Posted, because dismiss() would destroy the session this tick is still using.
      MainQueue::sharedInstance().post([this] { dismiss(); });
    }
    if (_videoOutput && _onScanBarcode) scanFrame(frame);
    // Has to come before the preview, which takes the picture's pixels away by moving them.
    if (_movieOutput != nullptr && _movieOutput->recording) recordFrame(frame);
    if (_srcType != 4) _preview = std::move(frame);
  } else if (_photoRequested && ++_photoWaitFrames >= kPhotoWaitLimitFrames) {
    // Nothing is sent for a null picture; the posted dismiss() then answers "". The first picture
    // to arrive clears the request, so the count is of rounds in a row without one.
    _photoRequested = false;
    notifyStillData(nullptr);
    MainQueue::sharedInstance().post([this] { dismiss(); });
  }
  // Checked in rounds without a new picture as well, so a source that stalls cannot outlast the
  // time or disk limit.
  if (_movieOutput != nullptr && _movieOutput->recording &&
      (_clock() - _movieOutput->startedAt >= kMaxRecordedSeconds ||
       freeBytesAt(getCachesPath("")) < kMinFreeDiskBytes)) {
    finishOutput();
  }
  // The work above may have ended this session or begun another chain; only the current chain goes
  // on.
  if (generation == _tickGeneration && _session != nullptr) {
    MainQueue::sharedInstance().post([this, generation] { tick(generation); });
  }
}

void CameraViewController::recordFrame(const RgbaImage& frame) {
  MovieOutput& output = *_movieOutput;
  // Opened at the first picture, since its size is not known before. If opening fails, the next
  // picture tries again.
  if (!output.writer.isOpen()) {
    FitSize size{static_cast<float>(frame.width), static_cast<float>(frame.height)};
    // Camera movies are fitted to the long side set above; screen recordings keep the picture's
    // own size.
    if (_srcType == 3) size = fitSizeForLongSide(kCameraMovieLongSide, size.width, size.height);
    if (!output.writer.open(output.path, static_cast<int>(size.width), static_cast<int>(size.height),
                            kFramesPerSecond)) {
      return;
    }
  }
  const double elapsed = std::max(0.0, _clock() - output.startedAt);
  // The frame number comes from the time passed, not from a count, so slow rounds leave gaps
  // rather than speed the movie up. At 30 frames a second, a picture 0.5 s in would be number 15.
  output.writer.writeFrame(frame, std::llround(elapsed * kFramesPerSecond));
}

// Codes are never written to the log: they may be a sign-in card's or a
// parent's code. Only what kind of code was seen goes there.
void CameraViewController::scanFrame(const RgbaImage& frame) {
  for (const BarcodeObservation& observation : detectBarcodes(frame)) {
    systemLog("barcode observation: %s, %s", observation.symbology.c_str(),
              observation.hasPayload ? "with text" : "without text");
    if (!observation.hasPayload) continue;
    // The first code with text wins. Later pictures may post the same code before this runs;
    // deliverBarcode() drops those, as the handler is gone by then.
    MainQueue::sharedInstance().post([this, code = observation.payload] { deliverBarcode(code); });
    break;
  }
}

void CameraViewController::deliverBarcode(const std::string& code) {
  if (!_onScanBarcode) return;
  auto handler = std::move(_onScanBarcode);
  _onScanBarcode = nullptr;
  // Set before dismiss(), which would otherwise send an empty camera message for a scan already
  // answered.
  _isNotified = true;
  handler(code);
  dismiss();
}

// ---- Photos. ----

void CameraViewController::onStill() {
  setCameraButtonsEnabled(false);
  if (!_photoOutput) return;
  // The picture itself is taken by tick() from the next new frame.
  _photoRequested = true;
  _photoWaitFrames = 0;
}

void CameraViewController::notifyStillData(const RgbaImage* frame) {
  if (frame == nullptr || frame->empty()) return;
  notifyImage(resizeAspectFit(*frame, static_cast<float>(_imagePickerFitLength)));
}

void CameraViewController::notifyImage(const RgbaImage& image) {
  if (image.empty() || _isNotified) return;
  notifyData(encodeJpeg(image, kPhotoQuality));
}

void CameraViewController::notifyData(const std::vector<uint8_t>& data) {
  // An encoder that gives nothing sends nothing here, which leaves the "" to dismiss().
  if (data.empty() || _isNotified) return;
  const std::string path = photoPath();
  createDirectories(getCachesPath(""));
  // A failed write answers "": the path would lead the receiver to the
  // previous request's photo, which is still there.
  const bool written = writeFileAtomically(path, reinterpret_cast<const char*>(data.data()), data.size());
  if (!written) systemLog("the photo could not be written");
  postCameraImageMessage(written ? path : std::string());
  _isNotified = true;
}

void CameraViewController::postCameraImageMessage(const std::string& path) {
  NativeMessage message{{"filepath", path}};
  postNativeMessage("onCameraImage", message);
}

// ---- Movies and screen recordings. ----

void CameraViewController::onRecord() { startVideoRecording(); }

void CameraViewController::onStop() {
  setCameraButtonsEnabled(false);
  stopVideoRecordingWithCompletion(
      [this](const std::string&) { MainQueue::sharedInstance().post([this] { dismiss(); }); });
}

void CameraViewController::startVideoRecording() {
  if (_isRecording) return;
  setIsRecording(true);
  if (_movieOutput == nullptr) return;
  createDirectories(getCachesPath(""));
  // An old movie left at this path would pass didFinishRecording()'s check as the new one.
  removeFile(_movieOutput->path);
  _movieOutput->recording = true;
  _movieOutput->startedAt = _clock();
}

// A running recording is finished and reported later. With none running, a cancelled request drops
// its output and is answered "" now; otherwise nothing happens, so repeated calls do no harm.
void CameraViewController::stopVideoRecording() {
  if (_isRecording) {
    if (_movieOutput != nullptr && _movieOutput->recording) finishOutput();
    setIsRecording(false);
  } else if (_isCanceled) {
    _movieOutput.reset();
    if (!_isNotified) {
      postCameraImageMessage("");
      _isNotified = true;
    }
  }
}

void CameraViewController::stopVideoRecordingWithCompletion(
    std::function<void(const std::string&)> completion) {
  stopVideoRecording();
  if (!completion) return;
  // With an output present the completion waits for didFinishRecording(); without one it gets ""
  // at once.
  if (_movieOutput != nullptr) {
    _onStopVideoRecordingCompleted = std::move(completion);
  } else {
    completion("");
  }
}

// The file output finishes its file and reports it at the next frame, as a
// recording that ends by itself does too.
void CameraViewController::finishOutput() {
  MovieOutput& output = *_movieOutput;
  // Cleared first, so that neither another picture nor a second finish reaches the writer.
  output.recording = false;
  bool whole = output.writer.isOpen() && output.writer.finish();
  // A writer that never opened or could not finish leaves no file. The path is still reported, and
  // the receivers test whether the file exists.
  if (!whole) removeFile(output.path);
  MainQueue::sharedInstance().post([this, path = output.path] { didFinishRecording(path); });
}

void CameraViewController::didFinishRecording(const std::string& path) {
  systemLog("url=file://%s", path.c_str());
  // Only a camera movie is announced by message, and a cancelled one is answered "" even if its
  // file is whole. A screen recording is reported through the completion below.
  if (_srcType == 3) {
    if (!_isCanceled && fileExists(path)) {
      postCameraImageMessage(path);
      _isNotified = true;
    } else if (!_isNotified) {
      postCameraImageMessage("");
      _isNotified = true;
    }
  }
  if (_onStopVideoRecordingCompleted) {
    auto completion = std::move(_onStopVideoRecordingCompleted);
    _onStopVideoRecordingCompleted = nullptr;
    completion(path);
  }
  _movieOutput.reset();
}

void CameraViewController::saveScreenRecording(const std::string& path) {
  // The session ends before the save panel opens, so no ticks run on behind it. No file, or an
  // export that does not succeed, answers false.
  endSession();
  const bool saved = fileExists(path) && exportFileWithSavePanel(path);
  if (_onScreenRecordingStopped) {
    auto handler = std::move(_onScreenRecordingStopped);
    _onScreenRecordingStopped = nullptr;
    handler(saved);
  }
}

// ---- The window and its buttons. ----

void CameraViewController::onFlip() {
  // Changes the preview only; photos and movies are made from the picture as read.
  if (_session != nullptr) _previewMirrored = !_previewMirrored;
}

void CameraViewController::onCancel() {
  if (_onScanBarcode) {
    auto handler = std::move(_onScanBarcode);
    _onScanBarcode = nullptr;
    // The scan is answered; nothing else may answer this request again.
    _isNotified = true;
    handler("");
  }
  setCameraButtonsEnabled(false);
  stopVideoRecording();
  // Set after the stop, which would otherwise answer "" itself when nothing is recording. The
  // posted didFinishRecording() and dismiss() run later and see it.
  _isCanceled = true;
}

void CameraViewController::windowWillClose() {
  // Closing a window that is already closed must not cancel a second time.
  if (!_windowShown) return;
  _windowShown = false;
  onCancel();
  MainQueue::sharedInstance().post([this] { dismiss(); });
}

void CameraViewController::setIsRecording(bool recording) {
  // Without a change the buttons keep the state the session gave them.
  if (recording == _isRecording) return;
  _isRecording = recording;
  _recordButton.hidden = recording;
  _flipButton.hidden = recording;
  _stopButton.hidden = !recording;
}

void CameraViewController::setCameraButtonsHidden(bool hidden) {
  // Pointers, so the loop changes the members and not copies of them.
  for (Button* button : {&_recordButton, &_stopButton, &_flipButton, &_stillButton}) button->hidden = hidden;
}

void CameraViewController::setCameraButtonsEnabled(bool enabled) {
  for (Button* button : {&_recordButton, &_stopButton, &_flipButton, &_stillButton})
    button->enabled = enabled;
}

}  // namespace platform
