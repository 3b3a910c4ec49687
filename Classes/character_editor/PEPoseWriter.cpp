#include "character_editor/PEPoseWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <thread>
#include <utility>

#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/PostedWork.h"
#include "engine/base/Scheduler.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/TextureCache.h"
#include "platform/AtomicFile.h"
#include "platform/Platform.h"
#include "utils/PEImageLevels.h"
#include "utils/PELog.h"
#include "utils/PEWorkerCount.h"

namespace {

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Turns (x, y) counter-clockwise by the angle about the origin.
engine::Vec2 turned(double x, double y, double degrees) {
  const double c = std::cos(radians(degrees));
  const double s = std::sin(radians(degrees));
  return {static_cast<float>(x * c - y * s), static_cast<float>(x * s + y * c)};
}

// Puts the finished temporary file in place of the old one, or removes it.
bool moveIntoPlace(const std::string& temporary, const std::string& path, bool written) {
  if (written && platform::moveIntoPlace(temporary, path)) return true;
  // The caller tells why the write failed: the removal of a temporary file
  // that was never made must not replace the reason.
  const int error = errno;
  std::remove(temporary.c_str());
  PELog("pose_write_failed=%s", path.c_str());
  errno = error;
  return false;
}

// The box's extent turned by the rotation, in picture pixels.
std::pair<double, double> turnedBoxSize(const PEPixelTools::Box& box, float editorRotation) {
  const double bw = box.right - box.left + 1;
  const double bh = box.bottom - box.top + 1;
  const double theta = radians(360.0 - editorRotation);
  return {std::fabs(bw * std::cos(theta)) + std::fabs(bh * std::sin(theta)),
          std::fabs(bw * std::sin(theta)) + std::fabs(bh * std::cos(theta))};
}

void dropCachedTexture(const std::string& path) {
  engine::Director::getInstance()->getTextureCache()->removeTextureForKey(path);
}

// The end of a stage picture's write. The frames' end still runs work accepted
// while the scenes were let go, after the texture cache has gone with them:
// whoever waited for the file is gone too, and is not called.
void finishOnMainThread(const std::string& path, const PEPoseWriter::Done& done, bool inPlace) {
  engine::Director* director = engine::Director::existingInstance();
  engine::TextureCache* cache = director != nullptr ? director->getTextureCache() : nullptr;
  if (cache == nullptr) return;
  cache->removeTextureForKey(path);
  if (done) done(inPlace);
}

PEPoseWriter::WorkerStarter& workerStarter() {
  static PEPoseWriter::WorkerStarter starter;
  return starter;
}

}  // namespace

void PEPoseWriter::setWorkerStarter(WorkerStarter starter) { workerStarter() = std::move(starter); }

engine::Size PEPoseWriter::stagePictureSize(const PEPixelTools::Box& box, float editorRotation,
                                            double pixelsPerPixel) {
  const auto [w, h] = turnedBoxSize(box, editorRotation);
  return {static_cast<float>(std::max(1, static_cast<int>(w * pixelsPerPixel))),
          static_cast<float>(std::max(1, static_cast<int>(h * pixelsPerPixel)))};
}

bool PEPoseWriter::writeStagePicture(const StagePicture& picture, const std::string& path, Done done) {
  if (picture.texture == nullptr) return false;
  const engine::Size size = stagePictureSize(picture.box, picture.editorRotation, picture.pixelsPerPixel);
  engine::RenderTexture* target =
      engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
  engine::Sprite* sprite = engine::Sprite::createWithTexture(picture.texture);
  if (target == nullptr || sprite == nullptr) return false;

  // The box centre lands at the centre of the target; everything outside the
  // box's turned extent is cut off.
  const PEPixelTools::Box& box = picture.box;
  const double k = picture.pixelsPerPixel;
  const double boxX = (box.left + box.right) / 2;
  const double boxY = (2 * picture.height - box.bottom - box.top) / 2;
  const engine::Vec2 offset =
      turned(boxX - picture.width / 2, boxY - picture.height / 2, 360.0 - picture.editorRotation);
  const auto [w, h] = turnedBoxSize(box, picture.editorRotation);
  sprite->setPosition(
      engine::Vec2(static_cast<float>(k * (w / 2 - offset.x)), static_cast<float>(k * (h / 2 - offset.y))));
  sprite->setScale(static_cast<float>(k));
  sprite->setRotation(picture.editorRotation);
  target->beginWithClear(0, 0, 0, 0);
  sprite->visit();
  target->end();

  dropCachedTexture(path);
  const std::string temporary = temporaryPathFor(path);
  // Both are drawn and read back after this frame: they stay until then.
  target->retain();
  sprite->retain();
  // The palette reduction's thread may end after the frames have (the
  // application closes meanwhile): it posts through the queue it shares with
  // the main thread, which refuses the completion then, never through the
  // scheduler, which may be gone.
  std::shared_ptr<engine::PostedWork> mainThread =
      engine::Director::getInstance()->getScheduler()->getPostedWork();
  target->saveToFile(
      temporary, true,
      [target, sprite, temporary, path, mainThread, done](engine::RenderTexture*, const std::string&,
                                                          bool written) {
        // The render target is still running this callback: the rest waits for
        // the main thread's queue.
        mainThread->post([target, sprite, temporary, path, mainThread, done, written] {
          target->release();
          sprite->release();
          // The palette reduction reads and rewrites the whole file: off the
          // main thread, counted so the application's end waits for the file.
          auto worker = [temporary, path, mainThread, done, written, ticket = PEWorkerCount::enter()] {
            if (written) quantizePng(temporary);
            const bool inPlace = moveIntoPlace(temporary, path, written);
            mainThread->post([path, done, inPlace] { finishOnMainThread(path, done, inPlace); });
            platform::onBackgroundThreadEnd();
          };
          if (workerStarter()) {
            workerStarter()(std::move(worker));
          } else {
            std::thread(std::move(worker)).detach();
          }
        });
      });
  return true;
}

bool PEPoseWriter::writeImage(engine::Image& image, const std::string& path) {
  dropCachedTexture(path);
  const std::string temporary = temporaryPathFor(path);
  return moveIntoPlace(temporary, path, image.saveToFile(temporary, false));
}

std::string PEPoseWriter::temporaryPathFor(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".saving";
  return path.substr(0, dot) + ".saving" + path.substr(dot);
}

engine::Vec2 PEPoseWriter::anchorFor(const engine::Vec2& p, const engine::Size& d, float editorRotation) {
  if (d.width <= 0 || d.height <= 0) return {0.5f, 0.5f};
  const double ax = (d.width / 2 + p.x) / d.width;
  const double ay = (d.height / 2 + p.y) / d.height;
  const engine::Vec2 about = turned(ax - 0.5, ay - 0.5, 360.0 - editorRotation);
  return {0.5f + about.x, 0.5f + about.y};
}
