// What a VALUE block shows for its value: the text of literals that name keys,
// projects and sounds, of note numbers and of definition names, and whether that
// text is written dark or grey.
#include <cstdlib>

#include "blocks/PEBlock.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/Sprite.h"
#include "script/PEListenerManager.h"
#include "script/PEValue.h"
#include "sound/PENotePicker.h"
#include "sound/PESound.h"
#include "stage/PECharacter.h"
#include "stage/PEPoseImage.h"

namespace {

// The character whose programs the editor has open, or null without an editor.
PECharacter* editedCharacter() {
  PEProgramEditor* editor = PEProgramEditor::getInstance();
  return editor != nullptr ? editor->getCurrentCharacter() : nullptr;
}

}  // namespace

// The literal's kind decides first, and only kinds without a case of their own go on to the input
// type. A SOUND literal therefore shows the sound's name whatever input it sits in.
std::string PEBlock::getDisplayText() const {
  if (_value == nullptr) return "";
  const std::string& text = _value->getText();
  switch (_value->getLiteralKind()) {
    case PELiteralKind::KEYCODE:
      return PEValue::keycodeLiteralDisplayName(text);
    case PELiteralKind::PROJECT: {
      PEProgramEditor* editor = PEProgramEditor::getInstance();
      // The name comes from the editor's project list; without an editor the text is empty rather
      // than the raw literal.
      return editor != nullptr ? PEValue::projectLiteralDisplayName(text, editor->getProjects()) : "";
    }
    case PELiteralKind::SOUND: {
      PECharacter* character = editedCharacter();
      PESound* sound = character != nullptr ? character->getSoundById(PEValue::parseSoundId(text)) : nullptr;
      // A sound the edited character does not have shows as empty text, so its raw id never
      // appears.
      return sound != nullptr ? sound->getName() : "";
    }
    default:
      break;
  }
  switch (_value->getInputType()) {
    case PEInputType::NOTE:
      // strtod gives 0 for text that does not start with a number, so such a value shows the name
      // of note 0.
      return PENotePicker::getNoteName(_value->isNumber() ? _value->getNumber() : std::strtod(text.c_str(), nullptr));
    case PEInputType::BLOCK: {
      PECharacter* character = editedCharacter();
      // Here the raw text is the fallback, unlike the project and sound lookups above.
      return character != nullptr ? character->getDefinitionLabel(text) : text;
    }
    default:
      return text;
  }
}

bool PEBlock::isValueTextDark() const {
  if (_value == nullptr) return true;
  switch (_value->getInputType()) {
    case PEInputType::MESSAGE:
      // A message nobody sends or listens for any more is shown as stale.
      return PEListenerManager::getInstance()->hasMessageName(_value->getText());
    case PEInputType::CHARACTER:
    case PEInputType::POSE:
    case PEInputType::VARIABLE:
      return false;
    case PEInputType::SOUND:
      // Dark only when the literal names a particular sound; other values in a sound input are
      // grey. Projects follow the same rule.
      return _value->getLiteralKind() == PELiteralKind::SOUND;
    case PEInputType::PROJECT:
      return _value->getLiteralKind() == PELiteralKind::PROJECT;
    default:
      return true;
  }
}

// Null means there is no picture to show: the literal's kind has none, or its character or pose
// was not found. Callers have to test for it.
engine::Sprite* PEBlock::createValuePicture(float side) const {
  if (_value == nullptr) return nullptr;
  const std::string& text = _value->getText();
  switch (_value->getLiteralKind()) {
    case PELiteralKind::CHARACTER: {
      const int id = PEValue::parseCharacterId(text);
      PEProgramEditor* editor = PEProgramEditor::getInstance();
      // An open editor is asked for its own character of that id; the general lookup serves only
      // when there is no editor.
      PECharacter* character =
          editor != nullptr ? editor->findCharacter(id) : PECharacter::getCharacterById(id);
      return character != nullptr ? character->createIconSprite(side, side) : nullptr;
    }
    case PELiteralKind::POSE: {
      PECharacter* character = editedCharacter();
      // Pose ids are looked up in the edited character alone, so without an editor a pose has no
      // picture.
      PEPoseImage* pose = character != nullptr ? character->getPoseImageById(PEValue::parsePoseId(text)) : nullptr;
      return pose != nullptr ? pose->createIconSprite(side, side) : nullptr;
    }
    case PELiteralKind::COLOR: {
      auto* swatch = engine::Sprite::create();
      // The swatch is 32 by 32 whatever side was asked for; side applies to the character and pose
      // icons.
      swatch->setTextureRect(engine::Rect(0, 0, 32, 32));
      swatch->setColor(_value->getColor());
      return swatch;
    }
    default:
      return nullptr;
  }
}
