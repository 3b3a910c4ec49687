// Removing a project, putting it back (its saved state, its backup or its
// last shared version), backing it up, showing its hidden blocks and
// adjusting it to a content level. Three of them first ask, with the
// project's thumbnail and name beside the question.
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Scale9Sprite.h"
#include "online/PEUser.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "selectors/HomeProjectSelector.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PELabel.h"
#include "utils/PELog.h"
#include "utils/PESpriteUtils.h"

namespace {

const engine::Color3B kWarning(243, 125, 106);
const engine::Color3B kGreen(2, 182, 135);
const engine::Color3B kCancelGrey(83, 95, 96);
const engine::Color3B kWhite(255, 255, 255);
const engine::Size kButtonSize(230, 60);
// Where a restore of the last shared version fetches the work to.
constexpr const char* kServerWorks = "works";

const char* restoreQuestion(HomeProjectSelector::RestoreType type) {
  switch (type) {
    case HomeProjectSelector::RestoreType::Work:
      return N_("Are you sure you want to restore this work?");
    case HomeProjectSelector::RestoreType::Backup:
      return N_("Are you sure you want to restore backup?");
    case HomeProjectSelector::RestoreType::LastShared:
      return N_("Are you sure you want to restore last shared?");
  }
  return "";
}

// The project's picture, or a white card of the same proportions.
engine::Sprite* thumbnailOrPlaceholder(const std::string& path) {
  if (engine::FileUtils::getInstance()->isFileExist(path)) {
    if (engine::Sprite* picture = engine::Sprite::create(path)) return picture;
  }
  engine::Sprite* blank = engine::Sprite::create();
  blank->setTextureRect(engine::Rect(0, 0, 170, 120));
  blank->setColor(kWhite);
  return blank;
}

}  // namespace

PEDialogBox* HomeProjectSelector::showConfirmation(PEProjectRef* project, const Confirmation& confirmation,
                                                   const std::function<void()>& onYes) {
  PEDialogBox* box = openOwnDialogBox(engine::Size(580, 360), tr(confirmation.title));
  if (box == nullptr) return nullptr;
  engine::Layer* content = box->contentLayer;
  const float width = content->getContentSize().width;

  PEButton* yes = PEButton::createWithText(kButtonSize, confirmation.yesImage, 30, tr("Yes"), confirmation.yesColor, kWhite);
  yes->setName("Yes");
  yes->consumesTouch = true;
  yes->setPosition(width / 4, 40);
  yes->onTap = [box, onYes](PEButton*) {
    box->dismiss(0);
    onYes();
  };
  content->addChild(yes);

  PEButton* cancel =
      PEButton::createWithText(kButtonSize, "project_text_cancel.png", 30, tr("Cancel"), kCancelGrey, kWhite);
  cancel->setName("Cancel");
  cancel->consumesTouch = true;
  cancel->setPosition(width * 3 / 4, 40);
  cancel->onTap = [box](PEButton*) { box->dismiss(0); };
  content->addChild(cancel);

  engine::Sprite* thumbnail = thumbnailOrPlaceholder(thumbnailPathOf(project));
  thumbnail->setName("thumbnail");
  thumbnail->setAnchorPoint(engine::Vec2(0.5f, 0));
  thumbnail->setPosition(width / 4, 100);
  scaleToWidth(thumbnail, kButtonSize.width);
  const engine::Size shown(thumbnail->getContentSize().width * thumbnail->getScaleX(),
                           thumbnail->getContentSize().height * thumbnail->getScaleY());
  // A thin border: the frame is drawn behind the picture, 2 points wider on
  // each side.
  const float r = AppDelegate::getInstance()->getResourceScaleFactor();
  if (engine::ui::Scale9Sprite* frame = createScale9Sprite("tolva_frame_project.png")) {
    frame->setScale(1 / r);
    frame->setContentSize(engine::Size((shown.width + 4) * r, (shown.height + 4) * r));
    frame->setAnchorPoint(thumbnail->getAnchorPoint());
    frame->setPosition(thumbnail->getPosition() - engine::Vec2(0, 3));
    content->addChild(frame);
  }
  content->addChild(thumbnail);

  if (engine::Label* message = PELabel::create(confirmation.message, 20, engine::Size(230, 0))) {
    message->setName("message");
    message->setColor(kWarning);
    message->setPosition(width * 3 / 4, 100 + shown.height / 2);
    content->addChild(message);
  }
  // The work's name under the question: a work without a picture is a white
  // card, and the child must still see which work is meant.
  if (engine::Label* name = PELabel::create(nameOf(project), 20, engine::Size(kButtonSize.width, 0))) {
    name->setName("name");
    // Two lines at most: a long title gets smaller instead of reaching the
    // question above or the buttons below.
    name->setDimensions(kButtonSize.width, 50);
    name->setOverflow(engine::Label::Overflow::SHRINK);
    name->setColor(kCancelGrey);
    name->setPosition(width * 3 / 4, 100 + 12);
    content->addChild(name);
  }
  return box;
}

void HomeProjectSelector::showRemoveProjectDialog(PEProjectRef* project) {
  if (project == nullptr) return;
  showConfirmation(project,
                   {N_("Delete this work?"), "welcome_text_yes.png", kWarning,
                    tr("Are you sure you want to delete this work?")},
                   whileAlive([this, held = keep(project)] { removeProject(held.get()); }));
}

