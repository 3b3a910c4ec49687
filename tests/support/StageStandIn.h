// Instances standing on a bare stage node, as the interpreter needs them: a
// processor runs only for a live instance whose sprite has a parent. Every
// instance the tests run programs on is made here, so the way an instance
// enters the stage is written in one place.
#pragma once

#include <vector>

#include "blocks/PEBlock.h"
#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "interpreter/PEProcessor.h"
#include "script/PEObject.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"

namespace halcytest {

class StageStandIn {
 public:
  StageStandIn() {
    _stage = engine::Node::create();
    _stage->retain();
  }

  // Ends every processor and lets go of the instances, then drains, so that a
  // leak check afterwards sees only what the test itself left behind.
  ~StageStandIn() {
    PEProcessor::destroyAll();
    PEObject::drainAutoreleasePool();
    for (PEInstance* instance : _instances) {
      instance->leave();
      instance->release();
    }
    for (PEBlock* program : _programs) program->release();
    PEObject::drainAutoreleasePool();
    _stage->removeAllChildren();
    _stage->release();
  }

  StageStandIn(const StageStandIn&) = delete;
  StageStandIn& operator=(const StageStandIn&) = delete;

  // A live instance of the character with a sprite on the stage node, held here.
  PEInstance* addInstance(PECharacter* character) {
    PEInstance* instance = PEInstance::create(character);
    instance->retain();
    _stage->addChild(instance->getSprite());
    _instances.push_back(instance);
    return instance;
  }

  // The instance leaves the stage: its sprite loses its parent.
  static void takeOffStage(PEInstance* instance) { instance->getSprite()->removeFromParent(); }

  // A started processor for a program of only a listener block, on an instance
  // of its own; the caller gets one reference of its own.
  PEProcessor* idleProcessor() {
    PEBlock* program = PEBlock::create(PEBlockKind::LISTENER, PEBlock::MESSAGE);
    program->retain();
    _programs.push_back(program);
    PEProcessor* processor = PEProcessor::create(addInstance(nullptr), program, {});
    processor->retain();
    return processor;
  }

  engine::Node* getStage() const { return _stage; }

 private:
  engine::Node* _stage = nullptr;
  std::vector<PEInstance*> _instances;
  std::vector<PEBlock*> _programs;
};

}  // namespace halcytest
