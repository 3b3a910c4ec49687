// The menu of one project's tile: the entries that apply to the project, for
// this user, here and now; and the operation behind each entry's tag.
#include <functional>
#include <map>

#include "engine/platform/FileUtils.h"
#include "online/PEHttpAddress.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "selectors/HomeProjectSelector.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/DialogMenuItem.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"

namespace {

const engine::Color3B kNormal(30, 40, 34);
// Red marks the entries that complete, restore, delete, block or report, or cancel a contest
// entry; the rest use kNormal. The colour is display only, since the tag alone selects the action.
const engine::Color3B kRed(255, 0, 0);
// From this many entries on the menu has two columns.
constexpr size_t kTwoColumnEntries = 7;

}  // namespace

// The tests run left to right: the null check guards the user calls after it, and the network is
// asked last, only when user, setting and address have all passed.
bool HomeProjectSelector::areContestsAvailable() {
  const Settings* settings = Settings::getInstance();
  const PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  // The entry form sends the child's e-mail, name, school and grade: only
  // to an address where the request layer would send the user's tokens.
  return user != nullptr && user->isContest() && settings->isContestEnabled() &&
         isPermittedHttpAddress(settings->contestUrl) && platform::isNetworkConnected();
}

// Builds the menu from the project's and user's state and changes neither. The order of the add
// calls is the order of the entries, and a null project gives an empty list, which
// onButtonTappedSettings takes as no menu.
std::vector<DialogMenuItem> HomeProjectSelector::projectMenuEntries(PEProjectRef* project) {
  std::vector<DialogMenuItem> entries;
  if (project == nullptr) return entries;
  const PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  const int role = user->getRole();
  // Ownership comes from the id alone, while editable is a flag on the project. Each entry below
  // picks the one it needs, so they are not interchangeable.
  const bool own = PEProjectManager::isMyProjectId(project->id);
  const bool assignment = project->isAssignment();
  const bool editable = project->editable;
  // A non-empty report token is the sign of someone else's work; it opens both the search for that
  // user's works and the report entry.
  const bool othersWork = !project->reportToken.empty();
  // The condition only decides whether the entry is appended. The label argument is evaluated
  // either way, so it must be valid to compute for every project.
  const auto add = [&entries](bool condition, const std::string& label, int tag, const engine::Color3B& color) {
    if (condition) entries.push_back({label, color, tag, 0});
  };
  // A lambda, so that the folder is built and the disk read only for an editable project with a
  // shared id or token. After that, a missing thumbnail file is enough; if the file exists, the
  // user must have a backup token.
  const auto lastSharedRestorable = [&] {
    if (!editable || (project->sharedProjectId == 0 && project->projectToken.empty())) return false;
    const std::string folder =
        AppDelegate::getInstance()->getProjectFolder(project->id, project->getSelectorName());
    return !engine::FileUtils::getInstance()->isFileExist(AppDelegate::getThumbnailPath(folder)) ||
           !user->getBackupToken().empty();
  };
  // Worked out once for the three contest entries, with editable first so that other projects skip
  // the settings and network checks.
  const bool contests = editable && areContestsAvailable();

  add(editable || assignment, tr("Edit title"), kMenuEditTitle, kNormal);
  add(editable || assignment, tr("Edit description"), kMenuEditDescription, kNormal);
  // A work that can't be shared can still be remixed: only the label changes, the tag and the
  // action stay the same.
  add(project->canRemix, project->disableShare ? tr("Remix (can't share)") : tr("Remix"), kMenuRemix, kNormal);
  add(own, tr("Project Settings"), kMenuProjectSettings, kNormal);
  add(own && !project->lock, tr("Adjust level"), kMenuAdjustLevel, kNormal);
  add(own, tr("Show size"), kMenuShowSize, kNormal);
  add(project->sharedProjectId != 0, tr("Share"), kMenuShare, kNormal);
  // This tests the review status and not sharedProjectId, so the action chooses the id itself: the
  // shared one when it is nonzero, otherwise the project's own.
  add(project->reviewStatus == 3, tr("Show QR code"), kMenuShowQrCode, kNormal);
  add(editable || assignment, tr("Backup"), kMenuBackup, kNormal);
  // With disableShare set, role 0 gets no Send entry, while role 1 still does.
  add((editable || assignment) && (!project->disableShare || role > 0), tr("Send"), kMenuSend, kNormal);
  add(project->hasSavedata, tr("Saved data"), kMenuSavedata, kNormal);
  add(othersWork, tr("Find this users's work"), kMenuFindUsersWorks, kNormal);
  add(project->allowPeel && user->getLessonNo() >= 999, tr("Show hidden blocks"), kMenuPeel, kNormal);
  add(project->restorable && !project->lock && role > 0 && project->getSelectorInfo().type != SHARED, tr("Complete"),
      kMenuComplete, kRed);
  // One row with two meanings: an editable project restores with RestoreType::Backup, any other
  // with RestoreType::Work. Label and tag must switch on the same flag.
  add(project->restorable && !project->lock, editable ? tr("Restore last backup") : tr("Restore"),
      editable ? kMenuRestoreBackup : kMenuRestore, kRed);
  add(lastSharedRestorable(), tr("Restore last shared"), kMenuRestoreShared, kRed);
  add(editable && !project->lock && !assignment, tr("Delete"), kMenuDelete, kRed);
  add(othersWork, tr("Block or Report"), kMenuBlockOrReport, kRed);
  // The contest barcode splits these entries: without one only Apply is offered, with one only
  // Update and Cancel.
  add(contests && !project->hasContestBarcode(), tr("Apply for a contest"), kMenuApplyContest, kNormal);
  add(contests && project->hasContestBarcode(), tr("Update the contest"), kMenuUpdateContest, kNormal);
  add(contests && project->hasContestBarcode(), tr("Cancel the contest"), kMenuCancelContest, kRed);
  add(assignment && !project->submissionUrl.empty(), tr("View in Google Classroom"), kMenuViewInClassroom, kNormal);
  add(assignment && project->isReturned(), tr("Resubmit"), kMenuResubmit, kNormal);
  return entries;
}

