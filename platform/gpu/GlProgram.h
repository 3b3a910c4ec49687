// A linked GL program for a vertex and fragment function pair.
//
// Uniforms arrive as each stage's block of bytes in Metal's packing; the program knows
// where each uniform lies in the block and sends it with the matching glUniform call,
// repacking three-component rows, which Metal pads to four. It remembers what it last
// sent, so that a draw only sends the uniforms that changed. Internal to the GPU layer.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/ShaderReflection.h"

namespace mtl {

class Function;

class GlProgram {
 public:
  // Null with the link log in error when the pair does not link.
  static std::shared_ptr<GlProgram> link(const Function& vertex, const Function& fragment,
                                         std::string& error);
  explicit GlProgram(GLuint name) : name_(name) {}
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  GLuint name() const { return name_; }
  // Sends the stage's uniforms found in bytes; the program must be in use.
  void uploadUniforms(ShaderStage stage, const uint8_t* bytes, size_t length);

 private:
  struct Slot {
    GLint location;
    ShaderVariable variable;
    size_t offset;
    size_t size;
  };
  struct StageUniforms {
    std::vector<Slot> slots;
    std::vector<uint8_t> sent;
    std::vector<bool> valid;
  };

  void findUniforms(const ShaderReflection& reflection, StageUniforms& out);
  void bindTextureUnits(const ShaderReflection& reflection, GLint firstUnit);
  void send(const Slot& slot, const uint8_t* data);

  GLuint name_;
  StageUniforms stages_[2];
  std::vector<float> scratch_;
};

}  // namespace mtl
