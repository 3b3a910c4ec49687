/*
 * Packs a list of strings into one byte message and reads it back from pieces of any size. Each
 * item follows its length, four bytes with the highest first, and a length of zero ends the
 * message. The reader keeps unfinished bytes between calls until the message is complete or has
 * failed, and failure is final.
 */
#include "platform/HandOverReader.h"

namespace platform {
namespace {

constexpr std::size_t kLengthBytes = 4;

void appendLength(std::string* out, std::uint32_t length) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<char>((length >> shift) & 0xFF));
}

std::uint32_t lengthAt(const std::string& bytes, std::size_t at) {
  std::uint32_t length = 0;
  for (std::size_t i = 0; i < kLengthBytes; ++i) length = (length << 8) | static_cast<unsigned char>(bytes[at + i]);
  return length;
}

}  // namespace

std::string HandOverReader::encode(const std::vector<std::string>& items) {
  std::string bytes;
  for (const std::string& item : items) {
    // An empty item would read as the end mark, and one too long would make the reader fail.
    if (item.empty() || item.size() > kLongestItem) continue;
    appendLength(&bytes, static_cast<std::uint32_t>(item.size()));
    bytes += item;
  }
  appendLength(&bytes, 0);
  return bytes;
}

HandOverReader::State HandOverReader::feed(const char* bytes, std::size_t size) {
  if (size == 0 || _state == State::Failed) return _state;
  // Bytes that arrive after the end turn a complete message into a failed one.
  if (_state == State::Complete) return _state = State::Failed;
  _pending.append(bytes, size);
  std::size_t at = 0;
  while (_pending.size() - at >= kLengthBytes) {
    std::uint32_t length = lengthAt(_pending, at);
    if (length == 0) {
      // Nothing may follow the end of the message.
      _state = _pending.size() - at == kLengthBytes ? State::Complete : State::Failed;
      _pending.clear();
      return _state;
    }
    // Checked before the item's bytes have arrived, so a huge length is refused at once and not
    // buffered for.
    if (length > kLongestItem || _items.size() >= kMostItems) {
      _pending.clear();
      return _state = State::Failed;
    }
    // The item is not all here: its length stays in _pending and is read again with the next
    // piece.
    if (_pending.size() - at - kLengthBytes < length) break;
    _items.emplace_back(_pending, at + kLengthBytes, length);
    at += kLengthBytes + length;
  }
  _pending.erase(0, at);
  return _state;
}

}  // namespace platform