void HomeProjectSelector::onButtonTappedSettings(PEButton* button) {
  // The cast gives null when the user object is not a project; the other overload then gets no
  // entries and opens nothing.
  if (button != nullptr) onButtonTappedSettings(dynamic_cast<PEProjectRef*>(button->getUserObject()));
}

void HomeProjectSelector::onButtonTappedSettings(PEProjectRef* project) {
  const std::vector<DialogMenuItem> entries = projectMenuEntries(project);
  if (entries.empty()) return;
  // Six entries make one column of width 400; seven make two columns with a width of 320.
  const bool twoColumns = entries.size() >= kTwoColumnEntries;
  PEDialogBox::createPopupMenu(
      getRootLayer(), this, entries,
      whileAlive([this, held = keep(project)](engine::Ref* sender) {
        // Dismissed before the action runs, because many actions open a dialog of their own, which
        // would then be the latest one.
        PEDialogBox::dismissLatest(0);
        if (const auto* item = dynamic_cast<engine::Node*>(sender)) onProjectMenu(held.get(), item->getTag());
      }),
      twoColumns ? 2 : 1, engine::Size(twoColumns ? 320 : 400, 0));
}

// True means that an action was found for the tag and called, not that it succeeded. The scroll
// offset is saved first, since an action may lead away from the list; the call is virtual, so the
// own works' list can forget the offset instead.
bool HomeProjectSelector::onProjectMenu(PEProjectRef* project, int tag) {
  saveScrollOffset();
  if (project == nullptr) return false;
  using Action = std::function<void(PEProjectRef*)>;
  // These lambdas capture a plain this because the chosen one runs before the method returns; the
  // popup's callback runs later and so needs whileAlive and held.
  const std::map<int, Action> actions = {
      {kMenuEditTitle, [this](PEProjectRef* p) { showUpdateProjectDialog(p); }},
      {kMenuEditDescription, [this](PEProjectRef* p) { showUpdateProjectDescriptionDialog(p); }},
      {kMenuComplete,
       [this](PEProjectRef* p) {
         // Set before updateProject, which is handed the same object and so sees the new star
         // count.
         p->star = 3;
         updateProject(p);
       }},
      {kMenuRemix, [this](PEProjectRef* p) { showCopyProjectDialog(p); }},
      {kMenuShare, [this](PEProjectRef* p) { showShareProjectDialog(p); }},
      {kMenuDelete, [this](PEProjectRef* p) { showRemoveProjectDialog(p); }},
      {kMenuBackup, [this](PEProjectRef* p) { backupProject(p); }},
      {kMenuRestore, [this](PEProjectRef* p) { showRestoreProjectDialog(p, RestoreType::Work); }},
      {kMenuRestoreBackup, [this](PEProjectRef* p) { showRestoreProjectDialog(p, RestoreType::Backup); }},
      {kMenuRestoreShared, [this](PEProjectRef* p) { showRestoreProjectDialog(p, RestoreType::LastShared); }},
      {kMenuSend, [this](PEProjectRef* p) { sendProject(p); }},
      {kMenuPeel, [this](PEProjectRef* p) { showPeelProjectDialog(p); }},
      {kMenuSavedata, [this](PEProjectRef* p) { showSavedata(p); }},
      {kMenuBlockOrReport, [this](PEProjectRef* p) { showBlockReportDialog(p); }},
      {kMenuAdjustLevel, [this](PEProjectRef* p) { showAdjustProjectDialog(p); }},
      {kMenuShowQrCode,
       [this](PEProjectRef* p) { showProjectUrlDialog(p->sharedProjectId != 0 ? p->sharedProjectId : p->id, p->projectToken); }},
      {kMenuApplyContest, [this](PEProjectRef* p) { showFindContestDialog(p); }},
      {kMenuUpdateContest, [this](PEProjectRef* p) { showUpdateContestDialog(p, p->contestBarcode); }},
      {kMenuCancelContest, [this](PEProjectRef* p) { showCancelContestDialog(p); }},
      {kMenuShowSize, [this](PEProjectRef* p) { showProjectSizeDialog(p); }},
      {kMenuResubmit, [this](PEProjectRef* p) { turnInProject(p); }},
      {kMenuViewInClassroom, [](PEProjectRef* p) { platform::openUrl(p->submissionUrl); }},
      {kMenuProjectSettings, [this](PEProjectRef* p) { showProjectSettingsDialog(p); }},
  };
  const auto found = actions.find(tag);
  if (found == actions.end()) return false;
  found->second(project);
  return true;
}
