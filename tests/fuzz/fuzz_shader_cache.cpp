// The on-disk cache of translated shaders: an entry's bytes, then the
// reflection lines at the top of the text an entry yields.
#include <string>
#include <string_view>

#include "platform/gpu/ProgramBinaryEntry.h"
#include "platform/gpu/ShaderReflection.h"
#include "platform/gpu/TranslationCacheEntry.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The GLSL text the seed entry was made for, so sound entries get through.
  const mtl::TranslationCacheKey key{0, 1, "void main() {}"};
  if (const auto text = mtl::decodeTranslationCacheEntry(bytes, key)) {
    halcyfuzz::touch(reinterpret_cast<const unsigned char*>(text->data()), text->size());
  }
  // A program entry's payload: the binary format, then the driver's bytes.
  if (const auto binary = mtl::decodeProgramBinary(bytes)) {
    halcyfuzz::touch(reinterpret_cast<const unsigned char*>(binary->bytes.data()), binary->bytes.size());
  }
  // Cached text reaches the reflection reader whole; so does any input here.
  if (const auto reflection = mtl::ShaderReflection::fromHeader(bytes)) {
    for (const auto* list : {&reflection->inputs, &reflection->uniforms, &reflection->textures}) {
      for (const auto& variable : *list) {
        halcyfuzz::touch(reinterpret_cast<const unsigned char*>(variable.name.data()), variable.name.size());
      }
    }
  }
  return 0;
}
