/*
 * Exercises the listener registry from both sides: blocks are filed under an event name and a
 * character, and events are posted to a queue and popped as items the caller owns. Filing decides
 * what posting does, since an event aimed at an instance is queued only if that instance's
 * character has a block filed under the name, while an event with no target is queued regardless.
 * Queued items hold references to their targets and arguments, so many checks read reference
 * counts to see who still holds an object. The registry is one shared instance, destroyed after
 * each test so that no listener, queued event or message name reaches the next one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "blocks/PEBlock.h"
#include "script/PEListenerManager.h"
#include "script/PEMessageQueueItem.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"

namespace {

// The scope that the registry gives the pressedKey variable; the key tests compare it with
// getScope().
constexpr int kLocal = 1003;
constexpr int kSpace = 59;
constexpr int kLetterA = 124;
constexpr int kLeftArrow = 26;
// Zero is a real entry of the key table, not a mark for "no key": posting it succeeds and queues
// events like other known codes.
constexpr int kAny = 0;

using Item = std::unique_ptr<PEMessageQueueItem>;
using BlockSet = PEListenerManager::BlockSet;

// gtest builds a new fixture for each test, so the members below start afresh every time. The
// characters and blocks come from create() with a reference that the autorelease pool gives back
// in TearDown; tests don't release them by hand.
class PEListenerManagerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The registry goes before the pool is drained: items still in its queue hold instances, and
    // deleting them here releases those targets while the pool's objects are still there.
    PEListenerManager::destroyInstance();
    PEObject::drainAutoreleasePool();
  }

  // Pops the whole queue, oldest first.
  std::vector<Item> popAll() {
    // popEvent hands over a raw pointer that the caller must delete, and nullptr once the queue is
    // empty, which ends the loop. Wrapping each item at once means its target and arguments stay
    // held exactly as long as the vector keeps it.
    std::vector<Item> items;
    while (PEMessageQueueItem* item = registry->popEvent()) items.emplace_back(item);
    return items;
  }

  static std::vector<std::string> namesOf(const std::vector<Item>& items) {
    std::vector<std::string> names;
    for (const Item& item : items) names.push_back(item->getName());
    return names;
  }

  // Since the previous TearDown destroyed the instance, this call makes a new, empty registry. The
  // pointer dangles after destroyInstance(), so a test that destroys the registry must fetch it
  // again or stop using it.
  PEListenerManager* registry = PEListenerManager::getInstance();
  PECharacter* cat = PECharacter::create(10000001, "cat");
  PECharacter* dog = PECharacter::create(10000002, "dog");
  // The three blocks are made with equal arguments, so the tests tell them apart by address alone,
  // which is also what a BlockSet compares.
  PEBlock* blocks[3] = {PEBlock::create(PEBlockKind::LISTENER, 1), PEBlock::create(PEBlockKind::LISTENER, 1),
                        PEBlock::create(PEBlockKind::LISTENER, 1)};
};

TEST_F(PEListenerManagerTest, OneRegistryUntilDestroyed) {
  EXPECT_EQ(PEListenerManager::getInstance(), registry);
  // One reference and no pending autorelease mean that draining the pool, which tests and TearDown
  // do freely, can't delete the registry; destroyInstance() is what ends it.
  EXPECT_EQ(registry->getRefCount(), 1);
  EXPECT_EQ(registry->getAutoreleaseCount(), 0);
  EXPECT_STREQ(registry->className(), "PEListenerManager");
  PEListenerManager::destroyInstance();
  PEListenerManager::destroyInstance();  // nothing left to release
  registry = PEListenerManager::getInstance();
  EXPECT_TRUE(registry->getListeners("~onTap").empty());
}

TEST_F(PEListenerManagerTest, ListenersAreFiledByNameAndCharacterWithoutDuplicates) {
  registry->addListener(cat, "~onTap", blocks[0]);
  registry->addListener(cat, "~onTap", blocks[1]);
  // Filing the same block twice under one name and character is harmless: the set below still
  // holds two blocks, not three.
  registry->addListener(cat, "~onTap", blocks[0]);
  registry->addListener(dog, "~onTap", blocks[2]);
  registry->addListener(dog, "hello", blocks[1]);

  EXPECT_EQ(registry->getCharacterListeners(cat, "~onTap"), (BlockSet{blocks[0], blocks[1]}));
  EXPECT_EQ(registry->getCharacterListeners(dog, "~onTap"), (BlockSet{blocks[2]}));
  EXPECT_EQ(registry->getCharacterListeners(dog, "hello"), (BlockSet{blocks[1]}));
  EXPECT_TRUE(registry->getCharacterListeners(cat, "hello").empty());
  // The outer map has one entry per character, not per block: three distinct blocks are filed for
  // the tap here, yet its size is 2.
  const PEListenerManager::CharacterListeners& tapListeners = registry->getListeners("~onTap");
  ASSERT_EQ(tapListeners.size(), 2u);
  EXPECT_EQ(tapListeners.count(cat), 1u);
  EXPECT_EQ(tapListeners.count(dog), 1u);
}

// The filed name is the event's prefix joined to the key literal, so "~onKeyPressed:" and
// "@keycode:Space" give "~onKeyPressed:@keycode:Space". Posting a key builds the same string, and
// the two must match exactly for a block to be found.
TEST_F(PEListenerManagerTest, KeyListenersAreFiledUnderTheKeyLiteral) {
  registry->addKeyPressedListener(cat, "@keycode:Space", blocks[0]);
  registry->addKeyReleasedListener(cat, "@keycode:Any", blocks[1]);
  EXPECT_EQ(registry->getCharacterListeners(cat, "~onKeyPressed:@keycode:Space"), (BlockSet{blocks[0]}));
  EXPECT_EQ(registry->getCharacterListeners(cat, "~onKeyReleased:@keycode:Any"), (BlockSet{blocks[1]}));
  // The listener blocks' own names are never filed.
  EXPECT_TRUE(registry->getListeners("~onKeyPressed").empty());
  EXPECT_TRUE(registry->getListeners("~onKeyPressed:").empty());
}

TEST_F(PEListenerManagerTest, UnknownNamesGiveTheSharedEmptyContainers) {
  const PEListenerManager::CharacterListeners& nobody = registry->getListeners("~onStart");
  EXPECT_TRUE(nobody.empty());
  // Addresses are compared, not contents: a lookup that misses returns a reference to one shared
  // empty container instead of adding an entry for the unknown name.
  EXPECT_EQ(&registry->getListeners("~onStop"), &nobody);
  const BlockSet& none = registry->getCharacterListeners(cat, "~onStart");
  EXPECT_TRUE(none.empty());
  registry->addListener(dog, "~onStart", blocks[0]);
  // The name is known by now, but only for the dog. The cat's lookup must still miss without
  // creating an empty set for it.
  EXPECT_EQ(&registry->getCharacterListeners(cat, "~onStart"), &none);
  EXPECT_EQ(&registry->getCharacterListeners(nullptr, "~onLoad"), &none);
}

TEST_F(PEListenerManagerTest, RemovingTheOnlyListenerLeavesAnEmptySet) {
  registry->addListener(cat, "~onTap", blocks[0]);
  registry->removeListener(blocks[0]);
  const PEListenerManager::CharacterListeners& tapListeners = registry->getListeners("~onTap");
  // Removal empties the character's set but leaves its entry in the map. The size of
  // getListeners() therefore doesn't tell whether a block is listening; the inner sets have to be
  // looked at.
  ASSERT_EQ(tapListeners.size(), 1u);
  EXPECT_TRUE(tapListeners.at(cat).empty());
  // Removed once, the block is unknown: a second removal changes nothing.
  registry->removeListener(blocks[0]);
  registry->removeListener(blocks[1]);
  EXPECT_EQ(registry->getListeners("~onTap").size(), 1u);
}

TEST_F(PEListenerManagerTest, AForgottenCharacterIsGoneUnderEveryEventAndTheOthersStay) {
  // blocks[1] is filed for both characters, so that forgetting the cat has to drop some of that
  // block's places and keep the dog's.
  const struct {
    PECharacter* character;
    const char* event;
    PEBlock* block;
  } filed[] = {{cat, "~onTap", blocks[0]},
               {cat, "hello", blocks[1]},
               {cat, "~onKeyPressed:@keycode:a", blocks[1]},
               {dog, "~onTap", blocks[2]},
               {dog, "hello", blocks[1]}};
  for (const auto& entry : filed) registry->addListener(entry.character, entry.event, entry.block);
  // An emptied set is forgotten as a full one is.
  registry->removeListener(blocks[0]);
  PEListenerManager::forgetCharacter(cat);
  const PEListenerManager::CharacterListeners& tapListeners = registry->getListeners("~onTap");
  ASSERT_EQ(tapListeners.size(), 1u);
  EXPECT_EQ(tapListeners.count(dog), 1u);
  // Unlike removing a listener, forgetting a character takes its entry out of the map altogether,
  // so "hello" goes from two entries to the dog's one.
  EXPECT_EQ(registry->getListeners("hello").size(), 1u);
  EXPECT_TRUE(registry->getListeners("~onKeyPressed:@keycode:a").empty());
  EXPECT_EQ(registry->getCharacterListeners(dog, "hello"), (BlockSet{blocks[1]}));
  // The block the two shared is still the other character's to remove.
  registry->removeListener(blocks[1]);
  EXPECT_TRUE(registry->getCharacterListeners(dog, "hello").empty());
  EXPECT_EQ(registry->getListeners("hello").count(cat), 0u);
  // A character never filed, or forgotten already, changes nothing; with no
  // registry, none is made.
  PEListenerManager::forgetCharacter(cat);
  PEListenerManager::forgetCharacter(nullptr);
  EXPECT_EQ(registry->getCharacterListeners(dog, "~onTap"), (BlockSet{blocks[2]}));
  PEListenerManager::destroyInstance();
  // Tracking starts only after the registry is gone, so a registry created by the next call would
  // show up as a leak. The switch is static, which is why it is turned off again before the test
  // ends.
  PEObject::setLeakTracking(true);
  PEListenerManager::forgetCharacter(dog);
  EXPECT_FALSE(PEObject::reportLeaks());
  PEObject::setLeakTracking(false);
}

TEST_F(PEListenerManagerTest, RemovingAListenerLeavesTheOthers) {
  registry->addListener(cat, "~onTap", blocks[0]);
  registry->addListener(cat, "~onTap", blocks[1]);
  registry->addListener(dog, "~onTap", blocks[2]);
  registry->removeListener(blocks[1]);
  EXPECT_EQ(registry->getCharacterListeners(cat, "~onTap"), (BlockSet{blocks[0]}));
  EXPECT_EQ(registry->getCharacterListeners(dog, "~onTap"), (BlockSet{blocks[2]}));
}

// A block filed under a second name (a listener whose message was changed
// without removing it first) must not stay behind under the first name once
// it is removed: the interpreter would start a block that no longer exists.
TEST_F(PEListenerManagerTest, RemovingAListenerRemovesItUnderEveryNameAndCharacter) {
  // blocks[0] ends up in four places: three names for the cat and one for the dog. A single
  // removeListener call has to find them all, because it is given only the block.
  registry->addListener(cat, "hello", blocks[0]);
  registry->addListener(cat, "goodbye", blocks[0]);
  registry->addKeyPressedListener(cat, "@keycode:a", blocks[0]);
  registry->addListener(dog, "hello", blocks[0]);
  registry->addListener(dog, "hello", blocks[1]);
  registry->removeListener(blocks[0]);
  for (const char* name : {"hello", "goodbye", "~onKeyPressed:@keycode:a"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(registry->getCharacterListeners(cat, name).count(blocks[0]), 0u);
  }
  EXPECT_EQ(registry->getCharacterListeners(dog, "hello"), (BlockSet{blocks[1]}));

  // Filed again afterwards, it is removed again.
  registry->addListener(cat, "hello", blocks[0]);
  EXPECT_EQ(registry->getCharacterListeners(cat, "hello"), (BlockSet{blocks[0]}));
  registry->removeListener(blocks[0]);
  EXPECT_TRUE(registry->getCharacterListeners(cat, "hello").empty());
}

TEST_F(PEListenerManagerTest, EventsArePoppedInPostingOrderWithTheirTargetsAndArguments) {
  // Without this listener the post aimed at the cat's instance would be refused. The two stage
  // events need none, as they have no target.
  registry->addListener(cat, "~onTap", blocks[0]);
  PEInstance* tapped = PEInstance::create(cat);
  PEVariable* argument = PEVariable::create("x", kLocal);
  EXPECT_TRUE(registry->postEvent("~onTapStage", nullptr, {}));
  EXPECT_TRUE(registry->postEvent("~onTap", tapped, {argument}));
  EXPECT_TRUE(registry->postEvent("~onTapSomewhereExit", nullptr, {}));
  EXPECT_EQ(tapped->getRefCount(), 3) << "the test's, the character's and the queued event's";
  // One reference from create() and one from the queued event.
  EXPECT_EQ(argument->getRefCount(), 2);

  std::vector<Item> items = popAll();
  EXPECT_EQ(namesOf(items), (std::vector<std::string>{"~onTapStage", "~onTap", "~onTapSomewhereExit"}));
  EXPECT_EQ(items[0]->getTarget(), nullptr);
  EXPECT_EQ(items[1]->getTarget(), tapped);
  EXPECT_EQ(items[1]->getArguments(), (std::vector<PEVariable*>{argument}));
  EXPECT_TRUE(items[2]->getArguments().empty());
  EXPECT_EQ(registry->popEvent(), nullptr);

  // Deleting an item gives back what it held.
  items.clear();
  // Popping alone doesn't lower the counts, since the item carries its references out of the queue
  // with it. They fall from 3 to 2 and from 2 to 1 only when the items are deleted.
  EXPECT_EQ(tapped->getRefCount(), 2);
  EXPECT_EQ(argument->getRefCount(), 1);
}

TEST_F(PEListenerManagerTest, ForgettingEventsForPickedTargetsKeepsTheRestInOrder) {
  registry->addListener(cat, "~onTap", blocks[0]);
  registry->addListener(dog, "~onTap", blocks[1]);
  PEInstance* forgotten = PEInstance::create(cat);
  PEInstance* kept = PEInstance::create(dog);
  EXPECT_TRUE(registry->postEvent("~onTap", forgotten, {}));
  EXPECT_TRUE(registry->postEvent("~onTapStage", nullptr, {}));
  EXPECT_TRUE(registry->postEvent("~onTap", kept, {}));
  EXPECT_TRUE(registry->postEvent("~onTap", forgotten, {}));
  // The forgotten instance sits at both ends of the queue, so its count goes from 4 (the test, the
  // character and two events) to 2. The event with no target stays, as the predicate answers false
  // for null.
  registry->forgetEventsFor([forgotten](const PEInstance* target) { return target == forgotten; });
  EXPECT_EQ(forgotten->getRefCount(), 2) << "the queue holds it no more";
  std::vector<Item> items = popAll();
  ASSERT_EQ(namesOf(items), (std::vector<std::string>{"~onTapStage", "~onTap"}));
  EXPECT_EQ(items[0]->getTarget(), nullptr);
  EXPECT_EQ(items[1]->getTarget(), kept);
}

// A refused post must neither queue an item nor keep a reference to the target or the argument,
// which is why the counts are checked after four refusals in a row.
TEST_F(PEListenerManagerTest, TargetedPostsWithoutAListenerLeaveNoTrace) {
  registry->addListener(cat, "~onDrag", blocks[0]);
  registry->addListener(dog, "~onTap", blocks[1]);
  registry->addListener(cat, "~onDrop", blocks[2]);
  registry->removeListener(blocks[2]);
  PEInstance* instance = PEInstance::create(cat);
  PEInstance* orphan = PEInstance::create(nullptr);
  PEVariable* argument = PEVariable::create("x", kLocal);

  const struct {
    const char* name;
    PEInstance* target;
  } refused[] = {
      {"~onTap", instance},       // another character listens for it
      {"~onHitEnter", instance},  // nobody listens for it
      {"~onDrop", instance},      // its listener was removed
      {"~onTap", orphan},         // the instance has no character
  };
  for (const auto& post : refused) {
    SCOPED_TRACE(post.name);
    EXPECT_FALSE(registry->postEvent(post.name, post.target, {argument}));
  }
  EXPECT_EQ(registry->popEvent(), nullptr);
  EXPECT_EQ(instance->getRefCount(), 2) << "the test's and the character's";
  EXPECT_EQ(argument->getRefCount(), 1);

  // Without a target the same post is queued even though it starts nothing.
  EXPECT_TRUE(registry->postEvent("~onHitEnter", nullptr, {argument}));
  EXPECT_TRUE(registry->postEvent("~onDrag", instance, {}));
  EXPECT_EQ(namesOf(popAll()), (std::vector<std::string>{"~onHitEnter", "~onDrag"}));
}

// Pairs a key event's name prefix with the members that post it and listen for it, so that each
// key test runs the same checks for presses and releases.
struct KeyPost {
  const char* prefix;
  bool (PEListenerManager::*post)(int, PEInstance*);
  void (PEListenerManager::*listen)(PECharacter*, const std::string&, PEBlock*);
};

const KeyPost kKeyPosts[] = {
    {"~onKeyPressed:", &PEListenerManager::postKeyPressed, &PEListenerManager::addKeyPressedListener},
    {"~onKeyReleased:", &PEListenerManager::postKeyReleased, &PEListenerManager::addKeyReleasedListener},
};

// The calls go through std::invoke: GCC 12 with -fsanitize=undefined
// miscompiles the checks of a direct (registry->*member)(...) call on a fixture
// member and reports a null fixture where there is none.
bool post(PEListenerManager* registry, const KeyPost& kind, int code, PEInstance* target) {
  return std::invoke(kind.post, registry, code, target);
}

void listen(PEListenerManager* registry, const KeyPost& kind, PECharacter* character, const std::string& key,
            PEBlock* listener) {
  std::invoke(kind.listen, registry, character, key, listener);
}

TEST_F(PEListenerManagerTest, KeyPostsQueueTheAnyKeyBeforeTheKeyItself) {
  for (const KeyPost& kind : kKeyPosts) {
    SCOPED_TRACE(kind.prefix);
    const std::string prefix = kind.prefix;
    const struct {
      int code;
      const char* literal;
      std::string pressedKey;
    } cases[] = {
        {kLetterA, "@keycode:a", "a"},
        {kLeftArrow, "@keycode:LeftArrow", PEValue::keyCodeDisplayName(kLeftArrow)},
        // The text a program reads is a space; the event uses the key's name.
        {kSpace, "@keycode:Space", " "},
        // The "Any" entry of the key table is posted twice.
        {kAny, "@keycode:Any", PEValue::keyCodeDisplayName(kAny)},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.literal);
      // With no target, both events are queued although no listener is filed, so the answer is
      // true.
      EXPECT_TRUE(post(registry, kind, c.code, nullptr));
      std::vector<Item> items = popAll();
      // The "Any" event comes first, so blocks listening for any key are offered the press before
      // those listening for this key. For kAny both names are the same, and the list holds
      // "@keycode:Any" twice.
      EXPECT_EQ(namesOf(items), (std::vector<std::string>{prefix + "@keycode:Any", prefix + c.literal}));
      for (const Item& item : items) {
        EXPECT_EQ(item->getTarget(), nullptr);
        ASSERT_EQ(item->getArguments().size(), 1u);
        // Both posts share one variable.
        EXPECT_EQ(item->getArguments()[0], items[0]->getArguments()[0]);
        const PEVariable* pressedKey = item->getArguments()[0];
        EXPECT_EQ(pressedKey->getName(), "pressedKey");
        EXPECT_EQ(pressedKey->getScope(), kLocal);
        EXPECT_EQ(pressedKey->getText(), c.pressedKey);
      }
    }
  }
}

TEST_F(PEListenerManagerTest, UnknownKeyCodesPostNothing) {
  for (const KeyPost& kind : kKeyPosts) {
    // Known codes don't form a solid range: 0, 26 and 59 are in the table while 1 is not, so a
    // check of the bounds alone would let unknown keys through. Not even the "Any" event is posted
    // for them.
    for (int code : {-1, 1, 60, 999}) {
      SCOPED_TRACE(code);
      EXPECT_FALSE(post(registry, kind, code, nullptr));
    }
  }
  EXPECT_EQ(registry->popEvent(), nullptr);
}

TEST_F(PEListenerManagerTest, TargetedKeyPostAnswersForTheKeyItself) {
  PEInstance* instance = PEInstance::create(cat);
  for (const KeyPost& kind : kKeyPosts) {
    SCOPED_TRACE(kind.prefix);
    const std::string prefix = kind.prefix;
    // Only the "Any" key is listened for: it is queued, but the answer is false.
    listen(registry, kind, cat, "@keycode:Any", blocks[0]);
    // Two events are posted but one bool comes back, and it is the result for the specific key. A
    // false answer therefore doesn't mean that the queue is unchanged.
    EXPECT_FALSE(post(registry, kind, kLetterA, instance));
    EXPECT_EQ(namesOf(popAll()), (std::vector<std::string>{prefix + "@keycode:Any"}));

    listen(registry, kind, cat, "@keycode:a", blocks[1]);
    EXPECT_TRUE(post(registry, kind, kLetterA, instance));
    std::vector<Item> items = popAll();
    EXPECT_EQ(namesOf(items), (std::vector<std::string>{prefix + "@keycode:Any", prefix + "@keycode:a"}));
    EXPECT_EQ(items[1]->getTarget(), instance);
    // Each block is taken out again so the next kind starts with neither filed.
    registry->removeListener(blocks[0]);
    registry->removeListener(blocks[1]);
  }
}

TEST_F(PEListenerManagerTest, MessageNamesAreCountedPerUse) {
  registry->retainMessageName("b");
  registry->retainMessageName("a");
  registry->retainMessageName("a");
  registry->retainMessageName("");
  registry->retainMessageName("B");
  // Names come out once each however often they are retained, sorted by character code: "B" comes
  // before "a" because capitals have lower codes. The empty name is never recorded.
  EXPECT_EQ(registry->getMessageNames(), (std::vector<std::string>{"B", "a", "b"}));
  EXPECT_FALSE(registry->hasMessageName(""));

  registry->releaseMessageName("a");
  EXPECT_TRUE(registry->hasMessageName("a"));
  registry->releaseMessageName("a");
  EXPECT_FALSE(registry->hasMessageName("a"));
  // Releasing what is not counted does nothing, and does not go below zero.
  registry->releaseMessageName("a");
  registry->releaseMessageName("");
  registry->releaseMessageName("never");
  // If the extra release above had taken the count to -1, this retain would only bring it back to
  // 0 and "a" would be absent from the list.
  registry->retainMessageName("a");
  EXPECT_EQ(registry->getMessageNames(), (std::vector<std::string>{"B", "a", "b"}));
}

TEST_F(PEListenerManagerTest, ClearDeletesTheQueueAndForgetsEverything) {
  registry->addListener(cat, "~onTap", blocks[0]);
  registry->retainMessageName("hello");
  PEInstance* instance = PEInstance::create(cat);
  registry->postEvent("~onTap", instance, {});
  // A key post queues two events, so with the tap there are three items for clear() to delete.
  registry->postKeyPressed(kSpace, nullptr);

  // Clearing empties the registry but keeps the instance itself, so pointers to it stay valid,
  // unlike after destroyInstance().
  registry->clear();
  EXPECT_EQ(registry->popEvent(), nullptr);
  EXPECT_EQ(instance->getRefCount(), 2);
  EXPECT_TRUE(registry->getListeners("~onTap").empty());
  EXPECT_TRUE(registry->getMessageNames().empty());
  // The index went too: filing the block again and removing it works as new.
  registry->addListener(dog, "~onTap", blocks[0]);
  registry->removeListener(blocks[0]);
  EXPECT_TRUE(registry->getCharacterListeners(dog, "~onTap").empty());
  EXPECT_TRUE(registry->getCharacterListeners(cat, "~onTap").empty());
}

TEST_F(PEListenerManagerTest, DestroyingTheRegistryLetsGoOfQueuedTargets) {
  registry->addListener(cat, "~onTap", blocks[0]);
  PEInstance* instance = PEInstance::create(cat);
  registry->postEvent("~onTap", instance, {});
  EXPECT_EQ(instance->getRefCount(), 3);
  // The event is still in the queue here, so the registry must delete its items as it goes or the
  // instance would keep a third reference. TearDown destroys again, which does nothing when no
  // registry exists.
  PEListenerManager::destroyInstance();
  EXPECT_EQ(instance->getRefCount(), 2);
}

}  // namespace
