// The binary encoding of property lists ("bplist00"): a table of objects found
// through an offset table named by the 32-byte trailer at the end of the file.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/StringUtils.h"
#include "engine/platform/PropertyList.h"
#include "engine/platform/PropertyListBudget.h"

namespace engine {
namespace {

constexpr size_t kHeaderSize = 8;
constexpr size_t kTrailerSize = 32;
// Bounds the recursion through object, array and dictionary, and with it the stack used.
constexpr int kMaxDepth = 512;

// Every read is bounds-checked: the file comes from outside and may lie about its
// sizes and offsets, or refer to itself.
class BinaryReader {
 public:
  BinaryReader(const unsigned char* bytes, size_t size) : _bytes(bytes), _size(size), _budget(size) {}

  // Checks the trailer, loads the whole offset table, then expands the top object recursively. A
  // failure at any level fails the whole read.
  bool read(Value* root) {
    // Also keeps the subtraction that finds the trailer from wrapping.
    if (_size < kHeaderSize + kTrailerSize) return false;
    const unsigned char* trailer = _bytes + _size - kTrailerSize;
    _offsetSize = trailer[6];
    _refSize = trailer[7];
    uint64_t count = bigEndian(trailer + 8, 8);
    uint64_t top = bigEndian(trailer + 16, 8);
    uint64_t tableOffset = bigEndian(trailer + 24, 8);
    if (_offsetSize < 1 || _offsetSize > 8 || _refSize < 1 || _refSize > 8) return false;
    const uint64_t tableLimit = _size - kTrailerSize;
    // Dividing the space avoids a product that could overflow. With 60 bytes the trailer starts at
    // 28; a table at 20 with one-byte offsets allows at most 8 objects. This also bounds the
    // resize below by the file size.
    if (count == 0 || top >= count || tableOffset < kHeaderSize || tableOffset > tableLimit ||
        count > (tableLimit - tableOffset) / _offsetSize) {
      return false;
    }
    _offsets.resize(count);
    for (uint64_t i = 0; i < count; ++i) {
      _offsets[i] = bigEndian(_bytes + tableOffset + i * _offsetSize, _offsetSize);
      // Each object must start between the header and the table, which is why parseAt can read its
      // marker byte without a check.
      if (_offsets[i] < kHeaderSize || _offsets[i] >= tableOffset) return false;
    }
    _inProgress.assign(count, false);
    _end = tableOffset;
    return object(top, root, 0);
  }

 private:
  // The caller checks the range first and keeps width within 8. Bytes 01 02 give 258.
  static uint64_t bigEndian(const unsigned char* at, size_t width) {
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i) value = (value << 8) | at[i];
    return value;
  }

  // Written as a subtraction because position + length could wrap; the first test keeps the
  // subtraction from going below zero.
  bool has(uint64_t position, uint64_t length) const { return position <= _end && length <= _end - position; }

  // The element count of a string, array or dictionary: the low nibble, or an
  // integer object that follows when the nibble is 0xF.
  bool count(uint64_t* position, unsigned nibble, uint64_t* out) const {
    // A small count leaves position alone; the long form moves it past the integer. Bytes 11 01 00
    // after nibble 0xF mean width 2 and count 256, and position advances by 3.
    if (nibble != 0xF) {
      *out = nibble;
      return true;
    }
    if (!has(*position, 1) || (_bytes[*position] & 0xF0) != 0x10) return false;
    size_t width = size_t{1} << (_bytes[*position] & 0x0F);
    if (width > 8 || !has(*position + 1, width)) return false;
    *out = bigEndian(_bytes + *position + 1, width);
    *position += 1 + width;
    return true;
  }

  // Does no bounds check of its own: array and dictionary check their whole run of references
  // first. A true result means the index fits both _offsets and _inProgress.
  bool reference(uint64_t position, uint64_t* out) const {
    *out = bigEndian(_bytes + position, _refSize);
    return *out < _offsets.size();
  }

  bool object(uint64_t index, Value* out, int depth) {
    // The flag is set only while an object is being expanded, so an object that contains itself is
    // refused, while one shared by two parents is expanded twice and charged twice.
    if (depth > kMaxDepth || _inProgress[index] || !_budget.spend()) return false;
    _inProgress[index] = true;
    bool ok = parseAt(_offsets[index], out, depth);
    _inProgress[index] = false;
    return ok;
  }

  bool parseAt(uint64_t position, Value* out, int depth) {
    const unsigned marker = _bytes[position];
    const unsigned nibble = marker & 0x0F;
    ++position;
    switch (marker >> 4) {
      case 0x0:
        if (marker == 0x08 || marker == 0x09) {
          *out = Value(marker == 0x09);
        } else {
          *out = Value();
        }
        return true;
      case 0x1:
        return integer(position, nibble, out);
      case 0x2:
        return real(position, nibble, out);
      case 0x5:
      case 0x7:
        return byteString(position, nibble, out);
      case 0x6:
        return utf16String(position, nibble, out);
      case 0xA:
        return array(position, nibble, out, depth);
      case 0xD:
        return dictionary(position, nibble, out, depth);
      default:
        // Dates, data, identifiers and sets have no engine value.
        *out = Value();
        return true;
    }
  }

