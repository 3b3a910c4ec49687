#include "ui/PESelectBoxItem.h"

PESelectBoxItem* PESelectBoxItem::create(const std::string& value, const std::vector<engine::Node*>& icons,
                                         const std::string& text, float width, float height) {
  PESelectBoxItem* item = new PESelectBoxItem();
  item->_value = value;
  item->_icons = icons;
  item->_text = text;
  item->_width = width;
  item->_height = height;
  item->autorelease();
  return item;
}
