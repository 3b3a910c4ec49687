#include "interpreter/builtins/PECloneBuiltins.h"

#include <cmath>

#include "editor/PEProgramEditor.h"
#include "interpreter/PEProcessor.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "script/PEListenerManager.h"
#include "script/PEValue.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEStage.h"
#include "utils/PERandom.h"

namespace {

// Random placement gives up after this many positions that overlap the maker.
constexpr int kRandomPlacementTries = 100;

enum class Placement { MAKER, POSITION, RANDOM };

PECharacter* characterById(int32_t id) {
  PEProgramEditor* editor = PEProgramEditor::getInstance();
  return editor ? editor->findCharacter(id) : PECharacter::getCharacterById(id);
}

// A random place on the stage, starting from the maker's whole-number position
// and wrapped back onto the stage. On a stage less than one point across an
// axis the drawn value is kept as it is: there is no whole width to wrap by.
float randomCoordinate(float extent, float start) {
  const int whole = static_cast<int>(std::floor(extent));
  int value = randomInt(0, whole) + static_cast<int>(std::trunc(start));
  if (static_cast<float>(value) > extent && whole >= 1) value %= whole;
  return static_cast<float>(value);
}

void placeAtRandom(PEInstance* clone, PEInstance* maker, const engine::Size& size) {
  const bool makerIsBackdrop = maker->getCharacter() && maker->getCharacter()->isBackdrop();
  for (int tries = 0; tries < kRandomPlacementTries; ++tries) {
    clone->setPosition(randomCoordinate(size.width, maker->getX()), randomCoordinate(size.height, maker->getY()));
    if (makerIsBackdrop) return;
    PEInstance::stepPhysicsQuietly(clone, maker);
    if (!clone->isTouching(maker)) return;
  }
}

// Makes, places and starts a clone of the character for the maker. Nothing
// happens for no character or the backdrop, or when the stage is full.
void makeClone(PEProcessor* processor, PECharacter* character, Placement placement, std::vector<PEValue*>& args) {
  if (character == nullptr || character->isBackdrop()) return;
  PEStage* stage = PEStage::getInstance();
  PEInstance* maker = processor->getInstance();
  PEInstance* clone = character->createInstance(stage);
  if (clone == nullptr) return;
  const engine::Size size = stage ? stage->getContentSize() : engine::Size();
  const bool makerIsBackdrop = maker->getCharacter() && maker->getCharacter()->isBackdrop();
  switch (placement) {
    case Placement::MAKER:
      if (makerIsBackdrop) {
        clone->setPosition(size.width * 0.5f, size.height * 0.5f);
      } else {
        clone->setPosition(maker->getX(), maker->getY());
        clone->setAngle(maker->getAngle());
      }
      break;
    case Placement::POSITION:
      clone->setPosition(static_cast<float>(PEBuiltinArguments::read(args, 2)->getNumber()),
                         static_cast<float>(PEBuiltinArguments::read(args, 3)->getNumber()));
      clone->setAngle(0.0f);
      break;
    case Placement::RANDOM:
      clone->setAngle(0.0f);
      placeAtRandom(clone, maker, size);
      break;
  }
  // The clone's first contacts, with its maker above all, are in the contact
  // sets at once, without hit events for either of the two.
  PEInstance::stepPhysicsQuietly(clone, maker);
  PEListenerManager* listeners = PEListenerManager::getInstance();
  const auto& programs = listeners->getCharacterListeners(character, "~onClone");
  // Copied: a started listener may register or drop listeners.
  const std::vector<PEBlock*> started(programs.begin(), programs.end());
  // The listener arguments follow the target, and x and y when they are given.
  const int firstArgument = placement == Placement::POSITION ? 3 : 1;
  for (PEBlock* program : started) {
    PEProcessor* listener = PEProcessor::create(clone, program, {});
    if (listener == nullptr || listener->getFrameStack().empty()) continue;
    PEProcessor::bindMessageArguments(maker, args, firstArgument, listener->getFrameStack().front(), program);
  }
  if (PEValue* made = processor->getVariable("clonedInstance")) made->setText(PEValue::makeInstanceLiteral(clone));
}

PEValue* cloneSelf(PEProcessor* processor, const std::string&, std::vector<PEValue*>& args, PEProcessorStackState*) {
  makeClone(processor, processor->getInstance()->getCharacter(), Placement::MAKER, args);
  return nullptr;
}

PEValue* cloneTarget(PEProcessor* processor, const std::string&, std::vector<PEValue*>& args, PEProcessorStackState*) {
  makeClone(processor, PECloneBuiltins::targetCharacter(PEBuiltinArguments::read(args, 1)->getText()),
            Placement::MAKER, args);
  return nullptr;
}

PEValue* cloneToPosition(PEProcessor* processor, const std::string&, std::vector<PEValue*>& args,
                         PEProcessorStackState*) {
  makeClone(processor, PECloneBuiltins::targetCharacter(PEBuiltinArguments::read(args, 1)->getText()),
            Placement::POSITION, args);
  return nullptr;
}

PEValue* cloneToRandom(PEProcessor* processor, const std::string&, std::vector<PEValue*>& args,
                       PEProcessorStackState*) {
  makeClone(processor, PECloneBuiltins::targetCharacter(PEBuiltinArguments::read(args, 1)->getText()),
            Placement::RANDOM, args);
  return nullptr;
}

PEValue* instanceNumber(PEProcessor*, const std::string&, std::vector<PEValue*>& args, PEProcessorStackState*) {
  const std::string& target = PEBuiltinArguments::read(args, 1)->getText();
  if (PEValue::isTagLiteral(target)) {
    const std::string tag = PEValue::parseTag(target);
    size_t count = 0;
    for (PEInstance* instance : PEInstance::getLiveInstances()) {
      if (instance->tag == tag) ++count;
    }
    return PEBuiltinArguments::number(static_cast<double>(count));
  }
  PECharacter* character = PECloneBuiltins::targetCharacter(target);
  return PEBuiltinArguments::number(character ? static_cast<double>(character->getInstances().size()) : 0.0);
}

}  // namespace

PECharacter* PECloneBuiltins::targetCharacter(const std::string& text) {
  if (PEValue::isInstanceLiteral(text)) {
    PEInstance* instance = PEValue::parseInstance(text);
    return instance ? instance->getCharacter() : nullptr;
  }
  if (!PEValue::isCharacterLiteral(text)) return nullptr;
  return characterById(PEValue::parseCharacterId(text));
}

void PECloneBuiltins::registerAll(PEBuiltinTable& table) {
  table["@clone"] = cloneSelf;
  table["@clone2"] = cloneTarget;
  table["@clone2position"] = cloneToPosition;
  table["@clone2random"] = cloneToRandom;
  table["@instanceNumber"] = instanceNumber;
}
