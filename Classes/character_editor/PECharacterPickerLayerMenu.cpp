// The character menu of the list and what its entries do: names, copies,
// deletions, sweeps, program restores and exports, and the backup programs
// that "Restore programs" reads.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "character_editor/PECharacterPickerLayer.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/MenuItem.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "online/PEUser.h"
#include "platform/FileServices.h"
#include "platform/Platform.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "sound/PESound.h"
#include "stage/PECharacter.h"
#include "stage/PEPoseImage.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"
#include "utils/PETimeUtils.h"

namespace {

const engine::Color3B kInk(30, 40, 34);
const engine::Color3B kRed(255, 0, 0);

// Whether the path, once resolved, still lies inside the folder.
bool staysInside(const std::string& folder, const std::string& path) {
  const std::filesystem::path base = std::filesystem::path(folder).lexically_normal();
  const std::filesystem::path resolved = std::filesystem::path(path).lexically_normal();
  const std::string prefix = base.string() + (base.string().ends_with("/") ? "" : "/");
  return resolved.string().starts_with(prefix) && resolved.parent_path() == base;
}

}  // namespace

std::function<time_t()> PECharacterPickerLayer::exportClock;

// ---- The menu ----------------------------------------------------------------------------

std::vector<DialogMenuItem> PECharacterPickerLayer::menuItemsFor(PECharacter* character) const {
  // Builds the list afresh from the user's role, the character and the editor's state, so each
  // call reflects current rights. The order of the pushes is the order of the entries.
  // showCharacterMenu opens no popup when the result is empty.
  std::vector<DialogMenuItem> items;
  if (character == nullptr) return items;
  const int role = userRole();
  const bool student = role == 0;
  // Role 0 is treated as a student here. A character with noManualMove set loses its rename and
  // sweep entries for students, while other roles keep them.
  const bool movable = !character->noManualMove || !student;
  const bool adding = isAddButtonVisible();
  if (movable && adding) items.push_back({tr("Edit name"), kInk, EDIT_NAME, 0});
  if (!character->isBackdrop()) {
    if (movable) items.push_back({tr("Sweep sprite"), kInk, SWEEP_SPRITE, 0});
    if (adding) {
      items.push_back({tr("Copy sprite"), kInk, COPY_SPRITE, 0});
      items.push_back({tr("Delete sprite"), kRed, DELETE_SPRITE, 0});
    }
  }
  PEProgramEditor* editor = PEProgramEditor::getInstance();
  const bool shareDisabled = editor != nullptr && editor->disableShare;
  bool unprotected = false;
  // One unprotected pose is enough to offer saving. exportPoses then skips the protected ones for
  // roles other than 2, so the entry can appear for a character of which just some pictures get
  // saved.
  for (const PEPoseImage* pose : character->getPoseImages()) unprotected = unprotected || !pose->isProtected;
  // The editor's disableShare flag holds back students alone; other roles still get the entry.
  if (!(shareDisabled && student) && unprotected) items.push_back({tr("Save to album"), kInk, SAVE_TO_ALBUM, 0});
  // The key is the character's id as readBackupPrograms parsed it from the backup file, so this
  // entry depends on loadBackupPrograms having run before.
  if (_backupPrograms.count(character->getId()) != 0) {
    items.push_back({tr("Restore programs"), kRed, RESTORE_PROGRAMS, 0});
  }
  if (character->exceedsMaxBlocks(student ? 0 : 1, 0)) items.push_back({tr("Align programs"), kInk, ALIGN_PROGRAMS, 0});
  if (role == 1 || role == 2) {
    items.push_back({tr("Sprite Settings"), kInk, SPRITE_SETTINGS, 0});
    items.push_back({tr("Edit show blocks"), kRed, EDIT_SHOW_BLOCKS, 0});
  }
  // Offered by the highest role the user may take, also while a lower one is in use.
  const PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  if (user != nullptr && user->getMaxRole() > PEUser::RoleStudent) items.push_back({tr("Change editor color"), kInk, CHANGE_EDITOR_COLOR, 0});
  if (role == 2) {
    items.push_back({tr("Edit tag"), kInk, EDIT_TAG, 0});
    items.push_back({tr("Export programs"), kInk, EXPORT_PROGRAMS, 0});
    items.push_back({tr("Clear programs"), kRed, CLEAR_PROGRAMS, 0});
  }
  return items;
}

