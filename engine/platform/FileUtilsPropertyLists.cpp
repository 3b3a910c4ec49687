// The property-list operations every form of the file service shares: the writers
// (always our XML writer, written atomically) and the base answers of the readers.
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"
#include "platform/AtomicFile.h"

namespace engine {
namespace {

// The path is taken as given, without the file-system form, as the writer did.
bool writeXml(const Value& root, const std::string& fullPath) {
  std::string xml;
  return writePropertyListXml(root, &xml) && platform::writeFileAtomically(fullPath, xml.data(), xml.size());
}

}  // namespace

ValueMap FileUtils::getValueMapFromFile(const std::string&) { return {}; }

ValueMap FileUtils::getValueMapFromData(const char*, int) { return {}; }

ValueVector FileUtils::getValueVectorFromFile(const std::string&) { return {}; }

bool FileUtils::writeDictionaryToFile(ValueMap&, const std::string&) { return false; }

void FileUtils::dropNullsFromMap(ValueMap&) {}

void FileUtils::dropNullsFromVector(ValueVector&) {}

// The caller's map loses its null values, nested ones included, before the write.
bool FileUtils::writeValueMapToFile(ValueMap& dict, const std::string& fullPath) {
  dropNullsFromMap(dict);
  return writeXml(Value(dict), fullPath);
}

// Null elements stay, so a vector holding one fails to write.
bool FileUtils::writeValueVectorToFile(const ValueVector& vecData, const std::string& fullPath) {
  return writeXml(Value(vecData), fullPath);
}

}  // namespace engine
