// Works of other users: their authors blocked on this device, or the work
// reported to the server as spam or abusive. And the rules question, asked
// before a work under review opens or before a first share: "Yes" opens the
// rules lesson, which returns to the list the child came from.
#include "engine/2d/Label.h"
#include "online/PEHttpResponse.h"
#include "online/PEUser.h"
#include "online/PEUserBlockReportManager.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "selectors/HomeProjectSelector.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/DialogMenuItem.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PELabel.h"

namespace {

const engine::Color3B kDarkText(30, 40, 34);
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kGreen(2, 182, 135);
const engine::Color3B kCancelGrey(83, 95, 96);
const engine::Color3B kWhite(255, 255, 255);
const engine::Size kButtonSize(230, 60);

// The tag of the menu item the sender is, or 0 without one.
int chosenTag(engine::Ref* sender) {
  // The cast gives null for a null sender as well as for an object that is not a node, so both
  // cases read as 0, which showBlockUserDialog takes as no answer.
  const auto* item = dynamic_cast<engine::Node*>(sender);
  return item != nullptr ? item->getTag() : 0;
}

// The caption doubles as the node's name, so the name is the translated text and varies with the
// language. The caller still has to set onTap and add the button to a layer.
PEButton* answerButton(const std::string& image, const std::string& text, const engine::Color3B& background,
                       const engine::Vec2& position) {
  PEButton* button = PEButton::createWithText(kButtonSize, image, 30, text, background, kWhite);
  button->setName(text);
  button->consumesTouch = true;
  button->setPosition(position);
  return button;
}

// Whether the server took the report: a reply, and a status of success.
bool wasAccepted(const PEHttpResponse* response) {
  // The null test comes first because the status can only be read from a reply. Both ends of the
  // range count: 200 and 299 are accepted, 199, 302 and 500 are not.
  return response != nullptr && response->status >= 200 && response->status <= 299;
}

}  // namespace

// What differs between the two kinds of report. Title and message are held untranslated and go
// through tr() only when showReportDialog runs, so the static instances do not fix a language.
struct HomeProjectSelector::ReportKind {
  int reason;
  const char* title;
  const char* message;
};

void HomeProjectSelector::showBlockReportDialog(PEProjectRef* project) {
  if (project == nullptr) return;
  const std::vector<DialogMenuItem> items = {{tr("Block this user"), kRed, kBlockUserTag, 0},
                                             {tr("Report as spam"), kRed, kReportSpamTag, 0},
                                             {tr("Report abusive behavior"), kRed, kReportAbusiveTag, 0}};
  PEDialogBox::createPopupMenu(
      getRootLayer(), this, items,
      whileAlive([this, held = keep(project)](engine::Ref* sender) {
        // The menu goes before the next dialog opens: dismissLatest, called afterwards, would meet
        // the new dialog as the latest one.
        if (!PEDialogBox::openDialogBoxes.empty()) PEDialogBox::dismissLatest(0);
        switch (chosenTag(sender)) {
          case kBlockUserTag:
            showBlockUserDialog(held.get());
            break;
          case kReportSpamTag:
            showReportSpamDialog(held.get());
            break;
          case kReportAbusiveTag:
            showReportAbusiveDialog(held.get());
            break;
          default:
            break;
        }
      }),
      1, engine::Size(0, 0));
}

void HomeProjectSelector::showBlockUserDialog(PEProjectRef* project) {
  if (project == nullptr) return;
  const std::vector<DialogMenuItem> items = {{tr("Yes"), kRed, kConfirmYesTag, 0},
                                             {tr("No"), kDarkText, kConfirmNoTag, 0}};
  PEDialogBox::createMenu(
      getRootLayer(), this, "", tr("Are you sure to block this user?"), items,
      whileAlive([this, token = project->reportToken, nickname = project->author](engine::Ref* sender) {
        PEDialogBox::dismissLatest(0);
        const int tag = chosenTag(sender);
        // Leaves after the menu has closed and before anything is blocked. Any other tag counts as
        // a yes.
        if (tag == 0 || tag == kConfirmNoTag) return;
        // Kept on this device only: the server is not told.
        if (PEUserBlockReportManager* blocks = AppDelegate::getInstance()->getCurrentUser()->getUserBlockReportManager()) {
          blocks->blockUser(token, nickname);
        }
        showDoneDialog(tr("Block"), tr("Block: done") + "\n" + nickname, [this](int) { requestReload(); });
      }),
      1, engine::Size(0, 0));
}

