// The bridge's files: the captured image, the data a program keeps beside its
// project under a key, and the places a program may name files from.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "editor/PEProgramHelper.h"
#include "editor/ProgrammingScene.h"
#include "engine/2d/Label.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "online/PEUser.h"
#include "platform/AtomicFile.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "stage/PEStage.h"
#include "ui/PEBaseScene.h"
#include "ui/PELabel.h"
#include "utils/PEImageLevels.h"
#include "utils/PELog.h"
#include "utils/PEPathUtils.h"

namespace fs = std::filesystem;

namespace {

bool isRegularFile(const std::string& path, int64_t* size) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (size) *size = static_cast<int64_t>(info.st_size);
  return true;
}

int64_t entrySize(const std::string& path) {
  std::error_code error;
  const uintmax_t size = fs::file_size(path, error);
  return error ? 0 : static_cast<int64_t>(size);
}

// The path with its links and "." and ".." resolved as far as it exists.
fs::path resolved(const std::string& path) {
  std::error_code error;
  fs::path result = fs::weakly_canonical(fs::path(path), error);
  return error ? fs::path() : result;
}

bool insideFolder(const std::string& folder, const fs::path& path) {
  if (folder.empty() || path.empty()) return false;
  const fs::path root = resolved(folder);
  return !root.empty() && isPathInside(root, path);
}

}  // namespace

// ---- The captured image ----

bool PEProgramHelper::captureImage(const ResultCallback& callback) {
  PELog("@@@ %s", "captureImage");
  if (!take(CAPTURE_IMAGE, "captureImage", resultSlot(callback), {CAPTURE_IMAGE, {}})) {
    return false;
  }
  runCaptureImage();
  return true;
}

void PEProgramHelper::runCaptureImage() {
  PEBaseScene* scene = ProgrammingScene::sharedObject();
  if (scene == nullptr) scene = PEBaseScene::getRunningBaseScene();
  if (scene == nullptr) {
    // Nothing to capture: the caller goes on without an image.
    answer(CAPTURE_IMAGE, INVALID_PARAMETERS);
    return;
  }
  // A capture already asked for keeps the request waiting until Stop.
  if (scene->isCapturePending()) return;
  ProgrammingScene* programming = ProgrammingScene::sharedObject();
  // The whole stage is drawn, also what its frame would cut off.
  if (programming) {
    programming->setCaptureMode(true);
    if (PEStage* stage = programming->getStage()) stage->setClippingEnabled(false);
  }
  std::weak_ptr<int> alive = _lifetime;
  scene->capture([this, alive](engine::RenderTexture* texture) {
    if (alive.expired()) return;
    finishCapture(texture);
  });
}

void PEProgramHelper::finishCapture(engine::RenderTexture* texture) {
  if (ProgrammingScene* programming = ProgrammingScene::sharedObject()) {
    programming->setCaptureMode(false);
    if (PEStage* stage = programming->getStage()) stage->setClippingEnabled(true);
  }
  if (texture) {
    texture->retain();
    if (_capturedImage) _capturedImage->release();
    _capturedImage = texture;
  }
  answer(CAPTURE_IMAGE, texture ? OK : INVALID_PARAMETERS);
  if (texture) PELog("captured w=%.0f", texture->getSprite()->getContentSize().width);
}

void PEProgramHelper::writeImage(const std::string& text) {
  PELog("@@@ %s(%s)", "writeImage", text.c_str());
  if (_capturedImage == nullptr) {
    PELog("no image");
    return;
  }
  const engine::Size design = Settings::getDesignSize();
  engine::Label* label = PELabel::create(text, 80, engine::Size(design.width, 0), 1, 1);
  if (label == nullptr) return;
  label->setTextColor(engine::Color4B(255, 0, 0, 255));
  const engine::Size size = _capturedImage->getSprite()->getContentSize();
  label->setPosition(size.width / 2, size.height / 2);
  _capturedImage->begin();
  static_cast<engine::Node*>(label)->visit();
  _capturedImage->end();
  engine::Director::getInstance()->getRenderer()->render();
}

