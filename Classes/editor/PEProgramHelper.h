// The program editor's device and media bridge: what a running block program
// reaches of the camera, the file pickers, the barcode scanner, the movie
// player, the motion sensor, the display brightness, files kept beside the
// project and the online product, attachment and board services.
//
// Every request keeps at most one pending callback per kind and tells its
// caller whether it was taken; a refused request is never answered, so the
// caller goes on by itself. Platform windows open from an action on the next
// frame at the earliest; online requests go to the API while the user is
// signed in and to the local stores otherwise. Main thread only.
#pragma once

#include <picojson.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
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

class PEHttpRequest;
class PEProjectRef;

class PEProgramHelper : public PEBarcodeDelegate,
                        public PECameraDelegate,
                        public PEPickFileDelegate,
                        public PEHttpDelegate,
                        public PEMovieDelegate {
 public:
  enum Result {
    OK = 0,
    CANCELED = 1,
    INTERRUPTED = 2,
    NOT_SIGNED_IN = 3,
    INVALID_PARAMETERS = 4,
    TOO_LARGE = 5,
    SERVER_ERROR = 6
  };
  using ResultCallback = std::function<void(Result)>;
  using TextCallback = std::function<void(Result, const std::string&)>;
  using JsonCallback = std::function<void(Result, const picojson::value&)>;

  // The kinds of pending request, one slot each; pictures and movies picked
  // from files share one.
  enum Kind {
    CAPTURE_IMAGE,
    SAVE_IMAGE,
    SCAN_BARCODE,
    FIND_PRODUCT,
    REGISTER_PRODUCT,
    CAPTURE_MOVIE,
    CAPTURE_PHOTO,
    PICK,
    UPLOAD,
    DOWNLOAD,
    DOWNLOAD_URL,
    PLAY_MOVIES,
    BUILD_MINI_BOARD,
    KIND_COUNT
  };

  // One request as it was asked, for tests of the built-ins that answer it by
  // hand; a camera started for a request appears with the kind KIND_COUNT and
  // the camera's type as its number.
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
  // The project (not held; the editor keeps it) names itself in uploads.
  void setHelperFolders(const std::string& projectFolder, PEProjectRef* project = nullptr);
  PEProjectRef* bridgeProject = nullptr;
  std::string savedataFolder;
  std::string downloadFolder;
  std::string productFolder;
  std::string buildFolder;

  // ---- Requests; each answers whether it was taken ----
  bool captureImage(const ResultCallback& callback);
  bool saveImage(const std::string& name, const ResultCallback& callback);
  bool scanBarcode(const TextCallback& callback);
  bool findProductByBarcode(const std::string& barcode, const TextCallback& callback);
  // A price that is no finite number answers INVALID_PARAMETERS without a request.
  bool registerProductByBarcode(const std::string& barcode, const std::string& name, double price,
                                const std::string& description, const ResultCallback& callback);
  bool capturePhoto(const TextCallback& callback, int width, int height);
  bool pickImage(const TextCallback& callback, int width, int height);
  bool captureMovie(const TextCallback& callback, int width, int height);
  bool pickMovie(const TextCallback& callback);
  // Only files a program may name (isProgramFileAllowed) are uploaded.
  bool upload(const std::string& path, const std::string& name, const TextCallback& callback);
  bool download(const std::string& nickname, const std::string& name, const TextCallback& callback);
  // A local path is answered as it is; an address is fetched only when the
  // address rule lets it leave, into the download folder under its file name.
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
  // The latest requests (up to kKeptRequests), oldest first.
  const std::vector<Request>& getRequests() const { return _requests; }
  // Tests of the built-ins set this: requests are then only kept in their
  // slots and recorded, and the test answers them with answer().
  bool answeredByHand = false;
  // Milliseconds for the throttle of platform windows; tests put their own clock here.
  std::function<int64_t()> millisClock;

  // The platform's answers.
  void onBarcode(const std::string& code) override;
  void onCameraImage(const std::string& path, bool flag) override;
  void onPickFile(const std::string& path) override;
  void onHttpResponse(PEHttpResponse* response) override;
  void onMovieClosed() override;
  void onMovieStarted(const std::string& path) override;
  void onMovieCompleted(const std::string& path) override;

  // Routes the text of a JSON reply by the folder it was written to.
  void dispatchJsonResponse(const std::string& folder, Result result, const std::string& text);
  // The requests on the wire whose reply is still awaited: attachment lists,
  // downloads and board builds.
  const std::set<PEHttpRequest*>& getPendingRequests() const { return _pendingRequests; }

  // Caps a photo or picture size at the window's frame (the design size
  // without a window), and lifts it to at least `minimum` points.
  static void capToWindow(int& width, int& height, int minimum = 1);

  // The action tag of platform windows scheduled on the programming scene.
  static constexpr int kModalActionTag = 999;
  // A request made within this long of the last platform answer counts as quick.
  static constexpr int64_t kQuickRequestMillis = 1001;
  static constexpr float kModalDelaySeconds = 5;
  // A program asking in a loop must not grow the record without end.
  static constexpr size_t kKeptRequests = 64;

  // The request tags, one per kind of server request.
  enum Tag {
    TAG_FIND_PRODUCT = 4001,
    TAG_LIST_ATTACHMENTS = 4002,
    TAG_DOWNLOAD = 4003,
    TAG_REGISTER_PRODUCT = 5001,
    TAG_UPLOAD = 5002,
    TAG_BUILD = 5003,
    TAG_PRESIGNED_UPLOAD = 5004
  };

 protected:
  // Opens a platform window from an action on the programming scene, five
  // seconds late when programs reopen windows in a tight loop.
  void beginModalPlatformFunction(const std::function<void()>& function);
  bool shouldDelayModalPlatformFunction();
  void endModalPlatformFunction();
  // Asks the platform for a photo, picture or movie of that type and size.
  void launchCamera(int type, float width, float height);
  void stopAccelerometer();

 private:
  class Relay;
  // What a slot holds: every kind's callback seen through one signature.
  using Slot = std::function<void(Result, const std::string&, const picojson::value&)>;
  static Slot resultSlot(const ResultCallback& callback);
  static Slot textSlot(const TextCallback& callback);
  static Slot jsonSlot(const JsonCallback& callback);
  void record(Request request);
  // Takes the callback into its slot, or logs "<name> is busy" and refuses.
  bool take(Kind kind, const char* name, Slot slot, Request request);
  void runCaptureImage();
  void finishCapture(engine::RenderTexture* texture);
  bool saveCapturedImage(const std::string& path);
  bool startCapture(Kind kind, const char* name, const TextCallback& callback, int type, int width,
                    int height);
  void emitOnCaptureMovie(Result result, const std::string& path);

  // ---- Online ----
  // Sends with this bridge as the delegate; kept requests also count as pending.
  void send(PEHttpRequest* request, bool pending);
  void uploadOffline(const std::string& path, const std::string& name);
  void downloadOffline(const std::string& nickname, const std::string& name);
  void answerUpload(PEHttpResponse* response);
  bool startPresignedUpload(const picojson::object& presigned, const std::string& filePath,
                            const std::string& url);
  void emitOnDownloadJson(Result result, const std::string& text);
  void emitOnCompleteBuild(Result result, const std::string& text);
  // The API address, with "/apps/<app token>" after "/api/v1" when the user
  // works for another application than the installation's.
  static std::string attachmentBaseUrl();

  Slot _slots[KIND_COUNT];
  std::vector<Request> _requests;
  std::set<std::string> _platformPaths;
  std::string _projectFolder;
  engine::RenderTexture* _capturedImage = nullptr;

  // Requests on the wire (retained): their replies must not reach a closed bridge.
  std::set<PEHttpRequest*> _liveRequests;
  std::set<PEHttpRequest*> _pendingRequests;
  // Stands between the platform's windows and this bridge; cut when it goes.
  Relay* _relay = nullptr;
  // Lambdas that outlive a frame hold a weak copy and do nothing once it expired.
  std::shared_ptr<int> _lifetime;
  int64_t _lastAnswerTime = 0;
  std::vector<int64_t> _recentIntervals;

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
