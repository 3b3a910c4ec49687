// The bridge's pending requests: one slot per kind, the platform windows they
// open, the answers that empty them and Stop's interruption.
#include "editor/PEProgramHelper.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "editor/ProgrammingScene.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sequence.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerAcceleration.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/TextureCache.h"
#include "online/PEHttpRequest.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "translation/Tr.h"
#include "utils/PELog.h"
#include "utils/PETimeUtils.h"

namespace {

// The cache is keyed by path, so a new picture written to a path already loaded would otherwise
// appear with the old pixels. Does nothing when there is no director or cache yet.
void forgetTexture(const std::string& path) {
  if (path.empty()) return;
  if (engine::Director* director = engine::Director::existingInstance()) {
    if (engine::TextureCache* cache = director->getTextureCache()) cache->removeTextureForKey(path);
  }
}

}  // namespace

// The platform keeps the delegate it was given until it answers, which may be
// after the editor closed; it is given this relay, which the bridge cuts off
// when it goes. Cut relays are kept until the process ends, since a window
// may still answer through one.
class PEProgramHelper::Relay : public PEBarcodeDelegate, public PECameraDelegate, public PEPickFileDelegate {
 public:
  explicit Relay(PEProgramHelper* target) : target_(target) {}
  // Hands the relay to the static list, which owns it from here on. It must therefore have been
  // created with new, and be cut just once. Later answers find a null target and are dropped.
  void cut() {
    target_ = nullptr;
    static std::vector<std::unique_ptr<Relay>> cutRelays;
    cutRelays.emplace_back(this);
  }
  void onBarcode(const std::string& code) override {
    if (target_) target_->onBarcode(code);
  }
  void onCameraImage(const std::string& path, bool flag) override {
    if (target_) target_->onCameraImage(path, flag);
  }
  void onPickFile(const std::string& path) override {
    if (target_) target_->onPickFile(path);
  }

 private:
  PEProgramHelper* target_;
};

// Adapts a callback to the common slot signature. The wrapper is never empty, even around an empty
// callback, so such a request still occupies its slot until it is answered.
PEProgramHelper::Slot PEProgramHelper::resultSlot(const ResultCallback& callback) {
  return [callback](Result result, const std::string&, const picojson::value&) {
    if (callback) callback(result);
  };
}

PEProgramHelper::Slot PEProgramHelper::textSlot(const TextCallback& callback) {
  return [callback](Result result, const std::string& text, const picojson::value&) {
    if (callback) callback(result, text);
  };
}

PEProgramHelper::Slot PEProgramHelper::jsonSlot(const JsonCallback& callback) {
  return [callback](Result result, const std::string&, const picojson::value& json) {
    if (callback) callback(result, json);
  };
}

PEProgramHelper::PEProgramHelper()
    : millisClock(getCurrentTimeMillis), _relay(new Relay(this)), _lifetime(std::make_shared<int>(0)) {}

// The lifetime token goes first, so scheduled window actions do nothing from here on, and the
// relay is cut so late platform answers cannot reach a destroyed bridge.
PEProgramHelper::~PEProgramHelper() {
  _lifetime.reset();
  _relay->cut();
  stopAccelerometer();
  if (_accelerationListener) _accelerationListener->release();
  AppDelegate::getInstance()->removeMovieDelegate(this);
  if (_capturedImage) _capturedImage->release();
  // Replies still on the wire find no callback and are dropped.
  for (PEHttpRequest* request : _liveRequests) {
    request->callback = nullptr;
    request->release();
  }
}

// The table follows the order of Result, so a new result needs its text at the same index: 2 gives
// "Interrupted", 7 gives "". Translation happens at each call, in the language then in use.
std::string PEProgramHelper::getResultMessage(int result) {
  static const char* const kTexts[] = {N_("OK"),           N_("Canceled"),        N_("Interrupted"),
                                       N_("Not signed in"), N_("Invalid parameters"), N_("Size too large."),
                                       N_("Server error")};
  if (result < 0 || result > SERVER_ERROR) return "";
  return tr(kTexts[result]);
}

