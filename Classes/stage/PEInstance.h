// A running instance of a character on the stage.
//
// Stand-in: the character and the process-wide registry of live instances that
// literals need; the characters and stage code replaces the rest. Literal texts
// name an instance by a serial number that is never given out twice, so a text
// kept after its instance is gone cannot name a newer instance that happens to
// occupy the same memory.
#pragma once

#include <cstdint>

#include "script/PEObject.h"

class PECharacter;

class PEInstance : public PEObject {
 public:
  // A live instance of the character (retained), autoreleased.
  static PEInstance* create(PECharacter* character);

  // True when the pointer is a live instance; the pointer is never dereferenced.
  static bool isAlive(const PEInstance* instance);
  // The live instance with that serial number, or null.
  static PEInstance* findBySerialNumber(uint64_t serialNumber);

  const char* className() const override { return "PEInstance"; }
  PECharacter* getCharacter() const { return _character; }
  // Unique within the process, starting at 1.
  uint64_t getSerialNumber() const { return _serialNumber; }

  // The instance leaves the stage: it is no longer alive, though still referenced.
  void removeFromStage();

 private:
  explicit PEInstance(PECharacter* character);
  ~PEInstance() override;

  PECharacter* _character;
  uint64_t _serialNumber;
};
