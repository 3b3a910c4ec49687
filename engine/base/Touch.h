// One finger, or on the desktop the mouse pointer while a button is held,
// followed from the moment it goes down until it ends or is cancelled.
//
// Points are in view coordinates (origin top left, y down); the get...Location()
// forms convert them into drawing coordinates with the director's state at the
// time of the call. Listeners recognise a touch they claimed by its address,
// not by its ID.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"

namespace engine {

class Touch : public Ref {
 public:
  Touch() = default;

  int getId() const { return _id; }

  Vec2 getLocationInView() const { return _point; }
  Vec2 getPreviousLocationInView() const { return _prevPoint; }
  Vec2 getStartLocationInView() const { return _startPoint; }

  Vec2 getLocation() const;
  Vec2 getPreviousLocation() const;
  Vec2 getStartLocation() const;
  // Converted current point minus converted previous point.
  Vec2 getDelta() const;

  float getCurrentForce() const { return _curForce; }
  float getMaxForce() const { return _maxForce; }

  // The first update also sets the start and previous points, so a new touch
  // has a delta of zero.
  void setTouchInfo(int id, float x, float y) { setTouchInfo(id, x, y, 0.0f, 0.0f); }
  void setTouchInfo(int id, float x, float y, float force, float maxForce);

 private:
  int32_t _id = 0;
  bool _startPointCaptured = false;
  Vec2 _startPoint;
  Vec2 _point;
  Vec2 _prevPoint;
  float _curForce = 0.0f;
  float _maxForce = 0.0f;
};

}  // namespace engine
