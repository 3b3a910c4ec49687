/*
 * Keeps two mirrored maps, one from event name to character to blocks and one from block back to
 * the names it was added under, beside a queue of events waiting to be run. Posting with a target
 * consults the first map before anything is queued, while removal starts from the second. Queued
 * items belong to the manager until popEvent hands them out. Message names are counted apart from
 * both maps, so registering a listener does not make its name count as in use.
 */
#include "script/PEListenerManager.h"

#include <iterator>

#include "stage/PEInstance.h"
#include "script/PEMessageQueueItem.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "script/PEVariableScope.h"

namespace {

PEListenerManager* instance = nullptr;

// Adding a listener and posting a key event both build the name from these prefixes. A key press
// reaches its listener only when the two strings match exactly.
const char* const kKeyPressedPrefix = "~onKeyPressed:";
const char* const kKeyReleasedPrefix = "~onKeyReleased:";
const char* const kPressedKeyVariable = "pressedKey";
const int kSpaceKeyCode = 59;

}  // namespace

PEListenerManager* PEListenerManager::getInstance() {
  if (!instance) instance = new PEListenerManager();
  return instance;
}

// The pointer is cleared before the release because deleting the queued items lets go of their
// targets. A forgetCharacter call made during that teardown then finds no registry and returns,
// instead of changing maps that are being cleared.
void PEListenerManager::destroyInstance() {
  if (!instance) return;
  PEListenerManager* registry = instance;
  instance = nullptr;
  registry->release();
}

PEListenerManager::~PEListenerManager() { clear(); }

// ---- Listeners ----

void PEListenerManager::addListener(PECharacter* character, const std::string& event, PEBlock* listener) {
  _listeners[event][character].insert(listener);
  _listenerIndex[listener][character].insert(event);
}

void PEListenerManager::addKeyPressedListener(PECharacter* character, const std::string& key,
                                              PEBlock* listener) {
  addListener(character, kKeyPressedPrefix + key, listener);
}

void PEListenerManager::addKeyReleasedListener(PECharacter* character, const std::string& key,
                                               PEBlock* listener) {
  addListener(character, kKeyReleasedPrefix + key, listener);
}

// The index limits the work to the sets that hold the block. Character entries stay even when
// their set becomes empty, so a reference from getCharacterListeners survives the call, and users
// of getListeners can meet characters with no blocks.
void PEListenerManager::removeListener(PEBlock* listener) {
  auto indexed = _listenerIndex.find(listener);
  if (indexed == _listenerIndex.end()) return;
  for (const auto& [character, events] : indexed->second) {
    if (!character) continue;
    for (const std::string& event : events) {
      if (!event.empty()) _listeners[event][character].erase(listener);
    }
  }
  _listenerIndex.erase(indexed);
}

void PEListenerManager::forgetCharacter(PECharacter* character) {
  if (instance == nullptr) return;
  // Out of each entry's characters, and the entries it leaves empty gone.
  const auto forgetIn = [character](auto& entries) {
    for (auto entry = entries.begin(); entry != entries.end();) {
      entry->second.erase(character);
      // Erasing invalidates the iterator, so the loop goes on from the one erase returns and steps
      // forward itself only when the entry stays.
      entry = entry->second.empty() ? entries.erase(entry) : std::next(entry);
    }
  };
  forgetIn(instance->_listeners);
  forgetIn(instance->_listenerIndex);
}

const PEListenerManager::BlockSet& PEListenerManager::getCharacterListeners(PECharacter* character,
                                                                            const std::string& event) const {
  const CharacterListeners& characters = getListeners(event);
  auto found = characters.find(character);
  // Both choices are members, so the caller gets a reference without a copy, and it shows later
  // additions and removals.
  return found == characters.end() ? _emptyBlockSet : found->second;
}

const PEListenerManager::CharacterListeners& PEListenerManager::getListeners(const std::string& event) const {
  auto found = _listeners.find(event);
  return found == _listeners.end() ? _emptyCharacterMap : found->second;
}

