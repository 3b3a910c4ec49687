// The legacy "UserDefault.xml" file: a root element holding one element per key,
// whose first child node holds the value as text. Values move out of it into the
// defaults store key by key; this class finds and removes single entries.
#pragma once

#include <memory>
#include <string>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace engine {

class LegacyDefaultsFile {
 public:
  explicit LegacyDefaultsFile(std::string path);
  ~LegacyDefaultsFile();

  // Parses the file afresh and finds the first element named key. A file whose root
  // has no element left is deleted here.
  bool lookUp(const char* key);

  // The entry found by lookUp(): whether it has a first child node, and that node's text.
  bool hasText() const;
  std::string text() const;

  // Removes the found entry and writes the document back to the file.
  void removeEntry();

 private:
  std::string _path;
  std::unique_ptr<tinyxml2::XMLDocument> _document;
  tinyxml2::XMLElement* _entry = nullptr;
};

}  // namespace engine
