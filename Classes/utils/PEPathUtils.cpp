/*
 * Takes paths apart and checks them purely as text, without touching the file system.
 */
#include "utils/PEPathUtils.h"

#include <algorithm>
#include <cstdint>

#include "utils/PEStringUtils.h"
#include "utils/PEUrl.h"

std::string getDirectoryName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

std::string getFileName(const std::string& path, const std::string& suffix) {
  // A file URL names its file in its path; a query or fragment is no part of it.
  PEUrl url(path);
  const std::string& whole = url.valid ? url.path : path;
  size_t slash = whole.rfind('/');
  std::string name = slash == std::string::npos ? whole : whole.substr(slash + 1);
  // A name equal to the suffix becomes empty.
  if (!suffix.empty() && endsWith(name, suffix)) name.erase(name.size() - suffix.size());
  return name;
}

std::string getFileExtension(const std::string& path) {
  // Going through the file name keeps a dot in a folder from counting: "a.b/c" has no extension,
  // while ".png" is all extension.
  std::string name = getFileName(path);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : name.substr(dot);
}

std::string sanitizeFileName(const std::string& name) {
  static const char* const kForbidden[] = {"<", ">", ":", "*", "?", "\"", "'", "/", "\\", "|", "\r", "\n"};
  std::string result = name;
  for (const char* character : kForbidden) result = replaceAll(result, character, "");
  return result;
}

std::string toForwardSlashes(const std::string& path) {
  std::string result = path;
  std::replace(result.begin(), result.end(), '\\', '/');
  return result;
}

std::string toBackslashes(const std::string& path) {
  std::string result = path;
  std::replace(result.begin(), result.end(), '/', '\\');
  return result;
}

bool isPathInside(const std::filesystem::path& root, const std::filesystem::path& path) {
  // A trailing '/' would count as one more, empty, component.
  const std::filesystem::path base = root.has_filename() ? root : root.parent_path();
  auto rootPart = base.begin();
  auto pathPart = path.begin();
  // Whole components are compared, so "/a/bc" is not inside "/a/b" although the text begins alike.
  // The end of the path is tested before its iterator is read, which also rejects a path shorter
  // than the root.
  for (; rootPart != base.end(); ++rootPart, ++pathPart) {
    if (pathPart == path.end() || *rootPart != *pathPart) return false;
  }
  return true;
}

bool isRelativePathInside(const std::string& name) {
  if (name.empty() || name[0] == '/') return false;
  for (const std::string& component : split(name, '/', INT32_MAX)) {
    // Only a component that is exactly ".." is refused; "a..b" passes.
    if (component == "..") return false;
  }
  return true;
}
