/*
 * Builds the lists from which a tapped value block gets its value. Each onTouchEndedValue method
 * gathers the candidates of one kind and turns them into rows, each with a value and a visible
 * text. All of them end in showValueChooser, which anchors the box at tappedValueBlock and passes
 * the picked row's value to onSelectPicker. What a student sees can be narrower than what others
 * see: messages, characters and variables are filtered by role. Variables take a detour, as their
 * rows carry a key into _variableChoices instead of the value itself.
 */
#include <algorithm>
#include <map>

#include "blocks/PEBlock.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "online/PEUser.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "script/PEListenerManager.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "shell/AppDelegate.h"
#include "sound/PESound.h"
#include "stage/PECharacter.h"
#include "stage/PEPoseImage.h"
#include "translation/Tr.h"
#include "ui/PESelectBox.h"
#include "ui/PESelectBoxItem.h"
#include "utils/PESpriteUtils.h"

// The choosers of the values that are picked from a list rather than typed.

namespace {

// Rows without large pictures use this height; characters, poses and variables use the taller one
// below.
constexpr float kRowHeight = 36;
constexpr float kPictureRowHeight = 48;
constexpr float kFontSize = 12;
constexpr float kIconSide = 60;

bool isStudent() { return AppDelegate::getInstance()->getCurrentUser()->getRole() == 0; }

// An empty prefix would hide every name: it hides none.
bool hasHiddenPrefix(const std::string& name, const std::string& prefix) {
  // Searching backwards from position 0 can only match at the start, so this is a prefix test:
  // "xGo" with prefix "x" gives 0 and is hidden, "Gox" gives npos and stays.
  return !prefix.empty() && name.rfind(prefix, 0) == 0;
}

}  // namespace

// With no rows or no tapped block nothing opens, so the callers may pass an empty list without
// checking it first.
void PEProgramEditor::showValueChooser(const std::vector<PESelectBoxItem*>& rows) {
  if (rows.empty() || tappedValueBlock == nullptr) return;
  PESelectBox::show(
      _contentLayer, tappedValueBlock->getSprite(PEBlock::FRAME_SPRITE), tappedValueBlock, rows,
      [this](engine::Node* sender, PEObject* object, const std::string& value) {
        onSelectPicker(sender, object, value);
      },
      nullptr);
}

void PEProgramEditor::onTouchEndedValueMessage() {
  std::vector<PESelectBoxItem*> rows;
  const bool student = isStudent();
  for (const std::string& name : PEListenerManager::getInstance()->getMessageNames()) {
    // Students lose names with the hidden prefix and names starting with "@"; other roles see the
    // full list.
    if (student && (hasHiddenPrefix(name, hiddenMessagePrefix) || name.rfind('@', 0) == 0)) continue;
    rows.push_back(PESelectBoxItem::create(name, {}, name, kRowHeight, kFontSize));
  }
  // Added after the filter, so students get this row too although its value starts with "@". It
  // also means the message list is never empty.
  rows.push_back(
      PESelectBoxItem::create("@newmessage", {}, tr("New Message") + "...", kRowHeight, kFontSize));
  showValueChooser(rows);
}

void PEProgramEditor::onTouchEndedValueCharacter() {
  if (tappedValueBlock == nullptr || _currentCharacter == nullptr) return;
  std::vector<PECharacter*> characters;
  // A student whose character has a list of pickable characters gets just those, in the list's
  // order, and ids that no longer resolve are dropped. An empty list sets no limit and falls
  // through to the general case.
  if (isStudent() && !_currentCharacter->pickableCharacters.empty()) {
    for (int32_t id : _currentCharacter->pickableCharacters) {
      if (PECharacter* character = getCharacterById(id)) characters.push_back(character);
    }
  } else {
    const PEBlock* holder = tappedValueBlock->getParent();
    // The block around the value decides whether the background is offered. Its call name counts
    // first, its plain name stands in when that is empty, and a value without a parent gives an
    // empty string, which fails the "@send" test.
    const std::string call = holder == nullptr               ? ""
                             : holder->getCallName().empty() ? holder->getName()
                                                             : holder->getCallName();
    if (background != nullptr && call.rfind("@send", 0) == 0) {
      characters.push_back(background.get());
    }
    // Backdrops are left out here, so the background comes in only through the "@send" case above,
    // and then as the first row.
    for (PECharacter* character : _characters) {
      if (!character->isBackdrop()) characters.push_back(character);
    }
  }
  std::vector<PESelectBoxItem*> rows;
  for (PECharacter* character : characters) {
    rows.push_back(PESelectBoxItem::create(PEValue::makeCharacterLiteral(character->getId()),
                                           {character->createIconSprite(kIconSide, kIconSide)},
                                           character->getName(), kPictureRowHeight, kFontSize));
  }
  showValueChooser(rows);
}

