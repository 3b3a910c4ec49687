/*
 * Loads a bitmap font description by reading the whole file into memory and choosing a reader by
 * its first bytes: "BMF" selects the binary one, anything else but a NUL the text one. create goes
 * through initWithFntFile, which keeps the character set parseConfigFile returns; a null set
 * counts as failure, and the new object is deleted instead of being autoreleased.
 */
#include "engine/2d/BMFontConfiguration.h"

#include <new>

#include "engine/base/StringUtils.h"
#include "engine/platform/FileUtils.h"

namespace engine {

BMFontConfiguration* BMFontConfiguration::create(const std::string& fntFile) {
  auto* configuration = new (std::nothrow) BMFontConfiguration();
  if (configuration == nullptr) return nullptr;
  if (!configuration->initWithFntFile(fntFile)) {
    delete configuration;
    return nullptr;
  }
  configuration->autorelease();
  return configuration;
}

bool BMFontConfiguration::initWithFntFile(const std::string& fntFile) {
  _characterSet = parseConfigFile(fntFile);
  return _characterSet != nullptr;
}

std::set<unsigned int>* BMFontConfiguration::parseConfigFile(const std::string& fntFile) {
  const std::string contents = FileUtils::getInstance()->getStringFromFile(fntFile);
  if (contents.empty()) return nullptr;
  if (contents.size() >= 3 && contents.compare(0, 3, "BMF") == 0) {
    // The pointer leads into the local string, so the reader must not keep it after returning.
    return parseBinaryConfigFile(reinterpret_cast<const unsigned char*>(contents.data()), contents.size(), fntFile);
  }
  // Reading the first byte relies on the empty check above.
  if (contents[0] == '\0') return nullptr;
  return parseTextConfigFile(contents, fntFile);
}

std::string BMFontConfiguration::pagePath(const std::string& name, const std::string& fntFile) {
  return FileUtils::getInstance()->fullPathNextToFile(name, fntFile);
}

std::string BMFontConfiguration::description() const {
  return StringUtils::format("<BMFontConfiguration = %08zX | Glphys:%d Kernings:%d | Image = %s>",
                             reinterpret_cast<size_t>(this), static_cast<int>(_fontDefDictionary.size()),
                             static_cast<int>(_kerningDictionary.size()), _atlasName.c_str());
}

}  // namespace engine
