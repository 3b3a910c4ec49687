#include "stage/PEInstance.h"

#include <map>
#include <set>

#include "stage/PECharacter.h"

namespace {

std::set<const PEInstance*>& liveInstances() {
  static std::set<const PEInstance*>* set = new std::set<const PEInstance*>();
  return *set;
}

std::map<uint64_t, PEInstance*>& instancesBySerialNumber() {
  static std::map<uint64_t, PEInstance*>* map = new std::map<uint64_t, PEInstance*>();
  return *map;
}

uint64_t lastSerialNumber = 0;

}  // namespace

PEInstance* PEInstance::create(PECharacter* character) {
  PEInstance* instance = new PEInstance(character);
  instance->autorelease();
  return instance;
}

PEInstance::PEInstance(PECharacter* character) : _character(character), _serialNumber(++lastSerialNumber) {
  if (_character) _character->retain();
  liveInstances().insert(this);
  instancesBySerialNumber()[_serialNumber] = this;
}

PEInstance::~PEInstance() {
  removeFromStage();
  if (_character) _character->release();
}

void PEInstance::removeFromStage() {
  liveInstances().erase(this);
  instancesBySerialNumber().erase(_serialNumber);
}

bool PEInstance::isAlive(const PEInstance* instance) {
  return instance && liveInstances().count(instance) > 0;
}

PEInstance* PEInstance::findBySerialNumber(uint64_t serialNumber) {
  auto found = instancesBySerialNumber().find(serialNumber);
  return found == instancesBySerialNumber().end() ? nullptr : found->second;
}
