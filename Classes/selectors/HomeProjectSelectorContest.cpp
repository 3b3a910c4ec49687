// Entering a project in a contest: the contest's barcode typed or scanned,
// the contest looked up on the server, its description shown with the entry
// form, the entry sent; and an entry withdrawn again.
#include <memory>

#include "engine/2d/Label.h"
#include "engine/base/Director.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "selectors/ContestEntryForm.h"
#include "selectors/HomeProjectSelector.h"
#include "settings/SettingSceneAbout.h"
#include "sound/PEAudio.h"
#include "translation/Tr.h"
#include "ui/DialogMenuItem.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PESelectBox.h"
#include "ui/PESelectBoxItem.h"

namespace {

const engine::Color3B kDarkText(30, 40, 34);
const engine::Color3B kWarning(243, 125, 106);
const engine::Color3B kRed(255, 0, 0);
// Used twice: as the longest text the barcode field takes and as the exact length a barcode needs
// before it is looked up.
constexpr size_t kBarcodeLength = 13;
constexpr float kFieldHeight = 36;
constexpr float kRowGap = 1.2f * kFieldHeight;
constexpr int kFontSize = 18;
// The order matters: a division's index here is what the box's `tagText` holds and what the entry
// sends.
constexpr const char* kDivisions[] = {N_("Personal Division"), N_("Team Division")};

// The boxes of the entry form, read when "Submit" is tapped.
struct EntryFields {
  // Plain pointers to boxes added to the dialog's nodes. They stay null until `buildEntryForm` has
  // run, which the dialog's callback checks through `email`.
  PEInputBox* email = nullptr;
  PEInputBox* fullName = nullptr;
  PEInputBox* responsibleName = nullptr;
  PEInputBox* school = nullptr;
  PEInputBox* grade = nullptr;
  // Its tagText holds the chosen division's index.
  PEInputBox* division = nullptr;
};

// A list of choices opened from the box; the choice is handed on and the
// list closes.
void openChoices(engine::Layer* host, PEInputBox* box, const std::vector<std::pair<std::string, std::string>>& choices,
                 const std::function<void(const std::string&)>& onChoice) {
  std::vector<PESelectBoxItem*> rows;
  // The first of a pair is the value handed to `onChoice`, the second the text shown in the row.
  for (const auto& [value, text] : choices) rows.push_back(PESelectBoxItem::create(value, {nullptr}, text, 27, 18));
  PESelectBox::show(
      host, box, nullptr, rows,
      [onChoice](engine::Node*, PEObject*, const std::string& value) {
        PEAudio::playEffect("se/put.m4a");
        onChoice(value);
        PESelectBox::close();
      },
      nullptr);
}

// The six labelled boxes and the agreement link, rows 43.2 points apart
// counted upward from the bottom of the description.
void buildEntryForm(engine::Node* parent, float width, float bottom, engine::Layer* keyboardHost,
                    engine::Layer* listHost, const ContestEntryForm& form, EntryFields& fields) {
  struct Row {
    const char* label;
    int row;
    PEInputBox** box;
    std::string text;
    int maxLength;
  };
  // A higher row number sits higher: Email in row 7 is 302.4 above `bottom`, Division in row 2 is
  // 86.4 above it. Row 1 is left for the agreement link.
  const Row rows[] = {
      {N_("Email:"), 7, &fields.email, form.email, 128},
      {N_("Full name:"), 6, &fields.fullName, form.fullName, 128},
      {N_("Responsible name:"), 5, &fields.responsibleName, form.responsibleName, 128},
      {N_("School:"), 4, &fields.school, form.school, 128},
      {N_("Grade:"), 3, &fields.grade, std::to_string(form.grade), 2},
      {N_("Division:"), 2, &fields.division, tr(kDivisions[form.division]), 2},
  };
  for (const Row& row : rows) {
    const float y = bottom + kRowGap * static_cast<float>(row.row);
    if (engine::Label* label = PELabel::create(tr(row.label), kFontSize)) {
      label->setColor(kDarkText);
      label->setAnchorPoint(engine::Vec2(1, 0.5f));
      // Labels end at a quarter of the width and boxes start 18 further right: with a width of
      // 720, at 180 and 198.
      label->setPosition(width / 4, y);
      parent->addChild(label);
    }
    PEInputBox* box = PEInputBox::create(keyboardHost, parent, engine::Size(400, kFieldHeight), kFontSize, row.text, nullptr);
    // Named by the untranslated label, so the name is the same in every language.
    box->setName(row.label);
    box->setTextMargins(18, 18);
    box->setAnchorPoint(engine::Vec2(0, 0.5f));
    box->setPosition(width / 4 + 18, y);
    box->maxLength = row.maxLength;
    parent->addChild(box);
    *row.box = box;
  }
  // Addresses are typed in lower-case Latin letters.
  fields.email->keyboardKind = 5;
  fields.fullName->setPlaceholder(tr("Enter nickname if it is a school"));
  // Set from the start, so an entry sent without opening the list still carries a division index.
  fields.division->tagText = std::to_string(form.division);

  PEInputBox* grade = fields.grade;
  // A tap opens the list of grades 1 to 6; value and shown text are the same, so the box's text
  // alone can be sent.
  grade->onTap = [listHost, grade] {
    std::vector<std::pair<std::string, std::string>> choices;
    for (int value = 1; value <= 6; ++value) choices.emplace_back(std::to_string(value), std::to_string(value));
    openChoices(listHost, grade, choices, [grade](const std::string& value) { grade->setText(value); });
  };
  PEInputBox* division = fields.division;
  division->onTap = [listHost, division] {
    openChoices(listHost, division, {{"0", tr(kDivisions[0])}, {"1", tr(kDivisions[1])}},
                [division](const std::string& value) {
                  // The index goes into `tagText` and the translated name into the box, so what is
                  // sent does not depend on the language.
                  division->tagText = value;
                  division->setText(tr(kDivisions[value == "1" ? 1 : 0]));
                });
  };

  engine::Label* notes = PELabel::create(tr("By tapping \"Submit\", you agree to notes here."), kFontSize,
                                         engine::Size(550, 0));
  // Without the label there is nothing to tap; the six boxes are already in place and the form
  // works without the link.
  if (notes == nullptr) return;
  notes->setColor(kWarning);
  notes->enableUnderline();
  PEButton* link = PEButton::create(notes, engine::Vec2(0.5f, 0.5f));
  link->setName("notes");
  link->consumesTouch = true;
  link->setPosition(width / 2, bottom + kRowGap);
  link->onTap = [](PEButton*) {
    if (engine::Scene* page = SettingSceneAbout::createScene("", "contest", false)) {
      // Pushed rather than replaced, so the scene with the half-filled form waits beneath the
      // notes page.
      engine::Director::getInstance()->pushScene(page);
    }
  };
  parent->addChild(link);
}

}  // namespace

