// The camera, barcode scanning, screen recording, file picking and the hint
// player, as the application reaches them: one set of free functions whose
// answers arrive on the main thread through the delegates below.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/WatchedDelegate.h"

// What a capture request asks for; the values are shared with the callers.
enum PECaptureType {
  PECaptureTypePhoto = 1,
  PECaptureTypeImageFile = 2,
  PECaptureTypeMovie = 3,
  PECaptureTypeScreen = 4,
  PECaptureTypeBarcode = 5,
  PECaptureTypeMicrophone = 6,
  PECaptureTypeCustomPhoto = 7,
  PECaptureTypeCustomMovie = 8,
};

// Receives the path of a photo, movie or image file; "" when nothing was captured.
class PECameraDelegate : public platform::WatchedDelegate {
 public:
  virtual ~PECameraDelegate() = default;
  virtual void onCameraImage(const std::string& path, bool flag) = 0;
};

// Receives the text of one scanned code; "" when none was read.
class PEBarcodeDelegate : public platform::WatchedDelegate {
 public:
  virtual ~PEBarcodeDelegate() = default;
  virtual void onBarcode(const std::string& code) = 0;
};

// The kinds of file a program or the sound editor may pick.
enum PEPickFileKind {
  PEPickFileKindSound = 100,
  PEPickFileKindMovie = 101,
  PEPickFileKindImage = 102,
  PEPickFileKindFont = 103,
};

// Receives the absolute path of the picked file; "" when none was picked.
class PEPickFileDelegate : public platform::WatchedDelegate {
 public:
  virtual ~PEPickFileDelegate() = default;
  virtual void onPickFile(const std::string& path) = 0;
};

// Hears what the hint player does.
class PEMovieDelegate : public platform::WatchedDelegate {
 public:
  virtual ~PEMovieDelegate() = default;
  virtual void onMovieClosed() = 0;
  virtual void onMovieStarted(const std::string& path) = 0;
  virtual void onMovieCompleted(const std::string& path) = 0;
};

namespace platform {

// True exactly for the types 1 to 6.
bool canCapture(int type);

// True when a video device node (/dev/video0 … /dev/video9) exists; it is not
// opened, so a camera the user may not open still counts.
bool hasCamera();

// Starts one capture request; the delegate is answered exactly once, on the main
// thread, with the result's path or "". A request while another is pending is
// answered at once with "".
void startCapture(PECameraDelegate* delegate, int type, int width, int height);

// Scans one code with the camera; the delegate hears the code, or "" when the
// scan was cancelled, the camera is absent or another scan is pending.
void scanBarcode(PEBarcodeDelegate* delegate);

// Records the application's window into "capturedvideo.mov" in the caches root.
// The function hears true once recording runs, false otherwise, before this returns.
void startScreenRecording(std::function<void(bool)> answer);

// Stops the recording and offers to save a copy; the function hears whether the
// user saved it.
void stopScreenRecording(std::function<void(bool)> answer);

// False exactly for fonts (103).
bool canPickFile(int kind);

// Asks the user for one file of the kind; the delegate is answered exactly once.
void pickFile(PEPickFileDelegate* delegate, int kind);

// Opens the hint player on the entries (URLs, absolute paths or resource names);
// ignored while it is open.
void playMovies(const std::vector<std::string>& entries, PEMovieDelegate* delegate);

// Closes the hint player, telling its delegate once.
void closeMovies();

}  // namespace platform
