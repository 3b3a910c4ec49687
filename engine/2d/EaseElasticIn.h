// Swings round the start with growing amplitude before leaving it.
#pragma once

#include "engine/2d/EaseElastic.h"

namespace engine {

class EaseElasticIn : public EaseElastic {
 public:
  static EaseElasticIn* create(ActionInterval* action, float period);

  EaseElasticIn* clone() const override;
  // EaseElasticOut around the reversed inner action, with the same period.
  ActionEase* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
