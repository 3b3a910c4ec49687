// The bridge's pending requests: one slot per kind, the platform windows they
// open, the answers that empty them and Stop's interruption.
#include "editor/PEProgramHelper.h"

#include <algorithm>
#include <utility>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerAcceleration.h"
#include "engine/platform/GLView.h"
#include "engine/2d/RenderTexture.h"
#include "platform/Platform.h"
#include "translation/Tr.h"
#include "utils/PELog.h"

namespace {

using Slot = std::function<void(PEProgramHelper::Result, const std::string&, const picojson::value&)>;

Slot resultSlot(const PEProgramHelper::ResultCallback& callback) {
  return [callback](PEProgramHelper::Result result, const std::string&, const picojson::value&) {
    if (callback) callback(result);
  };
}

Slot textSlot(const PEProgramHelper::TextCallback& callback) {
  return [callback](PEProgramHelper::Result result, const std::string& text, const picojson::value&) {
    if (callback) callback(result, text);
  };
}

}  // namespace

PEProgramHelper::PEProgramHelper() = default;

PEProgramHelper::~PEProgramHelper() {
  if (_accelerationListener) {
    if (engine::Director* director = engine::Director::existingInstance()) {
      director->getEventDispatcher()->removeEventListener(_accelerationListener);
    }
    _accelerationListener->release();
  }
  if (_capturedImage) _capturedImage->release();
}

std::string PEProgramHelper::getResultMessage(int result) {
  static const char* const kTexts[] = {N_("OK"), N_("Canceled"), N_("Interrupted"), N_("Not signed in"), N_("Invalid parameters"),
                                       N_("Size too large."), N_("Server error")};
  if (result < 0 || result > SERVER_ERROR) return "";
  return tr(kTexts[result]);
}

void PEProgramHelper::setHelperFolders(const std::string& projectFolder) {
  _projectFolder = projectFolder;
  if (projectFolder.empty()) {
    savedataFolder = buildFolder = "";
  } else {
    savedataFolder = projectFolder + "/savedata/";
    buildFolder = projectFolder + "/build/";
  }
  downloadFolder = platform::getCachesPath("download") + "/";
  productFolder = platform::getCachesPath("product") + "/";
}

bool PEProgramHelper::take(Kind kind, const char* name, Slot slot, Request request) {
  if (_slots[kind]) {
    PELog("%s is busy", name);
    return false;
  }
  _slots[kind] = std::move(slot);
  _requests.push_back(std::move(request));
  return true;
}

bool PEProgramHelper::isPending(Kind kind) const { return static_cast<bool>(_slots[kind]); }

bool PEProgramHelper::answerJson(Kind kind, Result result, const picojson::value& json) {
  if (!_slots[kind]) return false;
  // Emptied only after the call: a request of the same kind made from inside
  // the callback finds the slot taken and is refused.
  _slots[kind](result, json.is<std::string>() ? json.get<std::string>() : std::string(), json);
  _slots[kind] = nullptr;
  return true;
}

bool PEProgramHelper::answer(Kind kind, Result result, const std::string& text) {
  if (!_slots[kind]) return false;
  if (result == OK && (kind == CAPTURE_PHOTO || kind == CAPTURE_MOVIE || kind == PICK)) rememberPlatformPath(text);
  _slots[kind](result, text, picojson::value(text));
  _slots[kind] = nullptr;
  return true;
}

void PEProgramHelper::interruptAll(Result result) {
  _cameraKinds.clear();
  for (int kind = 0; kind < KIND_COUNT; ++kind) {
    if (_slots[kind]) answerJson(static_cast<Kind>(kind), result, picojson::value());
  }
}

// Platform windows open as soon as they are asked for: none waits to be cancelled.
void PEProgramHelper::cancelModalPlatformFunction() {}

void PEProgramHelper::capToWindow(int& width, int& height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  engine::Director* director = engine::Director::getInstance();
  engine::GLView* view = director ? director->getOpenGLView() : nullptr;
  if (view == nullptr) return;
  const engine::Size& frame = view->getFrameSize();
  // A view without a window yet has no size to cap at.
  if (frame.width < 1 || frame.height < 1) return;
  width = std::min(width, static_cast<int>(frame.width));
  height = std::min(height, static_cast<int>(frame.height));
}

// ---- Platform windows ----

bool PEProgramHelper::scanBarcode(const TextCallback& callback) {
  if (!take(SCAN_BARCODE, "scanBarcode", textSlot(callback), {SCAN_BARCODE, {}})) return false;
  if (usePlatform) platform::scanBarcode(this);
  return true;
}

