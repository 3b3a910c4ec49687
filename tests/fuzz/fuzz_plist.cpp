// Property lists in either encoding (the first bytes pick it), and the XML
// writer on whatever the readers accept, read back again.
#include "engine/platform/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Value root;
  if (!engine::readPropertyList(reinterpret_cast<const char*>(data), size, &root)) return 0;
  std::string xml;
  if (engine::writePropertyListXml(root, &xml)) {
    engine::Value again;
    engine::readPropertyList(xml.data(), xml.size(), &again);
  }
  return 0;
}
