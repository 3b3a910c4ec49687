// A pose's metadata file: the object read from it, the resource name it may
// supply, and the file written back with a new name as poses do.
#include <string>

#include "stage/PEPoseMetadata.h"
#include "utils/PEPathUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  picojson::object metadata = parsePoseMetadata(text);
  const std::string name = storedPoseResource(metadata);
  // A name handed out is always one that stays inside its folder.
  if (!name.empty() && !isRelativePathInside(name)) __builtin_trap();
  if (!hasStoredPoseResource(metadata)) metadata["resource"] = picojson::value(std::string("sea.png"));
  picojson::value(metadata).serialize();
  return 0;
}
