// The definition dialog's two layers below the block (OK and the "+" menu or
// the scope row; the rows for teachers and developers) and the row actions.
#include <string>
#include <vector>

#include "blocks/PEBlock.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "online/PEUser.h"
#include "script/PEVariable.h"
#include "script/PEVariableScope.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/DialogMenuItem.h"
#include "ui/PEButton.h"
#include "ui/PELabel.h"
#include "ui/PEMenu.h"
#include "ui/PESelectBox.h"
#include "ui/PESelectBoxItem.h"
#include "utils/PESpriteUtils.h"

namespace {

const engine::Color3B kOkColor(2, 182, 135);
const engine::Color3B kRowButtonColor(0, 122, 204);
constexpr int kRowFontSize = 16;
// Distance between the rows of the option layer; the constant below is the height of the rows
// inside the select boxes.
constexpr float kRowSpacing = 30;
constexpr float kRowHeight = 30;

struct MenuEntry {
  int tag;
  const char* label;
};
// The order here is the order in the menu. The tags must match the cases in createHeaderPart. N_
// leaves the labels untranslated; tr is applied when the menu is built.
constexpr MenuEntry kMenuEntries[] = {
    {1110, N_("+Label")},  {1111, N_("+Text")},  {1112, N_("+Number")}, {1113, N_("+Sprite")},     {1114, N_("+Variable")},
    {1115, N_("+Angle")},  {1116, N_("+Select")}, {1117, N_("+Pose")},  {1118, N_("+Note")},       {1119, N_("+Instrument")},
    {1120, N_("+Drum")},
};

// Without a user the role is 0, so the dialog then offers what a student gets.
int currentRole() {
  const PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  return user != nullptr ? user->getRole() : 0;
}

// One of the three conditions is enough: a role above 0, the user's own permission, or a lesson
// number of 999 or more.
bool mayMakeLocalVariables() {
  const PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  if (user == nullptr) return false;
  return user->getRole() > 0 || user->isMakeLocalVariable() || user->getLessonNo() >= 999;
}

engine::Label* rowLabel(const std::string& text) {
  engine::Label* label = PELabel::create(text, kRowFontSize);
  label->setColor(PEProgramEditor::kInk);
  label->setAnchorPoint(engine::Vec2(0, 0.5f));
  return label;
}

// A row button whose content is its label, so a chooser can rewrite it; the
// button carries the definition as its user data.
PEButton* rowButton(engine::Node* content, int tag, PEBlock* definition, const std::function<void(PEButton*)>& tap) {
  // Content and button are both anchored at the left middle, so a row's text starts at the
  // button's x and grows to the right when a choice makes it longer.
  content->setAnchorPoint(engine::Vec2(0, 0.5f));
  PEButton* button = PEButton::create(content, engine::Vec2(0, 0.5f));
  button->setTag(tag);
  // showChooser reads this pointer back as a PEBlock and hands it on as the object, which is how
  // the choice finds its definition.
  button->setUserData(definition);
  button->consumesTouch = true;
  button->onTap = tap;
  return button;
}

PEButton* textRowButton(const std::string& text, int tag, PEBlock* definition,
                        const std::function<void(PEButton*)>& tap) {
  engine::Label* label = PELabel::create(text, kRowFontSize);
  label->setColor(kRowButtonColor);
  return rowButton(label, tag, definition, tap);
}

// The category's tab icon, in the category's colour so that it shows on white.
engine::Sprite* categoryIcon(int category) {
  engine::Sprite* icon = createSprite("program_tab_" + PEBlock::getCategoryName(category) + ".png");
  if (icon == nullptr) return nullptr;
  // Scaled to a height of 16, so an image 32 high gets 0.5. The test avoids dividing by zero.
  if (icon->getContentSize().height > 0) icon->setScale(16 / icon->getContentSize().height);
  icon->setColor(PEBlock::getCategoryColor(category));
  return icon;
}

// The category's icon and its name side by side.
engine::Node* categoryContent(int category) {
  engine::Node* content = engine::Node::create();
  // Where the name starts: 22 leaves room for the icon, and without an image it stays 0 so that no
  // gap appears.
  float x = 0;
  if (engine::Sprite* icon = categoryIcon(category)) {
    icon->setAnchorPoint(engine::Vec2(0, 0.5f));
    icon->setPosition(0, 10);
    content->addChild(icon);
    x = 22;
  }
  engine::Label* name = PELabel::create(PEBlock::getCategoryTitle(category), kRowFontSize);
  name->setColor(kRowButtonColor);
  name->setAnchorPoint(engine::Vec2(0, 0.5f));
  name->setPosition(x, 10);
  content->addChild(name);
  // getContentSize ignores the scale, so the name's width is multiplied by it. A name 100 wide at
  // scale 0.5 after an icon gives 22 + 50 = 72. The height 20 puts the y of 10 used above in the
  // middle.
  content->setContentSize(engine::Size(x + name->getContentSize().width * name->getScaleX(), 20));
  return content;
}

// A label at x 0 and its button after the gap, centred on the row's y.
void addRow(engine::Layer* layer, const std::string& text, PEButton* button, float y, float gap) {
  engine::Label* label = rowLabel(text);
  label->setPosition(0, y);
  layer->addChild(label);
  // The button follows the label's drawn width, so longer translations push it to the right
  // instead of running under it.
  button->setPosition(label->getContentSize().width * label->getScaleX() + gap, y);
  layer->addChild(button);
}

using Chooser = void (PEProgramEditor::*)(engine::Node*, PEObject*, const std::string&);

// A select box of the rows anchored at the row button; the choice goes to the
// chooser with the button and the definition it carries.
void showChooser(PEProgramEditor* editor, PEButton* button, const std::vector<PESelectBoxItem*>& rows,
                 Chooser choose) {
  PESelectBox::show(
      editor->getRootLayer(), button, static_cast<PEBlock*>(button->getUserData()), rows,
      [editor, choose](engine::Node* anchor, PEObject* object, const std::string& value) {
        (editor->*choose)(anchor, object, value);
      },
      nullptr);
}

// The text serves as value and as label. A handler for these rows therefore receives translated
// text and must compare it with tr of the same string.
std::vector<PESelectBoxItem*> textRows(const std::vector<std::string>& texts) {
  std::vector<PESelectBoxItem*> rows;
  for (const std::string& text : texts) rows.push_back(PESelectBoxItem::create(text, {}, text, kRowHeight, kRowFontSize));
  return rows;
}

}  // namespace

