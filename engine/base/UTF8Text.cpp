/*
 * Splits a text into whole UTF-8 characters, so that edits count in characters and cannot cut a
 * sequence in half. Input is checked in full before anything is stored. Edits then move the stored
 * characters, and toString() joins their bytes again.
 */
#include "engine/base/UTF8Text.h"

#include <algorithm>

#include "engine/base/ConvertUTF.h"

namespace engine::StringUtils {

void UTF8Text::assign(const std::string& text) {
  _chars.clear();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.c_str());
  // The check covers the whole text first, so the loop below can trust each lead byte for its
  // sequence length.
  if (text.empty() || utf8CharacterCount(bytes) == 0) return;
  while (*bytes != '\0') {
    int length = utf8SequenceLength(*bytes);
    _chars.push_back(
        UTF8Char{std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length))});
    bytes += length;
  }
}

std::string UTF8Text::toString(std::size_t pos) const {
  if (pos >= _chars.size()) return std::string();
  return toString(pos, _chars.size() - pos);
}

std::string UTF8Text::toString(std::size_t pos, std::size_t count) const {
  std::string result;
  if (pos > _chars.size()) return result;
  // Clamping count before adding keeps pos + count from overflowing: 5 characters, pos 3 and count
  // 10 give end 5.
  std::size_t end = pos + std::min(count, _chars.size() - pos);
  for (std::size_t i = pos; i < end; ++i) result += _chars[i].bytes;
  return result;
}

bool UTF8Text::eraseChar(std::size_t pos) {
  if (pos >= _chars.size()) return false;
  _chars.erase(_chars.begin() + static_cast<std::ptrdiff_t>(pos));
  return true;
}

bool UTF8Text::insert(std::size_t pos, const std::string& text) { return insert(pos, UTF8Text(text)); }

bool UTF8Text::insert(std::size_t pos, const UTF8Text& text) {
  if (pos > _chars.size()) return false;
  // Copy first: the other text may be this one.
  std::vector<UTF8Char> inserted = text._chars;
  _chars.insert(_chars.begin() + static_cast<std::ptrdiff_t>(pos), inserted.begin(), inserted.end());
  return true;
}

}  // namespace engine::StringUtils
