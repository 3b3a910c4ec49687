// Literal texts beginning with "@": prefixes, instances, ids, tags and codes, and
// their expansion inside joined texts.
#include <cstdint>
#include <string_view>

#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "utils/PENumberUtils.h"
#include "script/PEValue.h"

namespace {

// In the order setText tests them; the position is the PELiteralKind code - 1.
constexpr std::string_view kPrefixes[] = {
    "@instance:", "@character:", "@pose:",    "@sound:",   "@project:",
    "@color:",    "@qrcode:",    "@barcode:", "@keycode:", "@tag:",
};

// Valid only for a kind that has a prefix, as the code less one is used as an index with no range
// check: "@instance:" is at position 0, so its kind has code 1.
std::string_view prefixOf(PELiteralKind kind) { return kPrefixes[static_cast<int>(kind) - 1]; }

bool hasPrefix(const std::string& text, PELiteralKind kind) { return text.starts_with(prefixOf(kind)); }

// Plain range tests rather than the <cctype> functions: those depend on the locale and are
// undefined for negative char values, which bytes of UTF-8 text can be.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Reads the decimal digits at `at` (advancing past them) as an unsigned 64-bit
// number; too many digits name no instance and read as 0.
uint64_t readSerialNumber(const std::string& text, size_t* at) {
  uint64_t number = 0;
  bool overflow = false;
  for (; *at < text.size() && isDigit(text[*at]); ++*at) {
    uint64_t digit = static_cast<uint64_t>(text[*at] - '0');
    // Tests before multiplying, as unsigned arithmetic wraps silently. With 1844674407370955161
    // read so far, a next digit 5 just fits in 64 bits, while 6 sets the flag. The loop still runs
    // on, so `at` ends behind the whole number even when it is too long.
    if (number > (UINT64_MAX - digit) / 10) overflow = true;
    number = number * 10 + digit;
  }
  return overflow ? 0 : number;
}

// A text of another kind reads as 0. The prefix test must come first: substr throws when the text
// is shorter than the prefix.
int parseId(const std::string& text, PELiteralKind kind) {
  return hasPrefix(text, kind) ? toInt(text.substr(prefixOf(kind).size())) : 0;
}

std::string withPrefix(PELiteralKind kind, const std::string& payload) {
  return std::string(prefixOf(kind)) + payload;
}

}  // namespace

// Looks at the first character alone, so "@home" counts as a literal here although literalKindOf
// finds no kind for it.
bool PEValue::isLiteral(const std::string& text) { return !text.empty() && text[0] == '@'; }
bool PEValue::isInstanceLiteral(const std::string& text) { return hasPrefix(text, PELiteralKind::INSTANCE); }
bool PEValue::isCharacterLiteral(const std::string& text) {
  return hasPrefix(text, PELiteralKind::CHARACTER);
}
bool PEValue::isPoseLiteral(const std::string& text) { return hasPrefix(text, PELiteralKind::POSE); }
bool PEValue::isSoundLiteral(const std::string& text) { return hasPrefix(text, PELiteralKind::SOUND); }
bool PEValue::isProjectLiteral(const std::string& text) { return hasPrefix(text, PELiteralKind::PROJECT); }
bool PEValue::isColorLiteral(const std::string& text) { return hasPrefix(text, PELiteralKind::COLOR); }
bool PEValue::isQRCodeLiteral(const std::string& text) { return hasPrefix(text, PELiteralKind::QRCODE); }
bool PEValue::isBarcodeLiteral(const std::string& text) { return hasPrefix(text, PELiteralKind::BARCODE); }
bool PEValue::isKeycodeLiteral(const std::string& text) { return hasPrefix(text, PELiteralKind::KEYCODE); }
bool PEValue::isTagLiteral(const std::string& text) { return hasPrefix(text, PELiteralKind::TAG); }

// The prefixes differ and each ends at its only colon, so no prefix begins another and at most one
// can match. Matching is case-sensitive and the payload is not checked: "@pose:" alone is already
// a POSE.
PELiteralKind PEValue::literalKindOf(const std::string& text) {
  if (!isLiteral(text)) return PELiteralKind::NONE;
  for (size_t i = 0; i < std::size(kPrefixes); ++i) {
    if (text.starts_with(kPrefixes[i])) return static_cast<PELiteralKind>(i + 1);
  }
  return PELiteralKind::NONE;
}

// A null instance is written as "@instance:0", the same number readSerialNumber gives when it
// finds no digits or too many.
std::string PEValue::makeInstanceLiteral(const PEInstance* instance) {
  return withPrefix(PELiteralKind::INSTANCE, std::to_string(instance ? instance->getSerialNumber() : 0));
}

