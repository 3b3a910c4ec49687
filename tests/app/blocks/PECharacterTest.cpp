/*
 * Exercises a character's bookkeeping from JSON entry to cleanup: the blocks it reads become
 * definitions or programs, and adding a program files it under its event, gives its blocks ids and
 * makes it count in the statistics. Removing, clearing or destroying has to undo those records.
 * Counts against block limits differ, as they start when an entry is read. The listener manager,
 * the registry of characters and the synthesizer's cache are shared beyond a single character.
 * What nobody retains lives until the autorelease pool is drained, so several checks follow a
 * drain.
 */
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "app/utils/SystemLogCapture.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "sound/PENoteRequest.h"
#include "sound/PESynthesizer.h"
#include "stage/PECharacter.h"
#include "stage/PEPoseImage.h"
#include "translation/Tr.h"
#include "utils/PELog.h"

namespace {

using blocktest::CharacterTest;

class PECharacterTest : public CharacterTest {
 protected:
  // Reads a program without adding it to the character; tests call addProgram themselves. Reading
  // alone already counts blocks against the limits. A failed read is reported but the null still
  // comes back, since EXPECT_NE does not stop the test.
  PEBlock* program(const std::string& chain, const std::string& attributes = "{}") {
    PEBlock* block = read(R"({"attributes":)" + attributes + R"(,"program":)" + chain + "}");
    EXPECT_NE(block, nullptr) << chain;
    return block;
  }

