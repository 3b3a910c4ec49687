// An editable text held as a sequence of whole UTF-8 characters.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine::StringUtils {

// One character: one legal UTF-8 sequence of 1 to 4 bytes.
struct UTF8Char {
  std::string bytes;
};

// Invariant: every element is one legal sequence. A source with an illegal or cut-off
// sequence anywhere gives an empty text, never a partial one.
class UTF8Text {
 public:
  UTF8Text() = default;
  explicit UTF8Text(const std::string& text) { assign(text); }

  void assign(const std::string& text);
  std::size_t length() const { return _chars.size(); }

  std::string toString() const { return toString(0, _chars.size()); }
  // Empty when pos is at or past the end.
  std::string toString(std::size_t pos) const;
  // At most count characters from pos.
  std::string toString(std::size_t pos, std::size_t count) const;

  // False, changing nothing, when pos is not a character of the text.
  bool eraseChar(std::size_t pos);
  // Inserts before character pos (appends at length()); false when pos > length().
  bool insert(std::size_t pos, const std::string& text);
  bool insert(std::size_t pos, const UTF8Text& text);

 private:
  std::vector<UTF8Char> _chars;
};

}  // namespace engine::StringUtils