// Project folders get a trailing slash, so file names can be appended directly: "/a" gives
// "/a/savedata/". The download and product folders come from the caches and are filled even when
// no project is open.
void PEProgramHelper::setHelperFolders(const std::string& projectFolder, PEProjectRef* project) {
  _projectFolder = projectFolder;
  bridgeProject = project;
  if (projectFolder.empty()) {
    savedataFolder = buildFolder = "";
  } else {
    savedataFolder = projectFolder + "/savedata/";
    buildFolder = projectFolder + "/build/";
  }
  downloadFolder = platform::getCachesPath("download") + "/";
  productFolder = platform::getCachesPath("product") + "/";
}

// A refused request leaves the waiting callback untouched and is not recorded. The slot is filled
// before any window opens, so even an immediate answer finds it.
bool PEProgramHelper::take(Kind kind, const char* name, Slot slot, Request request) {
  if (_slots[kind]) {
    PELog("%s is busy", name);
    return false;
  }
  _slots[kind] = std::move(slot);
  record(std::move(request));
  return true;
}

// At 64 entries the oldest is dropped before the new one is added, so the list never exceeds
// kKeptRequests.
void PEProgramHelper::record(Request request) {
  if (_requests.size() >= kKeptRequests) _requests.erase(_requests.begin());
  _requests.push_back(std::move(request));
}

bool PEProgramHelper::isPending(Kind kind) const { return static_cast<bool>(_slots[kind]); }

// The text argument is filled only when the JSON value is a string; for objects, arrays and null
// it is empty.
bool PEProgramHelper::answerJson(Kind kind, Result result, const picojson::value& json) {
  if (!_slots[kind]) return false;
  // Emptied only after the call: a request of the same kind made from inside
  // the callback finds the slot taken and is refused.
  _slots[kind](result, json.is<std::string>() ? json.get<std::string>() : std::string(), json);
  _slots[kind] = nullptr;
  return true;
}

// Movies take their own path because their answer must also resume the sounds. An empty slot
// returns false, which lets callers offer one answer to several kinds.
bool PEProgramHelper::answer(Kind kind, Result result, const std::string& text) {
  if (kind == CAPTURE_MOVIE) {
    if (!_slots[kind]) return false;
    emitOnCaptureMovie(result, text);
    return true;
  }
  if (!_slots[kind]) return false;
  // Remembered before the callback runs, so the program may hand the file on from inside it.
  // Canceled or interrupted answers add no path.
  if (result == OK && (kind == CAPTURE_PHOTO || kind == PICK)) rememberPlatformPath(text);
  _slots[kind](result, text, picojson::value(text));
  _slots[kind] = nullptr;
  return true;
}

void PEProgramHelper::emitOnCaptureMovie(Result result, const std::string& path) {
  if (!_slots[CAPTURE_MOVIE]) return;
  if (result == OK) rememberPlatformPath(path);
  _slots[CAPTURE_MOVIE](result, path, picojson::value(path));
  _slots[CAPTURE_MOVIE] = nullptr;
  // The sounds were paused when the camera started recording.
  PEAudio::resumeAll();
}

// The list must name every Kind: one left out would stay pending after Stop and refuse later
// requests as busy. Board builds go through answerJson so their callback receives a JSON null
// instead of an empty string.
void PEProgramHelper::interruptAll(Result result) {
  static const Kind kOrder[] = {
      CAPTURE_IMAGE, SAVE_IMAGE, SCAN_BARCODE, REGISTER_PRODUCT, FIND_PRODUCT, CAPTURE_MOVIE,   CAPTURE_PHOTO,
      PICK,          UPLOAD,     DOWNLOAD,     DOWNLOAD_URL,     PLAY_MOVIES,  BUILD_MINI_BOARD};
  for (Kind kind : kOrder) {
    if (!_slots[kind]) continue;
    if (kind == BUILD_MINI_BOARD) {
      answerJson(kind, result, picojson::value());
    } else {
      answer(kind, result, "");
    }
  }
}

// ---- Platform windows ----

