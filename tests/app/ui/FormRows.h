// Reading a settings form's rows back: the scrolling column of a dialog box
// (on its content area, or on its whole panel), the labels and value boxes it
// holds, top first, and their texts.
#pragma once

#include <string>
#include <vector>

#include "engine/2d/Label.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PEScrollingLayer.h"

namespace uitest {

inline PEScrollingLayer* formColumn(PEDialogBox* box) {
  for (engine::Node* layer : {box->contentLayer, box->frameLayer}) {
    for (engine::Node* child : layer->getChildren()) {
      if (auto* column = dynamic_cast<PEScrollingLayer*>(child)) return column;
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> rowsOf(PEDialogBox* box) {
  std::vector<T*> found;
  PEScrollingLayer* column = formColumn(box);
  if (column == nullptr) return found;
  for (engine::Node* child : column->innerNode->getChildren()) {
    if (auto* node = dynamic_cast<T*>(child)) found.push_back(node);
  }
  return found;
}

inline std::vector<std::string> labelTexts(PEDialogBox* box) {
  std::vector<std::string> texts;
  for (engine::Label* label : rowsOf<engine::Label>(box)) texts.push_back(label->getString());
  return texts;
}

inline std::vector<std::string> boxTexts(PEDialogBox* box) {
  std::vector<std::string> texts;
  for (PEInputBox* value : rowsOf<PEInputBox>(box)) texts.push_back(value->getText());
  return texts;
}

}  // namespace uitest
