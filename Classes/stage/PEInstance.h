// A running instance of a character on the stage.
//
// Stand-in: the character and the process-wide registry of live instances that
// literals need; the characters and stage code replaces the rest. Literal texts
// name an instance by a serial number that is never given out twice, so a text
// kept after its instance is gone cannot name a newer instance that happens to
// occupy the same memory. It also keeps the sprite that places it on the
// stage, its variables, the call counts and the re-entrant lock of synchronized
// blocks, as far as the interpreter needs them.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>

#include "script/PEObject.h"

class PECharacter;
class PEProcessor;
class PEValue;
class PEVariable;
namespace engine {
class Sprite;
}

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

  // The sprite that shows the instance (held), or null; an instance is on the
  // stage while its sprite has a parent.
  engine::Sprite* getSprite() const { return _sprite; }
  void setSprite(engine::Sprite* sprite);
  // Stops the sprite's actions started under the tag.
  void stopActionsByTag(int tag);

  // Variables by bare name: the stored one, created on first use.
  PEVariable* findOrCreateVariable(const std::string& name);
  // Numbers and texts come back as an autoreleased copy, arrays and objects as
  // the variable's own value.
  PEValue* getVariableValue(const std::string& name);
  // The stored variable takes a copy of the value's JSON; returns it.
  PEVariable* setVariableValue(const std::string& name, PEValue* value);

  // Calls counted per call key while the character counts calls.
  std::unordered_map<std::string, int64_t>& getCallCounts() { return _callCounts; }

  // The re-entrant lock of synchronized blocks: free or held by one processor,
  // counting how often that processor entered it.
  bool tryLock(PEProcessor* owner);
  // True when the owner left its outermost entry and the lock became free.
  bool unlock(PEProcessor* owner);
  void enqueueWaiter(PEProcessor* processor);
  // The oldest waiting processor, taken out of the queue, or null.
  PEProcessor* dequeueWaiter();

 private:
  explicit PEInstance(PECharacter* character);
  ~PEInstance() override;

  PECharacter* _character;
  uint64_t _serialNumber;
  engine::Sprite* _sprite = nullptr;
  std::map<std::string, PEVariable*> _variables;
  std::unordered_map<std::string, int64_t> _callCounts;
  std::deque<PEProcessor*> _lockWaiters;
  PEProcessor* _lockOwner = nullptr;
  int32_t _lockCount = 0;
};