// Entries from kAddAngleTag upwards need a role above 0; the lower ones are open to everyone. A
// new entry's tag thus also decides who sees it.
std::vector<int> PEProgramEditor::blockDialogMenuTags(int role) {
  std::vector<int> tags;
  for (const MenuEntry& entry : kMenuEntries) {
    if (entry.tag >= kAddAngleTag && role <= 0) continue;
    tags.push_back(entry.tag);
  }
  return tags;
}

// Holds OK for every kind of definition. Variables may get the scope row beside it, other kinds
// the "+" menu. The height comes from the same kind and role that decide the content, so a change
// to the rows must be matched in blockDialogMandatoryHeight.
engine::Layer* PEProgramEditor::createBlockDialogMandatoryLayer(PEBlock* definition, float width) {
  const int role = currentRole();
  const float height = blockDialogMandatoryHeight(definition->getKind(), role);
  engine::Layer* layer = engine::Layer::create();
  layer->setContentSize(engine::Size(width, height));

  PEButton* ok = PEButton::createWithText(engine::Size(48, 48), "", 16, tr("OK"), kOkColor, engine::Color3B::WHITE);
  if (ok != nullptr) {
    ok->setTag(kBlockDialogOkTag);
    ok->setPosition(width - 24, 30);
    ok->consumesTouch = true;
    ok->onTap = [this](PEButton*) { endBlockDialog(); };
    layer->addChild(ok);
  }

  if (definition->is(PEBlockKind::VARIABLE)) {
    PEVariable* variable = definition->getVariable();
    // Users who may not make local variables get no scope row, so the variable keeps the scope it
    // came with.
    if (variable == nullptr || !mayMakeLocalVariables()) return layer;
    const bool local = variable->getScope() == static_cast<int>(PEVariableScope::LOCAL);
    PEButton* scope = textRowButton(tr(local ? "Local variable" : "Instance variable"), kScopeRowTag, definition,
                                    [this](PEButton* button) { onButtonTappedChangeVarType(button); });
    addRow(layer, tr("Scope:"), scope, 30, 16);
    return layer;
  }

  std::vector<DialogMenuItem> items;
  // Turns the permitted tags back into table entries, keeping their order. Each item carries its
  // tag, which onMenuTapped reads to add the matching part.
  for (int tag : blockDialogMenuTags(role)) {
    for (const MenuEntry& entry : kMenuEntries) {
      if (entry.tag == tag) items.push_back(DialogMenuItem{tr(entry.label), PEProgramEditor::kInk, tag, 0});
    }
  }
  PEMenu* menu = PEMenu::create(
      items, [this](engine::Ref* sender) { onMenuTapped(sender); }, 4, engine::Size(120, 36), 0, 14, 0);
  if (menu != nullptr) {
    // Moves the menu up by 10 for each of its rows: three rows raise it by 30.
    menu->setPosition(menu->getPositionX(), menu->getPositionY() + 10 * static_cast<float>(menu->getRows()));
    layer->addChild(menu);
  }
  return layer;
}

