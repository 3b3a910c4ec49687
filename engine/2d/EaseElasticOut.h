// Springs past the end and swings round it with falling amplitude.
#pragma once

#include "engine/2d/EaseElastic.h"

namespace engine {

class EaseElasticOut : public EaseElastic {
 public:
  static EaseElasticOut* create(ActionInterval* action, float period);

  EaseElasticOut* clone() const override;
  // EaseElasticIn around the reversed inner action, with the same period.
  ActionEase* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
