// Provisional: replaced once the background task pool and scheduler are merged.
#include "engine/platform/FileUtils.h"

namespace engine {

void FileUtils::runOnIoWorker(std::function<void()> task) { task(); }

void FileUtils::runOnMainThread(std::function<void()> function) { function(); }

}  // namespace engine
