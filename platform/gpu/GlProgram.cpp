/*
 * Builds a GL program for a function pair and feeds it uniforms from Metal-packed bytes. link
 * tries the cached driver binary first and compiles and links only when that is refused; either
 * way it then looks up the uniforms and fixes the texture units once. After that, uploadUniforms
 * compares each slot with the bytes last sent and passes the changed ones to send, which repacks
 * them if needed and picks the glUniform call.
 */
#include "platform/gpu/GlProgram.h"

#include <cstring>

#include "platform/gpu/Function.h"
#include "platform/gpu/GlInfoLog.h"
#include "platform/gpu/GlResources.h"
#include "platform/gpu/MetalPacking.h"
#include "platform/gpu/ProgramBinaryCache.h"

namespace mtl {
namespace {

using MatrixUpload = void (*)(GLint, GLsizei, GLboolean, const GLfloat*);

// glUniformMatrix{columns}x{rows}fv, indexed [columns - 2][rows - 2].
MatrixUpload matrixUpload(int columns, int rows) {
  // Both arguments must lie in 2 to 4. Four columns of three rows pick table[2][1], which is
  // glUniformMatrix4x3fv.
  static const MatrixUpload table[3][3] = {
      {[](GLint l, GLsizei n, GLboolean t, const GLfloat* v) { glUniformMatrix2fv(l, n, t, v); },
       [](GLint l, GLsizei n, GLboolean t, const GLfloat* v) { glUniformMatrix2x3fv(l, n, t, v); },
       [](GLint l, GLsizei n, GLboolean t, const GLfloat* v) { glUniformMatrix2x4fv(l, n, t, v); }},
      {[](GLint l, GLsizei n, GLboolean t, const GLfloat* v) { glUniformMatrix3x2fv(l, n, t, v); },
       [](GLint l, GLsizei n, GLboolean t, const GLfloat* v) { glUniformMatrix3fv(l, n, t, v); },
       [](GLint l, GLsizei n, GLboolean t, const GLfloat* v) { glUniformMatrix3x4fv(l, n, t, v); }},
      {[](GLint l, GLsizei n, GLboolean t, const GLfloat* v) { glUniformMatrix4x2fv(l, n, t, v); },
       [](GLint l, GLsizei n, GLboolean t, const GLfloat* v) { glUniformMatrix4x3fv(l, n, t, v); },
       [](GLint l, GLsizei n, GLboolean t, const GLfloat* v) { glUniformMatrix4fv(l, n, t, v); }},
  };
  return table[columns - 2][rows - 2];
}

// The three pointers view the same bytes, and the type decides which one is used. Anything that is
// neither Float nor Int goes out as unsigned, and a size outside 1 to 4 sends nothing.
void sendVectors(ShaderBasicType type, int size, GLint location, GLsizei count, const void* data) {
  const auto* f = static_cast<const GLfloat*>(data);
  const auto* i = static_cast<const GLint*>(data);
  const auto* u = static_cast<const GLuint*>(data);
  switch (type) {
    case ShaderBasicType::Float:
      if (size == 1) glUniform1fv(location, count, f);
      if (size == 2) glUniform2fv(location, count, f);
      if (size == 3) glUniform3fv(location, count, f);
      if (size == 4) glUniform4fv(location, count, f);
      break;
    case ShaderBasicType::Int:
      if (size == 1) glUniform1iv(location, count, i);
      if (size == 2) glUniform2iv(location, count, i);
      if (size == 3) glUniform3iv(location, count, i);
      if (size == 4) glUniform4iv(location, count, i);
      break;
    default:
      if (size == 1) glUniform1uiv(location, count, u);
      if (size == 2) glUniform2uiv(location, count, u);
      if (size == 3) glUniform3uiv(location, count, u);
      if (size == 4) glUniform4uiv(location, count, u);
      break;
  }
}

// Reads the link status, not a compile status, and writes error only on failure.
bool compileLog(GLuint program, std::string& error) {
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return true;
  error = "program link failed: " + glInfoLog(program, glGetProgramiv, glGetProgramInfoLog);
  return false;
}

}  // namespace

std::shared_ptr<GlProgram> GlProgram::link(const Function& vertex, const Function& fragment,
                                           std::string& error) {
  const ProgramBinaryCache& binaries = ProgramBinaryCache::shared();
  GLuint name = glCreateProgram();
  if (!binaries.loadInto(name, vertex.source(), fragment.source())) {
    // A refused binary may leave the program in any state: start again.
    glDeleteProgram(name);
    name = glCreateProgram();
    const GLuint vertexShader = vertex.glShader(), fragmentShader = fragment.glShader();
    if (vertexShader == 0 || fragmentShader == 0) {
      glDeleteProgram(name);
      error = "shader compile failed: " + (vertexShader == 0 ? vertex.compileLog() : fragment.compileLog());
      return nullptr;
    }
    binaries.prepareToStore(name);
    glAttachShader(name, vertexShader);
    glAttachShader(name, fragmentShader);
    glLinkProgram(name);
    // The linked program keeps its own code. Once detached, a shader is freed as soon as its
    // Function deletes it, instead of lingering until the program goes.
    glDetachShader(name, vertexShader);
    glDetachShader(name, fragmentShader);
    if (!compileLog(name, error)) {
      glDeleteProgram(name);
      return nullptr;
    }
    binaries.store(name, vertex.source(), fragment.source());
  }
  // From here the GlProgram owns the name and deletes it; the failure paths above had to do so
  // themselves.
  auto program = std::make_shared<GlProgram>(name);

  GLint previous = 0;
  // glUniform calls act on the program in use, so bindTextureUnits needs this one current. The
  // previous program is put back so that a link in the middle of encoding leaves that binding as
  // it was.
  glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
  glUseProgram(name);
  // uploadUniforms indexes stages_ by the ShaderStage value, so these two indices must agree with
  // the enum.
  program->findUniforms(vertex.reflection(), program->stages_[0]);
  program->findUniforms(fragment.reflection(), program->stages_[1]);
  program->bindTextureUnits(vertex.reflection(), GlResources::kVertexTextureUnitBase);
  program->bindTextureUnits(fragment.reflection(), 0);
  glUseProgram(static_cast<GLuint>(previous));
  return program;
}

GlProgram::~GlProgram() { glDeleteProgram(name_); }

void GlProgram::findUniforms(const ShaderReflection& reflection, StageUniforms& out) {
  for (const auto& v : reflection.uniforms) {
    GLint location = glGetUniformLocation(name_, v.bindingName.c_str());
    // Uniforms the shader never reads are optimised away by the GL compiler.
    if (location < 0) continue;
    size_t size = metalLayout(v.vectorSize, v.matrixSize, v.arraySize).size;
    // The two locations differ: the first is GL's handle for the uniform, while v.location is its
    // byte offset in the stage's block.
    out.slots.push_back({location, v, static_cast<size_t>(v.location), size});
  }
  // uploadUniforms copies into sent at each slot's offset, so the block size must cover every
  // slot. The valid flags start false because the zeros in sent were never sent: without them, a
  // first value of all zeros would be taken for unchanged.
  out.sent.assign(reflection.uniformBlockSize, 0);
  out.valid.assign(out.slots.size(), false);
}

void GlProgram::bindTextureUnits(const ShaderReflection& reflection, GLint firstUnit) {
  for (const auto& t : reflection.textures) {
    GLint location = glGetUniformLocation(name_, t.bindingName.c_str());
    if (location < 0) continue;
    std::vector<GLint> units(static_cast<size_t>(t.arraySize > 0 ? t.arraySize : 1));
    // Array elements take consecutive units: a vertex array of two at location 3 gets units 16 + 3
    // = 19 and 20.
    for (size_t i = 0; i < units.size(); ++i) units[i] = firstUnit + t.location + static_cast<GLint>(i);
    glUniform1iv(location, static_cast<GLsizei>(units.size()), units.data());
  }
}

void GlProgram::uploadUniforms(ShaderStage stage, const uint8_t* bytes, size_t length) {
  StageUniforms& s = stages_[static_cast<int>(stage)];
  for (size_t i = 0; i < s.slots.size(); ++i) {
    const Slot& slot = s.slots[i];
    // A slot that does not fit wholly in the given bytes is skipped and keeps its last value:
    // offset 16 with size 64 needs a length of at least 80.
    if (slot.offset + slot.size > length) continue;
    const uint8_t* data = bytes + slot.offset;
    if (s.valid[i] && std::memcmp(s.sent.data() + slot.offset, data, slot.size) == 0) continue;
    send(slot, data);
    // Recorded per slot right after sending, so that sent mirrors what the GL program holds.
    std::memcpy(s.sent.data() + slot.offset, data, slot.size);
    s.valid[i] = true;
  }
}

void GlProgram::send(const Slot& slot, const uint8_t* data) {
  const ShaderVariable& v = slot.variable;
  const int rows = v.vectorSize;
  const int columns = v.matrixSize;
  const int count = v.arraySize > 0 ? v.arraySize : 1;
  const void* source = data;
  // Metal pads every three-component row to four; GL wants them packed.
  if (rows == 3) {
    // Each vector takes 16 bytes in the source and 12 here. An array of two matrices with four
    // columns of three rows is 8 vectors: 128 bytes in, 24 floats out. memcpy keeps the bits as
    // they are, so integer vectors also pass intact through the float buffer.
    const int vectors = count * columns;
    scratch_.resize(static_cast<size_t>(vectors) * 3);
    for (int i = 0; i < vectors; ++i) std::memcpy(&scratch_[static_cast<size_t>(i) * 3], data + i * 16, 12);
    source = scratch_.data();
  }
  if (columns >= 2) {
    // GL_FALSE means no transposing: the data already lies column by column.
    matrixUpload(columns, rows)(slot.location, count, GL_FALSE, static_cast<const GLfloat*>(source));
  } else {
    sendVectors(v.basicType, rows, slot.location, count, source);
  }
}

}  // namespace mtl
