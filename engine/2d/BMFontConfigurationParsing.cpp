// The readers of both forms of a bitmap-font description. They see only the
// bytes handed to them; the page image's name is resolved by pagePath().
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/2d/BMFontConfiguration.h"

namespace engine {

namespace {

// Text lines longer than this are cut to it.
constexpr size_t kMaxLine = 511;
// A page image name in the text form holds at most this many characters.
constexpr size_t kMaxPageName = 254;

// The text after key, searched from `from`; null when the key is not there.
const char* valueAfter(const std::string& line, const char* key, size_t from = 0) {
  const size_t at = line.find(key, from);
  return at == std::string::npos ? nullptr : line.c_str() + at + std::strlen(key);
}

// Where a value found by valueAfter starts, for searching the next key from there.
size_t offsetOf(const std::string& line, const char* value) { return static_cast<size_t>(value - line.c_str()); }

bool startsWith(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t kerningKey(uint32_t first, uint32_t second) { return (static_cast<uint64_t>(first) << 32) | second; }

enum BlockType : unsigned char { kInfo = 1, kCommon = 2, kPages = 3, kChars = 4, kKerningPairs = 5 };
constexpr size_t kCharRecordSize = 20;
constexpr size_t kKerningRecordSize = 10;

}  // namespace

BMFontConfiguration::~BMFontConfiguration() {
  purgeFontDefDictionary();
  purgeKerningDictionary();
  _atlasName.clear();
  delete _characterSet;
}

std::set<unsigned int>* BMFontConfiguration::parseTextConfigFile(const std::string& contents,
                                                                 const std::string& fntFile) {
  auto* characterSet = new (std::nothrow) std::set<unsigned int>();
  if (characterSet == nullptr) return nullptr;

  // Only the text before the first NUL counts, and only lines ended by a LF.
  const size_t length = std::strlen(contents.c_str());
  size_t start = 0;
  while (start < length) {
    const size_t end = contents.find('\n', start);
    if (end == std::string::npos || end >= length) break;
    const std::string line = contents.substr(start, std::min(end - start, kMaxLine));
    start = end + 1;

    if (startsWith(line, "info face")) {
      parseInfoArguments(line);
    } else if (startsWith(line, "common lineHeight")) {
      parseCommonArguments(line);
    } else if (startsWith(line, "page id")) {
      parseImageFileName(line, fntFile);
    } else if (startsWith(line, "chars c")) {
      // The glyph count: every glyph has its own line anyway.
    } else if (startsWith(line, "char")) {
      // A line whose id cannot be read defines nothing.
      const char* id = valueAfter(line, "id=");
      unsigned int code = 0;
      if (id != nullptr && std::sscanf(id, "%u", &code) == 1) {
        characterSet->insert(static_cast<unsigned int>(parseCharacterDefinition(line)));
      }
    } else if (startsWith(line, "kerning first")) {
      parseKerningEntry(line);
    }
  }
  return characterSet;
}

void BMFontConfiguration::parseInfoArguments(const std::string& line) {
  if (const char* size = valueAfter(line, "size=")) std::sscanf(size, "%d", &_fontSize);
  if (const char* padding = valueAfter(line, "padding=")) {
    std::sscanf(padding, "%d,%d,%d,%d", &_padding.top, &_padding.right, &_padding.bottom, &_padding.left);
  }
}

void BMFontConfiguration::parseCommonArguments(const std::string& line) {
  if (const char* height = valueAfter(line, "lineHeight=")) std::sscanf(height, "%d", &_commonHeight);
}

void BMFontConfiguration::parseImageFileName(const std::string& line, const std::string& fntFile) {
  int pageId = 0;
  std::sscanf(line.c_str(), "page id=%d", &pageId);
  const size_t open = line.find('"');
  if (open == std::string::npos) return;
  const size_t close = line.find('"', open + 1);
  const size_t end = close == std::string::npos ? line.size() : close;
  const std::string name = line.substr(open + 1, std::min(end - open - 1, kMaxPageName));
  _atlasName = pagePath(name, fntFile);
}

int BMFontConfiguration::parseCharacterDefinition(const std::string& line) {
  unsigned int id = 0;
  const char* value = valueAfter(line, "id=");
  if (value == nullptr || std::sscanf(value, "%u", &id) != 1) return 0;

  BMFontDef& definition = _fontDefDictionary[id];
  definition.charID = id;

  // Each key is searched from where the previous value began, so the keys must
  // come in this order; the first one missing leaves it and the rest alone.
  float rectValues[4] = {definition.rect.origin.x, definition.rect.origin.y, definition.rect.size.width,
                         definition.rect.size.height};
  const char* floatKeys[4] = {"x=", "y=", "width=", "height="};
  int16_t* shortFields[3] = {&definition.xOffset, &definition.yOffset, &definition.xAdvance};
  const char* shortKeys[3] = {"xoffset=", "yoffset=", "xadvance="};

  bool reading = true;
  for (int i = 0; i < 4 && reading; ++i) {
    value = valueAfter(line, floatKeys[i], offsetOf(line, value));
    reading = value != nullptr && std::sscanf(value, "%f", &rectValues[i]) == 1;
  }
  definition.rect.setRect(rectValues[0], rectValues[1], rectValues[2], rectValues[3]);
  for (int i = 0; i < 3 && reading; ++i) {
    value = valueAfter(line, shortKeys[i], offsetOf(line, value));
    reading = value != nullptr && std::sscanf(value, "%hd", shortFields[i]) == 1;
  }
  return static_cast<int>(id);
}

void BMFontConfiguration::parseKerningEntry(const std::string& line) {
  int first = 0, second = 0, amount = 0;
  const char* value = valueAfter(line, "first=");
  if (value == nullptr || std::sscanf(value, "%d", &first) != 1) return;
  value = valueAfter(line, "second=", offsetOf(line, value));
  if (value == nullptr || std::sscanf(value, "%d", &second) != 1) return;
  value = valueAfter(line, "amount=", offsetOf(line, value));
  if (value == nullptr || std::sscanf(value, "%d", &amount) != 1) return;
  _kerningDictionary[kerningKey(static_cast<uint32_t>(first), static_cast<uint32_t>(second))] = amount;
}

std::set<unsigned int>* BMFontConfiguration::parseBinaryConfigFile(const unsigned char* data, size_t size,
                                                                   const std::string& fntFile) {
  auto* characterSet = new (std::nothrow) std::set<unsigned int>();
  if (characterSet == nullptr || size < 4) return characterSet;

  // "BMF" and a version byte, then blocks of a type byte, a 32-bit length and data.
  size_t at = 4;
  while (size - at >= 5) {
    const unsigned char type = data[at];
    const uint32_t blockSize = le32(data + at + 1);
    at += 5;
    if (blockSize > size - at) break;
    const unsigned char* block = data + at;

    // A block too short for a field leaves that field as it was.
    switch (type) {
      case kInfo:
        if (blockSize >= 2) _fontSize = le16(block);
        if (blockSize > 7) _padding.top = block[7];
        if (blockSize > 8) _padding.right = block[8];
        if (blockSize > 9) _padding.bottom = block[9];
        if (blockSize > 10) _padding.left = block[10];
        break;
      case kCommon:
        if (blockSize >= 2) _commonHeight = le16(block);
        break;
      case kPages: {
        const void* nul = std::memchr(block, 0, blockSize);
        const size_t length = nul != nullptr ? static_cast<size_t>(static_cast<const unsigned char*>(nul) - block)
                                             : blockSize;
        _atlasName = pagePath(std::string(reinterpret_cast<const char*>(block), length), fntFile);
        break;
      }
      case kChars:
        for (size_t i = 0; i < blockSize / kCharRecordSize; ++i) {
          const unsigned char* record = block + i * kCharRecordSize;
          BMFontDef definition;
          definition.charID = le32(record);
          definition.rect.setRect(le16(record + 4), le16(record + 6), le16(record + 8), le16(record + 10));
          definition.xOffset = static_cast<int16_t>(le16(record + 12));
          definition.yOffset = static_cast<int16_t>(le16(record + 14));
          definition.xAdvance = static_cast<int16_t>(le16(record + 16));
          _fontDefDictionary[definition.charID] = definition;
          characterSet->insert(definition.charID);
        }
        break;
      case kKerningPairs:
        for (size_t i = 0; i < blockSize / kKerningRecordSize; ++i) {
          const unsigned char* record = block + i * kKerningRecordSize;
          _kerningDictionary[kerningKey(le32(record), le32(record + 4))] = static_cast<int16_t>(le16(record + 8));
        }
        break;
      default:
        break;
    }
    at += blockSize;
  }
  return characterSet;
}

}  // namespace engine
