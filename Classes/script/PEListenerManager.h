// The block language's event hub: which listener programs of which character
// wait for which event name, the first-in, first-out queue of taps, drags,
// drops, hits and key presses for the interpreter, and the count of the message
// names that script values use.
//
// Event names of the built-in events begin with "~on"; message listeners are
// filed under the message text itself and key listeners under "~onKeyPressed:"
// or "~onKeyReleased:" followed by the key's literal. Characters and blocks are
// held as plain pointers: their owners unregister them before they go.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "script/PEObject.h"

class PEBlock;
class PECharacter;
class PEInstance;
class PEMessageQueueItem;
class PEVariable;

class PEListenerManager : public PEObject {
 public:
  using BlockSet = std::set<PEBlock*>;
  using CharacterListeners = std::map<PECharacter*, BlockSet>;

  // The process-wide registry, created on first use (count 1, not autoreleased).
  static PEListenerManager* getInstance();
  static void destroyInstance();

  const char* className() const override { return "PEListenerManager"; }

  // The character's listener set for the event gains the block (once).
  void addListener(PECharacter* character, const std::string& event, PEBlock* listener);
  // Under "~onKeyPressed:" / "~onKeyReleased:" followed by the key literal.
  void addKeyPressedListener(PECharacter* character, const std::string& key, PEBlock* listener);
  void addKeyReleasedListener(PECharacter* character, const std::string& key, PEBlock* listener);
  // Takes the block out of every set it was added to. The emptied sets stay.
  void removeListener(PEBlock* listener);
  // Forgets the character under every event, emptied sets and all, in the
  // registry if there is one (none is made for it): a character going away
  // calls it, so that no later look at an event's listeners meets the
  // character after it is gone.
  static void forgetCharacter(PECharacter* character);

  // The character's blocks for the event, or a shared empty set.
  const BlockSet& getCharacterListeners(PECharacter* character, const std::string& event) const;
  // Every character listening for the event with its blocks, or a shared empty map.
  const CharacterListeners& getListeners(const std::string& event) const;

  // Queues the event. With a target, only when the target's character listens
  // for it (false otherwise, and nothing is kept); without one, always.
  bool postEvent(const std::string& event, PEInstance* target, const std::vector<PEVariable*>& arguments);
  // Queues the "Any" key event and then the key's own one, both with the local
  // variable "pressedKey"; the result is that of the second post. Unknown key
  // codes post nothing.
  bool postKeyPressed(int keyCode, PEInstance* target);
  bool postKeyReleased(int keyCode, PEInstance* target);
  // The oldest item, handed to the caller to delete; null when none is queued.
  PEMessageQueueItem* popEvent();

  // One more value uses the name; the empty name is not counted.
  void retainMessageName(const std::string& name);
  // One value less; the name is forgotten when none is left.
  void releaseMessageName(const std::string& name);
  // The names in use, in ascending byte order.
  std::vector<std::string> getMessageNames() const;
  bool hasMessageName(const std::string& name) const;

  // Deletes the queued items aimed at an instance the test picks.
  void forgetEventsFor(const std::function<bool(const PEInstance*)>& picks);

  // Deletes the queued items and forgets every listener and message name.
  void clear();

 private:
  PEListenerManager() = default;
  ~PEListenerManager() override;

  bool postKey(const std::string& eventPrefix, int keyCode, PEInstance* target);

  std::deque<PEMessageQueueItem*> _queue;
  std::map<std::string, CharacterListeners> _listeners;
  // Every name each block was added under, per character, so that removing a
  // block reaches all of its sets and leaves none of them pointing at it.
  std::map<PEBlock*, std::map<PECharacter*, std::set<std::string>>> _listenerIndex;
  const BlockSet _emptyBlockSet{};
  const CharacterListeners _emptyCharacterMap{};
  std::map<std::string, int32_t> _messageNameCounts;
};