bool PEProgramHelper::saveImage(const std::string& name, const ResultCallback& callback) {
  PELog("@@@ %s(%s)", "saveImage", name.c_str());
  if (_capturedImage == nullptr) {
    PELog("no image");
    return false;
  }
  if (!take(SAVE_IMAGE, "saveImage", resultSlot(callback), {SAVE_IMAGE, {name}})) {
    return false;
  }
  const std::string base = sanitizeFileName(name);
  if (base.empty() || savedataFolder.empty()) {
    answer(SAVE_IMAGE, INVALID_PARAMETERS);
    return true;
  }
  platform::createDirectories(savedataFolder);
  const std::string path = savedataFolder + base + ".png";
  engine::Director::getInstance()->getTextureCache()->removeTextureForKey(path);
  // The picture saved before under this name stays until the new one is
  // whole and within the limit.
  const std::string temporary = platform::temporaryPathBeside(path);
  if (!saveCapturedImage(temporary)) {
    platform::removeFile(temporary);
    answer(SAVE_IMAGE, INVALID_PARAMETERS);
    return true;
  }
  // The palette image is what counts against the limit, in place of the old one.
  quantizePng(temporary);
  const int64_t limit = uploadLimitBytes();
  int64_t total = entrySize(temporary);
  for (const std::string& entry : platform::listDirectory(savedataFolder)) {
    const std::string other = savedataFolder + entry;
    if (other == temporary || other == path) continue;
    total += entrySize(other);
    if (total > limit) break;
  }
  if (total > limit) {
    platform::removeFile(temporary);
    answer(SAVE_IMAGE, TOO_LARGE);
    return true;
  }
  if (!platform::moveIntoPlace(temporary, path)) {
    answer(SAVE_IMAGE, INVALID_PARAMETERS);
    return true;
  }
  answer(SAVE_IMAGE, OK);
  PELog("saved %s", path.c_str());
  return true;
}

bool PEProgramHelper::saveCapturedImage(const std::string& path) {
  bool written = false;
  _capturedImage->newImage([&written, path](engine::Image* image) {
    written = image->saveToFile(path, false);
    image->release();
  });
  return written;
}

// ---- Saved data ----

const std::vector<std::string>& PEProgramHelper::savedDataExtensions() {
  static const std::vector<std::string> extensions{".mp4", ".MOV", ".mov", ".png", ".jpg", ".jpeg", ""};
  return extensions;
}

int64_t PEProgramHelper::uploadLimitBytes() {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  const int64_t megabytes = user ? user->getMaxUploadMbytes() : 20;
  return megabytes * 1048576;
}

std::vector<std::string> PEProgramHelper::getSavedData(const std::string& key) const {
  std::vector<std::string> paths;
  const std::string base = sanitizeFileName(key);
  // A key that sanitizes to nothing would name the folder itself.
  if (savedataFolder.empty() || base.empty()) return paths;
  for (const std::string& extension : savedDataExtensions()) {
    const std::string path = savedataFolder + base + extension;
    if (isRegularFile(path, nullptr)) paths.push_back(path);
  }
  return paths;
}

void PEProgramHelper::removeSavedData(const std::string& key) {
  for (const std::string& path : getSavedData(key)) platform::removeFile(path);
}

void PEProgramHelper::saveData(const std::string& sourcePath, const std::string& key,
                               const ResultCallback& callback) {
  auto finish = [&callback](Result result) {
    if (callback) callback(result);
  };
  // Asked first, so that a program cannot tell which files exist elsewhere.
  const std::string base = sanitizeFileName(key);
  if (!isProgramFileAllowed(sourcePath, false) || base.empty() || savedataFolder.empty()) {
    return finish(INVALID_PARAMETERS);
  }
  int64_t size = 0;
  if (!isRegularFile(sourcePath, &size)) return finish(CANCELED);
  const int64_t limit = uploadLimitBytes();
  if (size > limit) return finish(TOO_LARGE);
  platform::createDirectories(savedataFolder);
  const std::string name = base + getFileExtension(sourcePath);
  const std::string target = savedataFolder + name;
  int64_t total = size;
  for (const std::string& entry : platform::listDirectory(savedataFolder)) {
    if (entry == name) continue;
    total += entrySize(savedataFolder + entry);
    if (total > limit) return finish(TOO_LARGE);
  }
  // Saving a saved file onto itself keeps it as it is; a copy that fails
  // keeps the file saved before.
  if (resolved(sourcePath) != resolved(target) && !platform::copyFileAtomically(sourcePath, target)) {
    return finish(INVALID_PARAMETERS);
  }
  if (!isRegularFile(target, nullptr)) return finish(INVALID_PARAMETERS);
  const fs::path kept = resolved(target);
  for (const std::string& other : getSavedData(key)) {
    // On a file system that ignores letter case another extension may name
    // the new file itself.
    if (other != target && resolved(other) != kept) {
      std::error_code error;
      if (!fs::equivalent(other, target, error)) platform::removeFile(other);
    }
  }
  finish(OK);
}

// ---- Files a program may name ----

void PEProgramHelper::rememberPlatformPath(const std::string& path) {
  if (!path.empty()) _platformPaths.insert(path);
}

bool PEProgramHelper::isProgramFileAllowed(const std::string& path, bool resources) const {
  if (path.empty()) return false;
  if (_platformPaths.count(path)) return true;
  if (path[0] != '/') {
    // A relative name only ever means a file of the application itself.
    return resources && isRelativePathInside(path);
  }
  const fs::path real = resolved(path);
  if (real.empty()) return false;
  if (insideFolder(_projectFolder, real)) return true;
  if (insideFolder(downloadFolder, real)) return true;
  return resources && insideFolder(platform::resourceDirectory(), real);
}
