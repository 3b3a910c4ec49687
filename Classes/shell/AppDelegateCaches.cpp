// The settings page's "clear cache": everything the application keeps only to
// be faster or to work without the network.
#include <functional>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/renderer/TextureCache.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "projects/PEAttachmentDatabase.h"
#include "projects/PEProductDatabase.h"
#include "projects/PEProjectManager.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "sound/PESynthesizer.h"

namespace {

// Engine objects and the screen's state belong to the main thread: the step
// waits there in the order of the others, and the caller's completion, posted
// after this returns, runs after it.
void onMainThread(std::function<void()> step) {
  engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(std::move(step));
}

}  // namespace

void AppDelegate::clearAllCaches() {
  onMainThread([] { Settings::getInstance()->clearFontItems(); });
  deleteOnlineProjectCache();
  PESynthesizer::destroyInstance();
  PESynthesizer::clearCache();
  platform::clearCachesDirectory();
  onMainThread([] {
    if (engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache()) cache->removeAllTextures();
  });
  PEUser* user = getCurrentUser();
  onMainThread([user] { user->clearScrollOffsets(); });
  if (PEAttachmentDatabase* attachments = user->getAttachmentDatabase()) attachments->clear();
  if (PEProductDatabase* products = user->getProductDatabase()) products->clear();
  user->setAnalysisLastUpdated("0", "");
  if (PEProjectManager* manager = user->getProjectManager()) manager->ensureMine();
}
