// One accelerometer reading. Desktop machines have no accelerometer, so no
// reading is ever produced; the acceleration listener still takes one.
#pragma once

namespace engine {

struct Acceleration {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double timestamp = 0.0;
};

}  // namespace engine
