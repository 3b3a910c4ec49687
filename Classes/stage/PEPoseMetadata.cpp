#include "stage/PEPoseMetadata.h"

#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"
#include "utils/PEPathUtils.h"

picojson::object parsePoseMetadata(const std::string& text) {
  picojson::value json = parseJson(text);
  return json.is<picojson::object>() ? json.get<picojson::object>() : picojson::object();
}

bool hasStoredPoseResource(const picojson::object& metadata) {
  auto stored = metadata.find("resource");
  return stored != metadata.end() && stored->second.is<std::string>();
}

std::string storedPoseResource(const picojson::object& metadata) {
  if (!hasStoredPoseResource(metadata)) return "";
  const std::string& name = metadata.at("resource").get<std::string>();
  return isAcceptedPoseResource(name) ? name : "";
}

bool isAcceptedPoseResource(const std::string& name) {
  // Names come from project and metadata files: only names that stay inside the
  // bundle's "custom/" folder and the caches' "custom/" folder count.
  if (name.empty() || isRelativePathInside(name)) return true;
  PELog("PEPoseImage: resource name refused: %s", name.c_str());
  return false;
}
