// Elastic at both ends.
#pragma once

#include "engine/2d/EaseElastic.h"

namespace engine {

class EaseElasticInOut : public EaseElastic {
 public:
  static EaseElasticInOut* create(ActionInterval* action, float period);

  EaseElasticInOut* clone() const override;
  // The same class around the reversed inner action, with the same period.
  EaseElasticInOut* reverse() const override;
  void update(float t) override;
};

}  // namespace engine