void PEProgramEditor::onTouchEndedValuePose() {
  if (_currentCharacter == nullptr) return;
  std::vector<PESelectBoxItem*> rows;
  for (PEPoseImage* pose : _currentCharacter->getPoseImages()) {
    rows.push_back(PESelectBoxItem::create(PEValue::makePoseLiteral(pose->getId()),
                                           {pose->createIconSprite(kIconSide, kIconSide)}, pose->getName(),
                                           kPictureRowHeight, kFontSize));
  }
  showValueChooser(rows);
}

// Returns either the student's palette entries, in palette order, or the character's variable
// definitions, sorted by label. The palette limits a student only as long as it lacks the entry
// for defining variables.
std::vector<PEBlock*> PEProgramEditor::collectVariableChoices() {
  std::vector<PEBlock*> chosen;
  if (_currentCharacter == nullptr) return chosen;
  const std::vector<PEBlock*>& palette = _currentCharacter->getShowBlocks();
  if (isStudent() && !palette.empty()) {
    bool offersNewVariables = false;
    for (PEBlock* entry : palette) {
      if (entry->getName() == "defineVariable" && entry->getCategory() == PEBlock::NEW) {
        offersNewVariables = true;
        break;
      }
      if (entry->is(PEBlockKind::VARIABLE)) chosen.push_back(entry);
    }
    // Palette entries returned here have not been checked for a variable; the caller skips those
    // without one.
    if (!offersNewVariables) return chosen;
    // Entries collected before the defineVariable entry was met are dropped, since the loop below
    // gathers from all definitions and would list them twice.
    chosen.clear();
  }
  for (PEBlock* definition : _currentCharacter->getDefinitions()) {
    if (!definition->is(PEBlockKind::VARIABLE) || definition->getVariable() == nullptr) continue;
    // Hidden for 2 drops a definition for everyone. Hidden for 1 drops it only when its label also
    // starts with the hidden prefix.
    if (definition->isHiddenFor(2)) continue;
    if (definition->isHiddenFor(1) &&
        hasHiddenPrefix(definition->getVariable()->getLabel(), hiddenMessagePrefix))
      continue;
    chosen.push_back(definition);
  }
  // The collection has no order of its own; the list is sorted so it stays put.
  std::stable_sort(chosen.begin(), chosen.end(), [](const PEBlock* a, const PEBlock* b) {
    // Both variables can be dereferenced because the loop above let no definition without one
    // through. Equal labels are ordered by block name.
    const std::string& left = a->getVariable()->getLabel();
    const std::string& right = b->getVariable()->getLabel();
    return left != right ? left < right : a->getName() < b->getName();
  });
  return chosen;
}

void PEProgramEditor::onTouchEndedValueVariable() {
  _variableChoices.clear();
  std::vector<PESelectBoxItem*> rows;
  for (PEBlock* definition : collectVariableChoices()) {
    PEVariable* variable = definition->getVariable();
    if (variable == nullptr) continue;
    // The key is the row's index, taken after the null check, so keys have no gaps: three
    // definitions with the second lacking a variable give "0" and "1". The map is cleared on each
    // tap, so a key is valid only for the list built last.
    const std::string key = std::to_string(rows.size());
    _variableChoices[key] = definition;
    engine::Sprite* icon =
        createSprite(variable->getScope() == 1003 ? "block2_box_local.png" : "block2_box.png");
    rows.push_back(PESelectBoxItem::create(key, {icon}, variable->getLabel(), kPictureRowHeight, kFontSize));
  }
  showValueChooser(rows);
}

