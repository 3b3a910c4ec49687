/*
 * Counts, cuts, searches and cleans UTF-8 text held in byte strings. The character functions all
 * step through sequenceLength, so they agree on where a character begins and stop at the first
 * zero byte; the others work on bytes and go by the string's size. Functions that take a non-const
 * reference change the caller's string and return it, so calls can be chained, while the rest
 * return a new value.
 */
#include "utils/PEStringUtils.h"

#include <algorithm>
#include <cstring>

namespace {

// Bytes of the character that starts at `position`, cut short by the end of the
// text; 0 at the end or at a zero byte.
size_t sequenceLength(const std::string& text, size_t position) {
  if (position >= text.size()) return 0;
  auto lead = static_cast<unsigned char>(text[position]);
  if (lead == 0) return 0;
  // The lead byte alone decides: 0x41 gives 1, 0xE3 gives 3, 0xF0 gives 4. The bytes after it are
  // not checked.
  size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return std::min(length, text.size() - position);
}

// U+3000, the full-width space of Japanese text, takes three bytes in UTF-8, so the trim functions
// test for it apart from the single-byte spaces.
constexpr char kIdeographicSpace[] = "\xE3\x80\x80";
constexpr size_t kIdeographicSpaceLength = 3;

// strchr also finds the terminator of its list, so a zero byte has to be ruled out first.
bool isSpaceByte(char byte) { return byte != '\0' && std::strchr(" \t\n\v\f\r", byte) != nullptr; }

}  // namespace

int utf8Length(const std::string& text) {
  int count = 0;
  for (size_t at = 0, step; (step = sequenceLength(text, at)) != 0; at += step) ++count;
  return count;
}

// Walks to the start, then on to the end, and copies once. With three-byte characters, start 1 and
// count 1 select bytes 3 to 5. A start past the end gives an empty text, and a count that is too
// large stops at the end.
std::string utf8Substring(const std::string& text, int start, int count) {
  size_t at = 0;
  for (int skipped = 0; skipped < start; ++skipped) {
    size_t step = sequenceLength(text, at);
    if (step == 0) return "";
    at += step;
  }
  size_t end = at;
  for (int copied = 0; copied < count; ++copied) {
    size_t step = sequenceLength(text, end);
    if (step == 0) break;
    end += step;
  }
  return text.substr(at, end - at);
}

// The dots come on top of the limit: eight characters with max 5 become five and two dots, seven
// in all.
std::string truncateWithDots(const std::string& text, int max) {
  if (utf8Length(text) <= max) return text;
  return utf8Substring(text, 0, max) + "..";
}

std::string removeFourByteCharacters(const std::string& text) {
  std::string result;
  for (size_t at = 0, step; (step = sequenceLength(text, at)) != 0; at += step) {
    // Lead bytes from 0xF0 up begin the four-byte sequences, which hold characters beyond U+FFFF
    // such as most emoji.
    if (static_cast<unsigned char>(text[at]) < 0xF0) result.append(text, at, step);
  }
  return result;
}

picojson::array splitUtf8Characters(const std::string& text) {
  picojson::array characters;
  for (size_t at = 0, step; (step = sequenceLength(text, at)) != 0; at += step) {
    characters.emplace_back(text.substr(at, step));
  }
  return characters;
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string replaceAll(const std::string& text, const std::string& from, const std::string& to) {
  // An empty pattern matches everywhere and would never let the loop end.
  if (from.empty()) return text;
  std::string result;
  size_t at = 0;
  // The search resumes behind each match in the source, so inserted text is not searched again:
  // replacing "aa" by "b" in "aaa" gives "ba".
  for (size_t found; (found = text.find(from, at)) != std::string::npos; at = found + from.size()) {
    result.append(text, at, found - at);
    result += to;
  }
  result.append(text, at, std::string::npos);
  return result;
}

std::string replaceNewlines(const std::string& text, const std::string& replacement) {
  std::string result;
  for (size_t at = 0; at < text.size(); ++at) {
    char c = text[at];
    if (c != '\r' && c != '\n') {
      result.push_back(c);
      continue;
    }
    // CR LF and LF CR are one break each.
    char partner = c == '\r' ? '\n' : '\r';
    // Skipping the partner makes one replacement of a pair, while "\n\n" still counts as two
    // breaks.
    if (at + 1 < text.size() && text[at + 1] == partner) ++at;
    result += replacement;
  }
  return result;
}

// Takes off one break at most, so blank lines after it stay. The pair is tested first, or its
// second half would be left behind.
std::string& removeLeadingNewline(std::string& text) {
  if (startsWith(text, "\r\n")) {
    text.erase(0, 2);
  } else if (!text.empty() && (text.front() == '\r' || text.front() == '\n')) {
    text.erase(0, 1);
  }
  return text;
}

std::string& removeTrailingNewline(std::string& text) {
  if (endsWith(text, "\r\n")) {
    text.erase(text.size() - 2);
  } else if (!text.empty() && (text.back() == '\r' || text.back() == '\n')) {
    text.pop_back();
  }
  return text;
}

// The last piece keeps the unsplit rest: "a,b,c" with limit 2 gives "a" and "b,c". Empty pieces
// are kept, and an empty text gives one empty piece.
std::vector<std::string> split(const std::string& text, char separator, int limit) {
  if (limit < 2) return {text};
  std::vector<std::string> pieces;
  size_t at = 0;
  for (size_t found;
       static_cast<int>(pieces.size()) < limit - 1 && (found = text.find(separator, at)) != std::string::npos;
       at = found + 1) {
    pieces.push_back(text.substr(at, found - at));
  }
  pieces.push_back(text.substr(at));
  return pieces;
}

std::string& trimLeft(std::string& text) {
  size_t at = 0;
  while (at < text.size()) {
    if (isSpaceByte(text[at])) {
      ++at;
    } else if (text.compare(at, kIdeographicSpaceLength, kIdeographicSpace) == 0) {
      at += kIdeographicSpaceLength;
    } else {
      break;
    }
  }
  // The spaces are counted first and erased in one go, so the text is shifted once.
  text.erase(0, at);
  return text;
}

std::string& trimRight(std::string& text) {
  while (!text.empty()) {
    if (isSpaceByte(text.back())) {
      text.pop_back();
    } else if (endsWith(text, kIdeographicSpace)) {
      text.erase(text.size() - kIdeographicSpaceLength);
    } else {
      break;
    }
  }
  return text;
}

// Touches ASCII letters alone. Bytes of longer UTF-8 characters lie outside a to z, so they pass
// unchanged, whatever the locale.
std::string& toUpperCase(std::string& text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string& toLowerCase(std::string& text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}
