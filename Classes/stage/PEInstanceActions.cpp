// Timed actions a processor starts on an instance, and the instance's music
// and sound settings.
#include <algorithm>
#include <cmath>

#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Sprite.h"
#include "sound/PESound.h"
#include "sound/PESynthesizer.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEInstanceFadeTo.h"
#include "stage/PEInstanceScaleTo.h"
#include "stage/PEPoseImage.h"

namespace {

// Durations at or below this run at once.
constexpr float kNoTime = 1.1920929e-7f;

void call(const PEInstance::Callback& callback) {
  if (callback) callback();
}

// Stops a stored action on the sprite and lets go of the field's hold on it.
void stopStored(engine::Sprite* sprite, engine::Action*& action) {
  if (!action) return;
  engine::Action* stopped = action;
  action = nullptr;
  if (sprite) sprite->stopAction(stopped);
  stopped->release();
}

}  // namespace

void PEInstance::runStoredAction(engine::FiniteTimeAction* action, const Callback& callback, engine::Action** field,
                                 int tag) {
  // The field holds the sequence until its last step lets go of it.
  engine::Action* sequence =
      engine::Sequence::create(action, engine::CallFunc::create([callback] { call(callback); }),
                               engine::CallFunc::create([field] {
                                 engine::Action* done = *field;
                                 *field = nullptr;
                                 if (done) done->release();
                               }),
                               nullptr);
  sequence->setTag(tag);
  sequence->retain();
  *field = sequence;
  _sprite->runAction(sequence);
}

void PEInstance::runAfterDelay(const Callback& callback, int tag, float seconds) {
  if (seconds <= kNoTime || !_sprite) {
    call(callback);
    return;
  }
  engine::Action* sequence =
      engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create([callback] { call(callback); }), nullptr);
  sequence->setTag(tag);
  _sprite->runAction(sequence);
}

void PEInstance::stopActionsByTag(int tag) {
  if (_fadeAction && _fadeAction->getTag() == tag) stopFadeAction();
  if (_scaleAction && _scaleAction->getTag() == tag) stopScaleAction();
  if (_sprite) _sprite->stopAllActionsByTag(tag);
}

void PEInstance::actionFadeTo(float duration, uint8_t opacity, const Callback& callback, int tag) {
  // A second fade while one runs completes at once, so its waiting processor goes on.
  if (_fadeAction) {
    call(callback);
    return;
  }
  if (duration <= kNoTime || !_sprite) {
    setAlpha(opacity);
    call(callback);
    return;
  }
  runStoredAction(PEInstanceFadeTo::create(duration, opacity, this), callback, &_fadeAction, tag);
}

void PEInstance::actionScaleTo(float duration, float sx, float sy, const Callback& callback, int tag) {
  if (_scaleAction) {
    call(callback);
    return;
  }
  sx = limitScale(sx);
  sy = limitScale(sy);
  if (duration <= kNoTime || !_sprite) {
    setScale(sx, sy);
    call(callback);
    return;
  }
  runStoredAction(PEInstanceScaleTo::create(duration, sx, sy, this), callback, &_scaleAction, tag);
}

void PEInstance::actionScaleBy(float duration, float dx, float dy, const Callback& callback, int tag) {
  if (_pose && _pose->quality != 0) {
    dx /= _pose->quality;
    dy /= _pose->quality;
  }
  actionScaleTo(duration, _scaleX + dx, _scaleY + dy, callback, tag);
}

void PEInstance::attachSprite(engine::Node* parent) {
  stopFadeAction();
  stopScaleAction();
  if (!_sprite) return;
  // A sprite taken off the stage for good drops its waits too: the action
  // manager would otherwise keep it, paused, with them.
  _sprite->removeFromParentAndCleanup(parent == nullptr);
  if (parent) parent->addChild(_sprite);
}

void PEInstance::stopFadeAction() { stopStored(_sprite, _fadeAction); }

void PEInstance::stopScaleAction() { stopStored(_sprite, _scaleAction); }

// ---- Music and sound -------------------------------------------------------------------

PESynthesizer* PEInstance::getSynthesizer() const { return PESynthesizer::getInstance(); }

void PEInstance::setInstrument(const PEValue* value) { instrument = PESynthesizer::getInstrumentName(value); }

namespace {

float volumeOf(float volume) { return std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f); }

}  // namespace

void PEInstance::setBgmVolume(float volume) {
  bgmVolume = volumeOf(volume);
  if (!_character) return;
  for (PESound* sound : _character->getSounds()) {
    if (sound->bgm) sound->setVolume(this, bgmVolume);
  }
}

void PEInstance::setSoundVolume(float volume) {
  soundVolume = volumeOf(volume);
  if (!_character) return;
  for (PESound* sound : _character->getSounds()) {
    if (!sound->bgm) sound->setVolume(this, soundVolume);
  }
}
