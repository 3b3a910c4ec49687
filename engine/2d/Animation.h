// A frame animation: its entries in playing order, the length of one time
// unit in seconds, how many passes one run plays, and whether the sprite gets
// its original frame back when the run stops.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Clonable.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

namespace engine {

class AnimationFrame;
class SpriteFrame;
class Texture2D;
class Rect;

class Animation : public Ref, public Clonable {
 public:
  // Empty: no entries, one loop.
  static Animation* create();
  // One entry of one unit per sprite frame.
  static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay = 0.0f,
                                           uint32_t loops = 1);
  static Animation* create(const Vector<AnimationFrame*>& frames, float delayPerUnit, uint32_t loops = 1);

  Animation() = default;
  ~Animation() override = default;
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;

  bool init();
  bool initWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, uint32_t loops);
  bool initWithAnimationFrames(const Vector<AnimationFrame*>& frames, float delayPerUnit, uint32_t loops);

  // Appends an entry of one unit without user data.
  void addSpriteFrame(SpriteFrame* frame);
  // The whole image as one entry; nothing when the image cannot be loaded.
  void addSpriteFrameWithFile(const std::string& filename);
  void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

  // Seconds of one pass through the entries.
  float getDuration() const { return _totalDelayUnits * _delayPerUnit; }

  const Vector<AnimationFrame*>& getFrames() const { return _frames; }
  // Replaces the entries; null entries are left out.
  void setFrames(const Vector<AnimationFrame*>& frames);
  float getTotalDelayUnits() const { return _totalDelayUnits; }
  float getDelayPerUnit() const { return _delayPerUnit; }
  void setDelayPerUnit(float delayPerUnit) { _delayPerUnit = delayPerUnit; }
  uint32_t getLoops() const { return _loops; }
  void setLoops(uint32_t loops) { _loops = loops; }
  bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
  void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }

  // Shares the entries (retained again, not copied).
  Animation* clone() const override;

 private:
  float _totalDelayUnits = 0.0f;
  float _delayPerUnit = 0.0f;
  Vector<AnimationFrame*> _frames;
  bool _restoreOriginalFrame = false;
  uint32_t _loops = 1;
};

}  // namespace engine