// Remembers the character for onMenuTapped, which gets nothing but the tapped item from the popup.
// The character is selected even when no popup can open.
void PECharacterPickerLayer::showCharacterMenu(PECharacter* character) {
  if (character == nullptr) return;
  _touchedCharacter = character;
  PELog("show_char_menu=%d(%s)", character->getId(), character->getName().c_str());
  const std::vector<DialogMenuItem> items = menuItemsFor(character);
  selectCharacter(character);
  if (items.empty() || _dialogParent == nullptr) return;
  // The box's owner here is this layer. The Yes/No boxes from confirm pass the character instead,
  // because their handlers read it back from the box.
  PEDialogBox::createPopupMenu(
      _dialogParent, this, items, [this](engine::Ref* sender) { onMenuTapped(sender); }, items.size() < 6 ? 1 : 2,
      engine::Size(300, 40));
}

// Closes the box at the back of the open list, the one opened last, and returns false if none is
// open. With a non-null `owner` it also hands out the box's owner; on a false return `*owner` is
// left as it was.
bool PECharacterPickerLayer::dismissTopmostBox(void** owner) {
  PEDialogBox* box = nullptr;
  {
    // The mutex is held just long enough to read the pointer. dismiss runs after the lock has
    // ended, so code reached from there can take the same mutex without locking it twice on one
    // thread.
    std::lock_guard<std::mutex> lock(PEDialogBox::openDialogBoxesMutex);
    if (!PEDialogBox::openDialogBoxes.empty()) box = PEDialogBox::openDialogBoxes.back();
  }
  if (box == nullptr) return false;
  // Read before dismiss, so the owner does not depend on the box outliving that call.
  if (owner != nullptr) *owner = box->owner;
  box->dismiss(0);
  return true;
}

// First step of both confirmation handlers. It closes the box whatever the answer was, and returns
// the character just for a Yes; a No, an unexpected sender or a missing box gives null, on which
// the handlers do nothing.
PECharacter* PECharacterPickerLayer::confirmedCharacter(engine::Ref* sender) {
  void* owner = nullptr;
  if (!dismissTopmostBox(&owner)) return nullptr;
  auto* item = dynamic_cast<engine::MenuItem*>(sender);
  if (item == nullptr || item->getTag() != CONFIRM_YES) return nullptr;
  // Only a character the list still holds: the box's owner is only a pointer.
  const auto held = std::find(_ownedCharacters.begin(), _ownedCharacters.end(), owner);
  // Returns the list's own typed pointer instead of casting the owner, which has been compared as
  // an address and not dereferenced.
  return held != _ownedCharacters.end() ? *held : nullptr;
}

// Carries out the tapped entry, chosen by the item's tag. The popup is closed first, so that a
// Yes/No box opened from here is the topmost one when its answer arrives.
void PECharacterPickerLayer::onMenuTapped(engine::Ref* sender) {
  dismissTopmostBox();
  auto* item = dynamic_cast<engine::MenuItem*>(sender);
  PECharacter* character = _touchedCharacter;
  PEProgramEditor* editor = PEProgramEditor::getInstance();
  if (item != nullptr && character != nullptr) {
    switch (item->getTag()) {
      case EDIT_NAME:
      case EDIT_TAG: {
        if (editor == nullptr) break;
        const bool name = item->getTag() == EDIT_NAME;
        // Name and tag edits work on the selected character, whereas copying, sweeping, deleting
        // and the exports use the touched one.
        PECharacter* selected = _selectedCharacter;
        if (selected == nullptr) break;
        // The list holds the character until the editor quits, so the
        // dialog's callback may keep a plain pointer.
        editor->editTextFieldDialog(
            tr(name ? "Edit name" : "Edit tag"),
            tr(name ? "Choose a name for this sprite" : "Choose a tag for this sprite"),
            name ? selected->getName() : selected->tag, tr(name ? "Name" : "Tag"),
            [selected, name](const std::string& text) {
              if (name) {
                selected->setName(text);
              } else {
                selected->tag = text;
              }
              // The editor is looked up again because this runs when the text dialog answers, and
              // the pointer from the time of the tap may be stale by then.
              if (PEProgramEditor* shown = PEProgramEditor::getInstance()) shown->refreshSelectedSpriteLabel();
            },
            50);
        break;
      }
      case CHANGE_EDITOR_COLOR:
        if (editor != nullptr) editor->setProgramLatticeVisible(!editor->isProgramLatticeVisible());
        break;
      case DELETE_SPRITE:
        // confirm takes its character from _touchedCharacter, so it has to run before that field
        // is cleared at the end of this method.
        confirm(tr("Are you sure you want to delete this sprite?"), &PECharacterPickerLayer::onDeleteConfirmed);
        break;
      case RESTORE_PROGRAMS:
        confirm(tr("Are you sure?"), &PECharacterPickerLayer::onRestoreConfirmed);
        break;
      case COPY_SPRITE:
        copyCharacter(character);
        break;
      case SWEEP_SPRITE:
        sweepCharacter(character);
        break;
      case ALIGN_PROGRAMS:
        alignPrograms(character);
        break;
      case CLEAR_PROGRAMS:
        clearPrograms(character);
        break;
      case EXPORT_PROGRAMS:
        PEAudio::playEffect("se/clone.m4a");
        exportPrograms(character);
        break;
      case SAVE_TO_ALBUM:
        PEAudio::playEffect("se/clone.m4a");
        exportPoses(character);
        break;
      case EDIT_SHOW_BLOCKS:
        PEAudio::playEffect("se/put.m4a");
        if (onEditShowBlocks) onEditShowBlocks(_selectedCharacter);
        break;
      case SPRITE_SETTINGS: {
        PEAudio::playEffect("se/put.m4a");
        // Opened on the next update, once the popup menu has gone.
        retain();
        // The retain above keeps this layer alive until the queued function has run, and the
        // release inside balances it. Dropping either one leaks the layer or lets it go too early.
        engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([this] {
          showSettingsDialog();
          release();
        });
        break;
      }
      default:
        break;
    }
  }
  // Cleared after every tap, including one that matched no entry. Answers to Yes/No boxes arrive
  // later and do not need the field, as they get the character from the box's owner.
  _touchedCharacter = nullptr;
  _draggedCharacter = nullptr;
}

