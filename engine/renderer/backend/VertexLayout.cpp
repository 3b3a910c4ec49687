/*
 * Collects the attributes and the stride of a vertex record, keyed by attribute name.
 */
#include "engine/renderer/backend/VertexLayout.h"

namespace engine::backend {

void VertexLayout::setAttribute(const std::string& name, std::size_t index, VertexFormat format,
                                std::size_t offset, bool needToBeNormallized) {
  if (index == static_cast<std::size_t>(-1)) {
    return;
  }
  // Setting a name again replaces its earlier entry, index and offset included.
  _attributes[name] = {name, format, offset, index, needToBeNormallized};
}

void VertexLayout::setLayout(std::size_t stride) { _stride = stride; }

}  // namespace engine::backend