void HomeProjectSelector::removeProject(PEProjectRef* project) {
  if (project == nullptr || projectManager == nullptr || !beginOperation(N_("Deleting"))) return;
  PEAudio::playEffect("se/broken.m4a");
  projectManager->unshareAndRemoveProject(
      project, whileAlive([this, held = keep(project)](PEProjectManager::Result result) {
        if (!endOperation()) return;
        // A project that could not be removed, or whose work the server did
        // not withdraw, is still there: the child must not be told otherwise.
        const char* outcome = result == PEProjectManager::OK ? N_("Delete: done") : N_("Delete: failed");
        showDoneDialog(tr("Delete"), tr(outcome) + "\n" + nameOf(held.get()), nullptr);
        postReload();
      }));
}

void HomeProjectSelector::backupProject(PEProjectRef* project) {
  if (project == nullptr || projectManager == nullptr || !beginOperation(N_("Saving"))) return;
  projectManager->backupProject(
      project, whileAlive([this, held = keep(project)](PEProjectManager::Result result, const std::string&) {
        if (!endOperation()) return;
        if (result != PEProjectManager::OK) {
          // No backup was written: nothing may offer to restore one.
          showDoneDialog(tr("Backup"), tr("Backup: failed") + "\n" + nameOf(held.get()), nullptr);
          return;
        }
        held->restorable = true;
        showDoneDialog(tr("Backup"), tr("Backup: done") + "\n" + nameOf(held.get()), nullptr);
        postButtonRefresh(held.get());
      }));
}

void HomeProjectSelector::showRestoreProjectDialog(PEProjectRef* project, RestoreType type) {
  if (project == nullptr) return;
  const char* question = restoreQuestion(type);
  showConfirmation(project,
                   {N_("Restore this work?"), "project_text_yes.png", kWarning, *question != '\0' ? tr(question) : ""},
                   whileAlive([this, held = keep(project), type] { restoreProject(held.get(), type); }));
}

void HomeProjectSelector::restoreProject(PEProjectRef* project, RestoreType type) {
  if (project == nullptr || projectManager == nullptr || !beginOperation(N_("Restoring"))) return;
  PEAudio::playEffect("se/broken.m4a");
  if (type != RestoreType::LastShared) {
    projectManager->restoreProject(project, whileAlive([this](PEProjectManager::Result) {
                                     if (endOperation()) requestReload();
                                   }));
    return;
  }
  const int sharedId = project->sharedProjectId;
  const auto notFound = [this] {
    if (endOperation()) showDoneDialog(tr("Error"), tr("Not found"), nullptr);
  };
  // Never shared: there is no version on the server to copy over the project.
  if (sharedId == 0) {
    notFound();
    return;
  }
  const int id = project->id;
  const std::string listName = project->getSelectorName();
  auto answered = std::make_shared<bool>(false);
  const bool started = projectManager->downloadProject(
      project,
      whileAlive([this, answered, sharedId, id, listName](PEProjectManager::Result result) {
        *answered = true;
        if (result != PEProjectManager::OK) {
          if (endOperation()) {
            showDoneDialog(tr("Error"), tr(result == PEProjectManager::NOT_FOUND ? "Not found" : "Server error"),
                           nullptr);
          }
          return;
        }
        post([this, sharedId, id, listName] {
          projectManager->syncProject(sharedId, kServerWorks, id, listName,
                                      whileAlive([this](PEProjectManager::Result) {
                                        if (endOperation()) requestReload();
                                      }));
        });
      }),
      false);
  if (!started && !*answered) notFound();
}

void HomeProjectSelector::showPeelProjectDialog(PEProjectRef* project) {
  if (project == nullptr) return;
  const std::string thumbnail = thumbnailPathOf(project);
  if (!engine::FileUtils::getInstance()->isFileExist(thumbnail)) {
    PELog("File does not exist: %s", thumbnail.c_str());
    return;
  }
  showConfirmation(project,
                   {N_("Show hidden blocks?"), "project_text_yes.png", kGreen,
                    tr("Are you sure you want to show hidden blocks?")},
                   whileAlive([this, held = keep(project)] { peelProject(held.get()); }));
}

void HomeProjectSelector::peelProject(PEProjectRef* project) {
  if (project == nullptr || projectManager == nullptr || !beginOperation(N_("Loading"))) return;
  projectManager->peelProject(project, whileAlive([this](PEProjectManager::Result) {
                                if (endOperation()) requestReload();
                              }));
}

void HomeProjectSelector::showAdjustProjectDialog(PEProjectRef* project) {
  if (project == nullptr) return;
  const std::string level = std::to_string(AppDelegate::getInstance()->getCurrentUser()->getLessonNo());
  const bool opened = editTextFieldDialog(
      tr("Adjust level"), "", level, level,
      whileAlive([this, held = keep(project)](const std::string& text) { adjustProject(held.get(), levelFromText(text)); }),
      3);
  // The dialog is sized for three digits, but any entry reads as a level
  // (1000 as 999): a longer one must reach OK, not stop at "Too long".
  if (opened && inputBox != nullptr) inputBox->maxLength = 0;
}

void HomeProjectSelector::adjustProject(PEProjectRef* project, int level) {
  if (project == nullptr || projectManager == nullptr || !beginOperation(N_("Saving"))) return;
  projectManager->backupProject(
      project, whileAlive([this, held = keep(project), level](PEProjectManager::Result result, const std::string&) {
        if (!endOperation()) return;
        // Without a backup the change could not be undone, so none is made.
        const bool adjusted = result == PEProjectManager::OK && projectManager->adjustProjectLevel(held.get(), level);
        const char* outcome = adjusted ? N_("Adjust level: done") : N_("Adjust level: failed");
        showDoneDialog(tr("Adjust level"), tr(outcome) + "\n" + nameOf(held.get()), nullptr);
        if (adjusted) postButtonRefresh(held.get());
      }));
}
