// The character list beside the stage.
//
// Stand-in: a column of the project's characters as icons, top down, with the
// selected one, the enabled state (entries opaque or dimmed) and the camera
// button's visibility that the program editor decides; and the drop area the
// list lays over the stage while something is dragged, kept as a flag with a
// count of the times it changed. The character editor code replaces it behind
// the same calls. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/2d/Layer.h"

class PECharacter;
class PECharacterPickerLayerDelegate;

class PECharacterPickerLayer : public engine::Layer {
 public:
  // Height of one entry; entries are `gap` points apart.
  static constexpr float kEntrySize = 64.0f;

  // Autoreleased; null when the layer cannot be made.
  static PECharacterPickerLayer* create(engine::Layer* rootLayer, engine::Layer* contentLayer, float width,
                                        float height, float gap);
  ~PECharacterPickerLayer() override;

  // The characters in list order (the backdrop first); each entry holds one
  // reference. The first one becomes the selected one when none is.
  void setCharacters(const std::vector<PECharacter*>& characters);
  const std::vector<PECharacter*>& getCharacters() const { return _characters; }
  PECharacter* getSelectedCharacter() const { return _selected; }
  void selectCharacter(PECharacter* character);

  // Entries at full opacity or dimmed to 60.
  void setEnabled(bool enabled);
  bool isEnabled() const { return _enabled; }
  void setAddButtonVisible(bool visible);
  bool isAddButtonVisible() const { return _addButtonVisible; }
  void resizeHeight(float height);
  // Remembers the backup project file whose programs the list's menu restores.
  void loadBackupPrograms(const std::string& path) { _backupPath = path; }
  const std::string& getBackupPath() const { return _backupPath; }

  PECharacterPickerLayerDelegate* delegate = nullptr;

  // Shows or hides the drop area; nothing happens when the state is unchanged.
  static void setDropAreaVisible(bool visible);
  static bool isDropAreaVisible();
  // How many times the area was shown or hidden.
  static int getDropAreaChangeCount();
  static void resetDropArea();

 private:
  PECharacterPickerLayer() = default;
  void layoutEntries();

  std::vector<PECharacter*> _characters;
  std::vector<engine::Node*> _entries;
  PECharacter* _selected = nullptr;
  float _gap = 15.0f;
  bool _enabled = true;
  bool _addButtonVisible = false;
  std::string _backupPath;
};
