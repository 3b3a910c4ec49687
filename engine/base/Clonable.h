// Objects that can hand out a new copy of themselves.
#pragma once

namespace engine {

class Clonable {
 public:
  // A new object, autoreleased.
  virtual Clonable* clone() const = 0;
  virtual ~Clonable() = default;
};

}  // namespace engine
