// The parsed description of a bitmap font (a BMFont .fnt file, in its text or
// its binary "BMF" form): glyph records, kerning pairs, line height, the size
// the font was drawn at and the full path of its page image.
//
// The readers of both forms live in BMFontConfigurationParsing.cpp and touch
// no file themselves, so they can be driven with arbitrary bytes.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/2d/BMFontDef.h"
#include "engine/2d/BMFontPadding.h"
#include "engine/base/Ref.h"

namespace engine {

class BMFontConfiguration : public Ref {
 public:
  // Null when the file is missing, empty or starts with a NUL; autoreleased otherwise.
  static BMFontConfiguration* create(const std::string& fntFile);

  BMFontConfiguration() = default;
  ~BMFontConfiguration() override;
  BMFontConfiguration(const BMFontConfiguration&) = delete;
  BMFontConfiguration& operator=(const BMFontConfiguration&) = delete;

  bool initWithFntFile(const std::string& fntFile);

  // A new character set (owned by the caller) read from the file, or null.
  std::set<unsigned int>* parseConfigFile(const std::string& fntFile);
  // Readers of the two forms; each returns a new character set.
  std::set<unsigned int>* parseTextConfigFile(const std::string& contents, const std::string& fntFile);
  std::set<unsigned int>* parseBinaryConfigFile(const unsigned char* data, size_t size, const std::string& fntFile);

  // One line of the text form each.
  void parseInfoArguments(const std::string& line);
  void parseCommonArguments(const std::string& line);
  void parseImageFileName(const std::string& line, const std::string& fntFile);
  int parseCharacterDefinition(const std::string& line);
  void parseKerningEntry(const std::string& line);

  std::set<unsigned int>* getCharacterSet() const { return _characterSet; }
  const std::string& getAtlasName() const { return _atlasName; }

  void purgeFontDefDictionary() { _fontDefDictionary.clear(); }
  void purgeKerningDictionary() { _kerningDictionary.clear(); }

  std::string description() const;

  std::unordered_map<unsigned int, BMFontDef> _fontDefDictionary;
  int _commonHeight = 0;
  BMFontPadding _padding;
  std::string _atlasName;
  std::unordered_map<uint64_t, int> _kerningDictionary;
  std::set<unsigned int>* _characterSet = nullptr;
  int _fontSize = 0;

 private:
  // The page image's full path: its name taken next to the description file.
  static std::string pagePath(const std::string& name, const std::string& fntFile);
};

}  // namespace engine
