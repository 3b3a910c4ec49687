// One row of a select box: a value shown with icons and a text.
//
// Stand-in: holds what the row is made of; the UI kit replaces it with the node
// that draws it.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class Node;
}  // namespace engine

class PESelectBoxItem : public engine::Ref {
 public:
  // Autoreleased.
  static PESelectBoxItem* create(const std::string& value, const std::vector<engine::Node*>& icons,
                                 const std::string& text, float width, float height);

  const std::string& getValue() const { return _value; }
  const std::vector<engine::Node*>& getIcons() const { return _icons; }
  const std::string& getText() const { return _text; }
  float getWidth() const { return _width; }
  float getHeight() const { return _height; }

 private:
  PESelectBoxItem() = default;

  std::string _value;
  std::vector<engine::Node*> _icons;
  std::string _text;
  float _width = 0;
  float _height = 0;
};