bool PEProgramHelper::shouldDelayModalPlatformFunction() {
  const int64_t elapsed = millisClock() - _lastAnswerTime;
  if (elapsed >= kQuickRequestMillis) {
    _recentIntervals.clear();
    return false;
  }
  if (_recentIntervals.size() >= 4) {
    _recentIntervals.clear();
    return true;
  }
  _recentIntervals.push_back(elapsed);
  return false;
}

// The function usually captures the bridge itself, so it is wrapped in a check of the lifetime
// token: the scene may run the action after the bridge is gone.
void PEProgramHelper::beginModalPlatformFunction(const std::function<void()>& function) {
  const float delay = shouldDelayModalPlatformFunction() ? kModalDelaySeconds : 0;
  engine::Node* scene = ProgrammingScene::sharedObject();
  if (scene == nullptr) {
    engine::Director* director = engine::Director::existingInstance();
    scene = director ? director->getRunningScene() : nullptr;
  }
  std::weak_ptr<int> alive = _lifetime;
  auto guarded = [alive, function] {
    if (!alive.expired()) function();
  };
  // Nothing runs actions: the window opens at once.
  if (scene == nullptr) return guarded();
  engine::Action* action =
      engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(guarded), nullptr);
  // The tag lets cancelModalPlatformFunction find the action while it still waits.
  action->setTag(kModalActionTag);
  scene->runAction(action);
}

// Starts the interval that shouldDelayModalPlatformFunction measures; call it when a window
// answers.
void PEProgramHelper::endModalPlatformFunction() { _lastAnswerTime = millisClock(); }

// Checks both the programming scene and the running one, since beginModalPlatformFunction may have
// used either. The slot stays filled; answering it is left to interruptAll or answer.
void PEProgramHelper::cancelModalPlatformFunction() {
  if (ProgrammingScene* scene = ProgrammingScene::sharedObject()) scene->stopAllActionsByTag(kModalActionTag);
  engine::Director* director = engine::Director::existingInstance();
  if (engine::Node* running = director ? director->getRunningScene() : nullptr) {
    running->stopAllActionsByTag(kModalActionTag);
  }
}

// The upper limit is applied last and wins over the minimum. With a minimum of 160 and a frame
// 1024 wide, 100 becomes 160 and 3000 becomes 1024; in a frame 120 wide both become 120.
void PEProgramHelper::capToWindow(int& width, int& height, int minimum) {
  engine::Size frame = Settings::getDesignSize();
  engine::Director* director = engine::Director::existingInstance();
  engine::GLView* view = director ? director->getOpenGLView() : nullptr;
  if (view != nullptr && view->getFrameSize().width >= 1 && view->getFrameSize().height >= 1) {
    frame = view->getFrameSize();
  }
  width = std::min(std::max(width, minimum), static_cast<int>(frame.width));
  height = std::min(std::max(height, minimum), static_cast<int>(frame.height));
}

// The user's setting swaps photo and movie for their custom types; picking an image file is
// unaffected. The record holds the type after the swap.
void PEProgramHelper::launchCamera(int type, float width, float height) {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  if (user && user->isUseCustomizedCamera()) {
    if (type == PECaptureTypePhoto) type = PECaptureTypeCustomPhoto;
    if (type == PECaptureTypeMovie) type = PECaptureTypeCustomMovie;
  }
  record({KIND_COUNT,
          {"launchCamera"},
          static_cast<int>(width),
          static_cast<int>(height),
          static_cast<double>(type)});
  platform::startCapture(_relay, type, static_cast<int>(width), static_cast<int>(height));
}

