// Linked GL programs kept on disk between runs as the driver's own binaries.
//
// The first program a process compiles starts the driver's GLSL compiler, which
// costs tens of milliseconds before any shader is looked at; a program given back
// as its binary starts nothing. Two kinds of entries, both keyed by the driver's
// name and version as well, so another driver never reads them:
// - a program's binary, keyed by its vertex and fragment sources;
// - a mark that a stage's source compiled, so a library of that source need not
//   compile it to report errors (see Function).
// Entries are stored like translated shaders (TranslationCache): a missing,
// corrupt or stale entry is a miss and is written again; a binary the driver
// refuses is a miss too. Only with a GL context current; a driver without
// program binaries makes every load a miss and every store a no-op.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>

#include "platform/gpu/ShaderReflection.h"
#include "platform/gpu/TranslationCache.h"

namespace mtl {

class ProgramBinaryCache {
 public:
  // A cache in that folder; an empty name makes one that never hits.
  explicit ProgramBinaryCache(std::string directory);
  // The process's cache: programs/ in the application's cache folder.
  static ProgramBinaryCache& shared();

  bool knowsCompiled(ShaderStage stage, std::string_view source) const;
  void rememberCompiled(ShaderStage stage, std::string_view source) const;

  // Makes program from its stored binary; false (program untouched, or left
  // unlinked when the driver refused the binary) on a miss.
  bool loadInto(GLuint program, std::string_view vertex, std::string_view fragment) const;
  // Asks the driver to keep the binary of a program about to be linked.
  void prepareToStore(GLuint program) const;
  // Stores the binary of a linked program prepared so.
  void store(GLuint program, std::string_view vertex, std::string_view fragment) const;

 private:
  bool enabled() const;
  // The driver's name and version, then the given texts: the entries' key.
  static std::string keyOf(std::string_view first, std::string_view second = {});

  TranslationCache files_;
};

}  // namespace mtl
