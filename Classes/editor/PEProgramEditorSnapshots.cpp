// The copies of the instances that Stop puts back on the stage.
#include <vector>

#include "editor/PEProgramEditor.h"
#include "engine/2d/Sprite.h"
#include "stage/PEInstance.h"

void PEProgramEditor::saveInstanceState() {
  instanceSnapshots.clear();
  // A copy of the set: taking a snapshot must not disturb the walk.
  const std::vector<PEInstance*> live(PEInstance::getLiveInstances().begin(),
                                      PEInstance::getLiveInstances().end());
  for (PEInstance* instance : live) {
    engine::Sprite* sprite = instance->getSprite();
    if (sprite == nullptr || sprite->getParent() == nullptr) continue;
    PEInstance* copy = instance->snapshot();
    copy->retain();
    instanceSnapshots.emplace_back(copy);
  }
}
