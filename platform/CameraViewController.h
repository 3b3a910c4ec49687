// The capture window: an overlay in the application's window that shows the
// camera and serves one request at a time, a photo, a movie, a barcode scan or
// a recording of the screen. Everything here runs on the main thread; pictures
// are pulled from the source once per frame through the main queue.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/CameraSource.h"
#include "platform/MovieWriter.h"

namespace platform {

class CameraViewController {
 public:
  // One of the four camera buttons as the overlay draws it.
  struct Button {
    bool hidden = true;
    bool enabled = true;
  };

  // The longest a movie or screen recording runs before it ends by itself.
  static constexpr double kMaxRecordedSeconds = 60.0;
  // Recording ends by itself when the caches folder has less room than this.
  static constexpr uint64_t kMinFreeDiskBytes = 1048576;
  static constexpr int kFramesPerSecond = 30;
  static constexpr float kPhotoQuality = 0.8f;

  static CameraViewController& sharedInstance();

  // Where pictures come from; tests put stand-ins here.
  void setCameraFactory(CameraSourceFactory factory);
  void setScreenFactory(CameraSourceFactory factory);
  // Seconds on a steady clock; tests drive recordings with their own.
  void setClock(std::function<double()> seconds);

  // Opens the window for a photo (1), movie (3) or screen recording (4); while
  // the window serves a session it only answers the empty path.
  static void capture(int type, int width, int height);
  // Starts a scan; a second one, or one while another session runs, hears "" at once.
  void scanBarcode(std::function<void(const std::string&)> handler);
  // Records the window without showing the capture window; true once running.
  void startScreenRecord(std::function<void(bool)> handler);
  // Stops the recording and offers to save it; the handler hears whether it was saved.
  void stopScreenRecord(std::function<void(bool)> handler);

  // The overlay's buttons and its close box.
  void onStill();
  void onFlip();
  void onRecord();
  void onStop();
  void onCancel();
  void windowWillClose();

  // What the overlay shows.
  bool isWindowShown() const { return _windowShown; }
  bool hasSession() const { return _session != nullptr; }
  bool isRecording() const { return _isRecording; }
  bool inProgress() const { return _inProgress; }
  bool isPreviewMirrored() const { return _previewMirrored; }
  bool showsAccessAlert() const { return _accessAlert; }
  const RgbaImage& preview() const { return _preview; }
  int srcType() const { return _srcType; }
  int64_t imagePickerFitLength() const { return _imagePickerFitLength; }
  const Button& recordButton() const { return _recordButton; }
  const Button& stopButton() const { return _stopButton; }
  const Button& stillButton() const { return _stillButton; }
  const Button& flipButton() const { return _flipButton; }

  // "cameraImage.jpg" and "capturedvideo.mov" in the caches root.
  static std::string photoPath();
  static std::string moviePath();

 private:
  CameraViewController();

  // The file output that movies and screen recordings are written through. The
  // movie file is made with the first picture, whose size it takes.
  struct MovieOutput {
    MovieWriter writer;
    std::string path;
    bool recording = false;
    double startedAt = 0;
  };

  void setType(int type, int width, int height);
  void capture();
  void showWindowForRequest();
  void startSession();
  void startVideoSession();
  void startScreenRecording();
  void endSession();
  void dismiss();
  void scheduleTick();
  void tick(uint64_t generation);
  void recordFrame(const RgbaImage& frame);
  void scanFrame(const RgbaImage& frame);
  void deliverBarcode(const std::string& code);
  void notifyStillData(const RgbaImage* frame);
  void notifyImage(const RgbaImage& image);
  void notifyData(const std::vector<uint8_t>& data);
  void postCameraImageMessage(const std::string& path);
  void startVideoRecording();
  void stopVideoRecording();
  void stopVideoRecordingWithCompletion(std::function<void(const std::string&)> completion);
  void finishOutput();
  void didFinishRecording(const std::string& path);
  void saveScreenRecording(const std::string& path);
  void setIsRecording(bool recording);
  void setCameraButtonsHidden(bool hidden);
  void setCameraButtonsEnabled(bool enabled);

  CameraSourceFactory _cameraFactory;
  CameraSourceFactory _screenFactory;
  std::function<double()> _clock;

  int _srcType = 0;
  int _imageWidth = 0;
  int _imageHeight = 0;
  int64_t _imagePickerFitLength = 0;
  bool _isRecording = false;
  bool _isCanceled = false;
  bool _isNotified = false;
  bool _inProgress = false;
  bool _windowShown = false;
  bool _accessAlert = false;
  bool _previewMirrored = false;
  bool _photoOutput = false;
  bool _photoRequested = false;
  int _photoWaitFrames = 0;
  bool _videoOutput = false;
  uint64_t _tickGeneration = 0;
  uint64_t _requestGeneration = 0;

  std::function<void(const std::string&)> _onStopVideoRecordingCompleted;
  std::function<void(const std::string&)> _onScanBarcode;
  std::function<void(bool)> _onScreenRecordingStarted;
  std::function<void(bool)> _onScreenRecordingStopped;

  std::unique_ptr<CameraSource> _session;
  std::unique_ptr<MovieOutput> _movieOutput;
  RgbaImage _preview;
  Button _recordButton;
  Button _stopButton;
  Button _stillButton;
  Button _flipButton;
};

}  // namespace platform
