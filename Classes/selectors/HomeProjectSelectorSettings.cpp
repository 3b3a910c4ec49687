// The "Project Settings" dialog: the options the program editor reads when it
// loads the project, one row each, the rows offered by the user's role and
// level. Nothing is stored before OK, and then only what differs.
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/2d/Label.h"
#include "online/PEUser.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "selectors/HomeProjectSelector.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PESelectBox.h"
#include "utils/PENumberUtils.h"

namespace {

const engine::Color4B kRowInk(30, 40, 34, 255);
constexpr float kRowHeight = 60;
constexpr float kFooterHeight = 80;
constexpr int kNumberKeyboard = 7;
// The level from which a child may limit how many copies a character makes.
constexpr int kInstanceLimitLevel = 4;

// One row: its label, the attribute it shows, and how.
enum class RowKind { Lock, YesNo, Inverted, Number, TeacherEdited };
struct SettingsRow {
  const char* label;
  // This string is the key everywhere: isShown decides by it, shownValue looks it up in the stored
  // attributes, and the OK handler finds the row's box by it. A renamed attribute has to change in
  // all of these places.
  const char* attribute;
  RowKind kind;
};

// Who may see which row, decided once when the dialog opens.
struct Audience {
  int role = 0;
  int level = 1;
  // Set when the stored cameraEnabled is "2". It hides both the camera and the recorder row from
  // role 1, while role 2 still sees them.
  bool cameraLocked = false;
};

bool isShown(const SettingsRow& row, const Audience& who) {
  // Copied into a string so that == compares the text; between two char pointers it would compare
  // addresses.
  const std::string attribute = row.attribute;
  if (attribute == "maxInstances") return who.role >= 1 || who.level >= kInstanceLimitLevel;
  if (attribute == "cameraEnabled" || attribute == "recorderEnabled") {
    return who.role == 2 || (who.role == 1 && !who.cameraLocked);
  }
  if (attribute == "hasTeacherEdited" || attribute == "noThumbnailUpdate") return who.role == 2;
  return true;
}

// The dialog lists the rows in this order from the top. The labels are translated when a row is
// built, not here.
const SettingsRow kRows[] = {
    {N_("Lock"), "lock", RowKind::Lock},
    {N_("Separate"), "canScrap", RowKind::YesNo},
    {N_("Max Instances"), "maxInstances", RowKind::Number},
    {N_("Enable camera"), "cameraEnabled", RowKind::YesNo},
    {N_("Enable recorder"), "recorderEnabled", RowKind::YesNo},
    {N_("Teacher Edited"), "hasTeacherEdited", RowKind::TeacherEdited},
    {N_("Enable thumbnail"), "noThumbnailUpdate", RowKind::Inverted},
};

// An attribute that was never stored reads as empty, so a yes/no row shows No, an inverted row
// shows Yes and a number row stays blank. The lock row ignores the attributes and reads the
// project itself. Inverted example: noThumbnailUpdate "1" appears as No beside "Enable thumbnail".
std::string shownValue(const SettingsRow& row, PEProjectRef* project,
                       const std::map<std::string, std::string>& attributes) {
  const auto found = attributes.find(row.attribute);
  const std::string value = found != attributes.end() ? found->second : "";
  const bool set = value == "1";
  switch (row.kind) {
    case RowKind::Lock:
      return tr(project->lock ? "Yes" : "No");
    case RowKind::Number:
      return value;
    case RowKind::Inverted:
      return tr(set ? "No" : "Yes");
    case RowKind::YesNo:
    case RowKind::TeacherEdited:
      break;
  }
  return tr(set ? "Yes" : "No");
}

}  // namespace

