// A project's new title, its description and its copy under a new name (a
// remix into the own works), each from a small text-entry dialog.
#include <algorithm>

#include "engine/2d/Label.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "selectors/HomeProjectSelector.h"
#include "sound/PEAudio.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PELabel.h"
#include "utils/PESaveFailure.h"
#include "utils/PEStringUtils.h"

namespace {

const engine::Color4B kHeadingInk(30, 40, 34, 255);
const engine::Color3B kGreen(2, 182, 135);
const engine::Color3B kWhite(255, 255, 255);
// Copies always go to the own works, whatever list the source came from.
constexpr const char* kOwnWorks = "projects";

}  // namespace

PEDialogBox* HomeProjectSelector::showTextEntry(const TextEntry& entry,
                                                const std::function<void(const std::string&)>& onOk,
                                                const std::function<void(PEDialogBox*, PEInputBox*)>& adjust) {
  PEDialogBox* box = openOwnDialogBox(entry.boxSize, tr(entry.title));
  if (box == nullptr) return nullptr;
  engine::Layer* content = box->contentLayer;
  const engine::Size area = content->getContentSize();
  float fieldTop = area.height;
  if (!entry.heading.empty()) {
    if (engine::Label* heading = PELabel::create(tr(entry.heading), 20)) {
      heading->setTextColor(kHeadingInk);
      heading->setAnchorPoint(engine::Vec2(0.5f, 1));
      heading->setPosition(area.width / 2, area.height - 40);
      content->addChild(heading);
      fieldTop = heading->getBoundingBox().getMinY() - 20;
    }
  }
  PEInputBox* field =
      PEInputBox::create(getRootLayer(), box->frameLayer, entry.fieldSize, entry.fontSize, entry.text, nullptr);
  if (field == nullptr) return box;
  field->setAnchorPoint(engine::Vec2(0, 1));
  field->setPosition((area.width - entry.fieldSize.width) / 2, fieldTop);
  field->setTextMargins(entry.fontSize, entry.fontSize);
  field->setPlaceholder(tr(entry.placeholder));
  field->maxLength = entry.maxLength;
  if (adjust) adjust(box, field);
  content->addChild(field);
  inputBox = field;

  PEButton* ok = PEButton::createWithText(engine::Size(230, 60), "welcome_text_ok.png", 30, "OK", kGreen, kWhite);
  ok->setName("OK");
  ok->consumesTouch = true;
  ok->setPosition(area.width / 2, entry.okY);
  ok->onTap = [box, field, onOk](PEButton*) {
    // Read before the box goes: the field goes with it.
    const std::string text = field->getText();
    box->dismiss(0);
    onOk(text);
  };
  content->addChild(ok);
  // The field and OK both stay above the keyboard while the title is typed,
  // as far as the dialog's top stays in the window: where the keyboard leaves
  // too little room (the kana), the typed line stays in view and the
  // keyboard's own OK closes it.
  field->visibleArea = content;
  field->keptInWindow = box->frameLayer;
  return box;
}

void HomeProjectSelector::showUpdateProjectDialog(PEProjectRef* project) {
  if (project == nullptr) return;
  TextEntry entry{engine::Size(512, 320), N_("Edit title"), N_("Title"), engine::Size(320, 60), 20, nameOf(project),
                  N_("Title"), 50, 40};
  showTextEntry(
      entry,
      whileAlive([this, held = keep(project)](const std::string& typed) {
        // A title is one line.
        std::string name = typed;
        name.erase(std::remove(name.begin(), name.end(), '\n'), name.end());
        PEProjectRef* target = held.get();
        const std::string previous = nameOf(target);
        target->setName(name, "");
        // The work's own file first: when it cannot take the title, the list
        // keeps the old one too, and the child hears why.
        int error = 0;
        if (projectManager != nullptr)
          projectManager->setProjectAttribute(target->id, "name", nameOf(target), &error);
        if (error != 0) {
          target->setName(previous, "");
          showDoneDialog(tr("Save"), saveFailureMessage(saveFailureReason(error)) + "\n" + previous, nullptr);
          return;
        }
        updateProject(target, previous);
      }),
      nullptr);
}

