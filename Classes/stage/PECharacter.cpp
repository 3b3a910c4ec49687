#include "stage/PECharacter.h"

PECharacter* PECharacter::create(const std::string& name) {
  PECharacter* character = new PECharacter(name);
  character->autorelease();
  return character;
}
