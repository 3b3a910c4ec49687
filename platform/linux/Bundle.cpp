// Resource lookup inside the resource folder beside the executable.
#include "platform/Bundle.h"

#include <sys/stat.h>

#include <utility>
#include <vector>

#include "platform/Platform.h"

namespace platform {
namespace {

// Folds "." and ".." away; false when a ".." would leave the folder the name is
// relative to. "a/../b" stays inside and becomes "b".
bool normaliseInside(const std::string& relative, std::string* out) {
  std::vector<std::string> parts;
  size_t start = 0;
  // "<=" lets the piece after the last slash through even when it is empty. The last piece sets
  // start to size + 1, which ends the loop.
  while (start <= relative.size()) {
    size_t slash = relative.find('/', start);
    if (slash == std::string::npos) slash = relative.size();
    std::string part = relative.substr(start, slash - start);
    if (part == "..") {
      // Nothing is left to step back over: "a/../../b" fails at its second "..".
      if (parts.empty()) return false;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(std::move(part));
    }
    start = slash + 1;
  }
  out->clear();
  for (const std::string& part : parts) {
    if (!out->empty()) out->push_back('/');
    out->append(part);
  }
  return true;
}

}  // namespace

Bundle Bundle::mainBundle() { return Bundle(resourceDirectory()); }

Bundle::Bundle(std::string resourcePath) : _resourcePath(std::move(resourcePath)) {
  // The slash lets pathForResource() simply append. An empty path stays empty, as a slash would
  // turn it into the root folder.
  if (!_resourcePath.empty() && _resourcePath.back() != '/') _resourcePath.push_back('/');
}

std::string Bundle::pathForResource(const std::string& name, const std::string& directory) const {
  // Names are relative to the resource folder, so absolute ones are refused.
  if (name.empty() || name.front() == '/' || (!directory.empty() && directory.front() == '/')) return "";
  std::string joined = directory;
  if (!joined.empty() && joined.back() != '/') joined.push_back('/');
  joined += name;
  std::string inside;
  // Names such as "." or "a/.." fold to nothing; they mean the folder itself, not a resource in
  // it.
  if (!normaliseInside(joined, &inside) || inside.empty()) return "";
  std::string path = _resourcePath + inside;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return "";
  return path;
}

}  // namespace platform