  PEListenerManager* listeners() { return PEListenerManager::getInstance(); }
};

// The default name takes its number from the id: 10000003 - 10000000 gives 3, while 10000000 and 1
// get no number. An empty name, at creation or through setName, is replaced by that default.
TEST_F(PECharacterTest, NamesIdsAndTheRegistry) {
  EXPECT_EQ(PECharacter::defaultSpriteName(10000003), tr("Sprite") + "3");
  EXPECT_EQ(PECharacter::defaultSpriteName(10000000), tr("Sprite"));
  EXPECT_EQ(PECharacter::defaultSpriteName(1), tr("Sprite"));
  PECharacter* unnamed = PECharacter::create(10000005, "");
  EXPECT_EQ(unnamed->getName(), tr("Sprite") + "5");
  EXPECT_STREQ(unnamed->className(), "PECharacter");
  PECharacter* backdrop = PECharacter::create(PECharacter::kBackdropId, PECharacter::defaultBackdropName());
  backdrop->setBackdrop(true);
  EXPECT_TRUE(backdrop->manualPose);
  backdrop->setName("");
  EXPECT_EQ(backdrop->getName(), tr("Sprite"));
  EXPECT_EQ(PECharacter::getCharacterById(10000005), unnamed);
  EXPECT_EQ(PECharacter::getCharacterById(10000001), character);
  // Nothing retains the two characters made here, so the drain destroys them. The registry does
  // not keep a character alive and drops it when it goes, which leaves the fixture's own.
  PEObject::drainAutoreleasePool();
  EXPECT_EQ(PECharacter::getCharacterById(10000005), nullptr);
  EXPECT_EQ(PECharacter::getAllCharacters().size(), 1u);
}

TEST_F(PECharacterTest, DefinitionsByNameAndOrder) {
  PEBlock* forward = character->findDefinition("@forward");
  ASSERT_NE(forward, nullptr);
  // The call name is empty until a lookup by the bare name, without the prefix, has found the
  // definition, so this check and the one two lines down depend on their order.
  EXPECT_EQ(forward->getCallName(), "");
  EXPECT_EQ(character->findDefinition("forward"), forward);
  EXPECT_EQ(forward->getCallName(), "forward");
  EXPECT_EQ(character->findDefinition("@nothing"), nullptr);
  EXPECT_EQ(character->getDefinitionLabel("@forward"), "move [10] ");
  EXPECT_EQ(character->getDefinitionLabel("nothing"), "");
  EXPECT_EQ(character->findVariable("$score")->getLabel(), "Score");
  EXPECT_EQ(character->findVariable("@forward"), nullptr);
  // Built-in definitions have hide level 2.
  EXPECT_EQ(character->findVariableDefinition("Score", 2), character->findVariable("$score"));
  // The number passed is the highest hide level still included, so 0 misses the built-in variable
  // that 2 finds.
  EXPECT_EQ(character->findVariableDefinition("Score", 0), nullptr);
  EXPECT_EQ(character->getVariableNames(2), (std::vector<std::string>{"score"}));
  EXPECT_TRUE(character->getVariableNames(0).empty());

  // Orders follow the library's order; a renumbered one follows the highest.
  EXPECT_EQ(character->findDefinition("~onStart")->getDefinitionOrder(), 0);
  PECharacter* fresh = PECharacter::create(10000002, "Dog");
  PEBlock* first = PEBlock::create(PEBlockKind::ACTION, 3);
  first->setName("@a");
  fresh->addDefinition(first, true);
  EXPECT_EQ(first->getDefinitionOrder(), 0);
  first->setDefinitionOrder(4);
  PEBlock* second = PEBlock::create(PEBlockKind::ACTION, 3);
  second->setName("@a");
  fresh->addDefinition(second, true);
  // One past the highest order present, 4, and not the number of definitions already there, which
  // would give 1.
  EXPECT_EQ(second->getDefinitionOrder(), 5);
  // Both stay; the name finds the later one until the earlier one is removed.
  EXPECT_EQ(fresh->getDefinitions().size(), 2u);
  EXPECT_EQ(fresh->findDefinition("@a"), second);
  fresh->setShowBlocks(std::vector<PEBlock*>{first});
  // The list was given first but returns second: its entries are resolved through the name, which
  // the later definition holds.
  EXPECT_EQ(fresh->getShowBlocks(), (std::vector<PEBlock*>{second}));
  fresh->removeDefinition(second);
  EXPECT_EQ(fresh->findDefinition("@a"), nullptr);
  EXPECT_TRUE(fresh->getShowBlocks().empty());
}

TEST_F(PECharacterTest, ShowBlocksAndMaxBlocksSkipWhatIsNotAName) {
  // Strings that name a definition stay, with or without the prefix. The number, the object, the
  // unknown name and the nested list are skipped without stopping the rest.
  character->setShowBlocks(parseJson(R"(["@say", 3, {"a":1}, "forward", "@missing", ["@if"]])"));
  EXPECT_EQ(character->getShowBlocks(), (std::vector<PEBlock*>{character->findDefinition("@say"),
                                                               character->findDefinition("@forward")}));
  character->setShowBlocks(parseJson(R"({"not":"a list"})"));
  EXPECT_EQ(character->getShowBlocks().size(), 2u);
  // Removing a definition drops it from the palette list too.
  character->removeDefinition(character->findDefinition("@say"));
  EXPECT_EQ(character->getShowBlocks(), (std::vector<PEBlock*>{character->findDefinition("@forward")}));

  // Limits are read from strings: a list or an object is skipped, while text that is no number is
  // kept as 0, as for @goto.
  character->setMaxBlocks(parseJson(R"({"@forward":"3","@say":["x"],"@if":{},"@goto":"many"})"));
  EXPECT_EQ(written(character->maxBlocksToJson()), R"({"@forward":"3","@goto":"0"})");
  character->setMaxBlocks(parseJson(R"(["ignored"])"));
  EXPECT_EQ(character->getMaxBlocks().size(), 2u);
}

// What a program is filed under depends on its hat: a plain event by its name, a message by the
// message text, a key by event and key joined with a colon. A message held in a variable is filed
// under neither the event nor the variable's name.
TEST_F(PECharacterTest, ListenersAreRegisteredByEventMessageAndKey) {
  PEBlock* start = program(R"([{"call":"~onStart","callArgs":[]},{"call":"@say","callArgs":["a"]}])");
  PEBlock* message = program(R"([{"call":"~onMessage","callArgs":["jump"]}])");
  PEBlock* key = program(R"([{"call":"~onKeyPressed","callArgs":["space"]}])");
  PEBlock* variableMessage = program(R"([{"call":"~onMessage","callArgs":["$score"]}])");
  const size_t before = character->getPrograms().size();
  for (PEBlock* p : {start, message, key, variableMessage}) character->addProgram(p);
  character->addProgram(start);  // a second time changes nothing
  EXPECT_EQ(character->getPrograms().size(), before + 4);
  EXPECT_EQ(listeners()->getCharacterListeners(character, "~onStart"), PEListenerManager::BlockSet{start});
  EXPECT_EQ(listeners()->getCharacterListeners(character, "jump"), PEListenerManager::BlockSet{message});
  EXPECT_EQ(listeners()->getCharacterListeners(character, "~onKeyPressed:space"),
            PEListenerManager::BlockSet{key});
  EXPECT_TRUE(listeners()->getCharacterListeners(character, "~onMessage").empty());
  EXPECT_TRUE(listeners()->getCharacterListeners(character, "$score").empty());

  PEBlock* stayA = program(R"([{"call":"~onHitStay","callArgs":[]}])");
  PEBlock* stayB = program(R"([{"call":"~onHitStay","callArgs":[]}])");
  character->addProgram(stayA);
  character->addProgram(stayB);
  EXPECT_EQ(character->getHitStayListenerCount(), 2);
  character->removeProgram(stayA);
  character->removeProgram(stayB);
  // This program was not added to the character, so removing it must not take the count below 0.
  character->removeProgram(program(R"([{"call":"~onHitStay","callArgs":[]}])"));
  EXPECT_EQ(character->getHitStayListenerCount(), 0);
  EXPECT_TRUE(listeners()->getCharacterListeners(character, "~onHitStay").empty());
}

// Play and broadcasts look at every character filed under an event, emptied
// sets too: a character that goes must take its entries with it, or the next
// look follows its pointer into freed memory.
TEST_F(PECharacterTest, ACharacterThatGoesLeavesNoEntryUnderItsEvents) {
  character->addProgram(program(R"([{"call":"~onStart","callArgs":[]}])"));
  PECharacter* gone = PECharacter::create(10000002, "Dog");
  gone->retain();
  gone->loadProgramsFromJson(parseJson(blocktest::kLibrary), true);
  for (const char* entry : {R"({"attributes":{},"program":[{"call":"~onStart","callArgs":[]}]})",
                            R"({"attributes":{},"program":[{"call":"~onMessage","callArgs":["jump"]}]})"}) {
    PEBlock* made = gone->readProgram(parseJson(entry));
    ASSERT_NE(made, nullptr) << entry;
    gone->addProgram(made);
  }
  // Collects the keys alone and follows none of the pointers, so the result can still be compared
  // after the character is destroyed.
  const auto filed = [this](const std::string& event) {
    std::vector<const PECharacter*> characters;
    for (const auto& [filedCharacter, blocks] : listeners()->getListeners(event)) characters.push_back(filedCharacter);
    return characters;
  };
  ASSERT_EQ(filed("~onStart").size(), 2u);
  ASSERT_EQ(filed("jump").size(), 1u);
  // Its programs go first, as an editor's clearing leaves it: emptied sets.
  gone->clearDefinitionsAndPrograms(false);
  // Clearing empties the character's set but leaves the character as a key, so two are still
  // filed. The entry goes when the character is destroyed below.
  ASSERT_EQ(filed("~onStart").size(), 2u);
  gone->release();
  PEObject::drainAutoreleasePool();
  EXPECT_EQ(filed("~onStart"), std::vector<const PECharacter*>{character});
  EXPECT_TRUE(filed("jump").empty());
  EXPECT_EQ(listeners()->getCharacterListeners(character, "~onStart").size(), 1u);
}

TEST_F(PECharacterTest, FunctionsKeepTheFirstPlace) {
  auto define = [&](const std::string& name) {
    PEBlock* header = PEBlock::create(PEBlockKind::DEFINE, PEBlock::NEW);
    header->setName(name);
    character->addProgram(header);
    return header;
  };
  PEBlock* atJump = define("@jump");
  PEBlock* jump = define("jump");
  // Both headers answer to the bare name jump. The first one added holds it, unlike definitions,
  // where a later one takes over the name.
  EXPECT_EQ(character->findFunction("jump"), atJump);
  EXPECT_EQ(atJump->getCallName(), "jump");
  EXPECT_EQ(character->findFunction("@jump"), atJump);
  character->removeProgram(jump);  // removes the name entry, whatever it maps to
  EXPECT_EQ(character->findFunction("@jump"), atJump);
  EXPECT_EQ(character->findFunction("@none"), nullptr);
}

TEST_F(PECharacterTest, IdsInChainOrderAndNoneForIncludedPrograms) {
  PEBlock* p = program(R"([{"call":"~onStart","callArgs":[]},{"call":"@forward","callArgs":["1"]},)"
                       R"({"call":"@say","callArgs":["$score"]}])");
  character->addProgram(p);
  // Hat, forward, its value, say, its variable: labels get none.
  std::vector<int64_t> ids;
  // The visit goes through the hat and its label, forward with its label and value, then say with
  // its label and variable. Returning false lets it go on, so all eight blocks are seen, five of
  // them with ids.
  p->visit([&](PEBlock* block) {
    ids.push_back(block->getId());
    return false;
  });
  EXPECT_EQ(ids, (std::vector<int64_t>{1, 0, 2, 0, 3, 4, 0, 5}));
  EXPECT_EQ(character->getBlocksById().size(), 5u);
  EXPECT_EQ(character->getBlockById(2), p->getNext());
  PEObject::drainAutoreleasePool();
  EXPECT_EQ(p->getNext()->getRefCount(), 2);  // its chain link and the id map

  PEBlock* lone = PEBlock::create(PEBlockKind::ACTION, 3);
  character->assignBlockId(lone);
  EXPECT_EQ(lone->getId(), 6);
  character->assignBlockId(lone);
  EXPECT_EQ(character->getLastBlockId(), 6);
  character->releaseBlockId(lone);
  EXPECT_EQ(lone->getId(), 0);
  EXPECT_EQ(character->getBlockById(6), nullptr);

  PECharacter* library = PECharacter::createFromIncludes(PECharacter::kIncludeId, {}, "");
  library->loadProgramsFromJson(parseJson(blocktest::kLibrary), true);
  library->loadProgramsFromJson(
      parseJson(R"([{"attributes":{},"program":[{"call":"~onStart","callArgs":[]},{"call":"@forward"}]}])"),
      true);
  PEBlock* included = nullptr;
  for (PEBlock* candidate : library->getPrograms()) {
    if (candidate->getName() == "~onStart") included = candidate;
  }
  ASSERT_NE(included, nullptr);
  EXPECT_EQ(included->getId(), 0);
  EXPECT_EQ(included->getHideLevel(), 3);
  EXPECT_TRUE(included->getNext()->isBuiltIn());
  EXPECT_TRUE(library->getBlocksById().empty());
}

// Steps are the blocks below a listener's hat, nested ones included: say, forever, two forwards
// and say make 5, and the loose chain adds none. The block count takes hats and loose chains too,
// 6 + 2 = 8, and becomes 10 at hide level 1, which lets in the hidden program.
TEST_F(PECharacterTest, StatisticsAndLimits) {
  // A hat with three blocks, one a loop holding two; a loose chain of two.
  PEBlock* script =
      program(R"([{"call":"~onStart","callArgs":[]},{"call":"@say","callArgs":[]},)"
              R"({"call":"@forever","callArgs":[],"children":[{"call":"@forward"},{"call":"@forward"}]},)"
              R"({"call":"@say","callArgs":[]}])");
  PEBlock* loose = program(R"([{"call":"@say","callArgs":[]},{"call":"@say","callArgs":[]}])");
  PEBlock* hidden = program(R"([{"call":"~onStart","callArgs":[]},{"call":"@say"}])", R"({"hideLevel":"1"})");
  EXPECT_TRUE(character->exceedsMaxBlocks(0, 0) == false);
  for (PEBlock* p : {script, loose, hidden}) character->addProgram(p);
  EXPECT_EQ(character->countSteps(0), 5);
  EXPECT_EQ(character->countBlocks(0), 8);
  EXPECT_EQ(character->countBlocks(1), 10);
  EXPECT_EQ(character->countListeners(0), 1);
  EXPECT_EQ(character->countListeners(1), 2);
  EXPECT_TRUE(character->exceedsMaxBlocks(0, 0));
  EXPECT_FALSE(character->exceedsMaxBlocks(0, 8));
  EXPECT_TRUE(character->exceedsMaxBlocks(0, 7));
}

TEST_F(PECharacterTest, BlockCountsAgainstLimits) {
  halcytest::SystemLogCapture log;
  PELog_SetEnabled(true);
  program(R"([{"call":"@forward"},{"call":"@forward"},{"call":"@forward"}])");
  EXPECT_TRUE(character->getBlockCounts().empty());  // no limits: nothing counted

  character->setMaxBlocks(parseJson(R"({"@forward":"2","@say":"5","@missing":"0"})"));
  character->incrementBlockCount("@missing");
  // Reading the entry is enough to count its three blocks; the program is not added to the
  // character.
  PEBlock* three = program(R"([{"call":"@forward"},{"call":"@forward"},{"call":"@forward"}])");
  program(R"([{"call":"@forward"}])", R"({"hideLevel":"1"})");  // hidden programs are not counted
  PELog_SetEnabled(false);
  EXPECT_EQ(character->getBlockCounts().at("@forward"), 3);
  EXPECT_NE(log.text().find("+blockCounts[@forward]=3"), std::string::npos) << log.text();
  EXPECT_NE(log.text().find("+blockCounts[@missing]=1"), std::string::npos);
  // The result maps the definition's label to the limit, 2, and not to the count, 3. @missing is
  // over its limit of 0 as well but has no definition to take a label from, and it does not
  // appear.
  EXPECT_EQ(character->findExceededMaxBlocks(), (std::map<std::string, int32_t>{{"move [10] ", 2}}));
  character->removeBlockCountsRecursivly(three);
  EXPECT_EQ(character->getBlockCounts().at("@forward"), 0);
  EXPECT_TRUE(character->findExceededMaxBlocks().empty());
}

// Blocks that come from an include are shared with the library and must survive when the cat is
// cleared. What goes is what the cat loaded itself: one definition, one program and the two ids.
TEST_F(PECharacterTest, ClearingKeepsIncludedBlocksAndRestartsIds) {
  PECharacter* library = PECharacter::createFromIncludes(PECharacter::kIncludeId, {"default"}, "");
  library->loadProgramsFromJson(
      parseJson(R"([{"attributes":{"blockType":"defineAction","definitionId":"@shared"},"input":[]},)"
                R"({"attributes":{},"program":[{"call":"~onStart","callArgs":[]}]}])"),
      true);
  PECharacter* cat = PECharacter::create(10000009, "");
  cat->addIncludedBlocks(library);
  cat->loadProgramsFromJson(
      parseJson(R"([{"attributes":{"blockType":"defineLoop","definitionId":"@mine"},"input":[]},)"
                R"({"attributes":{},"program":[{"call":"~onStart","callArgs":[]},{"call":"@mine"}]}])"),
      false);
  EXPECT_EQ(cat->getLastBlockId(), 2);
  const size_t definitions = cat->getDefinitions().size();

  halcytest::SystemLogCapture log;
  PELog_SetEnabled(true);
  cat->clearDefinitionsAndPrograms(false);
  PELog_SetEnabled(false);
  // Only the cat's own definition goes; the library's, the bundle's included, stay.
  EXPECT_NE(log.text().find("clearDefinitions: " + std::to_string(definitions - library->getDefinitions().size())),
            std::string::npos);
  EXPECT_NE(log.text().find("clearPrograms: 1"), std::string::npos);
  EXPECT_NE(log.text().find("clearProgramIds: 2"), std::string::npos);
  EXPECT_EQ(cat->getDefinitions(), library->getDefinitions());
  EXPECT_EQ(cat->getPrograms(), library->getPrograms());
  EXPECT_EQ(cat->getLastBlockId(), 0);
  PEBlock* lone = PEBlock::create(PEBlockKind::ACTION, 3);
  cat->assignBlockId(lone);
  EXPECT_EQ(lone->getId(), 1);
}

// A pose with a known id takes over the place of the old one, so a2 stands before b although it
// was set last.
TEST_F(PECharacterTest, PosesAreReplacedByIdOrAppended) {
  const std::string folder = "/nonexistent/poses/";
  PEPoseImage* a = PEPoseImage::create(folder + "1", 1, "a", true);
  PEPoseImage* b = PEPoseImage::create(folder + "2", 2, "b", true);
  PEPoseImage* a2 = PEPoseImage::create(folder + "1", 1, "a2", true);
  character->setPoseImage(a);
  character->setPoseImage(b);
  character->setPoseImage(a2);
  PEObject::drainAutoreleasePool();
  EXPECT_EQ(character->getPoseImages(), (std::vector<PEPoseImage*>{a2, b}));
  EXPECT_EQ(character->getPoseImageById(2), b);
  EXPECT_EQ(character->getPoseImageById(3), nullptr);
  // A pose counts here when its image exists: with none or one the answer is no, with both it is
  // yes.
  EXPECT_FALSE(character->hasSeveralPoseImages());
  a2->setImageExists(true);
  EXPECT_FALSE(character->hasSeveralPoseImages());
  b->setImageExists(true);
  EXPECT_TRUE(character->hasSeveralPoseImages());
  EXPECT_EQ(b->getRefCount(), 1);
}

TEST_F(PECharacterTest, ArgumentsFromWrittenIntoDisplayOrder) {
  PEBlock* definition = PEBlock::create(PEBlockKind::ACTION, 3);
  const picojson::array abc = parseJson(R"(["A","B","C"])").get<picojson::array>();
  struct Case {
    std::vector<int32_t> order;
    const char* display;
  };
  // Entry i of the order is the display place of written argument i; arguments without an entry
  // keep their own place. With {2}, A goes to place 2, where C then replaces it, and place 0 stays
  // null. With {7, -1, 0}, the places 7 and -1 lie outside the three arguments, so A and B are
  // dropped and C lands first.
  const Case cases[] = {
      {{1, 0}, R"(["B","A","C"])"},
      {{2}, R"([null,"B","C"])"},
      {{}, R"(["A","B","C"])"},
      {{7, -1, 0}, R"(["C",null,null])"},
  };
  for (const Case& c : cases) {
    definition->setArgumentOrder(c.order);
    EXPECT_EQ(written(picojson::value(PECharacter::reorderArguments(definition, abc))), c.display);
  }

  // A select value stores what the option stands for, not its label, so Red becomes 1. Without a
  // slot to consult, the text is taken as written.
  PEValue* select = PEValue::create();
  select->setInputType(PEInputType::SELECT);
  select->setOptions({{"Red", picojson::value("1")}});
  select->setPlaceholder("colour");
  PEValue* value = PECharacter::createArgumentValue("Red", select);
  EXPECT_EQ(value->getText(), "1");
  EXPECT_EQ(value->getPlaceholder(), "colour");
  EXPECT_EQ(PECharacter::createArgumentValue("Red", nullptr)->getText(), "Red");
}

// Built-in blocks are shared by pointer between original and copy. The character's own definitions
// and programs become new blocks, and the copied program keeps its position and is found by id in
// the copy's own map.
TEST_F(PECharacterTest, DuplicateSharesBuiltInBlocksAndCopiesTheRest) {
  PECharacter* original = PECharacter::create(10000003, "");
  original->addIncludedBlocks(character);
  original->loadProgramsFromJson(
      parseJson(R"([{"attributes":{"blockType":"defineAction","definitionId":"hop"},"input":[]},)"
                R"({"attributes":{"x":"30","y":"-50"},"program":[{"call":"~onStart","callArgs":[]},)"
                R"({"call":"@forward","callArgs":["4"]}]}])"),
      false);
  original->manualScale = 2;
  original->tag = "not copied";
  auto* state = new PECharacterEditorState();
  state->paletteScroll = engine::Vec2(1, 2);
  state->scale = 1.5f;
  original->setEditorState(state);
  original->setPoseImage(PEPoseImage::create("/nonexistent/poses/10000001", 10000001, "Cat", true));

  PECharacter* copy = original->duplicate(10000007);
  // The original was created without a name and so carries a default one, which is made afresh
  // from the new id. A given name, such as Hero below, is kept.
  EXPECT_EQ(copy->getName(), PECharacter::defaultSpriteName(10000007));
  EXPECT_EQ(copy->getId(), 10000007);
  EXPECT_EQ(copy->manualScale, 2);
  EXPECT_EQ(copy->tag, "");
  ASSERT_NE(copy->getEditorState(), nullptr);
  EXPECT_EQ(copy->getEditorState()->scale, 1.5f);
  // The editor state is copied in part: the scale carries over, the palette's scroll starts at
  // zero.
  EXPECT_EQ(copy->getEditorState()->paletteScroll, engine::Vec2(0, 0));
  ASSERT_EQ(copy->getPoseImages().size(), 1u);
  EXPECT_NE(copy->getPoseImages()[0]->getId(), 10000001);
  EXPECT_EQ(copy->getPoseImages()[0]->getName(), "Cat");

  EXPECT_EQ(copy->getDefinitions().size(), original->getDefinitions().size());
  EXPECT_EQ(copy->findDefinition("@forward"), original->findDefinition("@forward"));
  EXPECT_NE(copy->findDefinition("hop"), original->findDefinition("hop"));
  for (PEBlock* program : original->getPrograms()) {
    if (program->isBuiltIn()) {
      EXPECT_EQ(copy->getPrograms().count(program), 1u);
    } else {
      EXPECT_EQ(copy->getPrograms().count(program), 0u);
    }
  }
  PEBlock* script = nullptr;
  for (PEBlock* program : copy->getPrograms()) {
    if (program->getName() == "~onStart") script = program;
  }
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->getX(), 30);
  EXPECT_EQ(script->getY(), -50);
  EXPECT_TRUE(script->isPositionSet());
  EXPECT_NE(script->getId(), 0);
  EXPECT_EQ(copy->getBlockById(script->getId()), script);

