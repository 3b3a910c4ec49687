// Animation property lists: any bytes through the property-list readers, and
// whatever dictionary comes out through the animation list reader.
#include "engine/2d/AnimationListReader.h"
#include "engine/platform/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Value root;
  if (!engine::readPropertyList(reinterpret_cast<const char*>(data), size, &root)) return 0;
  if (root.getType() != engine::Value::Type::MAP) return 0;
  const engine::AnimationListReader::Contents contents = engine::AnimationListReader::read(root.asValueMap());
  // Read every record back, so the sanitizers see each string and map.
  volatile size_t sink = contents.spriteSheets.size();
  for (const auto& description : contents.animations) {
    sink = sink + description.name.size() + description.loops;
    for (const auto& entry : description.entries)
      sink = sink + entry.spriteFrame.size() + entry.userInfo.size();
  }
  return 0;
}
