/*
 * Keeps the character's set of instances, holding a reference to each, and takes poses and sounds
 * out of its lists. Calls into the instances run over a copy of the set, so an instance may remove
 * itself during the call.
 */
#include <algorithm>
#include <vector>

#include "sound/PESound.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPoseImage.h"

PEInstance* PECharacter::createInstance(PEStage* stage) { return PEInstance::create(this, stage); }

void PECharacter::addInstance(PEInstance* instance) {
  // Only a real insertion retains, so adding an instance twice still needs just one removal.
  if (instance && _instances.insert(instance).second) instance->retain();
}

void PECharacter::removeInstance(PEInstance* instance) {
  if (instance && _instances.erase(instance) > 0) instance->release();
}

void PECharacter::leaveAllInstances() {
  std::vector<PEInstance*> instances(_instances.begin(), _instances.end());
  for (PEInstance* instance : instances) instance->leave();
}

void PECharacter::removePoseImage(PEPoseImage* pose) {
  auto found = std::find(_poses.begin(), _poses.end(), pose);
  if (found == _poses.end()) return;
  _poses.erase(found);
  std::vector<PEInstance*> instances(_instances.begin(), _instances.end());
  for (PEInstance* instance : instances) instance->onDeletePoseImage(pose);
  // Released last, so the list's reference keeps the pose alive while the instances handle
  // onDeletePoseImage.
  pose->release();
}

void PECharacter::removeSound(PESound* sound) {
  auto found = std::find(_sounds.begin(), _sounds.end(), sound);
  if (found == _sounds.end()) return;
  _sounds.erase(found);
  sound->release();
}
