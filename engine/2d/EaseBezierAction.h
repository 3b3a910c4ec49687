// Eases by a one-dimensional cubic Bezier of four values, all 0 until set.
#pragma once

#include "engine/2d/ActionEase.h"

namespace engine {

class EaseBezierAction : public ActionEase {
 public:
  static EaseBezierAction* create(ActionInterval* action);

  EaseBezierAction* clone() const override;
  // The same curve run backwards: the values in the opposite order.
  EaseBezierAction* reverse() const override;
  void update(float t) override;
  virtual void setBezierParams(float p0, float p1, float p2, float p3);

  float getP0() const { return _p0; }
  float getP1() const { return _p1; }
  float getP2() const { return _p2; }
  float getP3() const { return _p3; }

 protected:
  EaseBezierAction() = default;
  template <class Ease, class... Parameters>
  friend Ease* createEase(ActionInterval* action, Parameters... parameters);

  float _p0 = 0.0f;
  float _p1 = 0.0f;
  float _p2 = 0.0f;
  float _p3 = 0.0f;
};

}  // namespace engine
