#include "platform/gpu/TranslationCache.h"

#include <spirv_cross/spirv_cross_c.h>
#include <sys/stat.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <fstream>

#include "platform/AtomicFile.h"
#include "platform/Platform.h"
#include "platform/gpu/TranslationCacheEntry.h"

namespace mtl {
namespace {

// Our own part of the version: raise it with every change to the translator's output.
constexpr uint32_t kTranslatorRevision = 1;

// No shader text comes near this; a bigger file is not read.
constexpr std::streamsize kMaxEntryBytes = 4 << 20;

bool makeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST; }

}  // namespace

// SPIRV-Cross's version as its header tells it, which is the installed
// library's: asking the library would load it at every start, also when every
// shader comes from this cache.
uint32_t TranslationCache::translatorVersion() {
  constexpr uint32_t major = SPVC_C_API_VERSION_MAJOR, minor = SPVC_C_API_VERSION_MINOR,
                     patch = SPVC_C_API_VERSION_PATCH;
  return kTranslatorRevision << 24 | (major & 0xFF) << 16 | (minor & 0xFF) << 8 | (patch & 0xFF);
}

TranslationCache::TranslationCache(std::string directory) : directory_(std::move(directory)) {
  if (!directory_.empty() && directory_.back() != '/') directory_ += '/';
}

TranslationCache& TranslationCache::shared() {
  static TranslationCache cache(platform::cacheDirectory() + "shaders/");
  return cache;
}

std::string TranslationCache::pathOf(int stage, std::string_view glsl) const {
  char name[32];
  std::snprintf(name, sizeof(name), "%016" PRIx64 ".xlat",
                TranslationCacheKey{stage, translatorVersion(), glsl}.hash());
  return directory_ + name;
}

std::optional<std::string> TranslationCache::load(int stage, std::string_view glsl) const {
  if (directory_.empty()) return std::nullopt;
  std::ifstream in(pathOf(stage, glsl), std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const std::streamsize size = in.tellg();
  if (size <= 0 || size > kMaxEntryBytes) return std::nullopt;
  in.seekg(0);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!in.read(bytes.data(), size)) return std::nullopt;
  return decodeTranslationCacheEntry(bytes, {stage, translatorVersion(), glsl});
}

bool TranslationCache::store(int stage, std::string_view glsl, std::string_view translated) const {
  if (directory_.empty()) return false;
  // The application's cache folder may not exist yet when no one has used it.
  const std::string parent = directory_.substr(0, directory_.find_last_of('/', directory_.size() - 2) + 1);
  if (!parent.empty()) makeFolder(parent);
  if (!makeFolder(directory_)) return false;
  const std::string bytes = encodeTranslationCacheEntry({stage, translatorVersion(), glsl}, translated);
  return platform::writeFileAtomically(pathOf(stage, glsl), bytes.data(), bytes.size(), 0600);
}

}  // namespace mtl
