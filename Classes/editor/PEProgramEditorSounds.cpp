// The sounds of the editor's characters.
#include "editor/PEProgramEditor.h"
#include "sound/PESound.h"
#include "stage/PECharacter.h"

void PEProgramEditor::stopAllSounds() {
  for (PECharacter* character : _characters) {
    for (PESound* sound : character->getSounds()) sound->stop();
  }
}