// Asks a Yes/No question about the touched character and passes the tapped item to `answer`. The
// character travels as the box's owner, which confirmedCharacter checks against the list before it
// is used.
void PECharacterPickerLayer::confirm(const std::string& message,
                                     void (PECharacterPickerLayer::*answer)(engine::Ref*)) {
  if (_dialogParent == nullptr || _touchedCharacter == nullptr) return;
  const std::vector<DialogMenuItem> items = {{tr("Yes"), kRed, CONFIRM_YES, 0}, {tr("No"), kInk, CONFIRM_NO, 0}};
  PEDialogBox::createMenu(
      _dialogParent, _touchedCharacter, "", message, items, [this, answer](engine::Ref* sender) { (this->*answer)(sender); },
      1, engine::Size(300, 40));
}

void PECharacterPickerLayer::onDeleteConfirmed(engine::Ref* sender) {
  PECharacter* character = confirmedCharacter(sender);
  if (character == nullptr) return;
  PEAudio::playEffect("se/broken.m4a");
  PEProgramEditor* editor = PEProgramEditor::getInstance();
  // With an editing state other than 0, the editor's closing step runs while the character is
  // still in the list and its programs are still in place.
  if (editor != nullptr && editor->getEditingState() != 0) editor->onEditorClosed_();
  deleteCharacter(character);
}

void PECharacterPickerLayer::onRestoreConfirmed(engine::Ref* sender) {
  PECharacter* character = confirmedCharacter(sender);
  if (character == nullptr) return;
  PEAudio::playEffect("se/broken.m4a");
  // Looked up again at answer time, since loadBackupPrograms replaces the whole map and could have
  // run while the question was open.
  const auto stored = _backupPrograms.find(character->getId());
  if (stored == _backupPrograms.end()) return;
  PEProgramEditor* editor = PEProgramEditor::getInstance();
  if (editor != nullptr && editor->getEditingState() != 0) editor->onEditorClosed_();
  PELog("restore_character_program=%d(%s)", character->getId(), character->getName().c_str());
  // The existing definitions and programs are cleared before loading, so the backup takes their
  // place instead of being added to them.
  character->clearDefinitionsAndPrograms(false);
  character->loadProgramsFromJson(stored->second, false);
}

// ---- What the entries do --------------------------------------------------------------

void PECharacterPickerLayer::copyCharacter(PECharacter* character) {
  PEAudio::playEffect("se/clone.m4a");
  // The new id is fetched before duplicating because duplicate needs it. The log line pairs this
  // new id with the name of the source character.
  const int32_t id = getNextCharacterId();
  PELog("copy_character=%d(%s)", id, character->getName().c_str());
  PECharacter* copy = character->duplicate(id);
  addCharacter(copy, false);
}