void PEProgramEditor::onTouchEndedValueSound() {
  if (_currentCharacter == nullptr) return;
  std::vector<PESelectBoxItem*> rows;
  for (PESound* sound : _currentCharacter->getSounds()) {
    // The sound's kind icon belongs to the sound code, which has none yet.
    rows.push_back(PESelectBoxItem::create(PEValue::makeSoundLiteral(sound->getId()), {}, sound->getName(),
                                           kRowHeight, kFontSize));
  }
  showValueChooser(rows);
}

void PEProgramEditor::onTouchEndedValueProject() {
  AppDelegate* app = AppDelegate::getInstance();
  const std::string language = app->getLanguageCode();
  std::vector<PESelectBoxItem*> rows;
  for (const auto& [id, project] : _projects) {
    if (project == nullptr) continue;
    std::string selector = project->getSelectorName();
    // New and shared projects live under fixed selectors that replace the project's own name; the
    // thumbnail path below depends on this choice.
    if (PEProjectManager::isNewProjectId(id)) {
      selector = "projects";
    } else if (PEProjectManager::isSharedProjectId(id)) {
      selector = "works";
    }
    std::vector<engine::Node*> icons;
    if (PEProjectManager::isSharedProjectId(id) && project->liked) {
      if (engine::Sprite* badge = createSprite("program_icon_like_on.png")) {
        // The row fits the holder into its cell; the badge keeps 0.7 of it.
        auto* holder = engine::Node::create();
        // The holder takes the unscaled size: a badge 40 wide is drawn 28 wide in a holder of 40.
        holder->setContentSize(badge->getContentSize());
        badge->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
        badge->setScale(0.7f);
        holder->addChild(badge);
        icons.push_back(holder);
      }
    }
    const std::string thumbnail = app->getProjectFolder(id, selector) + "/thumbnail.png";
    // A project without a thumbnail file still gets its row, just without the picture.
    if (engine::FileUtils::getInstance()->isFileExist(thumbnail))
      icons.push_back(engine::Sprite::create(thumbnail));
    rows.push_back(PESelectBoxItem::create(PEValue::makeProjectLiteral(project), icons,
                                           PEValue::projectDisplayName(id, project->getName(language)),
                                           kRowHeight, kFontSize));
  }
  showValueChooser(rows);
}

void PEProgramEditor::onTouchEndedValueSelect() {
  if (tappedValueBlock == nullptr || tappedValueBlock->getValue() == nullptr) return;
  std::vector<PESelectBoxItem*> rows;
  for (const auto& [key, option] : tappedValueBlock->getValue()->getOptions()) {
    // Options that are not strings have no text to show and are passed over. The key becomes the
    // value, the string only the label.
    if (!option.is<std::string>()) continue;
    rows.push_back(PESelectBoxItem::create(key, {}, option.get<std::string>(), kRowHeight, kFontSize));
  }
  showValueChooser(rows);
}

void PEProgramEditor::onTouchEndedValueKey() {
  showValueChooser(PEValue::createKeyPickerItems(kRowHeight, kFontSize));
}

void PEProgramEditor::onTouchEndedValueBlock() {
  if (_currentCharacter == nullptr) return;
  // Keyed by block name, so a definition used by many blocks gives one row. The rows come out in
  // the order of the names, not of the labels.
  std::map<std::string, std::string> labels;
  for (const auto& [id, block] : _currentCharacter->getBlocksById()) {
    if (block == nullptr || block->getName().empty() || labels.count(block->getName()) > 0) continue;
    const std::string label = _currentCharacter->getDefinitionLabel(block->getName());
    // Names without a definition label are left out, which keeps blocks that the character does
    // not define off the list.
    if (!label.empty()) labels[block->getName()] = label;
  }
  std::vector<PESelectBoxItem*> rows;
  for (const auto& [name, label] : labels) {
    rows.push_back(PESelectBoxItem::create(name, {}, label, kRowHeight, kFontSize));
  }
  showValueChooser(rows);
}