void HomeProjectSelector::showFindContestDialog(PEProjectRef* project) {
  if (project == nullptr) return;
  if (PEProjectManager::isSharedProjectId(project->originalProjectId)) {
    showDoneDialog(tr("Error"), tr("Cannot apply a remix work."), nullptr);
    return;
  }
  if (project->sharedProjectId != 0) {
    showDoneDialog(tr("Error"), tr("Cannot apply a shared work."), nullptr);
    return;
  }
  // The field starts with the barcode stored on the project, if there is one. The result tells
  // whether the dialog opened, and scanning is added only to an open one.
  const bool opened = editTextFieldDialog(
      tr("Find a contest"), tr("Scan or input barcode of a contest.\nYou cannot apply for a contest without barcode."),
      project->contestBarcode, "0000000000000", whileAlive([this, held = keep(project)](const std::string& barcode) {
        // A barcode of any other length names no contest; the child may try
        // again from the menu.
        if (barcode.size() == kBarcodeLength) showUpdateContestDialog(held.get(), barcode);
      }),
      static_cast<int>(kBarcodeLength));
  if (opened) enableScanBarcodeInDialog();
}

void HomeProjectSelector::showUpdateContestDialog(PEProjectRef* project, const std::string& barcode) {
  if (project == nullptr || projectManager == nullptr) return;
  projectManager->findContest(
      project, barcode,
      whileAlive([this, held = keep(project), barcode](PEProjectManager::Result, const std::string& text) {
        // The lookup shows no loading dialog, so there is none to end and `closing` is checked
        // directly.
        if (closing) return;
        // The reply alone tells: a refusal of the service carries none.
        const ContestEntryForm form = ContestEntryForm::fromReplyText(text);
        if (form.lookup != ContestEntryForm::Lookup::Found) {
          // Only a refusal brings its own text; each other outcome that is not Found is shown as a
          // server error.
          const std::string message =
              form.lookup == ContestEntryForm::Lookup::Refused ? form.refusal : tr("Server error");
          beginErrorDialog(tr("Error"), message, [this](int) { endErrorDialog(); }, {"OK"});
          return;
        }
        // Stored only once the contest was found, so a mistyped code does not replace the earlier
        // one. The next search starts from it and `showCancelContestDialog` sends it.
        held->contestBarcode = barcode;
        showApplyContestDialog(held.get(), barcode, form.reply);
      }));
}

