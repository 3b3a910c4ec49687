/*
 * Turns the JSON text of a sound's side file into values, through two readers of different
 * strictness. readSoundSideFile takes whatever it can use and leaves defaults for the rest, while
 * readSoundSampleCache tells its caller when the sample list is missing or damaged. Both parse
 * with parseJson, and neither keeps state between calls.
 */
#include "sound/PESoundSideFile.h"

#include <cstdlib>

#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"
#include "utils/PEPathUtils.h"

PESoundSideFile readSoundSideFile(const std::string& text) {
  PESoundSideFile side;
  const picojson::value json = parseJson(text);
  if (!json.is<picojson::object>()) return side;
  side.object = json.get<picojson::object>();
  const auto samples = side.object.find("samples");
  if (samples != side.object.end() && samples->second.is<picojson::array>()) {
    for (const picojson::value& sample : samples->second.get<picojson::array>()) {
      // An element of another kind is still taken through its text; one that does not start with a
      // number becomes 0, so later samples keep their positions.
      side.samples.push_back(std::strtof(sample.to_str().c_str(), nullptr));
    }
  }
  const auto decoded = side.object.find("decoded");
  // The text "1" gives true; "0" and "true" both give false, since strtol returns 0 for a word
  // without digits.
  if (decoded != side.object.end())
    side.decoded = std::strtol(decoded->second.to_str().c_str(), nullptr, 10) != 0;
  const auto resource = side.object.find("resource");
  if (resource != side.object.end() && resource->second.is<std::string>()) {
    const std::string& name = resource->second.get<std::string>();
    // The file lies in a project that may come from anywhere: its name must
    // not lead out of the bundle.
    if (isRelativePathInside(name)) {
      side.resource = name;
    } else if (!name.empty()) {
      PELog("PESound: resource name refused: %s", name.c_str());
    }
  }
  return side;
}

bool readSoundSampleCache(const std::string& text, std::vector<float>* samples, bool* decoded,
                          bool* listFound) {
  if (listFound != nullptr) *listFound = false;
  const picojson::value json = parseJson(text);
  if (!json.is<picojson::object>()) {
    PELog("json is null");
    return false;
  }
  const picojson::object& object = json.get<picojson::object>();
  const auto list = object.find("samples");
  if (list == object.end() || !list->second.is<picojson::array>()) {
    PELog("no samples");
    return false;
  }
  if (listFound != nullptr) *listFound = true;
  // Up to here the caller's values are untouched, so a text without a list leaves what it already
  // held.
  samples->clear();
  *decoded = false;
  const auto flag = object.find("decoded");
  if (flag != object.end() && flag->second.is<std::string>())
    *decoded = std::strtol(flag->second.get<std::string>().c_str(), nullptr, 10) != 0;
  for (const picojson::value& element : list->second.get<picojson::array>()) {
    // Parsed numbers are texts; anything else means the file was damaged.
    if (!element.is<std::string>()) {
      PELog("json is corrupted");
      return false;
    }
    samples->push_back(std::strtof(element.get<std::string>().c_str(), nullptr));
  }
  return true;
}
