/*
 * Turns an animation property list into plain descriptions without touching any cache. read checks
 * the outer layout, collects the sheet names and picks the reader for the format; each reader
 * walks the "animations" dictionary and skips what does not fit. Lists and dictionaries must be of
 * the right kind to count, while scalars are converted leniently.
 */
#include "engine/2d/AnimationListReader.h"

#include <algorithm>

namespace engine {

namespace {

// The entry of the map under key when it holds a value of that kind, else null.
const Value* entryOfType(const ValueMap& map, const char* key, Value::Type type) {
  const auto found = map.find(key);
  if (found == map.end() || found->second.getType() != type) return nullptr;
  // Points into the caller's map, so the result is usable only while that map lives unchanged.
  return &found->second;
}

const ValueMap* mapEntry(const ValueMap& map, const char* key) {
  const Value* value = entryOfType(map, key, Value::Type::MAP);
  return value != nullptr ? &value->asValueMap() : nullptr;
}

const ValueVector* vectorEntry(const ValueMap& map, const char* key) {
  const Value* value = entryOfType(map, key, Value::Type::VECTOR);
  return value != nullptr ? &value->asValueVector() : nullptr;
}

// Scalars convert from numbers, booleans and strings alike; a missing key
// gives the null value, which converts to 0, false or "".
const Value& scalarEntry(const ValueMap& map, const char* key) {
  const auto found = map.find(key);
  if (found == map.end()) return Value::Null;
  // A container under a scalar key is treated like a missing key.
  switch (found->second.getType()) {
    case Value::Type::VECTOR:
    case Value::Type::MAP:
    case Value::Type::INT_KEY_MAP:
      return Value::Null;
    default:
      return found->second;
  }
}

}  // namespace

AnimationListReader::Contents AnimationListReader::read(const ValueMap& dictionary) {
  Contents contents;
  const ValueMap* animations = mapEntry(dictionary, "animations");
  if (animations == nullptr) return contents;
  // Without "properties" the format stays as Contents sets it and no sheets are listed. With it,
  // both a list of sheets and a format are required, or the whole dictionary is given up.
  if (dictionary.count("properties") != 0) {
    const ValueMap* properties = mapEntry(dictionary, "properties");
    const ValueVector* sheets = properties != nullptr ? vectorEntry(*properties, "spritesheets") : nullptr;
    // A non-null sheets implies non-null properties, so the second test may dereference it.
    if (sheets == nullptr || properties->count("format") == 0) return contents;
    contents.format = scalarEntry(*properties, "format").asInt();
    for (const Value& sheet : *sheets) {
      if (sheet.getType() == Value::Type::STRING) contents.spriteSheets.push_back(sheet.asString());
    }
  }
  // Set for any format number: with a format of 3, say, the sheets are still handed back but no
  // animations are.
  contents.readable = true;
  if (contents.format == 1) {
    contents.animations = readFormat1(*animations);
  } else if (contents.format == 2) {
    contents.animations = readFormat2(*animations);
  }
  return contents;
}

std::vector<AnimationListReader::Description> AnimationListReader::readFormat1(const ValueMap& animations) {
  std::vector<Description> read;
  for (const auto& [name, description] : animations) {
    if (description.getType() != Value::Type::MAP) continue;
    const ValueMap& animation = description.asValueMap();
    const ValueVector* frameNames = vectorEntry(animation, "frames");
    // The delay has only to be present; its value may be a number or a string such as "0.1".
    if (frameNames == nullptr || frameNames->empty() || animation.count("delay") == 0) continue;
    Description made;
    made.name = name;
    made.delayPerUnit = scalarEntry(animation, "delay").asFloat();
    for (const Value& frameName : *frameNames) {
      // Each name lasts one unit, so two names with a delay of 0.25 make a pass of 0.5 seconds.
      // Names that are not strings are skipped, which can leave a description without entries.
      if (frameName.getType() == Value::Type::STRING)
        made.entries.push_back({frameName.asString(), 1.0f, {}});
    }
    read.push_back(std::move(made));
  }
  return read;
}

std::vector<AnimationListReader::Description> AnimationListReader::readFormat2(const ValueMap& animations) {
  std::vector<Description> read;
  for (const auto& [name, description] : animations) {
    if (description.getType() != Value::Type::MAP) continue;
    const ValueMap& animation = description.asValueMap();
    const ValueVector* entries = vectorEntry(animation, "frames");
    if (entries == nullptr || entries->empty()) continue;
    Description made;
    made.name = name;
    for (const Value& entryValue : *entries) {
      if (entryValue.getType() != Value::Type::MAP) continue;
      const ValueMap& entry = entryValue.asValueMap();
      const ValueMap* notification = mapEntry(entry, "notification");
      // A missing "delayUnits" gives 0 units, so the entry adds nothing to the length of the pass.
      // The notification becomes the entry's user data and is empty when absent.
      made.entries.push_back({scalarEntry(entry, "spriteframe").asString(),
                              scalarEntry(entry, "delayUnits").asFloat(),
                              notification != nullptr ? *notification : ValueMap{}});
    }
    made.delayPerUnit = scalarEntry(animation, "delayPerUnit").asFloat();
    // A negative count from the file would wrap round to billions of passes.
    made.loops = animation.count("loops") != 0
                     ? static_cast<uint32_t>(std::max(0, scalarEntry(animation, "loops").asInt()))
                     : 1u;
    made.restoreOriginalFrame = scalarEntry(animation, "restoreOriginalFrame").asBool();
    read.push_back(std::move(made));
  }
  return read;
}

}  // namespace engine