  PECharacter* named = PECharacter::create(10000004, "Hero");
  EXPECT_EQ(named->duplicate(10000008)->getName(), "Hero");
}

TEST_F(PECharacterTest, NotesToRenderBeforeARun) {
  // Notes already rendered are left out of the result, and that cache is static, so it is emptied
  // before the test and again at its end.
  PESynthesizer::uncacheSounds();
  std::vector<PENoteRequest> out;
  character->collectNotesToRender(out);
  EXPECT_TRUE(out.empty());

  character->addProgram(
      program(R"([{"call":"~onStart","callArgs":[]},{"call":"@playNote","callArgs":["60","1"]}])"));
  character->collectNotesToRender(out);
  EXPECT_EQ(out, (std::vector<PENoteRequest>{{"01-piano", 60, 0.5f}}));
  // Pitch 60.2 fills the cache for note 60, but the preload has to run in the scheduler update
  // below before the second collection can find it.
  PESynthesizer::renderNote("01-piano", 60.2f, 0.5f);
  // The preload is handed to the engine's main thread.
  engine::Director::getInstance()->getScheduler()->update(0.0f);
  out.clear();
  character->collectNotesToRender(out);
  EXPECT_TRUE(out.empty());

  PECharacter* drummer = PECharacter::create(10000006, "");
  drummer->addProgram(drummer->readProgram(parseJson(
      R"({"attributes":{},"program":[{"call":"@playNote","callArgs":["62","150"]},{"call":"setTempo","callArgs":["10"]},)"
      R"({"call":"@playDrum","callArgs":["02-bass-drum"]}]})")));
  // The vector is appended to, not cleared, so the entry already there stays first. The chain has
  // no hat and is collected all the same, and the drum is asked for with -1 and 0 where a note has
  // its numbers.
  out = {{"kept", 1, 1}};
  drummer->collectNotesToRender(out);
  EXPECT_EQ(out, (std::vector<PENoteRequest>{
                     {"kept", 1, 1}, {"01-piano", 62, 300}, {"01-piano", 62, 50}, {"02-bass-drum", -1, 0}}));
  PESynthesizer::uncacheSounds();
}

}  // namespace
