// The teacher's block chooser: the blocks one character, or the whole
// project, offers in the palette.
#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "editor/PEProgramEditor.h"
#include "online/PEUser.h"
#include "projects/PEProjectRef.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "stage/PECharacter.h"
#include "translation/Tr.h"
#include "ui/PEDialogBox.h"

namespace {

// A lesson's copy whose palette a teacher has set is no longer adjusted as
// the lesson's copy.
void stopAdjustingAsLessonCopy(PEProjectRef* project) {
  // A copy with id 57 made from project 12 ends with 57 in both fields, so it points to itself.
  // The menu's choice and its dismissal can both get here; a second pass would only write the same
  // id again.
  if (project && project->originalProjectId > 0 && project->shouldAdjustShowBlocks())
    project->originalProjectId = project->id;
}

}  // namespace

// The menu only asks for the scope. The tapped item's tag carries the answer to
// onSaveShowBlockMenuTapped, which reads the chosen blocks from the chooser at that moment.
void PEProgramEditor::openShowBlockMenu() {
  if (_blockChooser == nullptr || _rootLayer == nullptr) return;
  PEDialogBox* menu = PEDialogBox::createPopupMenu(
      _rootLayer, this, {{tr("For this sprite"), kInk, kForThisSpriteTag, 0}, {tr("For all sprites"), kInk, kForAllSpritesTag, 0}},
      [this](engine::Ref* sender) {
        // A sender that is not a node is passed on as tag 0 instead of being dereferenced.
        auto* item = dynamic_cast<engine::Node*>(sender);
        onSaveShowBlockMenuTapped(item != nullptr ? item->getTag() : 0);
      },
      1, engine::Size::ZERO);
  // Closed without a choice, the copy still stops counting as a lesson's copy.
  if (menu != nullptr) {
    menu->onDismiss = [this] { stopAdjustingAsLessonCopy(_project); };
  }
}

void PEProgramEditor::onSaveShowBlockMenuTapped(int tag) {
  PEDialogBox::dismissLatest(0);
  if (tag == kForThisSpriteTag) {
    PEAudio::playEffect("se/put.m4a");
    if (PECharacter* character = getCurrentCharacter()) {
      std::vector<PEBlock*> own;
      // The chooser's blocks are matched by name to the character's own definitions, in the
      // chooser's order. A name the character does not define is dropped, so the list can end up
      // shorter than the choice, or empty.
      for (PEBlock* chosen : _blockChooser ? _blockChooser->chosenList : std::vector<PEBlock*>()) {
        if (PEBlock* definition = character->findDefinition(chosen->getName())) own.push_back(definition);
      }
      character->setShowBlocks(own);
    }
  } else if (tag == kForAllSpritesTag) {
    PEAudio::playEffect("se/put.m4a");
    setDefaultShowBlocks(_blockChooser ? _blockChooser->chosenList : std::vector<PEBlock*>());
  }
  stopAdjustingAsLessonCopy(_project);
}

// The project-wide choice is kept as names, not as block pointers. An empty choice does not mean
// an empty palette: it falls back to the names allowed for the user's lesson and role, with 0 for
// both when nobody is signed in.
void PEProgramEditor::setDefaultShowBlocks(const std::vector<PEBlock*>& chosen) {
  std::vector<std::string> names;
  for (PEBlock* block : chosen) names.push_back(block->getName());
  if (chosen.empty()) {
    PEUser* user = AppDelegate::getInstance()->getCurrentUser();
    names = Settings::getAllowedNames(user ? user->getLessonNo() : 0, user ? user->getRole() : 0);
  }
  picojson::array list;
  // Both flags are worked out afresh from the final names, so a sound or pose block that was taken
  // out also clears its flag.
  showblocksHasSound = false;
  showblocksHasPose = false;
  for (const std::string& name : names) {
    list.emplace_back(name);
    if (name.find("Sound") != std::string::npos) showblocksHasSound = true;
    if (name.find("Pose") != std::string::npos || name.find("pose") != std::string::npos) showblocksHasPose = true;
  }
  showblocks = picojson::value(list);
  // The chooser gets the stored list back, so after an empty choice it receives the fallback
  // names.
  if (_blockChooser) _blockChooser->setBlockNames(showblocks);
}
