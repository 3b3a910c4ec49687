/*
 * Looks up and removes single entries of an XML defaults file. lookUp() parses the file and
 * remembers the matching element, which hasText(), text() and removeEntry() then work on. The
 * element belongs to the parsed document, so each new lookUp() replaces both.
 */
#include "engine/base/LegacyDefaultsFile.h"

#include <sys/stat.h>
#include <tinyxml2.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/base/SystemLog.h"
#include "platform/AtomicFile.h"

namespace engine {
namespace {

bool isRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string readText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

LegacyDefaultsFile::LegacyDefaultsFile(std::string path) : _path(std::move(path)) {}

LegacyDefaultsFile::~LegacyDefaultsFile() = default;

bool LegacyDefaultsFile::lookUp(const char* key) {
  // Dropped before the document, which owns the element it points to.
  _entry = nullptr;
  _document.reset();
  if (!key || !isRegularFile(_path)) return false;

  std::string text = readText(_path);
  if (text.empty()) {
    systemLog("can not read xml file");
    return false;
  }
  _document = std::make_unique<tinyxml2::XMLDocument>();
  _document->Parse(text.data(), text.size());
  tinyxml2::XMLElement* root = _document->Error() ? nullptr : _document->RootElement();
  if (!root) {
    systemLog("read root node error");
    return false;
  }
  // A root without child elements has nothing left to hand over. Removing the last entry writes
  // such a file, and the next lookUp() with a key deletes it.
  if (!root->FirstChildElement()) {
    std::remove(_path.c_str());
    return false;
  }
  // With duplicate names the first element wins; once it is removed, a later lookUp() finds the
  // next.
  for (tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (std::string(e->Name()) == key) {
      _entry = e;
      return true;
    }
  }
  return false;
}

bool LegacyDefaultsFile::hasText() const { return _entry && _entry->FirstChild(); }

std::string LegacyDefaultsFile::text() const {
  const char* value = hasText() ? _entry->FirstChild()->Value() : nullptr;
  return value ? value : "";
}

void LegacyDefaultsFile::removeEntry() {
  if (!_entry) return;
  _entry->Parent()->DeleteChild(_entry);
  // DeleteChild() has freed the element, so a second removeEntry() must find null and do nothing.
  _entry = nullptr;
  tinyxml2::XMLPrinter printer(nullptr, false);
  _document->Print(&printer);
  // CStrSize() counts the terminating zero, which must not reach the file.
  platform::writeFileAtomically(_path,
                                std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1)));
}

}  // namespace engine
