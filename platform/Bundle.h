// The application's resource folder, standing in for the application bundle.
#pragma once

#include <string>

namespace platform {

// Finds resources by relative name inside one resource folder. The folder is fixed
// when the bundle is made; names are kept as bytes, without Unicode normalisation.
class Bundle {
 public:
  // The bundle of the running application: resourceDirectory() at the time of the call.
  static Bundle mainBundle();

  explicit Bundle(std::string resourcePath);

  // The resource folder, ending with '/'.
  const std::string& resourcePath() const { return _resourcePath; }

  // The absolute path of the entry `name` (a file or a folder) inside `directory`,
  // both relative to the resource folder, or "" when there is no such entry. A name
  // whose ".." components climb out of the resource folder is refused, so no
  // relative name reaches files outside it.
  std::string pathForResource(const std::string& name, const std::string& directory = "") const;

 private:
  std::string _resourcePath;
};

}  // namespace platform