bool PEProgramHelper::capturePhoto(const TextCallback& callback, int width, int height) {
  capToWindow(width, height);
  if (!take(CAPTURE_PHOTO, "capturePhoto", textSlot(callback), {CAPTURE_PHOTO, {}, width, height})) return false;
  if (usePlatform) startCamera(CAPTURE_PHOTO, PECaptureTypePhoto, width, height);
  return true;
}

bool PEProgramHelper::pickImage(const TextCallback& callback, int width, int height) {
  capToWindow(width, height);
  if (!take(PICK, "pickImage", textSlot(callback), {PICK, {"image"}, width, height})) return false;
  if (usePlatform) platform::pickFile(this, PEPickFileKindImage);
  return true;
}

bool PEProgramHelper::captureMovie(const TextCallback& callback, int width, int height) {
  if (!take(CAPTURE_MOVIE, "captureMovie", textSlot(callback), {CAPTURE_MOVIE, {}, width, height})) return false;
  if (usePlatform) startCamera(CAPTURE_MOVIE, PECaptureTypeMovie, width, height);
  return true;
}

bool PEProgramHelper::pickMovie(const TextCallback& callback) {
  if (!take(PICK, "pickMovie", textSlot(callback), {PICK, {"movie"}})) return false;
  if (usePlatform) platform::pickFile(this, PEPickFileKindMovie);
  return true;
}

bool PEProgramHelper::playMovies(const std::vector<std::string>& paths, const ResultCallback& callback) {
  if (!take(PLAY_MOVIES, "playMovies", resultSlot(callback), {PLAY_MOVIES, paths})) return false;
  if (usePlatform) platform::playMovies(paths, this);
  return true;
}

// ---- Online services: answered by the server bridge, or by hand ----

bool PEProgramHelper::findProductByBarcode(const std::string& barcode, const TextCallback& callback) {
  return take(FIND_PRODUCT, "findProductByBarcode", textSlot(callback), {FIND_PRODUCT, {barcode}});
}

bool PEProgramHelper::registerProductByBarcode(const std::string& barcode, const std::string& name, double price,
                                               const std::string& description, const ResultCallback& callback) {
  Request request{REGISTER_PRODUCT, {barcode, name, description}};
  request.number = price;
  return take(REGISTER_PRODUCT, "registerProductByBarcode", resultSlot(callback), std::move(request));
}

bool PEProgramHelper::upload(const std::string& path, const std::string& name, const TextCallback& callback) {
  return take(UPLOAD, "upload", textSlot(callback), {UPLOAD, {path, name}});
}

bool PEProgramHelper::download(const std::string& nickname, const std::string& name, const TextCallback& callback) {
  return take(DOWNLOAD, "download", textSlot(callback), {DOWNLOAD, {nickname, name}});
}

bool PEProgramHelper::downloadUrl(const std::string& url, const TextCallback& callback) {
  if (!take(DOWNLOAD_URL, "downloadUrl", textSlot(callback), {DOWNLOAD_URL, {url}})) return false;
  // A local attachment is its own file.
  if (!url.empty() && url[0] == '/') answer(DOWNLOAD_URL, OK, url);
  return true;
}

bool PEProgramHelper::buildMiniBoard(const std::string& projectJsonPath, const JsonCallback& callback) {
  Slot slot = [callback](Result result, const std::string&, const picojson::value& json) {
    if (callback) callback(result, json);
  };
  return take(BUILD_MINI_BOARD, "buildMiniBoard", std::move(slot), {BUILD_MINI_BOARD, {projectJsonPath}});
}

// ---- The platform's answers ----

void PEProgramHelper::onBarcode(const std::string& code) { answer(SCAN_BARCODE, code.empty() ? CANCELED : OK, code); }

void PEProgramHelper::startCamera(Kind kind, int type, int width, int height) {
  _cameraKinds.push_back(kind);
  // The platform refuses a second capture by answering it at once.
  _startingCameraKind = kind;
  platform::startCapture(this, type, width, height);
  _startingCameraKind = KIND_COUNT;
}

void PEProgramHelper::onCameraImage(const std::string& path, bool) {
  if (_cameraKinds.empty()) return;
  auto which = _cameraKinds.begin();
  if (_startingCameraKind != KIND_COUNT) which = std::find(_cameraKinds.begin(), _cameraKinds.end(), _startingCameraKind);
  if (which == _cameraKinds.end()) return;
  const Kind kind = *which;
  _cameraKinds.erase(which);
  answer(kind, path.empty() ? CANCELED : OK, path);
}

void PEProgramHelper::onPickFile(const std::string& path) { answer(PICK, path.empty() ? CANCELED : OK, path); }

void PEProgramHelper::onHttpResponse(PEHttpResponse*) {}

void PEProgramHelper::onMovieClosed() { answer(PLAY_MOVIES, OK); }
void PEProgramHelper::onMovieStarted(const std::string&) {}
void PEProgramHelper::onMovieCompleted(const std::string&) {}