void HomeProjectSelector::showApplyContestDialog(PEProjectRef* project, const std::string& barcode,
                                                 const picojson::value& contest) {
  if (project == nullptr) return;
  const ContestEntryForm form = ContestEntryForm::fromReply(contest);
  if (form.lookup != ContestEntryForm::Lookup::Found) return;
  const bool accepts = form.acceptsEntries;
  // The empty lines leave room for the form below the description.
  const std::string message = form.description + "\n\n" + (accepts ? std::string(12, '\n') : "");
  std::vector<std::string> buttons;
  // The order decides the index the callback gets: with "Submit" present it is 0 and "Cancel" is
  // 1, without it "Cancel" is 0.
  if (accepts) buttons.push_back(tr("Submit"));
  buttons.push_back(tr("Cancel"));

  // Shared because the callback must hold the fields before the boxes exist: they are filled in at
  // the end of this method, after `beginDialog` has returned.
  auto fields = std::make_shared<EntryFields>();
  const bool opened = beginDialog(
      720, accepts ? tr("Apply for the contest") : tr("Contest information"), 24, message, 18, 0,
      whileAlive([this, held = keep(project), barcode, fields, accepts](int index) {
        // Index 0 means "Submit" only when the contest accepts entries, so `accepts` is tested
        // too. A null `email` means the form was never built and there is nothing to read.
        if (!accepts || index != 0 || fields->email == nullptr) {
          endDialog();
          return;
        }
        // The texts are copied out of the boxes here, while the dialog that holds them is still
        // open.
        const PEProjectManager::ContestEntry entry{fields->email->getText(),    fields->fullName->getText(),
                                                   fields->school->getText(),   fields->grade->getText(),
                                                   fields->responsibleName->getText(), fields->division->tagText};
        if (const char* problem =
                ContestEntryForm::firstProblem(entry.email, entry.fullName, entry.responsibleName, entry.division)) {
          // The entry dialog is not ended on a problem, so the child can correct what was typed
          // and submit again.
          beginErrorDialog(tr("Error"), tr(problem), [this](int) { endErrorDialog(); }, {"OK"});
          return;
        }
        // Ending the dialog drops this callback with what it holds: the
        // entry's project and barcode are taken out first.
        HomeProjectSelector* self = this;
        const std::shared_ptr<PEProjectRef> target = held;
        const std::string code = barcode;
        // From here on only the locals may be used: `this`, `held`, `barcode` and `fields` are
        // captures that go with the callback.
        self->endDialog();
        if (!self->beginLoadingDialog(tr("Submitting"))) return;
        self->projectManager->applyContest(
            target.get(), code, entry, self->whileAlive([self](PEProjectManager::Result result, const std::string&) {
              if (!self->endOperation()) return;
              // Success and failure both reload the list, once the button of the done dialog is
              // tapped.
              const auto reload = [self](int) { self->requestReload(); };
              if (result == PEProjectManager::OK) {
                self->showDoneDialog(
                    tr("Confirmation"),
                    tr("You will receive an email with instructions on completing the contest submission."), reload);
                return;
              }
              std::string failed = tr("Apply for a contest: failed");
              if (result == PEProjectManager::TOO_LARGE) failed += "\n(" + tr("Size too large.") + ")";
              self->showDoneDialog(tr("Apply for a contest"), failed, reload);
            }));
      }),
      buttons);
  // When no dialog was opened here, `dialogBox` may be null or belong to something else, so it
  // must not be touched.
  if (!opened) return;
  dialogBox->setCloseButton(30);
  if (!accepts) return;
  // The description sits in a scrolling layer when it is too long for the
  // box, else in the box's message label.
  if (messageScrollingLayer != nullptr) {
    // Heights in the inner node run downward from zero, so the bottom is the negated far edge: an
    // origin of 0 and a height of 500 give -500, and the Email row lands at -197.6.
    const engine::Rect& shown = messageScrollingLayer->getScrollRect();
    buildEntryForm(messageScrollingLayer->innerNode, messageScrollingLayer->getContentSize().width,
                   -(shown.origin.y + shown.size.height), getRootLayer(), dialogBox, form, *fields);
  } else if (dialogBox->messageLabel != nullptr) {
    // The label's lower edge is the bottom the rows count up from, so the form covers the empty
    // lines that end the message.
    buildEntryForm(dialogBox->contentLayer, dialogBox->contentLayer->getContentSize().width,
                   dialogBox->messageLabel->getBoundingBox().getMinY(), getRootLayer(), dialogBox, form, *fields);
  }
}

void HomeProjectSelector::showCancelContestDialog(PEProjectRef* project) {
  if (project == nullptr) return;
  const std::vector<DialogMenuItem> items = {{tr("Yes"), kRed, kConfirmYesTag, 0},
                                             {tr("No"), kDarkText, kConfirmNoTag, 0}};
  PEDialogBox::createMenu(
      getRootLayer(), this, "", tr("Are you sure to cancel the contest?"), items,
      whileAlive([this, held = keep(project)](engine::Ref* sender) {
        // The menu is dismissed first, whichever button was tapped, so it is gone before a result
        // is shown.
        PEDialogBox::dismissLatest(0);
        const auto* item = dynamic_cast<engine::Node*>(sender);
        // A sender that is no node counts as "No", so nothing is withdrawn without a tapped item.
        if (item == nullptr || item->getTag() == kConfirmNoTag || projectManager == nullptr) return;
        projectManager->cancelContest(
            held.get(), held->contestBarcode,
            whileAlive([this, held](PEProjectManager::Result result, const std::string&) {
              if (closing) return;
              if (result == PEProjectManager::OK) {
                showDoneDialog(tr("Cancel the contest"), tr("Cancel: done") + "\n" + nameOf(held.get()),
                               [this](int) { requestReload(); });
                return;
              }
              // A failure changes nothing in the list, so there is no reload; the null callback
              // makes the button just end the dialog.
              showDoneDialog(tr("Cancel the contest"), tr("Cancel: failed") + "\n", nullptr);
            }));
      }),
      1, engine::Size(0, 0));
}