  // Only the low 32 bits are kept, as the platform's int view of a number does.
  bool integer(uint64_t position, unsigned nibble, Value* out) const {
    if (nibble > 4) return false;
    // Width 8 holding 4294967301 reads as 5. A single byte FF reads as 255, not -1, because short
    // widths are not sign-extended.
    size_t width = size_t{1} << nibble;
    if (!has(position, width)) return false;
    // A 16-byte integer holds its value in the low eight bytes.
    uint64_t value = width == 16 ? bigEndian(_bytes + position + 8, 8) : bigEndian(_bytes + position, width);
    *out = Value(static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(value))));
    return true;
  }

  bool real(uint64_t position, unsigned nibble, Value* out) const {
    if (nibble == 2 && has(position, 4)) {
      uint32_t bits = static_cast<uint32_t>(bigEndian(_bytes + position, 4));
      float value;
      // Copies the bit pattern, already in host order after bigEndian, without an aliasing cast:
      // 3F C0 00 00 becomes 1.5.
      std::memcpy(&value, &bits, sizeof(value));
      *out = Value(value);
      return true;
    }
    if (nibble == 3 && has(position, 8)) {
      uint64_t bits = bigEndian(_bytes + position, 8);
      double value;
      std::memcpy(&value, &bits, sizeof(value));
      *out = Value(value);
      return true;
    }
    return false;
  }

  bool byteString(uint64_t position, unsigned nibble, Value* out) {
    uint64_t length = 0;
    // The order matters: count moves position to the first text byte, has checks from there, and
    // the budget is charged before the copy is made.
    if (!count(&position, nibble, &length) || !has(position, length) || !_budget.spend(length)) return false;
    *out = Value(std::string(reinterpret_cast<const char*>(_bytes + position), length));
    return true;
  }

  // Big-endian UTF-16; text that is not valid UTF-16 makes the list unreadable.
  bool utf16String(uint64_t position, unsigned nibble, Value* out) {
    uint64_t units = 0;
    // Comparing units with _end first keeps units * 2 from overflowing.
    if (!count(&position, nibble, &units) || units > _end || !has(position, units * 2) ||
        !_budget.spend(units * 2)) {
      return false;
    }
    std::u16string text(units, u'\0');
    for (uint64_t i = 0; i < units; ++i) {
      text[i] = static_cast<char16_t>(bigEndian(_bytes + position + i * 2, 2));
    }
    std::string utf8;
    if (!StringUtils::UTF16ToUTF8(text, utf8)) return false;
    *out = Value(utf8);
    return true;
  }

  bool array(uint64_t position, unsigned nibble, Value* out, int depth) {
    uint64_t length = 0;
    // With length capped by _end, the product with a reference size of at most 8 cannot wrap. The
    // vector allocated next is then bounded by the file size too.
    if (!count(&position, nibble, &length) || length > _end || !has(position, length * _refSize))
      return false;
    ValueVector vector(length);
    for (uint64_t i = 0; i < length; ++i) {
      uint64_t index = 0;
      if (!reference(position + i * _refSize, &index) || !object(index, &vector[i], depth + 1)) return false;
    }
    *out = Value(std::move(vector));
    return true;
  }

  bool dictionary(uint64_t position, unsigned nibble, Value* out, int depth) {
    uint64_t length = 0;
    // All key references come first, then all value references. With two entries and one-byte
    // references, keys sit at offsets 0 and 1, values at 2 and 3.
    if (!count(&position, nibble, &length) || length > _end || !has(position, length * 2 * _refSize)) {
      return false;
    }
    ValueMap map;
    for (uint64_t i = 0; i < length; ++i) {
      uint64_t keyIndex = 0;
      uint64_t valueIndex = 0;
      Value key;
      Value value;
      // The conditions run left to right: both references are validated before either object is
      // expanded, and a key that is not a string fails the read before its value is expanded.
      if (!reference(position + i * _refSize, &keyIndex) ||
          !reference(position + (length + i) * _refSize, &valueIndex) || !object(keyIndex, &key, depth + 1) ||
          key.getType() != Value::Type::STRING || !object(valueIndex, &value, depth + 1)) {
        return false;
      }
      // A repeated key keeps the last value.
      map[key.asString()] = std::move(value);
    }
    *out = Value(std::move(map));
    return true;
  }

  const unsigned char* _bytes;
  size_t _size;
  // Start of the offset table and exclusive end of the object area; has measures against it, so no
  // object's contents can run into the table.
  uint64_t _end = 0;
  unsigned _offsetSize = 0;
  unsigned _refSize = 0;
  std::vector<uint64_t> _offsets;
  std::vector<bool> _inProgress;
  PropertyListBudget _budget;
};

}  // namespace

bool readBinaryPropertyList(const unsigned char* bytes, size_t size, Value* root) {
  // The size test comes first so that memcmp stays inside the buffer.
  if (bytes == nullptr || size < kHeaderSize || std::memcmp(bytes, "bplist00", kHeaderSize) != 0)
    return false;
  // Parsed into a local, so the caller's root is unchanged on failure.
  Value converted;
  if (!BinaryReader(bytes, size).read(&converted)) return false;
  *root = std::move(converted);
  return true;
}

}  // namespace engine
