// The strip of the open project's characters at the left edge of the program
// editor: the backdrop under a "Backdrop" bar, the sprites under a "Sprite"
// bar, an add button below the last entry, and the character menu with its
// settings dialog. Entries are tapped to choose a character and dragged out to
// the right to put an instance on the stage; while an instance is dragged on
// the stage a dark drop area lies over the strip.
//
// The list holds one reference on every character handed to it, shown or
// hidden; deleted characters wait in the removed list until their files are
// deleted when the editor quits. Main thread only.
#pragma once

#include <picojson.h>

#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/DialogMenuItem.h"
#include "ui/PEButtonDelegate.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PEScrollingLayerDelegate.h"

namespace engine {
class LayerColor;
class Ref;
class Sprite;
}  // namespace engine
class PEButton;
class PECharacter;
class PECharacterPickerLayerDelegate;

class PECharacterPickerLayer : public PEScrollingLayer, public PEScrollingLayerDelegate, public PEButtonDelegate {
 public:
  // Tags of the list's nodes and of the character menu's entries.
  static constexpr int kAddButtonTag = 1107;
  static constexpr int kHighlightTag = 1000;
  enum MenuTag {
    EDIT_NAME = 1301,
    EDIT_TAG = 1123,
    CHANGE_EDITOR_COLOR = 1124,
    DELETE_SPRITE = 1133,
    RESTORE_PROGRAMS = 1140,
    COPY_SPRITE = 1135,
    SWEEP_SPRITE = 1138,
    ALIGN_PROGRAMS = 1148,
    CLEAR_PROGRAMS = 1146,
    EXPORT_PROGRAMS = 1147,
    SAVE_TO_ALBUM = 1141,
    EDIT_SHOW_BLOCKS = 1121,
    SPRITE_SETTINGS = 1349,
    CONFIRM_YES = 1322,
    CONFIRM_NO = 1323,
  };
  // The first id of a project's own characters.
  static constexpr int32_t kFirstNewCharacterId = 10000001;

  // Autoreleased; width × height, with `margin` around each icon.
  static PECharacterPickerLayer* create(engine::Layer* dialogParent, engine::Node* stageParent, float width,
                                        float height, float margin);
  ~PECharacterPickerLayer() override;

  virtual bool init(engine::Layer* dialogParent, engine::Node* stageParent, float margin);
  using PEScrollingLayer::init;

  // ---- Called by the program editor ----------------------------------------------
  // Reads the "programs" of every character in the project's backup file, for
  // "Restore programs"; a missing or unreadable file leaves none.
  void loadBackupPrograms(const std::string& path);
  // Holds the character; unless hidden it is shown at the end of the list.
  void addCharacter(PECharacter* character, bool hidden);
  void setAddButtonVisible(bool visible);
  bool isAddButtonVisible() const;
  // Entries opaque or dimmed to 60; the add button follows when visible.
  void setEnabled(bool enabled);
  bool isEnabled() const { return _enabled; }
  void setAddButtonEnabled(bool enabled);
  void setListHeight(float height);
  // Whether a held character has the same id.
  bool containsCharacter(PECharacter* character) const;
  // A new icon for the character's entry, at the same place.
  void refreshCharacter(PECharacter* character);
  // The largest held id plus 1, at least 10,000,001.
  int32_t getNextCharacterId() const;
  engine::Vec2 getCharacterWorldPosition(PECharacter* character) const;
  engine::Node* getCharacterNode(PECharacter* character) const;
  // Selects the character and tells the delegate.
  void chooseCharacter(PECharacter* character);
  void showCharacterMenu(PECharacter* character);
  // Shows or hides the dark area over the list while an instance is dragged.
  void setDropAreaVisible(bool visible);
  bool isDropAreaVisible() const { return _dropAreaVisible; }
  // Deletes the files of the deleted characters and lets them go.
  void releaseRemovedCharacters();
  PECharacter* getSelectedCharacter() const { return _selectedCharacter; }

  // ---- The list's own operations ---------------------------------------------------
  void addCharacterNode(PECharacter* character, int index);
  // Highlights the character without telling the delegate; null clears.
  void selectCharacter(PECharacter* character);
  void relayout();
  void deleteCharacter(PECharacter* character);
  void copyCharacter(PECharacter* character);
  void sweepCharacter(PECharacter* character);
  void alignPrograms(PECharacter* character);
  void clearPrograms(PECharacter* character);
  void exportPrograms(PECharacter* character);
  void exportPoses(PECharacter* character);
  void addNewCharacter();
  PECharacter* findCharacterById(int32_t id) const;
  PECharacter* findCharacterByName(const std::string& name) const;
  void onMenuTapped(engine::Ref* sender);
  void onDeleteConfirmed(engine::Ref* sender);
  void onRestoreConfirmed(engine::Ref* sender);
  // The "Sprite Settings" dialog of the selected character.
  void showSettingsDialog();

