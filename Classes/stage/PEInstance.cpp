#include "stage/PEInstance.h"

#include <map>
#include <set>

#include "engine/2d/Sprite.h"
#include "script/PEVariable.h"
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
  for (auto& [name, variable] : _variables) variable->release();
  setSprite(nullptr);
  if (_character) _character->release();
}

void PEInstance::setSprite(engine::Sprite* sprite) {
  if (sprite) sprite->retain();
  if (_sprite) _sprite->release();
  _sprite = sprite;
}

void PEInstance::stopActionsByTag(int tag) {
  if (_sprite) _sprite->stopAllActionsByTag(tag);
}

PEVariable* PEInstance::findOrCreateVariable(const std::string& name) {
  PEVariable*& stored = _variables[name];
  if (stored == nullptr) {
    stored = PEVariable::create(name, static_cast<int>(PEVariableScope::INSTANCE));
    stored->retain();
  }
  return stored;
}

PEValue* PEInstance::getVariableValue(const std::string& name) {
  PEVariable* variable = findOrCreateVariable(name);
  if (variable->isContainer()) return variable;
  return variable->clone();
}

PEVariable* PEInstance::setVariableValue(const std::string& name, PEValue* value) {
  PEVariable* variable = findOrCreateVariable(name);
  if (value) {
    variable->setJson(value->getJson());
  } else {
    variable->setText(std::string());
  }
  return variable;
}

bool PEInstance::tryLock(PEProcessor* owner) {
  if (_lockOwner != nullptr && _lockOwner != owner) return false;
  _lockOwner = owner;
  ++_lockCount;
  return true;
}

bool PEInstance::unlock(PEProcessor* owner) {
  if (_lockOwner == nullptr || _lockOwner != owner) return false;
  if (--_lockCount > 0) return false;
  _lockOwner = nullptr;
  return true;
}

void PEInstance::enqueueWaiter(PEProcessor* processor) { _lockWaiters.push_back(processor); }

PEProcessor* PEInstance::dequeueWaiter() {
  if (_lockWaiters.empty()) return nullptr;
  PEProcessor* oldest = _lockWaiters.front();
  _lockWaiters.pop_front();
  return oldest;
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
