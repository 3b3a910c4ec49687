// What the character list beside the program editor tells the editor.
#pragma once

#include "engine/math/Vec2.h"

class PECharacter;

class PECharacterPickerLayerDelegate {
 public:
  virtual ~PECharacterPickerLayerDelegate() = default;
  // A character starts being dragged out of the list.
  virtual void onCharacterDragStarted(PECharacter* character) = 0;
  // The dragged character was let go at the point (world coordinates);
  // `startPoint` is where the touch began (world coordinates), so a drop that
  // never left the list can be told apart.
  virtual void onCharacterDropped(PECharacter* character, const engine::Vec2& worldPoint,
                                  const engine::Vec2& startPoint) = 0;
  // The user chose the character by tapping its entry.
  virtual void onCharacterSelected(PECharacter* character) = 0;
  // The list was scrolled; `selected` is the selected character.
  virtual void onCharacterListScrolled(PECharacter* selected) = 0;
};