// Takes the character's instances away but leaves the character itself in the list, unlike
// deleteCharacter, which does both.
void PECharacterPickerLayer::sweepCharacter(PECharacter* character) {
  PEAudio::playEffect("se/put.m4a");
  PELog("leave_character=%d(%s)", character->getId(), character->getName().c_str());
  character->leaveAllInstances();
}

void PECharacterPickerLayer::alignPrograms(PECharacter* character) {
  PEAudio::playEffect("se/put.m4a");
  PELog("rearrange_program=%d(%s)", character->getId(), character->getName().c_str());
  if (PEProgramEditor* editor = PEProgramEditor::getInstance()) editor->rearrangePrograms(character);
}

// Acts at once, without the Yes/No box that deleting and restoring go through. Without an editor
// just the sound and the log line happen.
void PECharacterPickerLayer::clearPrograms(PECharacter* character) {
  PEAudio::playEffect("se/cancel.m4a");
  PELog("clear_program=%d(%s)", character->getId(), character->getName().c_str());
  if (PEProgramEditor* editor = PEProgramEditor::getInstance()) editor->clearPrograms(character);
}

// Takes the character out of the lists but neither releases it nor deletes its files; that waits
// for releaseRemovedCharacters. Pointers to it therefore stay valid after the deletion.
void PECharacterPickerLayer::deleteCharacter(PECharacter* character) {
  if (character == nullptr) return;
  PELog("delete_character=%d(%s)", character->getId(), character->getName().c_str());
  std::erase(_shownCharacters, character);
  // The owned list's references move to the removed list, one per occurrence.
  const auto owned = std::erase(_ownedCharacters, character);
  character->leaveAllInstances();
  // std::erase returned how many entries it removed. A character held twice gets two entries here
  // and later two releases; one that was not in the owned list gets none, so no reference is given
  // up that the list did not hold.
  for (size_t i = 0; i < owned; ++i) _removedCharacters.push_back(character);
  // Keeps a later menu action from working on a character that has left the list.
  if (_touchedCharacter == character) _touchedCharacter = nullptr;
  relayout();
}

// Final step of a deletion: removes the picture and sound files, then gives up the references
// deleteCharacter moved here.
void PECharacterPickerLayer::releaseRemovedCharacters() {
  std::vector<PECharacter*> removed;
  // Swapping empties the member before any release runs, so a nested call finds nothing and cannot
  // release the same character twice.
  removed.swap(_removedCharacters);
  for (PECharacter* character : removed) {
    // The poses and sounds are reached through the character, so their files must go before
    // release, which may destroy it.
    for (PEPoseImage* pose : character->getPoseImages()) pose->deleteFiles();
    for (PESound* sound : character->getSounds()) sound->deleteFiles();
    character->release();
  }
}

// Writes just the "programs" part of the character's JSON to the "export" folder of the project.
// Characters whose sanitized names are equal share one path.
void PECharacterPickerLayer::exportPrograms(PECharacter* character) {
  PELog("export_program=%d(%s)", character->getId(), character->getName().c_str());
  PEProgramEditor* editor = PEProgramEditor::getInstance();
  if (editor == nullptr || editor->projectFolder.empty()) return;
  const std::string folder = editor->projectFolder + "/export";
  // Cleared so that failedWriteError reports an error from this call and not one left over from
  // earlier work.
  errno = 0;
  if (!platform::createDirectories(folder)) {
    tellSaveFailure(failedWriteError());
    return;
  }
  // The character's name is the user's: it must not lead out of the folder.
  const std::string path = folder + "/" + platform::sanitizedFileName(character->getName()) + ".json";
  // A path outside the folder ends the export without a dialog, as nothing was attempted that
  // could have failed.
  if (!staysInside(folder, path)) return;
  const picojson::value json = character->writeJson(false);
  // A character without a "programs" member exports an empty array, so the file still holds valid
  // JSON.
  const picojson::value programs =
      json.is<picojson::object>() && json.contains("programs") ? json.get("programs") : picojson::value(picojson::array());
  // Cleared again, because building and serializing the JSON could have changed errno since the
  // folder was made.
  errno = 0;
  if (!platform::writeFile(path, programs.serialize(false))) tellSaveFailure(failedWriteError());
}

