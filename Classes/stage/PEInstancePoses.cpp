// The pose list of an instance, its frame-counted animation and the sprite a
// pose dresses.
#include <algorithm>

#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "script/PETimerManager.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPoseImage.h"
#include "stage/PEStage.h"

// Whole frames the current pose stays up, cut down and never under two: 0.5 s at 30 fps gives 15,
// while 0.05 s gives 1 and is raised to 2. Reads _pose unchecked, so one must be set.
int32_t PEInstance::poseFrames() const {
  const float fps = PETimerManager::getInstance()->getFps();
  return std::max(2, static_cast<int32_t>(_pose->duration * fps));
}

// The callers check the index and _character first. The counter runs on instead of restarting: at
// frame 100, a pose of 15 frames is due to change at 115. Under manualPose the old due frame
// stays.
void PEInstance::selectPose(int index) {
  _poseIndex = index;
  _pose = _character->getPoseImages()[index];
  if (!manualPose) _nextPoseFrame = _poseFrameCounter + poseFrames();
  applyPose();
}

bool PEInstance::setPoseIndex(int index) {
  if (!_character || index < 0 || index >= static_cast<int>(_character->getPoseImages().size())) return false;
  selectPose(index);
  return true;
}

bool PEInstance::resetPose() { return setPoseIndex(0); }

bool PEInstance::nextPose() {
  if (!_character) return false;
  const int count = static_cast<int>(_character->getPoseImages().size());
  if (count < 2) return false;
  // Wraps round: with three poses, index 2 leads to 0. An index already past the end of a
  // shortened list also goes to 0.
  selectPose(_poseIndex + 1 < count ? _poseIndex + 1 : 0);
  return true;
}

bool PEInstance::selectFirstPose(const std::function<bool(const PEPoseImage*)>& accepts) {
  if (!_character) return false;
  const std::vector<PEPoseImage*>& poses = _character->getPoseImages();
  auto found = std::find_if(poses.begin(), poses.end(), accepts);
  if (found == poses.end()) return false;
  selectPose(static_cast<int>(found - poses.begin()));
  return true;
}

bool PEInstance::setPoseById(int id) {
  return selectFirstPose([id](const PEPoseImage* pose) { return pose->getId() == id; });
}

bool PEInstance::setPoseByName(const std::string& name) {
  return selectFirstPose([&name](const PEPoseImage* pose) { return pose->getName() == name; });
}

void PEInstance::stepPose() {
  // The counter stands still too, so the time left to the pose is kept until manualPose is
  // switched off.
  if (manualPose) return;
  _poseFrameCounter += 1;
  if (_poseFrameCounter >= _nextPoseFrame) nextPose();
}

void PEInstance::applyPose() {
  if (!_sprite || !_pose) return;
  const Bounds before = _bounds;
  engine::Sprite* sprite = _pose->applyToSprite(_sprite);
  // The pose may answer with another sprite. The new one is retained before the old is released,
  // so _sprite refers to a held sprite throughout.
  if (sprite != _sprite) {
    sprite->retain();
    _sprite->release();
    _sprite = sprite;
  }
  // The stage maps a touched sprite back to its instance through this.
  _sprite->setUserData(this);
  _sprite->setPosition(engine::Vec2(_x, _y));
  _sprite->setOpacity(_alpha);
  _sprite->setScaleX(_scaleX);
  _sprite->setScaleY(_scaleY);
  setAngle(_angle);
  _width = _sprite->getContentSize().width;
  _height = _sprite->getContentSize().height;
  if (isBackdropInstance()) {
    // A backdrop takes the pose's own scale in place of the instance's, and leaves before the box,
    // outline and physics steps.
    _sprite->setScale(_pose->scale);
    if (_stage) _stage->setBackdrop(_sprite, !_pose->canFlipX);
    return;
  }
  updateBoundsX();
  updateBoundsY();
  placeSprite();
  if (_outlineNode) redrawOutline();
  if (!(_bounds == before)) updatePhysicsBody();
}

void PEInstance::onDeletePoseImage(PEPoseImage* pose) {
  // Only the pose being shown matters here. The list must already be without it, or selectPose(0)
  // could pick it again.
  if (pose != _pose) return;
  if (_character && !_character->getPoseImages().empty()) {
    selectPose(0);
    return;
  }
  if (isBackdropInstance()) {
    _poseIndex = 0;
    _pose = nullptr;
    if (_sprite) {
      _sprite->setTexture(static_cast<engine::Texture2D*>(nullptr));
      _sprite->setTextureRect(engine::Rect(0, 0, _width, _height));
    }
    return;
  }
  // An instance without any pose leaves at the end of the frame; it is held
  // until then so the deferred call never reaches a destroyed instance.
  retain();
  engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([this] {
    leave();
    release();
  });
}
