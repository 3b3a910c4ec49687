// Turning an assignment in to the classroom and taking it back.
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "selectors/HomeProjectSelector.h"
#include "translation/Tr.h"

namespace {

// What one classroom request shows while it runs and when it ends.
struct ClassroomTexts {
  // The texts stay untranslated keys in compile-time tables and go through `tr` when shown.
  // `loading` is handed over raw because `beginOperation` translates it itself.
  const char* loading;
  const char* title;
  const char* failed;
  const char* done;
  // Turning in uploads the project, so only it can be too large.
  bool reportsSize;
};

constexpr ClassroomTexts kTurnIn{N_("Sending"), N_("Turn in"), N_("Turn in: failed"), N_("Turn in: done"), true};
constexpr ClassroomTexts kReclaim{N_("Reclaiming"), N_("Reclaim"), N_("Reclaim: failed"), N_("Reclaim: done"), false};

}  // namespace

std::string HomeProjectSelector::classroomMessage(bool turnIn, int result, const std::string& error,
                                                  const std::string& name) {
  const ClassroomTexts& texts = turnIn ? kTurnIn : kReclaim;
  // On success `error` is ignored and the message is two lines, the done text and the project's
  // name.
  if (result == PEProjectManager::OK) return tr(texts.done) + "\n" + name;
  return failureMessage(tr(texts.failed), result, error, name, texts.reportsSize);
}

std::string HomeProjectSelector::failureMessage(const std::string& failed, int result, const std::string& error,
                                                const std::string& name, bool reportsSize) {
  std::string message = failed;
  // An error text wins over the size hint: TOO_LARGE with a text shows only that text, TOO_LARGE
  // without one shows "Size too large." when turning in.
  if (!error.empty()) {
    message += "\n" + error;
  } else if (reportsSize && result == PEProjectManager::TOO_LARGE) {
    message += "\n" + tr("Size too large.");
  }
  return message + "\n" + name;
}

void HomeProjectSelector::turnInProject(PEProjectRef* project) { sendClassroomRequest(project, true); }

void HomeProjectSelector::reclaimProject(PEProjectRef* project) { sendClassroomRequest(project, false); }

void HomeProjectSelector::sendClassroomRequest(PEProjectRef* project, bool turnIn) {
  const ClassroomTexts& texts = turnIn ? kTurnIn : kReclaim;
  // `beginOperation` is tested last, so the loading dialog opens only when a request will follow
  // whose answer closes it again.
  if (project == nullptr || projectManager == nullptr || !beginOperation(texts.loading)) return;
  // `texts` can be captured by reference because it names one of the two static tables. `held`
  // keeps the project alive until the answer.
  auto completion = whileAlive([this, held = keep(project), &texts, turnIn](PEProjectManager::Result result,
                                                                    const std::string& error) {
    // Called before anything else, so the loading dialog is ended even when the list is closing
    // and nothing more is shown.
    if (!endOperation()) return;
    showDoneDialog(tr(texts.title), classroomMessage(turnIn, result, error, nameOf(held.get())), nullptr);
    // The tile shows the submission's new state.
    if (result == PEProjectManager::OK) postButtonRefresh(held.get());
  });
  if (turnIn) {
    projectManager->turnInProject(project, completion);
  } else {
    projectManager->reclaimProject(project, completion);
  }
}
