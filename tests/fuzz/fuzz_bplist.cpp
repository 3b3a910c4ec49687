// The binary property-list reader alone, so every input reaches it, and the
// XML writer on what it accepts.
#include "engine/platform/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Value root;
  if (!engine::readBinaryPropertyList(data, size, &root)) return 0;
  std::string xml;
  if (engine::writePropertyListXml(root, &xml)) {
    engine::Value again;
    engine::readPropertyList(xml.data(), xml.size(), &again);
  }
  return 0;
}
