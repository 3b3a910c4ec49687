#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/renderer/backend/Types.h"

namespace engine::backend {

// How the vertex records fed to a program are laid out.
class VertexLayout {
 public:
  struct Attribute {
    std::string name;
    VertexFormat format = VertexFormat::INT3;
    std::size_t offset = 0;
    std::size_t index = 0;
    bool needToBeNormallized = false;
  };

  // Ignored when index is -1, which programs answer for an attribute they lack.
  void setAttribute(const std::string& name, std::size_t index, VertexFormat format, std::size_t offset,
                    bool needToBeNormallized);
  void setLayout(std::size_t stride);

  const std::unordered_map<std::string, Attribute>& getAttributes() const { return _attributes; }
  std::size_t getStride() const { return _stride; }
  VertexStepMode getVertexStepMode() const { return _stepMode; }
  // A stride of 0 means the pipeline describes no vertex input.
  bool isValid() const { return _stride != 0; }

 private:
  std::unordered_map<std::string, Attribute> _attributes;
  std::size_t _stride = 0;
  VertexStepMode _stepMode = VertexStepMode::VERTEX;
};

}  // namespace engine::backend