// ---- Queue ----

bool PEListenerManager::postEvent(const std::string& event, PEInstance* target,
                                  const std::vector<PEVariable*>& arguments) {
  // A targeted event nobody would run for leaves no trace, so the stage can
  // tell whether the input was used.
  if (target && getCharacterListeners(target->getCharacter(), event).empty()) return false;
  _queue.push_back(new PEMessageQueueItem(event, target, arguments));
  return true;
}

bool PEListenerManager::postKeyPressed(int keyCode, PEInstance* target) {
  return postKey(kKeyPressedPrefix, keyCode, target);
}

bool PEListenerManager::postKeyReleased(int keyCode, PEInstance* target) {
  return postKey(kKeyReleasedPrefix, keyCode, target);
}

// Both posts share one variable, and each queued item retains it for itself. With key code 59 its
// text is a single space, while other known codes give their display name.
bool PEListenerManager::postKey(const std::string& eventPrefix, int keyCode, PEInstance* target) {
  if (!PEValue::isKnownKeyCode(keyCode)) return false;
  PEVariable* pressedKey = PEVariable::create(kPressedKeyVariable, static_cast<int>(PEVariableScope::LOCAL));
  // A space is what a program joining the key into a text expects, not the
  // key's name.
  pressedKey->setText(keyCode == kSpaceKeyCode ? " " : PEValue::keyCodeDisplayName(keyCode));
  const std::vector<PEVariable*> arguments{pressedKey};
  // The literal for code 0 is posted first, so its item leaves the queue before the key's own.
  // Each post checks the target's listeners separately, so either can be queued without the other.
  postEvent(eventPrefix + PEValue::makeKeycodeLiteral(0), target, arguments);
  return postEvent(eventPrefix + PEValue::makeKeycodeLiteral(keyCode), target, arguments);
}

PEMessageQueueItem* PEListenerManager::popEvent() {
  if (_queue.empty()) return nullptr;
  PEMessageQueueItem* item = _queue.front();
  _queue.pop_front();
  return item;
}

// ---- Message names ----

void PEListenerManager::retainMessageName(const std::string& name) {
  if (!name.empty()) ++_messageNameCounts[name];
}

void PEListenerManager::releaseMessageName(const std::string& name) {
  auto found = _messageNameCounts.find(name);
  if (found == _messageNameCounts.end()) return;
  // A name retained twice goes from 2 to 1 on the first release and stays listed; the second
  // brings it to 0 and erases it.
  if (--found->second <= 0) _messageNameCounts.erase(found);
}

std::vector<std::string> PEListenerManager::getMessageNames() const {
  std::vector<std::string> names;
  for (const auto& [name, count] : _messageNameCounts) names.push_back(name);
  return names;
}

bool PEListenerManager::hasMessageName(const std::string& name) const {
  return _messageNameCounts.count(name) > 0;
}

// Untargeted items are kept without asking the test, and kept items stay in order. The test runs
// while the queue is being walked, so it must not post or pop events. Deletion waits until the
// queue is swapped, since releasing a target can run other code, which then sees no item about to
// be deleted.
void PEListenerManager::forgetEventsFor(const std::function<bool(const PEInstance*)>& picks) {
  std::deque<PEMessageQueueItem*> kept;
  std::vector<PEMessageQueueItem*> forgotten;
  for (PEMessageQueueItem* item : _queue) {
    if (item->getTarget() != nullptr && picks(item->getTarget())) {
      forgotten.push_back(item);
    } else {
      kept.push_back(item);
    }
  }
  _queue.swap(kept);
  for (PEMessageQueueItem* item : forgotten) delete item;
}

// Each item leaves the queue before it is deleted, and the loop ends only once the queue is empty,
// so items posted during a deletion go too.
void PEListenerManager::clear() {
  while (PEMessageQueueItem* item = popEvent()) delete item;
  _listeners.clear();
  _listenerIndex.clear();
  _messageNameCounts.clear();
}
