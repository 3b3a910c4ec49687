// Opening a project from its tile: the rules lesson for a work under review,
// the role menu of teachers and developers, then the programming scene.
#include <memory>
#include <vector>

#include "editor/ProgrammingScene.h"
#include "engine/base/Director.h"
#include "online/PEUser.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "selectors/HomeProjectSelector.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/DialogMenuItem.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"

namespace {

const engine::Color3B kDarkText(30, 40, 34);

// Review states in which a work waits for its author to learn the rules.
bool isReviewRejectedOrHeld(const PEProjectRef* project) {
  return project->reviewStatus == 2 || project->reviewStatus == 4;
}

}  // namespace

void HomeProjectSelector::openProjectOrLearnRule(PEProjectRef* project) {
  if (project == nullptr) return;
  if (isReviewRejectedOrHeld(project) && !project->disableShare) {
    showLearnRuleDialog(project, tr("Open"), tr("Before you check, do you want to learn the rules?"),
                        project->getSelectorName());
    return;
  }
  openProjectWithRole(project);
}

void HomeProjectSelector::openProjectWithRole(PEProjectRef* project) {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  const int role = user->getRole();
  if (role == 0) {
    openProject(project);
    return;
  }
  std::vector<DialogMenuItem> entries = {{tr("Student"), kDarkText, kRoleStudentTag, 0},
                                         {tr("Teacher"), kDarkText, kRoleTeacherTag, 0}};
  if (role == 2) entries.push_back({tr("Developer"), kDarkText, kRoleDeveloperTag, 0});
  // Held by the menu's callback: the tile may go before a choice is made.
  std::shared_ptr<PEProjectRef> held = keep(project);
  // Headed, so that a grown-up knows what the three names offer: the role
  // the work is opened in.
  PEDialogBox::createMenu(
      getRootLayer(), this, tr("Open as"), "", entries,
      [this, held](engine::Ref* sender) {
        PEDialogBox::dismissLatest(0);
        const auto* item = dynamic_cast<engine::Node*>(sender);
        if (item == nullptr) return;
        PEUser* chooser = AppDelegate::getInstance()->getCurrentUser();
        switch (item->getTag()) {
          case kRoleTeacherTag:
            chooser->setRole(1);
            break;
          case kRoleStudentTag:
            chooser->setRole(0);
            break;
          case kRoleDeveloperTag:
            chooser->setRole(2);
            break;
          default:
            return;
        }
        openProject(held.get());
      },
      1, engine::Size(0, 0));
}

void HomeProjectSelector::openProject(PEProjectRef* project) {
  if (project == nullptr || closing) return;
  if (projectManager != nullptr && !projectManager->adjustProjectLevel(project, -1)) return;
  if (project->isNew) {
    forgetScrollOffset();
  } else {
    saveScrollOffset();
  }
  finish();
  engine::Director::getInstance()->replaceScene(ProgrammingScene::createScene(project));
}

void HomeProjectSelector::onBarcode(const std::string& code) {
  if (inputBox != nullptr && !code.empty()) inputBox->setText(code);
}
