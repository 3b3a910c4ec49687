/*
 * Reads and writes cache entries under a number for their kind and a text key made of the driver's
 * strings and the shader sources. To fill the cache a caller runs prepareToStore, links the
 * program and then runs store. To use it, loadInto is tried first, and false means the program
 * still has to be compiled and linked. Each lookup and store asks enabled before anything else.
 */
#include "platform/gpu/ProgramBinaryCache.h"

#include "platform/Platform.h"
#include "platform/gpu/ProgramBinaryEntry.h"

namespace mtl {
namespace {

// The entries' stage numbers, apart from the translator's stages.
constexpr int kCompiledMark = 100;  // + the shader stage
constexpr int kProgram = 110;

// glGetString gives null on an error, and a std::string must not be built from null.
const char* glText(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text != nullptr ? text : "";
}

}  // namespace

ProgramBinaryCache::ProgramBinaryCache(std::string directory) : files_(std::move(directory)) {}

ProgramBinaryCache& ProgramBinaryCache::shared() {
  // Built at the first call, so the cache directory is not asked for earlier.
  static ProgramBinaryCache cache(platform::cacheDirectory() + "programs/");
  return cache;
}

bool ProgramBinaryCache::enabled() const {
  // The same driver serves every context of the process.
  static const bool offered = [] {
    // Stays 0 when the driver lacks the feature, as the query would then be an invalid enum.
    GLint formats = 0;
    if (epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary")) {
      glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    }
    return formats > 0;
  }();
  return offered;
}

std::string ProgramBinaryCache::keyOf(std::string_view first, std::string_view second) {
  std::string key = glText(GL_VENDOR);
  key += '\n';
  key += glText(GL_RENDERER);
  key += '\n';
  key += glText(GL_VERSION);
  key += '\n';
  key += first;
  // A separator no source holds, so two pairs never make one key.
  key += '\0';
  key += second;
  return key;
}

bool ProgramBinaryCache::knowsCompiled(ShaderStage stage, std::string_view source) const {
  // Only the entry's presence counts; rememberCompiled stores an empty payload.
  return enabled() && files_.load(kCompiledMark + static_cast<int>(stage), keyOf(source)).has_value();
}

void ProgramBinaryCache::rememberCompiled(ShaderStage stage, std::string_view source) const {
  if (enabled()) files_.store(kCompiledMark + static_cast<int>(stage), keyOf(source), {});
}

bool ProgramBinaryCache::loadInto(GLuint program, std::string_view vertex, std::string_view fragment) const {
  if (!enabled()) return false;
  const auto payload = files_.load(kProgram, keyOf(vertex, fragment));
  if (!payload) return false;
  const auto binary = decodeProgramBinary(*payload);
  if (!binary) return false;
  // A refused binary shows in the link status, not in a return value.
  glProgramBinary(program, binary->format, binary->bytes.data(), static_cast<GLsizei>(binary->bytes.size()));
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  return linked == GL_TRUE;
}

void ProgramBinaryCache::prepareToStore(GLuint program) const {
  // The hint takes effect at the next link, so it must be set before linking.
  if (enabled()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

void ProgramBinaryCache::store(GLuint program, std::string_view vertex, std::string_view fragment) const {
  if (!enabled()) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;
  ProgramBinary binary;
  binary.bytes.resize(static_cast<size_t>(length));
  GLsizei written = 0;
  GLenum format = 0;
  glGetProgramBinary(program, length, &written, &format, binary.bytes.data());
  binary.format = format;
  if (written <= 0) return;
  // The driver may write fewer bytes than the length it reported; the unused tail is not stored.
  binary.bytes.resize(static_cast<size_t>(written));
  files_.store(kProgram, keyOf(vertex, fragment), encodeProgramBinary(binary));
}

}  // namespace mtl
