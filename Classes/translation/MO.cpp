#include "translation/MO.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "translation/I18nFormat.h"

namespace I18N {
namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr size_t kHeaderSize = 28;
constexpr size_t kDescriptorSize = 8;

// Reads the words and strings of an image, never past its end.
class ImageReader {
 public:
  ImageReader(const unsigned char* bytes, size_t size) : bytes_(bytes), size_(size) {}

  // Learns the byte order from the magic number; false for any other value.
  bool readByteOrder() {
    if (size_ < kHeaderSize) return false;
    bigEndian_ = false;
    if (word(0) == kMagic) return true;
    bigEndian_ = true;
    return word(0) == kMagic;
  }

  uint32_t word(size_t offset) const {
    const unsigned char* p = bytes_ + offset;
    if (bigEndian_) return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  }

  bool holds(uint64_t offset, uint64_t length) const { return offset <= size_ && length <= size_ - offset; }

  // String i of the table at `table`, or nothing when it lies outside the image.
  std::optional<std::string> string(uint32_t table, uint32_t i) const {
    uint64_t descriptor = uint64_t(table) + uint64_t(i) * kDescriptorSize;
    if (!holds(descriptor, kDescriptorSize)) return std::nullopt;
    uint32_t length = word(descriptor);
    uint32_t offset = word(descriptor + 4);
    if (!holds(offset, length)) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(bytes_) + offset, length);
  }

 private:
  const unsigned char* bytes_;
  size_t size_;
  bool bigEndian_ = false;
};

std::vector<std::string> splitAtNul(const std::string& text) {
  std::vector<std::string> pieces;
  size_t at = 0;
  for (size_t nul; (nul = text.find('\0', at)) != std::string::npos; at = nul + 1) {
    pieces.push_back(text.substr(at, nul - at));
  }
  // A NUL at the very end adds no further element; an empty text gives one.
  if (at < text.size() || pieces.empty()) pieces.push_back(text.substr(at));
  return pieces;
}

// A translation whose placeholders would read other arguments than the code
// passes for its message id (a damaged or careless catalogue) is not used.
bool translationsFit(const TranslateEntry& entry) {
  for (const std::string& translation : entry.translations) {
    const bool fits = argumentsFit(translation, entry.msgid) ||
                      (!entry.msgidPlural.empty() && argumentsFit(translation, entry.msgidPlural));
    if (!fits) return false;
  }
  return true;
}

// Source strings are [context 0x04] msgid [NUL msgidPlural].
TranslateEntry makeEntry(const std::string& source, const std::string& translation) {
  TranslateEntry entry;
  size_t separator = source.find('\x04');
  size_t start = 0;
  if (separator != std::string::npos) {
    entry.context = source.substr(0, separator);
    start = separator + 1;
  }
  size_t nul = source.find('\0', start);
  entry.msgid = source.substr(start, nul == std::string::npos ? std::string::npos : nul - start);
  if (nul != std::string::npos) entry.msgidPlural = source.substr(nul + 1);
  entry.translations = splitAtNul(translation);
  return entry;
}

}  // namespace

const PluralSelector MO::defaultPlural = [](int n) { return n != 1 ? 1 : 0; };

MO::MO() : pluralSelector(defaultPlural) {}

MO::MO(const std::string& path, PluralSelector pluralSelector, int32_t nplurals)
    : nplurals(nplurals), pluralSelector(std::move(pluralSelector)) {
  if (!path.empty()) load(path);
}

MO::MO(const void* image, size_t size, PluralSelector pluralSelector, int32_t nplurals)
    : nplurals(nplurals), pluralSelector(std::move(pluralSelector)) {
  if (image != nullptr) parse(image, size);
}

bool MO::load(const std::string& path) {
  if (loaded || path.empty()) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return false;
  parse(bytes.data(), bytes.size());
  return true;
}

void MO::parse(const void* image, size_t size) {
  if (image == nullptr || loaded) return;
  ImageReader reader(static_cast<const unsigned char*>(image), size);
  if (!reader.readByteOrder() || reader.word(4) != 0) return;
  uint32_t count = reader.word(8);
  uint32_t sources = reader.word(12);
  uint32_t translations = reader.word(16);

  // Everything is read before anything is kept, so a damaged image is refused whole.
  std::string newHeader;
  std::unordered_map<std::string, TranslateEntry> newEntries;
  for (uint32_t i = 0; i < count; ++i) {
    std::optional<std::string> source = reader.string(sources, i);
    std::optional<std::string> translation = reader.string(translations, i);
    if (!source || !translation) return;
    if (source->empty() && newHeader.empty()) {
      newHeader = translation->substr(0, translation->find('\0'));
      continue;
    }
    TranslateEntry entry = makeEntry(*source, *translation);
    // Lookups of a refused entry fall back to the message id, as for a missing one.
    if (!translationsFit(entry)) continue;
    newEntries.insert_or_assign(entry.getKey(), std::move(entry));
  }
  header = std::move(newHeader);
  entries = std::move(newEntries);
  loaded = true;
}

std::string MO::gettext(const std::string& msgid, const std::string& context) const {
  auto found = entries.find(makeKey(msgid, context));
  if (found == entries.end() || found->second.translations.empty()) return msgid;
  return found->second.translations.front();
}

std::string MO::ngettext(const std::string& msgid, const std::string& msgidPlural, int n,
                         const std::string& context) const {
  auto found = entries.find(makeKey(msgid, context));
  size_t index = static_cast<size_t>(getPluralIndex(n));
  if (found != entries.end() && index < found->second.translations.size()) {
    return found->second.translations[index];
  }
  return n == 1 ? msgid : msgidPlural;
}

int MO::getPluralIndex(int n) const {
  int64_t index = pluralSelector ? pluralSelector(n) : defaultPlural(n);
  index = std::min<int64_t>(index, int64_t{nplurals} - 1);
  return static_cast<int>(std::max<int64_t>(index, 0));
}

}  // namespace I18N
