/*
 * Packs one translated shader into bytes and unpacks it again under strict checks. Encoding writes
 * magic, version, stage, length-prefixed source, length-prefixed result and a checksum in that
 * order, and decoding walks the same order through a bounds-checked cursor. The key's hash covers
 * the same stage, version and source, but the full source is compared again on decoding.
 */
#include "platform/gpu/TranslationCacheEntry.h"

#include <xxhash.h>

#include <cstring>

namespace mtl {
namespace {

constexpr char kMagic[8] = {'H', 'L', 'C', 'Y', 'X', 'L', 'A', 'T'};

// Fields are little-endian fixed-width integers, whatever the host.
void putU32(std::string& out, uint32_t value) {
  // Lowest byte first: 0x01020304 is appended as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void putU64(std::string& out, uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Reads forward through the bytes; any read past the end fails and stays failed.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool u32(uint32_t& value) {
    uint64_t wide = 0;
    if (!fixed(4, wide)) return false;
    value = static_cast<uint32_t>(wide);
    return true;
  }
  bool u64(uint64_t& value) { return fixed(8, value); }
  bool text(std::string_view& value) {
    uint32_t length = 0;
    // The position never passes the end, so the subtraction cannot wrap. With 6 bytes left, a
    // length of 7 fails before anything is sliced.
    if (!u32(length) || length > bytes_.size() - position_) return fail();
    value = bytes_.substr(position_, length);
    position_ += length;
    return true;
  }
  bool raw(std::size_t length, std::string_view& value) {
    if (length > bytes_.size() - position_) return fail();
    value = bytes_.substr(position_, length);
    position_ += length;
    return true;
  }
  std::size_t position() const { return position_; }
  bool atEnd() const { return ok_ && position_ == bytes_.size(); }

 private:
  bool fixed(std::size_t width, uint64_t& value) {
    if (!ok_ || width > bytes_.size() - position_) return fail();
    value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      // Without the step through unsigned char, a byte of 0x80 or more could sign-extend and set
      // all the higher bits.
      value |= static_cast<uint64_t>(static_cast<unsigned char>(bytes_[position_ + i])) << (8 * i);
    }
    position_ += width;
    return true;
  }
  bool fail() {
    ok_ = false;
    return false;
  }

  std::string_view bytes_;
  std::size_t position_ = 0;
  bool ok_ = true;
};

}  // namespace

uint64_t TranslationCacheKey::hash() const {
  std::string bytes;
  bytes.reserve(8 + glsl.size());
  putU32(bytes, static_cast<uint32_t>(stage));
  putU32(bytes, version);
  bytes.append(glsl);
  return XXH64(bytes.data(), bytes.size(), 0);
}

std::string encodeTranslationCacheEntry(const TranslationCacheKey& key, std::string_view translated) {
  std::string out(kMagic, sizeof(kMagic));
  putU32(out, key.version);
  putU32(out, static_cast<uint32_t>(key.stage));
  putU32(out, static_cast<uint32_t>(key.glsl.size()));
  out.append(key.glsl);
  putU32(out, static_cast<uint32_t>(translated.size()));
  out.append(translated);
  // The checksum is computed before its own bytes are appended, so it covers everything from the
  // magic to the end of the translated text.
  putU64(out, XXH64(out.data(), out.size(), 0));
  return out;
}

std::optional<std::string> decodeTranslationCacheEntry(std::string_view bytes, const TranslationCacheKey& key) {
  Reader reader(bytes);
  std::string_view magic, glsl, translated;
  uint32_t version = 0, stage = 0;
  uint64_t checksum = 0;
  if (!reader.raw(sizeof(kMagic), magic) || std::memcmp(magic.data(), kMagic, sizeof(kMagic)) != 0 ||
      !reader.u32(version) || !reader.u32(stage) || !reader.text(glsl) || !reader.text(translated)) {
    return std::nullopt;
  }
  // Marks where the checksummed part ends. For a source of 3 bytes and a result of 2 this is
  // 8+4+4+4+3+4+2 = 29, and the whole entry must be exactly 37 bytes.
  const std::size_t checked = reader.position();
  if (!reader.u64(checksum) || !reader.atEnd()) return std::nullopt;
  if (version != key.version || stage != static_cast<uint32_t>(key.stage) || glsl != key.glsl) {
    return std::nullopt;
  }
  if (checksum != XXH64(bytes.data(), checked, 0)) return std::nullopt;
  // Copied out, because the view points into the caller's bytes.
  return std::string(translated);
}

}  // namespace mtl
