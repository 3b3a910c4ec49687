/*
 * Resolves names and reads whole files through the standard library, reporting failure as an empty
 * result or false instead of throwing file-system errors.
 */
#include "engine/renderer/ImageFileAccess.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace engine::ImageFileAccess {

std::string fullPathForFilename(const std::string& filename) {
  if (filename.empty()) return {};
  if (filename.front() == '/') return filename;
  std::error_code error;
  // Directories and other non-regular files count as missing; the error-code overload keeps a
  // failed query from throwing.
  if (!std::filesystem::is_regular_file(filename, error)) return {};
  return std::filesystem::absolute(filename, error).string();
}

bool isFileExist(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::vector<unsigned char> getDataFromFile(const std::string& path) {
  std::vector<unsigned char> bytes;
  if (path.empty()) return bytes;
  // The deleter closes the file on every return below.
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return bytes;
  unsigned char chunk[65536];
  size_t read = 0;
  while ((read = std::fread(chunk, 1, sizeof(chunk), file.get())) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + read);
  }
  // A read error drops the part already read, so callers never take a truncated file for a whole
  // one.
  if (std::ferror(file.get())) bytes.clear();
  return bytes;
}

std::string getFileExtension(const std::string& path) {
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos) return {};
  std::string extension = path.substr(dot);
  // tolower needs a value in the unsigned char range, hence the lambda's parameter type: ".PNG"
  // becomes ".png".
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

std::string getSuitableFOpen(const std::string& path) { return path; }

}  // namespace engine::ImageFileAccess
