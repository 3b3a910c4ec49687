// How every per-project operation starts and ends: the loading dialog as a
// busy guard, one done dialog, then the tile or the list refreshed on the
// next frame; and the small conversions the operations share.
#include <algorithm>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "projects/PEProjectRef.h"
#include "selectors/HomeProjectSelector.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "utils/PENumberUtils.h"
#include "utils/PESaveFailure.h"
#include "utils/PEStringUtils.h"

std::shared_ptr<PEProjectRef> HomeProjectSelector::keep(PEProjectRef* project) {
  if (project == nullptr) return nullptr;
  project->retain();
  return std::shared_ptr<PEProjectRef>(project, [](PEProjectRef* held) { held->release(); });
}

bool HomeProjectSelector::beginOperation(const std::string& loadingText) { return beginLoadingDialog(tr(loadingText)); }

bool HomeProjectSelector::endOperation() {
  endLoadingDialog();
  return !closing;
}

void HomeProjectSelector::postButtonRefresh(PEProjectRef* project) {
  // Held until the next frame, so the map is never asked about a handle
  // that was freed and whose address a new one took.
  post([this, held = keep(project)] { updateProjectButton(held.get()); });
}

void HomeProjectSelector::postReload() {
  post([this] { loadSelectors(true); });
}

void HomeProjectSelector::showDoneDialog(const std::string& title, const std::string& message,
                                         const std::function<void(int)>& callback) {
  if (closing) return;
  const std::function<void(int)> onButton = callback ? callback : [this](int) { endDialog(); };
  beginDialog(400, title, 26, message, 20, 0, onButton, {"OK"});
}

bool HomeProjectSelector::showCopyFailure(const std::string& title, PEProjectManager::Result result,
                                          const std::string& reason) {
  // A newer copy took over and reports for itself; no id left is not the
  // disk's doing.
  if (result != PEProjectManager::NOT_CREATED) return false;
  showDoneDialog(title, saveFailureMessage(reason.empty() ? saveFailureReason(0) : reason), nullptr);
  return true;
}

PEDialogBox* HomeProjectSelector::openOwnDialogBox(const engine::Size& size, const std::string& title,
                                                   const std::string& message, float messageFontSize) {
  if (dialogBox != nullptr) return nullptr;
  PEDialogBox* box = PEDialogBox::create(getRootLayer(), this, size, title, message, 26, messageFontSize, 16);
  if (box == nullptr) return nullptr;
  box->swallowTouches = true;
  box->setCloseButton(30);
  dialogBox = box;
  box->onDismiss = [this, alive = getWeakHandle(), box] {
    if (!alive.expired() && dialogBox == box) dialogBox = nullptr;
  };
  return box;
}

std::string HomeProjectSelector::projectAddress(int id, const std::string& token) {
  const std::string base = Settings::getInstance()->apiBaseUrl + "/contents/";
  return token.empty() ? base + std::to_string(id) : base + token + "/landing";
}

bool HomeProjectSelector::isMediaFileName(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string extension = name.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* media : {".png", ".jpg", ".jpeg", ".mp4", ".mov"}) {
    if (extension == media) return true;
  }
  return false;
}

int HomeProjectSelector::levelFromText(const std::string& text) {
  const int level = toInt(text, 10);
  if (level < 1) return 0;
  return std::min(level, 999);
}

std::string HomeProjectSelector::normalizeMaxInstances(const std::string& text) {
  if (!isInteger(text)) return "100";
  return std::to_string(std::clamp<int64_t>(toInt64(text), 1, 9999));
}

std::string HomeProjectSelector::thumbnailPathOf(PEProjectRef* project) {
  AppDelegate* app = AppDelegate::getInstance();
  return AppDelegate::getThumbnailPath(app->getProjectFolder(project->id, project->getSelectorName()));
}