void HomeProjectSelector::showUpdateProjectDescriptionDialog(PEProjectRef* project) {
  if (project == nullptr || projectManager == nullptr) return;
  TextEntry entry{engine::Size(640, 320),
                  N_("Edit description"),
                  "",
                  engine::Size(600, 140),
                  14,
                  projectManager->getProjectAttribute(project->id, "description", project->getSelectorName()),
                  N_("Description"),
                  255,
                  37};
  showTextEntry(entry, whileAlive([this, id = project->id](const std::string& text) {
                  int error = 0;
                  projectManager->setProjectAttribute(id, "description", text, &error);
                  showDoneDialog(
                      tr("Save"),
                      error != 0 ? saveFailureMessage(saveFailureReason(error)) : tr("Update: done"),
                      nullptr);
                }),
                [](PEDialogBox*, PEInputBox* field) {
                  field->setTextVerticalMargins(14, 14);
                  field->setTextVerticalAlignment(0);
                  // The multi-line keyboard keeps the edited line above itself.
                  field->keyboardKind = 2;
                });
}

void HomeProjectSelector::updateProject(PEProjectRef* project, const std::string& previousName) {
  if (project == nullptr || projectManager == nullptr || !beginOperation(N_("Saving"))) return;
  projectManager->updateProject(
      project, whileAlive([this, held = keep(project), previousName](PEProjectManager::Result result) {
        if (!endOperation()) return;
        if (result != PEProjectManager::OK) {
          // The list kept the old title: the store, the work's file and the
          // tile go back to it.
          if (!previousName.empty()) {
            held->setName(previousName, "");
            projectManager->insertOrUpdateProjectDB(held.get());
            projectManager->setProjectAttribute(held->id, "name", previousName);
          }
          showDoneDialog(tr("Save"), tr("Update: failed") + "\n" + nameOf(held.get()), nullptr);
          return;
        }
        showDoneDialog(tr("Save"), tr("Update: done") + "\n" + nameOf(held.get()), nullptr);
        postButtonRefresh(held.get());
      }));
}

void HomeProjectSelector::showCopyProjectDialog(PEProjectRef* project) {
  if (project == nullptr) return;
  TextEntry entry{engine::Size(512, 320),
                  N_("Remix"),
                  N_("New title for remix"),
                  engine::Size(320, 60),
                  20,
                  PEProjectManager::getRemixedProjectName(nameOf(project)),
                  N_("New title for remix"),
                  50,
                  40};
  showTextEntry(
      entry, whileAlive([this, held = keep(project)](const std::string& name) { copyProject(held.get(), name); }),
      nullptr);
}

void HomeProjectSelector::copyProject(PEProjectRef* project, const std::string& name) {
  if (project == nullptr || projectManager == nullptr || !beginOperation(N_("Remixing"))) return;
  PEAudio::playEffect("se/clone.m4a");
  const bool unshareable = project->disableShare;
  projectManager->cloneProject(project, name, kOwnWorks,
                               whileAlive([this, unshareable](PEProjectManager::Result result,
                                                              const std::string& reason, PEProjectRef* copy) {
                                 if (!endOperation()) return;
                                 if (showCopyFailure(tr("Remix"), result, reason)) return;
                                 // Without a copy (no id, or a newer copy took over) there is nothing
                                 // to name; the newer copy reports for itself.
                                 if (copy == nullptr) return;
                                 std::string message = tr("Remix: done") + "\n";
                                 if (unshareable) message += tr("Note this remix can't be shared.") + "\n";
                                 message += copy->getSelectorInfo().title + " > " + nameOf(copy);
                                 showDoneDialog(tr("Remix"), message, nullptr);
                                 postReload();
                               }));
}
