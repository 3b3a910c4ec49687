// Nodes that hold a line of text let callers set and read it as UTF-8
// without knowing which kind of text node they have.
#pragma once

#include <string>

namespace engine {

class LabelProtocol {
 public:
  virtual ~LabelProtocol() = default;
  virtual void setString(const std::string& label) = 0;
  virtual const std::string& getString() const = 0;
};

}  // namespace engine
