// The program editor's device and media bridge: what a running block program
// reaches of the camera, the file pickers, the barcode scanner, the movie
// player, the motion sensor, the display brightness, files kept beside the
// project and the online product, attachment and board services.
//
// Every request keeps at most one pending callback per kind and tells its
// caller whether it was taken; a refused request is never answered, so the
// caller goes on by itself. The saved-data operations and the rule for the
// files a program may name are real; the platform windows and the online
// services answer through the same slots, which tests fill by hand. Main
// thread only.
#pragma once

#include <picojson.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "online/PEHttpDelegate.h"
#include "platform/Capture.h"

namespace engine {
class EventListenerAcceleration;
class RenderTexture;
}  // namespace engine

class PEProgramHelper : public PEBarcodeDelegate,
                        public PECameraDelegate,
                        public PEPickFileDelegate,
                        public PEHttpDelegate,
                        public PEMovieDelegate {
 public:
  enum Result { OK = 0, CANCELED = 1, INTERRUPTED = 2, NOT_SIGNED_IN = 3, INVALID_PARAMETERS = 4, TOO_LARGE = 5,
                SERVER_ERROR = 6 };
  using ResultCallback = std::function<void(Result)>;
  using TextCallback = std::function<void(Result, const std::string&)>;
  using JsonCallback = std::function<void(Result, const picojson::value&)>;

  // The kinds of pending request, one slot each; pictures and movies picked
  // from files share one.
  enum Kind { CAPTURE_IMAGE, SAVE_IMAGE, SCAN_BARCODE, FIND_PRODUCT, REGISTER_PRODUCT, CAPTURE_MOVIE,
              CAPTURE_PHOTO, PICK, UPLOAD, DOWNLOAD, DOWNLOAD_URL, PLAY_MOVIES, BUILD_MINI_BOARD, KIND_COUNT };

  // One request as it was asked, for whoever answers it (tests, the stand-in).
  struct Request {
    Kind kind;
    std::vector<std::string> texts;
    int width = 0;
    int height = 0;
    double number = 0;
  };

  PEProgramHelper();
  ~PEProgramHelper() override;
  PEProgramHelper(const PEProgramHelper&) = delete;
  PEProgramHelper& operator=(const PEProgramHelper&) = delete;

  // The translated text shown for a result; "" for a code that is none.
  static std::string getResultMessage(int result);

  // Fills the folders from the open project's folder; "" leaves them empty.
  void setHelperFolders(const std::string& projectFolder);
  std::string savedataFolder;
  std::string downloadFolder;
  std::string productFolder;
  std::string buildFolder;

  // ---- Requests; each answers whether it was taken ----
  bool captureImage(const ResultCallback& callback);
  bool saveImage(const std::string& name, const ResultCallback& callback);
  bool scanBarcode(const TextCallback& callback);
  bool findProductByBarcode(const std::string& barcode, const TextCallback& callback);
  bool registerProductByBarcode(const std::string& barcode, const std::string& name, double price,
                                const std::string& description, const ResultCallback& callback);
  bool capturePhoto(const TextCallback& callback, int width, int height);
  bool pickImage(const TextCallback& callback, int width, int height);
  bool captureMovie(const TextCallback& callback, int width, int height);
  bool pickMovie(const TextCallback& callback);
  bool upload(const std::string& path, const std::string& name, const TextCallback& callback);
  bool download(const std::string& nickname, const std::string& name, const TextCallback& callback);
  bool downloadUrl(const std::string& url, const TextCallback& callback);
  bool playMovies(const std::vector<std::string>& paths, const ResultCallback& callback);
  bool buildMiniBoard(const std::string& projectJsonPath, const JsonCallback& callback);

  // ---- Immediate operations ----
  // Draws the text in red over the middle of the captured image.
  void writeImage(const std::string& text);
  engine::RenderTexture* getCapturedImage() const { return _capturedImage; }
  // Copies the file into the saved-data folder under the key and answers
  // before it returns.
  void saveData(const std::string& sourcePath, const std::string& key, const ResultCallback& callback);
  // The key's saved files, in the order of the looked-up extensions.
  std::vector<std::string> getSavedData(const std::string& key) const;
  void removeSavedData(const std::string& key);
  // The saved-data extensions looked up for a key, in order.
  static const std::vector<std::string>& savedDataExtensions();
  // The user's upload limit in bytes.
  static int64_t uploadLimitBytes();

  // Whether a program may hand this file on: inside the project's folder, the
  // download folder, or a path the platform gave this visit for a capture or
  // a pick; with resources, also a name inside the application's resources.
  bool isProgramFileAllowed(const std::string& path, bool resources) const;
  // Paths the platform answered for a capture or a pick during this visit.
  void rememberPlatformPath(const std::string& path);

  // ---- Sensors and brightness ----
  void startAccelerometer(float interval);
  float getTiltAngle();
  float getTiltMagnitude();
  const engine::Vec3& getAcceleration() const { return _acceleration; }
  bool isAccelerometerRunning() const { return _accelerometerRunning; }
  void getDisplayBrightness(const std::function<void(float)>& completion);
  void setDisplayBrightness(float brightness);
  float getSimulatedBrightness() const { return _simulatedBrightness; }
  bool isBrightnessChanged() const { return _brightnessChanged; }
  // Dims the editor's own display where the hardware cannot; below 0 undims.
  virtual void simulateDisplayBrightness(float brightness);
  // One reading of the motion sensor: filtered acceleration, tilt.
  virtual void onAccelerometerInterval(float x, float y, float z);

  // ---- Stop ----
  // Answers every pending request with the result.
  void interruptAll(Result result);
  // Stops the motion sensor and gives the display its brightness back.
  void stopSensors();
  void cancelModalPlatformFunction();

  // ---- Answers ----
  // True while a request of that kind waits for its answer.
  bool isPending(Kind kind) const;
  // Answers the pending request of that kind; false when none is pending.
  bool answer(Kind kind, Result result, const std::string& text = "");
  bool answerJson(Kind kind, Result result, const picojson::value& json);
  // The requests asked since the editor opened, oldest first.
  const std::vector<Request>& getRequests() const { return _requests; }
  // When set, every request is also handed to the platform's window or service.
  bool usePlatform = false;

  // The platform's answers.
  void onBarcode(const std::string& code) override;
  void onCameraImage(const std::string& path, bool flag) override;
  void onPickFile(const std::string& path) override;
  void onHttpResponse(PEHttpResponse* response) override;
  void onMovieClosed() override;
  void onMovieStarted(const std::string& path) override;
  void onMovieCompleted(const std::string& path) override;

  // The window's size that photos are capped at; zero without a GL view.
  static void capToWindow(int& width, int& height);

 private:
  // Takes the callback into its slot, or logs "<name> is busy" and refuses.
  bool take(Kind kind, const char* name, std::function<void(Result, const std::string&, const picojson::value&)> slot,
            Request request);
  void runCaptureImage();
  void startCamera(Kind kind, int type, int width, int height);
  bool saveCapturedImage(const std::string& path);

  std::function<void(Result, const std::string&, const picojson::value&)> _slots[KIND_COUNT];
  std::vector<Request> _requests;
  std::set<std::string> _platformPaths;
  std::string _projectFolder;
  engine::RenderTexture* _capturedImage = nullptr;
  // The camera requests handed to the platform, oldest first, and the one
  // being handed over right now.
  std::vector<Kind> _cameraKinds;
  Kind _startingCameraKind = KIND_COUNT;

  engine::EventListenerAcceleration* _accelerationListener = nullptr;
  engine::Vec3 _acceleration;
  bool _accelerometerRunning = false;
  float _tiltAngle = 0;
  float _tiltMagnitude = 0;
  bool _brightnessChanged = false;
  float _simulatedBrightness = -1;
  // The display's own brightness before a program first changed it.
  float _brightnessBeforeChange = -1;
};