// Reading stops at the first character that is not a digit, and what follows is ignored:
// "@instance:12abc" looks up 12. An instance that is found but no longer alive is answered with
// null.
PEInstance* PEValue::parseInstance(const std::string& text) {
  if (!isInstanceLiteral(text)) return nullptr;
  size_t at = prefixOf(PELiteralKind::INSTANCE).size();
  PEInstance* instance = PEInstance::findBySerialNumber(readSerialNumber(text, &at));
  return PEInstance::isAlive(instance) ? instance : nullptr;
}

std::string PEValue::makeCharacterLiteral(int id) {
  return withPrefix(PELiteralKind::CHARACTER, std::to_string(id));
}
std::string PEValue::makePoseLiteral(int id) { return withPrefix(PELiteralKind::POSE, std::to_string(id)); }
std::string PEValue::makeSoundLiteral(int id) { return withPrefix(PELiteralKind::SOUND, std::to_string(id)); }
int PEValue::parseCharacterId(const std::string& text) { return parseId(text, PELiteralKind::CHARACTER); }
int PEValue::parsePoseId(const std::string& text) { return parseId(text, PELiteralKind::POSE); }
int PEValue::parseSoundId(const std::string& text) { return parseId(text, PELiteralKind::SOUND); }

std::string PEValue::makeQRCodeLiteral(const std::string& text) {
  return withPrefix(PELiteralKind::QRCODE, text);
}
std::string PEValue::makeBarcodeLiteral(const std::string& text) {
  return withPrefix(PELiteralKind::BARCODE, text);
}
std::string PEValue::makeTagLiteral(const std::string& text) { return withPrefix(PELiteralKind::TAG, text); }

// The empty result is ambiguous: it stands both for a text that is no tag and for "@tag:" without
// a payload. Callers that must tell them apart need isTagLiteral.
std::string PEValue::parseTag(const std::string& text) {
  return isTagLiteral(text) ? text.substr(prefixOf(PELiteralKind::TAG).size()) : std::string();
}

// Makes one pass from left to right, copying ordinary text and rewriting each "@word:" it meets.
// Inserted names go straight to the result and are not scanned again, so an "@" inside a
// character's name stays. The word need not be in kPrefixes: "@foo:bar" becomes "bar".
std::string PEValue::expandLiterals(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  size_t at = 0;
  const size_t end = text.size();
  while (at < end) {
    size_t mark = text.find('@', at);
    if (mark == std::string::npos) {
      result.append(text, at, std::string::npos);
      break;
    }
    result.append(text, at, mark - at);
    // A run of "@" counts as one mark, so "a@@sound:5" gives "a5".
    size_t wordStart = mark;
    while (wordStart < end && text[wordStart] == '@') ++wordStart;
    // Nothing follows the run, so it cannot start a literal and is copied whole.
    if (wordStart == end) {
      result.append(text, mark, std::string::npos);
      break;
    }
    size_t wordEnd = wordStart;
    while (wordEnd < end && isAsciiLetter(text[wordEnd])) ++wordEnd;
    if (wordEnd == end || text[wordEnd] != ':') {
      // Not a literal: an "@" in ordinary text stays as it is.
      result.append(text, mark, wordEnd - mark);
      // Goes on at the character that ended the word, not behind it, since that may be the "@" of
      // a real literal: in "a@b@sound:5" the "@b" is kept and the scan then meets "@sound:".
      at = wordEnd;
      continue;
    }
    // A view into `text`, which stays unchanged during the call, so no copy is needed.
    std::string_view word(text.data() + wordStart, wordEnd - wordStart);
    at = wordEnd + 1;
    if (word == "instance") {
      // Moves `at` past the digits whether or not an instance is found, so the number never shows:
      // "@instance:7!" becomes the character's name and "!", or just "!" when there is no live
      // instance with a character.
      PEInstance* instance = PEInstance::findBySerialNumber(readSerialNumber(text, &at));
      if (PEInstance::isAlive(instance) && instance->getCharacter())
        result += instance->getCharacter()->getName();
    } else if (word == "qrcode" || word == "barcode") {
      // Kept, so that joining builds a code of the whole joined text.
      result += '@';
      // Only the prefix is written here. The payload is handled by the next rounds of the loop, so
      // literals inside it are expanded too: "@qrcode:@color:5" becomes "@qrcode:5".
      result += word;
      result += ':';
    }
    // Any other prefix is dropped and its payload stays as plain text.
  }
  return result;
}
