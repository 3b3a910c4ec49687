// Links and addresses are matched by hand rather than with std::regex: its
// recursive matcher overflows the stack on texts of some thousands of
// characters, and notices and input fields may hold such texts.
#include "utils/PELinkUtils.h"

#include <cstring>

#include "utils/PEUrl.h"

namespace {

// Letters, digits and '_': the word characters of the C locale.
bool isWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isLinkByte(char c) { return c != '\0' && (isWordByte(c) || std::strchr("!?/+-~=;.,*&@#$%()'[]", c)); }

bool isLocalPartByte(char c) { return isWordByte(c) || c == '.' || c == '+' || c == '-'; }

bool isLabelByte(char c) { return isWordByte(c) || c == '-'; }

// The end of the link "https?://" + one or more link characters that starts at
// `start`, or `start` when none starts there.
size_t linkEnd(const std::string& text, size_t start) {
  if (text.compare(start, 4, "http") != 0) return start;
  size_t at = start + 4;
  if (at < text.size() && text[at] == 's') ++at;
  if (text.compare(at, 3, "://") != 0) return start;
  at += 3;
  size_t first = at;
  while (at < text.size() && isLinkByte(text[at])) ++at;
  return at > first ? at : start;
}

}  // namespace

std::vector<std::string> splitUrls(const std::string& text) {
  std::vector<std::string> pieces;
  size_t plainStart = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = linkEnd(text, at);
    if (end == at) {
      ++at;
      continue;
    }
    if (at > plainStart) pieces.push_back(text.substr(plainStart, at - plainStart));
    pieces.push_back(text.substr(at, end - at));
    plainStart = at = end;
  }
  if (plainStart < text.size()) pieces.push_back(text.substr(plainStart));
  return pieces;
}

// The whole text must be: local-part characters, '@', a label, and one or more
// further labels each after a '.'. Labels hold word characters and '-'.
bool isEmailAddress(const std::string& text) {
  size_t at = text.find('@');
  if (at == 0 || at == std::string::npos) return false;
  for (size_t i = 0; i < at; ++i) {
    if (!isLocalPartByte(text[i])) return false;
  }
  int labels = 0;
  size_t labelStart = at + 1;
  for (size_t i = labelStart; i <= text.size(); ++i) {
    if (i < text.size() && isLabelByte(text[i])) continue;
    if (i == labelStart) return false;  // empty label, or a character no label holds
    ++labels;
    if (i == text.size()) break;
    if (text[i] != '.') return false;
    labelStart = i + 1;
  }
  return labels >= 2;
}

std::string urlEncode(const std::string& text) { return PEUrl::escape(text); }