// Shared path of photo, image and movie requests. True means the request was taken, not that a
// window opened: without a suitable camera or picker the callback receives CANCELED before this
// returns.
bool PEProgramHelper::startCapture(Kind kind, const char* name, const TextCallback& callback, int type,
                                   int width, int height) {
  // Movies smaller than this are of no use to a program.
  capToWindow(width, height, kind == CAPTURE_MOVIE ? 160 : 1);
  // The size is capped before this, so the record shows what the platform will be asked for.
  if (!take(kind, name, textSlot(callback), {kind, {}, width, height})) return false;
  if (answeredByHand) return true;
  if (!platform::canCapture(type)) {
    answer(kind, CANCELED, "");
    return true;
  }
  beginModalPlatformFunction([this, type, width, height] {
    // The sounds come back when the movie's answer arrives.
    if (type == PECaptureTypeMovie) PEAudio::pauseAll();
    launchCamera(type, static_cast<float>(width), static_cast<float>(height));
  });
  return true;
}

bool PEProgramHelper::scanBarcode(const TextCallback& callback) {
  if (!take(SCAN_BARCODE, "scanBarcode", textSlot(callback), {SCAN_BARCODE, {}})) return false;
  if (!answeredByHand) beginModalPlatformFunction([this] { platform::scanBarcode(_relay); });
  return true;
}

bool PEProgramHelper::capturePhoto(const TextCallback& callback, int width, int height) {
  return startCapture(CAPTURE_PHOTO, "capturePhoto", callback, PECaptureTypePhoto, width, height);
}

bool PEProgramHelper::pickImage(const TextCallback& callback, int width, int height) {
  return startCapture(PICK, "pickImage", callback, PECaptureTypeImageFile, width, height);
}

bool PEProgramHelper::captureMovie(const TextCallback& callback, int width, int height) {
  return startCapture(CAPTURE_MOVIE, "captureMovie", callback, PECaptureTypeMovie, width, height);
}

// Shares the PICK slot with pickImage, so either is refused while the other waits. The text
// "movie" tells the two apart in the record.
bool PEProgramHelper::pickMovie(const TextCallback& callback) {
  if (!take(PICK, "pickMovie", textSlot(callback), {PICK, {"movie"}})) return false;
  if (answeredByHand) return true;
  if (!platform::canPickFile(PEPickFileKindMovie)) {
    answer(PICK, CANCELED, "");
    return true;
  }
  beginModalPlatformFunction([this] { platform::pickFile(_relay, PEPickFileKindMovie); });
  return true;
}

bool PEProgramHelper::playMovies(const std::vector<std::string>& paths, const ResultCallback& callback) {
  if (!take(PLAY_MOVIES, "playMovies", resultSlot(callback), {PLAY_MOVIES, paths})) return false;
  if (answeredByHand) return true;
  // The platform reports to the application delegate, which gets this bridge as a movie delegate;
  // the destructor takes it off again. The player opens directly, without the throttle.
  AppDelegate::getInstance()->addMovieDelegate(this);
  platform::playMovies(paths, AppDelegate::getInstance());
  return true;
}

// ---- The platform's answers ----

void PEProgramHelper::onBarcode(const std::string& code) {
  endModalPlatformFunction();
  // An empty code means that nothing was scanned and is reported as CANCELED.
  answer(SCAN_BARCODE, code.empty() ? CANCELED : OK, code);
}

void PEProgramHelper::onCameraImage(const std::string& path, bool) {
  endModalPlatformFunction();
  PELog("@@@ %s(%s)", "onCameraImage", path.c_str());
  forgetTexture(path);
  // One camera serves every kind: each waiting request gets this answer.
  const Result result = path.empty() ? CANCELED : OK;
  // Kinds that are not waiting simply return false here.
  answer(CAPTURE_PHOTO, result, path);
  answer(CAPTURE_MOVIE, result, path);
  answer(PICK, result, path);
}

void PEProgramHelper::onPickFile(const std::string& path) {
  endModalPlatformFunction();
  PELog("@@@ %s(%s)", "onPickFile", path.c_str());
  forgetTexture(path);
  answer(PICK, path.empty() ? CANCELED : OK, path);
}

// Closing the player is what completes the request; the start and end of single movies do not
// answer it.
void PEProgramHelper::onMovieClosed() { answer(PLAY_MOVIES, OK); }
void PEProgramHelper::onMovieStarted(const std::string&) {}
void PEProgramHelper::onMovieCompleted(const std::string&) {}