void HomeProjectSelector::showReportSpamDialog(PEProjectRef* project) {
  // The adjacent literals join into one string, and that whole string is what tr() is given.
  // Changing a word, or the space where the pieces meet, changes the text to be translated.
  static const ReportKind kSpam{PEUserBlockReportManager::ReasonSpam, N_("Report as spam"),
                                N_("Are you sure to report as spam? Please note that repeated reporting for unknown "
                                   "reasons may result in refusal to use.")};
  showReportDialog(project, kSpam);
}

void HomeProjectSelector::showReportAbusiveDialog(PEProjectRef* project) {
  static const ReportKind kAbusive{PEUserBlockReportManager::ReasonAbuse, N_("Report abusive behavior"),
                                   N_("Are you sure to report abusive behavior? Please note that repeated reporting "
                                      "for unknown reasons may result in refusal to use.")};
  showReportDialog(project, kAbusive);
}

// Shared by both reports; the kind supplies the wording and the reason code. The dialog stays open
// until a reason is entered, then closes before the report is sent, and the outcome is shown in a
// dialog of its own under the same title.
void HomeProjectSelector::showReportDialog(PEProjectRef* project, const ReportKind& kind) {
  if (project == nullptr) return;
  const std::string title = tr(kind.title);
  PEDialogBox* box = openOwnDialogBox(engine::Size(540, 360), title, tr(kind.message), 16);
  if (box == nullptr) return;
  engine::Layer* content = box->contentLayer;
  const float w = content->getContentSize().width;
  // y is the lower edge of what has been placed so far and moves down with each part. With a
  // content height of 300 it starts at 284; a name 20 high brings it to 264, the input's top lies
  // at 248, y becomes 198 and the button is placed at 152.
  float y = content->getContentSize().height - 16;

  if (engine::Label* name = PELabel::createTruncated(nameOf(project), 16, w)) {
    name->setName("name");
    name->setColor(kDarkText);
    name->setAnchorPoint(engine::Vec2(0, 1));
    name->setPosition(0, y);
    content->addChild(name);
    // The name hangs from its top left corner, so its measured height is what it uses up. Without
    // a label y stays put and the input moves up into the space.
    y -= PELabel::measure(name).height;
  }

  PEInputBox* reason = PEInputBox::create(getRootLayer(), box->frameLayer, engine::Size(500, 50), 16, "", nullptr);
  reason->setName("reason");
  reason->setTextMargins(16, 16);
  reason->setAnchorPoint(engine::Vec2(0.5f, 1));
  reason->setPosition(w / 2, y - 16);
  reason->setPlaceholder(tr("Reason (required)"));
  reason->maxLength = 255;
  content->addChild(reason);
  // The gap above the input plus its height: the 50 must match the size given to
  // PEInputBox::create, or the button drifts from the input.
  y -= 16 + 50;

  PEButton* report = answerButton("project_text_report.png", tr("Report"), kGreen, engine::Vec2(w / 2, y - 46));
  // The callback outlives this call, so it copies the reason code, the token and the id instead of
  // holding on to the kind or the project.
  report->onTap = whileAlive([this, box, reason, title, reasonCode = kind.reason, token = project->reportToken,
                              id = project->id](PEButton*) {
    // Read into a string before the box is dismissed, since the input belongs to that box.
    const std::string text = reason->getText();
    if (text.empty()) {
      beginErrorDialog(tr("Error"), tr("Reason is empty."), [this](int) { endErrorDialog(); }, {"OK"});
      // Returns before the dismissal: the report dialog remains, and a reason can still be
      // entered.
      return;
    }
    box->dismiss(0);
    // The report goes out even when the loading dialog cannot show.
    beginLoadingDialog(tr("Reporting"));
    PEUserBlockReportManager* blocks = AppDelegate::getInstance()->getCurrentUser()->getUserBlockReportManager();
    // Without a manager no reply will ever arrive to end the loading dialog, so it is ended here.
    if (blocks == nullptr) {
      endLoadingDialog();
      showDoneDialog(title, tr("Server error"), nullptr);
      return;
    }
    blocks->reportUser(token, reasonCode, id, 0, text, whileAlive([this, title](PEHttpResponse* response) {
                         endLoadingDialog();
                         // A report the server never took must not read as sent.
                         showDoneDialog(title, wasAccepted(response) ? tr("Report: done") : tr("Server error"),
                                        nullptr);
                       }));
  });
  content->addChild(report);
}