  // ---- What the menu offers and what tests read -------------------------------------
  // The character menu's entries for the character, in order.
  std::vector<DialogMenuItem> menuItemsFor(PECharacter* character) const;
  const std::vector<PECharacter*>& getShownCharacters() const { return _shownCharacters; }
  const std::vector<PECharacter*>& getOwnedCharacters() const { return _ownedCharacters; }
  const std::vector<PECharacter*>& getRemovedCharacters() const { return _removedCharacters; }
  const std::map<int32_t, picojson::value>& getBackupPrograms() const { return _backupPrograms; }
  PECharacter* getTouchedCharacter() const { return _touchedCharacter; }
  PECharacter* getDraggedCharacter() const { return _draggedCharacter; }
  PEButton* getAddButton() const { return _addButton; }
  engine::LayerColor* getDropArea() const { return _dropArea; }
  float getItemSize() const { return _itemSize; }
  float getMargin() const { return _margin; }
  // The Yes/No row texts and the grid size text as the settings dialog reads them.
  static int clampGridSizeText(const std::string& text, bool* whole);
  // The ids a "Pickable Sprites" text names among the held characters.
  std::vector<int32_t> parsePickableText(const std::string& text) const;
  std::string pickableText(PECharacter* character) const;
  // The block limits of a "Max blocks" text; false, and the limits kept, unless
  // the text is one whole JSON object.
  static bool applyMaxBlocksText(PECharacter* character, const std::string& text);
  // The "programs" of every character of a backup file by id; empty when the
  // file is missing, empty, cut short or of another shape.
  static std::map<int32_t, picojson::value> readBackupPrograms(const std::string& path);

  PECharacterPickerLayerDelegate* delegate = nullptr;
  // The editor's answers the list asks for; unset, the list asks the program
  // editor that exists.
  std::function<void()> onAddCharacter;
  std::function<void(PECharacter*)> onEditShowBlocks;
  // The clock of the pose export's file names; unset, the application clock.
  static std::function<time_t()> exportClock;

  // PEScrollingLayerDelegate
  bool onTouchBegan(PEScrollingLayer* layer, engine::Touch* touch) override;
  bool onTouchMoved(PEScrollingLayer* layer, engine::Touch* touch) override;
  bool onTouchEnded(PEScrollingLayer* layer, engine::Touch* touch) override;
  void onScrolled(PEScrollingLayer* layer) override;
  // PEButtonDelegate
  void onButtonTapped(PEButton* button) override;

 private:
  PECharacterPickerLayer() : PEScrollingLayer(false) {}
  static int userRole();
  bool isStudent() const { return userRole() == 0; }
  // A menu dialog asking Yes or No about the touched character.
  void confirm(const std::string& message, void (PECharacterPickerLayer::*answer)(engine::Ref*));
  // Dismisses the topmost open box at once and hands back its owner; false
  // when no box is open.
  static bool dismissTopmostBox(void** owner = nullptr);
  // The error number of the write that just failed; 0 when it set none.
  static int failedWriteError();
  // "Could not save:" and why, for an export that did not write its file.
  static void tellSaveFailure(int error);
  // The held character a confirmation's "Yes" names; null for anything else.
  PECharacter* confirmedCharacter(engine::Ref* sender);
  void removeDragImage();

  engine::Layer* _dialogParent = nullptr;
  engine::Node* _stageParent = nullptr;
  std::vector<PECharacter*> _shownCharacters;
  std::vector<PECharacter*> _ownedCharacters;
  std::vector<PECharacter*> _removedCharacters;
  PEButton* _addButton = nullptr;
  PECharacter* _selectedCharacter = nullptr;
  PECharacter* _touchedCharacter = nullptr;
  PECharacter* _draggedCharacter = nullptr;
  engine::Sprite* _dragImage = nullptr;
  engine::Vec2 _touchStart;
  engine::Vec2 _touchStartInList;
  engine::Vec2 _touchStartInWorld;
  engine::Vec2 _lastTouch;
  int _touchId = -1;
  bool _tapPending = false;
  bool _enabled = true;
  float _itemSize = 0;
  float _margin = 0;
  std::map<int32_t, picojson::value> _backupPrograms;
  bool _dropAreaVisible = false;
  engine::LayerColor* _dropArea = nullptr;
  engine::Sprite* _homeIcon = nullptr;
};