// Saves the pictures of the character's poses to the Pictures folder. One failure does not stop
// the rest, and at most one dialog is shown at the end.
void PECharacterPickerLayer::exportPoses(PECharacter* character) {
  PELog("export_pose=%d(%s)", character->getId(), character->getName().c_str());
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // The time is read once, so the pictures of one export share the same prefix. A set exportClock
  // replaces the real clock, which makes the names predictable.
  getLocalTimeParts(exportClock ? exportClock() : getCurrentTime(), &year, &month, &day, nullptr, &hour, &minute,
                    &second);
  char date[32];
  // A four-digit year gives eight digits, a hyphen and six digits: 15 characters plus the
  // terminator, well within the 32 bytes.
  std::snprintf(date, sizeof(date), "%04d%02d%02d-%02d%02d%02d", year, month, day, hour, minute, second);
  const bool developer = userRole() == 2;
  // A home without a Pictures folder yet gets one: the copies would have
  // nowhere to go.
  errno = 0;
  if (!platform::createDirectories(platform::picturesDirectory())) {
    tellSaveFailure(failedWriteError());
    return;
  }
  int error = 0;
  for (PEPoseImage* pose : character->getPoseImages()) {
    if (pose->isProtected && !developer) continue;
    // A pose not drawn yet has no picture to save.
    std::error_code missing;
    const std::string picture = pose->getImagePath();
    // The error_code overload returns false for a path that cannot be examined instead of
    // throwing, so one bad picture does not end the loop.
    if (!std::filesystem::is_regular_file(picture, missing)) continue;
    // The bridge makes the name safe and keeps an earlier file of the same name.
    errno = 0;
    // An empty result means the picture was not saved. Once an error number is recorded, later
    // failures do not overwrite it.
    if (platform::saveToPictures(picture, std::string(date) + "_" + character->getName() + "_" + pose->getName() +
                                              ".png")
            .empty() &&
        error == 0) {
      error = failedWriteError();
    }
  }
  if (error != 0) tellSaveFailure(error);
}

// Meaningful just when errno was set to 0 right before the failed call and nothing has run in
// between. 0 stands for an unknown cause.
int PECharacterPickerLayer::failedWriteError() { return errno > 0 ? errno : 0; }

void PECharacterPickerLayer::tellSaveFailure(int error) {
  PELog("character_export_failed=%d", error);
  // Told in the editor's error slot, over whatever else it shows.
  if (PEProgramEditor* editor = PEProgramEditor::getInstance()) editor->beginSaveFailureDialog(error);
}

// Replaces the earlier backups as a whole. A missing or unusable file leaves the map empty, and
// "Restore programs" is then not offered for any character.
void PECharacterPickerLayer::loadBackupPrograms(const std::string& path) {
  _backupPrograms = readBackupPrograms(path);
}

// Maps character ids to their stored programs. Each problem with the file as a whole is logged and
// gives an empty map, while a single malformed character is skipped and the others are kept.
std::map<int32_t, picojson::value> PECharacterPickerLayer::readBackupPrograms(const std::string& path) {
  std::map<int32_t, picojson::value> stored;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    PELog("backupProgram not found");
    return stored;
  }
  std::ifstream file(path, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration. A file that cannot be opened yields an empty text and ends in the next check.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (text.empty()) {
    PELog("backupProgram is empty");
    return stored;
  }
  // A file cut short is no backup: programs read from part of it would
  // replace whole programs with halves.
  bool complete = false;
  const picojson::value root = parseJson(text, &complete);
  if (!complete || !root.is<picojson::object>()) {
    PELog("backupProgram is null");
    return stored;
  }
  if (!root.contains("characters") || !root.get("characters").is<picojson::array>()) {
    PELog("backupProgram has no character");
    return stored;
  }
  // Just characters whose attributes hold the id as a JSON string are taken; a numeric id is
  // passed over.
  for (const picojson::value& element : root.get("characters").get<picojson::array>()) {
    if (!element.is<picojson::object>() || !element.contains("attributes")) continue;
    const picojson::value& attributes = element.get("attributes");
    if (!attributes.is<picojson::object>() || !attributes.contains("id") || !attributes.get("id").is<std::string>()) {
      continue;
    }
    const std::string& id = attributes.get("id").get<std::string>();
    const long number = std::strtol(id.c_str(), nullptr, 10);
    // The text "12" becomes key 12, and a later entry with the same id overwrites an earlier one.
    // A character without programs is stored as a JSON null, so its id still counts as present for
    // the menu.
    stored[static_cast<int32_t>(number)] = element.contains("programs") ? element.get("programs") : picojson::value();
  }
  return stored;
}
