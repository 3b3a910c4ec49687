// What the character list beside the stage tells the program editor.
#pragma once

#include "engine/math/Vec2.h"

class PECharacter;

class PECharacterPickerLayerDelegate {
 public:
  virtual ~PECharacterPickerLayerDelegate() = default;
  // A character starts being dragged out of the list.
  virtual void onCharacterPickerLayerDragged(PECharacter* character) = 0;
  // The character was dropped at the point (world coordinates); `startPoint`
  // is where the touch began, so a drop that hardly moved can be told apart.
  virtual void onCharacterPickerLayerDropped(PECharacter* character, const engine::Vec2& point,
                                             const engine::Vec2& startPoint) = 0;
  virtual void onCharacterPickerLayerTapped(PECharacter* character) = 0;
  virtual void onCharacterPickerLayerScrolled(PECharacter* character) = 0;
};