// Stacks the rows from the top down: group, level to show, and a third one that depends on the
// kind. Variables get the persistence row, actions the "Has next" row, and a FUNCTION has no third
// row.
engine::Layer* PEProgramEditor::createBlockDialogOptionLayer(PEBlock* definition, float width) {
  const float height = blockDialogOptionHeight(definition->getKind());
  engine::Layer* layer = engine::Layer::create();
  layer->setContentSize(engine::Size(width, height));
  // The first row's middle lies half a spacing below the top edge. A layer 90 high has its rows at
  // 75, 45 and 15, so each row needs 30 of the height.
  float y = height - kRowSpacing / 2;

  PEButton* group = rowButton(categoryContent(definition->getCategory()), kGroupRowTag, definition,
                              [this](PEButton* button) { onButtonTappedChangeGroup(button); });
  addRow(layer, tr("Group:"), group, y, 11);
  y -= kRowSpacing;

  PEButton* level = textRowButton(PEBlock::getHideLevelName(definition->getHideLevel()), kHideLevelRowTag, definition,
                                  [this](PEButton* button) { onButtonTappedChangeHideLevel(button); });
  addRow(layer, tr("Level to show:"), level, y, 16);
  y -= kRowSpacing;

  if (definition->is(PEBlockKind::VARIABLE) && definition->getVariable() != nullptr) {
    PEButton* persistent =
        textRowButton(tr(definition->getVariable()->isPersistent() ? "Yes" : "No"), kPersistentRowTag, definition,
                      [this](PEButton* button) { onButtonTappedChangeVarPersistent(button); });
    addRow(layer, tr("Persistent:"), persistent, y, 16);
  } else if (definition->is(PEBlockKind::ACTION)) {
    // The question is put the other way round: subtype RETURN means that nothing follows, so it
    // shows "No".
    const bool last = definition->getSubtype() == static_cast<int>(PELoopType::RETURN);
    PEButton* hasNext = textRowButton(tr(last ? "No" : "Yes"), kHasNextRowTag, definition,
                                      [this](PEButton* button) { onButtonTappedChangeLoopType(button); });
    addRow(layer, tr("Has next:"), hasNext, y, 16);
  }
  return layer;
}

void PEProgramEditor::onMenuTapped(engine::Ref* sender) {
  // A sender that is no node gives null and is ignored; otherwise its tag is the part to add.
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (item != nullptr) onAddHeaderPart(item->getTag());
}

void PEProgramEditor::onButtonTappedChangeVarType(PEButton* button) {
  // The first text must stay the same string that onSelectVarType compares with, or the choice
  // would be read as an instance variable. The button itself shows the shorter names.
  showChooser(this, button,
              textRows({tr("Local variable (valid within connected blocks)"),
                        tr("Instance variable (valid within sprite)")}),
              &PEProgramEditor::onSelectVarType);
}

void PEProgramEditor::onButtonTappedChangeGroup(PEButton* button) {
  std::vector<PESelectBoxItem*> rows;
  // Relies on the category numbers from MESSAGE to MUSIC being consecutive. VARIABLE is skipped,
  // so a definition cannot be moved into it here.
  for (int category = PEBlock::MESSAGE; category <= PEBlock::MUSIC; ++category) {
    if (category == PEBlock::VARIABLE) continue;
    // The value is the category's internal name, which onSelectGroup turns back into a number; the
    // title is only for display.
    rows.push_back(PESelectBoxItem::create(PEBlock::getCategoryName(category), {categoryIcon(category)},
                                           PEBlock::getCategoryTitle(category), kRowHeight, kRowFontSize));
  }
  showChooser(this, button, rows, &PEProgramEditor::onSelectGroup);
}

void PEProgramEditor::onButtonTappedChangeHideLevel(PEButton* button) {
  std::vector<PESelectBoxItem*> rows;
  // Users can choose levels up to their own role: role 0 gets only level 0, role 2 gets 0, 1 and
  // 2. The number travels as text and onSelectHideLevel parses it.
  for (int level = 0; level <= currentRole(); ++level) {
    rows.push_back(PESelectBoxItem::create(std::to_string(level), {}, PEBlock::getHideLevelName(level), kRowHeight,
                                           kRowFontSize));
  }
  showChooser(this, button, rows, &PEProgramEditor::onSelectHideLevel);
}

void PEProgramEditor::onButtonTappedChangeVarPersistent(PEButton* button) {
  showChooser(this, button, textRows({tr("Yes"), tr("No")}), &PEProgramEditor::onSelectVarPersistent);
}

void PEProgramEditor::onButtonTappedChangeLoopType(PEButton* button) {
  showChooser(this, button, textRows({tr("Yes"), tr("No")}), &PEProgramEditor::onSelectLoopType);
}
