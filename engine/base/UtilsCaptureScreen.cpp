/*
 * Saves the next drawn frame to a file in stages that run in different contexts. captureScreen
 * arms a one-shot after-draw listener; its event issues the capture command, which passes the
 * pixels to onCaptureScreen, and from there an image goes to the IO worker before the main thread
 * reports the outcome. Two guards split the work: the listener pointer bars a second request until
 * the frame is drawn, and the in-progress flag covers the time from the pixels' arrival to the
 * report.
 */
#include <atomic>
#include <limits>
#include <new>

#include "engine/base/AsyncTaskPool.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/UtilsCapture.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/CaptureScreenCallbackCommand.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"

namespace engine::utils {

namespace {
// One command serves every request; only one request waits at a time.
CaptureScreenCallbackCommand& captureCommand() {
  static CaptureScreenCallbackCommand command;
  return command;
}

EventListenerCustom* s_captureListener = nullptr;
// Set in the graphics completion context, cleared on the main thread.
std::atomic<bool> s_captureInProgress{false};
// Written by the IO worker, read on the main thread.
std::atomic<bool> s_saved{false};
}  // namespace

void captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured,
                   const std::string& filename) {
  // The dropped caller is not told: its afterCaptured is never called.
  if (s_captureListener != nullptr) return;

  CaptureScreenCallbackCommand& command = captureCommand();
  // After everything else of the frame.
  command.init(std::numeric_limits<float>::max());
  command.func = [afterCaptured, filename](const unsigned char* pixels, int width, int height) {
    onCaptureScreen(afterCaptured, filename, pixels, width, height);
  };

  Director* director = Director::getInstance();
  // The capture reads the frame back from the screen: that frame is drawn.
  director->requestRedraw();
  s_captureListener =
      director->getEventDispatcher()->addCustomEventListener("director_after_draw", [](EventCustom*) {
        Director* current = Director::getInstance();
        current->getEventDispatcher()->removeEventListener(s_captureListener);
        s_captureListener = nullptr;
        current->getRenderer()->addCommand(&captureCommand());
        // Without a render of its own the command would stay queued until the renderer next runs.
        current->getRenderer()->render();
      });
}

void onCaptureScreen(const std::function<void(bool, const std::string&)>& afterCaptured,
                     const std::string& filename, const unsigned char* pixels, int width, int height) {
  if (pixels == nullptr) {
    if (afterCaptured) afterCaptured(false, "");
    return;
  }
  // exchange sets the flag and returns its old value in one step, so of two calls arriving
  // together only one goes on; the other reports failure.
  if (s_captureInProgress.exchange(true)) {
    if (afterCaptured) afterCaptured(false, filename);
    return;
  }
  auto* image = new (std::nothrow) Image();
  if (image == nullptr) {
    if (afterCaptured) afterCaptured(false, "");
    s_captureInProgress = false;
    return;
  }
  // Four bytes per pixel. Widening first keeps the product from overflowing int: 30000 x 20000 x 4
  // is 2,400,000,000.
  image->initWithRawData(pixels, static_cast<int64_t>(width) * height * 4, width, height, 8, false);

  FileUtils* files = FileUtils::getInstance();
  const std::string outputFile =
      files->isAbsolutePath(filename) ? filename : files->getWritablePath() + filename;
  AsyncTaskPool::getInstance()->enqueue(
      AsyncTaskPool::TaskType::TASK_IO,
      [afterCaptured, outputFile](void*) {
        if (afterCaptured) afterCaptured(s_saved, outputFile);
        // Cleared only after s_saved has been read; earlier, a second save could overwrite the
        // result.
        s_captureInProgress = false;
      },
      nullptr,
      [image, outputFile] {
        s_saved = image->saveToFile(outputFile, true);
        image->release();
      });
}

}  // namespace engine::utils
