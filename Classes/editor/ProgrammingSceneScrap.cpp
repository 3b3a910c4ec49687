// The take-apart and restore buttons of a lesson project: the programs taken
// apart into pieces the child rebuilds, and brought back from the backup.
#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "shell/AppDelegate.h"
#include "translation/I18nFormat.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"

// Must run after the editor has loaded, since the editor decides whether the project can be taken
// apart. The restore button is always created with the other one but shown only if `canRestore` is
// set.
void ProgrammingScene::initScrapButtons() {
  if (editor == nullptr || !editor->canScrap) return;
  createScrapButtons();
  getScrapButton()->onTap = [this](PEButton*) { showScrapDialog(); };
  getBuildButton()->onTap = [this](PEButton*) { showRestoreDialog(); };
  getBuildButton()->setVisible(project->canRestore);
}

void ProgrammingScene::showScrapDialog() {
  const bool shown = beginDialog(
      400, tr("Separate"), 24, tr("The program will be taken apart. Rebuild the program by yourself with hints!"), 20,
      0,
      [this](int) {
        endDialog();
        PEProjectManager* manager = AppDelegate::getInstance()->getProjectManager();
        // Without a manager, for other kinds of id, or if the loading dialog cannot open, the
        // programs are taken apart with no backup made here.
        if (manager != nullptr && PEProjectManager::isNewProjectId(project->id) &&
            beginLoadingDialog(tr("Restoring"))) {
          // An own project is backed up first, so that restoring brings its
          // programs back.
          retain();
          const bool asked = manager->backupProject(project, [this](PEProjectManager::Result, const std::string&) {
            // The loading dialog is closed first because `scrapPrograms` opens a dialog of its
            // own, which an open one could refuse.
            endLoadingDialog();
            scrapPrograms();
            release();
          });
          // A request that was not taken goes on as if answered. The callback must not run in that
          // case, or the single retain would be released twice.
          if (!asked) {
            endLoadingDialog();
            scrapPrograms();
            release();
          }
          return;
        }
        retain();
        // Put off until the dialog's callback has returned, with the scene retained meanwhile.
        engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([this] {
          scrapPrograms();
          release();
        });
      },
      {"OK"});
  if (shown && dialogBox) dialogBox->setCloseButton(24);
}

void ProgrammingScene::scrapPrograms() {
  if (editor == nullptr) return;
  const int pieces = editor->scrapPrograms();
  // `%d1` stands for the count: 12 pieces reads "into 12 pieces".
  beginDialog(280, tr("Separate"), 24, I18N::format(tr("The program is taken apart into %d1 pieces.").c_str(), pieces),
              20, 0,
              [this](int) {
                endDialog();
                // The editor is rebuilt only after the child closes the message.
                reload();
              },
              {"OK"});
}

void ProgrammingScene::showRestoreDialog() {
  const bool shown = beginDialog(
      400, tr("Restore"), 24, tr("The programs will be restored. Your changes will be gone."), 20, 0,
      [this](int) {
        endDialog();
        PEProjectManager* manager = AppDelegate::getInstance()->getProjectManager();
        if (manager == nullptr || !beginLoadingDialog(tr("Restoring"))) return;
        retain();
        // The editor is reloaded whatever the result, and also when the request was not taken.
        // Exactly one of the two paths has to release the scene.
        const bool asked = manager->restoreProject(project, [this](PEProjectManager::Result) {
          endLoadingDialog();
          reload();
          release();
        });
        if (!asked) {
          endLoadingDialog();
          reload();
          release();
        }
      },
      {"OK"});
  if (shown && dialogBox) dialogBox->setCloseButton(24);
}