void HomeProjectSelector::showLearnRuleDialog(PEProjectRef* project, const std::string& title,
                                              const std::string& message) {
  // Without a project the return name is empty.
  showLearnRuleDialog(project, title, message, project != nullptr ? project->getSelectorName() : "");
}

void HomeProjectSelector::showLearnRuleDialog(PEProjectRef* project, const std::string& title,
                                              const std::string& message, const std::string& returnSelectorName) {
  PEDialogBox* box = openOwnDialogBox(engine::Size(550, 250), title);
  if (box == nullptr) return;
  engine::Layer* content = box->contentLayer;
  const engine::Size area = content->getContentSize();
  if (engine::Label* label = PELabel::create(message, 20)) {
    label->setName("message");
    label->setColor(kDarkText);
    label->setAnchorPoint(engine::Vec2(0.5f, 1));
    label->setPosition(area.width / 2, area.height - 20);
    content->addChild(label);
  }
  PEButton* yes = answerButton("welcome_text_yes.png", tr("Yes"), kGreen, engine::Vec2(0.25f * area.width, 40));
  yes->onTap = whileAlive([this, box, returnSelectorName](PEButton*) {
    box->dismiss(0);
    openRulesLesson(returnSelectorName);
  });
  content->addChild(yes);
  PEButton* no = answerButton("welcome_text_no.png", tr("No"), kCancelGrey, engine::Vec2(0.75f * area.width, 40));
  no->onTap = whileAlive([this, box, held = keep(project)](PEButton*) {
    box->dismiss(0);
    // Goes straight to the role step. openProjectOrLearnRule would ask the same question again for
    // a work under review. Without a project, "No" just closes the box.
    if (held != nullptr) openProjectWithRole(held.get());
  });
  content->addChild(no);
}

// Opens the lesson at once when the manager already knows it, otherwise after restoring it. Either
// way it passes through openProjectWithRole, so teachers and developers get the role menu here
// too.
void HomeProjectSelector::openRulesLesson(const std::string& returnSelectorName) {
  if (projectManager == nullptr) return;
  const SelectorInfo info = projectManager->getSelectorInfo(kRulesLessonSelector);
  if (PEProjectRef* lesson = projectManager->getProjectById(kRulesLessonId)) {
    lesson->setSelector(&info);
    // Set before opening, because opening can end in a scene change that hands this very project
    // to the new scene.
    lesson->setReturnSelectorName(returnSelectorName);
    openProjectWithRole(lesson);
    return;
  }
  // Not prepared yet: its copy is made from the shipped content first.
  PEProjectRef* lesson = PEProjectRef::create(kRulesLessonId, "");
  lesson->setSelector(&info);
  // Unlike a report, the lesson is not prepared when the loading dialog cannot begin.
  if (!beginLoadingDialog(tr("Loading"))) return;
  projectManager->restoreProject(
      lesson, whileAlive([this, held = keep(lesson), returnSelectorName](PEProjectManager::Result result) {
        // endOperation stands first in the condition so that it runs after a failed restore as
        // well; the lesson opens only when both tests pass.
        if (!endOperation() || result != PEProjectManager::OK) return;
        held->setReturnSelectorName(returnSelectorName);
        openProjectWithRole(held.get());
      }));
}
