/*
 * Rewrites shader text in one pass, line by line and word by word, copying whatever is not an
 * identifier unchanged. Each identifier is checked against two tables: one swaps spellings
 * according to the stage, the other marks names to be prefixed. The body is built before the
 * header, since only then is it known which fragment outputs must be declared. originalName takes
 * the prefix off again with the help of the same table.
 */
#include "platform/gpu/GlslEsRewriter.h"

#include <cctype>
#include <string>

namespace mtl {
namespace {

// A whole-word substitution with the spelling for each stage. Where the spelling equals from, the
// word stays as it is in that stage, like gl_FragColor in a vertex shader.
struct Replacement {
  std::string_view from;
  std::string_view vertex;
  std::string_view fragment;
};

// Identifiers whose ES 1.0 meaning is spelled differently in GLSL 4.50.
constexpr Replacement kReplacements[] = {
    {"attribute", "in", "attribute"},
    {"varying", "out", "in"},
    {"texture2D", "texture", "texture"},
    {"texture2DProj", "textureProj", "textureProj"},
    {"texture2DLod", "textureLod", "textureLod"},
    {"texture2DProjLod", "textureProjLod", "textureProjLod"},
    {"textureCube", "texture", "texture"},
    {"textureCubeLod", "textureLod", "textureLod"},
    {"gl_FragColor", "gl_FragColor", kFragmentOutputName},
    {"gl_FragData", "gl_FragData", "xlat_FragData"},
};

// Names free in GLSL ES 1.0 that GLSL 4.50 keeps as keywords or built-in functions
// (the latter would be hidden by a variable of that name, breaking rewritten calls).
constexpr std::string_view kReservedLater[] = {
    "sample", "patch",    "centroid", "smooth",     "layout",      "subroutine",    "buffer",
    "shared", "coherent", "restrict", "readonly",   "writeonly",   "precise",       "uint",
    "uvec2",  "uvec3",    "uvec4",    "resource",   "atomic_uint", "common",        "partition",
    "active", "filter",   "texture",  "textureLod", "textureProj", "textureProjLod"};

constexpr std::string_view kRenamePrefix = "xlat_";

bool isReservedLater(std::string_view word) {
  for (auto reserved : kReservedLater) {
    if (reserved == word) return true;
  }
  return false;
}

// The cast is needed because isalpha and isalnum are undefined for negative values, which a plain
// char can hold for bytes above 0x7F.
bool isIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A directive line ("#version", "#extension") that GLSL 4.50 must not see; it is
// turned into an empty line so that the numbering stays.
bool isDroppedDirective(std::string_view line) {
  // Blanks may stand on both sides of the '#', so "  #  version 100" is found too.
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string_view::npos || line[i] != '#') return false;
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string_view::npos) return false;
  std::string_view word = line.substr(i);
  return word.starts_with("version") || word.starts_with("extension");
}

}  // namespace

std::string rewriteGlslEs(ShaderStage stage, std::string_view source) {
  const bool vertex = stage == ShaderStage::Vertex;
  std::string body;
  body.reserve(source.size() + 64);
  bool usesFragColor = false, usesFragData = false;

  size_t lineStart = 0;
  // The <= gives an empty source, or the empty piece after a final newline, one pass that ends at
  // the break below.
  while (lineStart <= source.size()) {
    size_t lineEnd = source.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = source.size();
    std::string_view line = source.substr(lineStart, lineEnd - lineStart);
    if (!isDroppedDirective(line)) {
      for (size_t i = 0; i < line.size();) {
        // Digits are copied singly, so 1e5 becomes '1' and then the word e5, which neither table
        // holds.
        if (!isIdentifierStart(line[i])) {
          body += line[i++];
          continue;
        }
        size_t j = i + 1;
        while (j < line.size() && isIdentifierChar(line[j])) ++j;
        std::string_view word = line.substr(i, j - i);
        std::string_view out = word;
        for (const auto& r : kReplacements) {
          if (r.from == word) {
            out = vertex ? r.vertex : r.fragment;
            break;
          }
        }
        // The source word is tested, not its replacement: the call texture2D becomes plain
        // texture, while a variable named texture becomes xlat_texture.
        if (isReservedLater(word)) body += kRenamePrefix;
        usesFragColor |= !vertex && word == "gl_FragColor";
        usesFragData |= !vertex && word == "gl_FragData";
        body += out;
        i = j;
      }
    }
    if (lineEnd == source.size()) break;
    body += '\n';
    lineStart = lineEnd + 1;
  }

  std::string result = "#version 450\n";
  if (usesFragColor) result += "layout(location = 0) out vec4 xlat_FragColor;\n";
  if (usesFragData) result += "layout(location = 0) out vec4 xlat_FragData[1];\n";
  result += "#line 1\n";
  result += body;
  return result;
}

std::string originalName(std::string_view name) {
  // Both tests are needed: xlat_sample gives sample, but xlat_FragColor stays whole because
  // FragColor is not in the table.
  if (name.starts_with(kRenamePrefix) && isReservedLater(name.substr(kRenamePrefix.size()))) {
    name.remove_prefix(kRenamePrefix.size());
  }
  return std::string(name);
}

}  // namespace mtl
