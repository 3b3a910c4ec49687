// One row of a select box: icons and a text, handed back by its value when
// chosen. The row is drawn below its position (its position is its top-left
// corner), in the band y ∈ [-height, 0] of its own coordinates.
#pragma once

#include <string>
#include <vector>

#include "engine/2d/Layer.h"

namespace engine {
class Label;
}  // namespace engine

class PESelectBoxItem : public engine::Layer {
 public:
  // Null icons are skipped. Autoreleased.
  static PESelectBoxItem* create(const std::string& value, const std::vector<engine::Node*>& icons,
                                 const std::string& text, float height, float fontSize);

  const std::string& getValue() const { return value_; }
  engine::Label* getLabel() const { return label_; }
  std::string getText() const;

 protected:
  PESelectBoxItem() = default;

 private:
  bool initRow(const std::string& value, const std::vector<engine::Node*>& icons, const std::string& text,
               float height, float fontSize);

  std::string value_;
  engine::Label* label_ = nullptr;
};