void HomeProjectSelector::showProjectSettingsDialog(PEProjectRef* project) {
  if (project == nullptr || projectManager == nullptr) return;
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  const std::map<std::string, std::string> attributes = projectManager->getProjectAttributes(project->id, "");
  Audience who;
  who.role = user->getRole();
  who.level = user->getLessonNo();
  const auto camera = attributes.find("cameraEnabled");
  who.cameraLocked = camera != attributes.end() && camera->second == "2";

  // Free-standing: another open dialog of the list does not keep it closed.
  PEDialogBox* box =
      PEDialogBox::create(getRootLayer(), this, engine::Size(600, 360), tr("Project Settings"), "", 24, 14, 16);
  if (box == nullptr) return;
  box->swallowTouches = true;
  box->setCloseButton(30);
  const engine::Size content = box->contentLayer->getContentSize();
  PEScrollingLayer* rows = PEScrollingLayer::create(0, content.width, content.height - kFooterHeight);
  rows->setPosition(0, kFooterHeight);
  box->contentLayer->addChild(rows);

  // The value box of each shown row, by its attribute.
  auto fields = std::make_shared<std::map<std::string, PEInputBox*>>();
  // Runs downwards from 0 into negative values: the first shown row is centred at -30, the second
  // at -90. Hidden rows are skipped before it moves, so they leave no gap. At the end -bottom is
  // the height of all shown rows, 420 if all seven are there.
  float bottom = 0;
  for (const SettingsRow& row : kRows) {
    if (!isShown(row, who)) continue;
    const float y = bottom - kRowHeight / 2;
    bottom -= kRowHeight;
    if (engine::Label* label = PELabel::create(tr(row.label), 20)) {
      label->setTextColor(kRowInk);
      label->setAnchorPoint(engine::Vec2(0, 0.5f));
      label->setPosition(80, y);
      rows->innerNode->addChild(label);
    }
    PEInputBox* field = PEInputBox::create(getRootLayer(), box->frameLayer, engine::Size(128, 50), 20,
                                           shownValue(row, project, attributes), nullptr);
    if (field == nullptr) continue;
    field->setName(row.label);
    field->setAnchorPoint(engine::Vec2(1, 0.5f));
    field->setPosition(500, y);
    field->setTextMargins(10, 10);
    if (row.kind == RowKind::Number) {
      field->keyboardKind = kNumberKeyboard;
      field->maxLength = 4;
      // The callback belongs to the field it captures, so the bare pointer is valid whenever it
      // runs.
      field->onKeyboardDismissed = [field] { field->setText(normalizeMaxInstances(field->getText())); };
    } else {
      PESelectBox::offerYesOrNo(box, field);
    }
    rows->innerNode->addChild(field);
    (*fields)[row.attribute] = field;
  }
  const float rowsHeight = rows->getContentSize().height;
  rows->setScrollRect(engine::Rect(0, 0, 0, -bottom));
  rows->horizontalScrollEnabled = false;
  rows->verticalScrollEnabled = -bottom > rowsHeight;
  // Puts the inner node's origin at the top edge of the view, which is why the rows are laid out
  // at negative heights.
  rows->innerNode->setPosition(0, rowsHeight);

  PEButton* ok = PEButton::createWithText(engine::Size(260, 60), "character_settings_ok.png", 20, tr("OK"),
                                          engine::Color3B(2, 182, 135), engine::Color3B(255, 255, 255));
  ok->setName("OK");
  ok->setPosition(content.width / 2, 40);
  box->contentLayer->addChild(ok);
  // The handler runs long after this method has returned, so it shares ownership of the project
  // and of the map. The map holds bare pointers to the input boxes, which belong to the dialog:
  // read every answer before the dialog is dismissed.
  ok->onTap = whileAlive([this, held = keep(project), fields](PEButton*) {
    PEProjectRef* target = held.get();
    const std::string yes = tr("Yes");
    // Answers are compared as translated text, the same tr() words shownValue put in the boxes. A
    // row that was not offered gives false, so has() must be asked first where hidden and No mean
    // different things.
    const auto says = [&fields](const char* attribute, const std::string& text) {
      const auto found = fields->find(attribute);
      return found != fields->end() && found->second->getText() == text;
    };
    const auto has = [&fields](const char* attribute) { return fields->count(attribute) > 0; };
    bool marksChanged = false;
    const bool locked = says("lock", yes);
    // Compared before lockProject is called, since afterwards the project may already carry the
    // new value and the change would go unnoticed.
    marksChanged |= locked != target->lock;
    projectManager->lockProject(target, locked, nullptr);
    std::map<std::string, std::string> changes;
    // Needs no has() check, because isShown offers this row to every role and level.
    changes["canScrap"] = says("canScrap", yes) ? "1" : "0";
    if (has("maxInstances")) {
      // A number below 1 is stored as 1, so an entry of 0 becomes "1".
      changes["maxInstances"] = std::to_string(std::max(1, toInt(fields->at("maxInstances")->getText())));
    }
    for (const char* attribute : {"cameraEnabled", "recorderEnabled"}) {
      // A hidden row puts nothing into the changes, so a camera locked with "2" is not overwritten
      // by role 1.
      if (has(attribute)) changes[attribute] = says(attribute, yes) ? "1" : "0";
    }
    if (has("hasTeacherEdited")) {
      const bool edited = says("hasTeacherEdited", yes);
      marksChanged |= edited != target->hasTeacherEdited;
      projectManager->setTeacherEditedProject(target, edited, nullptr);
    }
    // The row asks whether the thumbnail is enabled but the attribute says it is not updated, so
    // No is stored as "1". This mirrors the inverted case in shownValue.
    if (has("noThumbnailUpdate")) changes["noThumbnailUpdate"] = says("noThumbnailUpdate", tr("No")) ? "1" : "0";
    projectManager->setProjectAttributes(target->id, changes, "");
    PEDialogBox::dismissLatest(0);
    // Only the lock and teacher marks show on the tile.
    if (marksChanged) postButtonRefresh(target);
  });
}
