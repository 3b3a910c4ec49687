// Text helpers over UTF-8 std::string, byte-wise unless a name says characters.
//
// A character's length comes from its lead byte alone (below 0x80: 1 byte, below
// 0xE0: 2, below 0xF0: 3, else 4); counting and copying stop at the first zero
// byte and at the end of the text, so a sequence cut off by the end is never
// read past (it counts as one character).
#pragma once

#include <picojson.h>

#include <string>
#include <vector>

// Number of characters.
int utf8Length(const std::string& text);

// Up to `count` characters after the first `start`; "" when the text has fewer
// than `start` characters.
std::string utf8Substring(const std::string& text, int start, int count);

// The text itself when it has at most `max` characters, else its first `max`
// characters followed by "..".
std::string truncateWithDots(const std::string& text, int max);

// The text without its 4-byte sequences (characters such as emoji).
std::string removeFourByteCharacters(const std::string& text);

// One JSON string per character, in order.
picojson::array splitUtf8Characters(const std::string& text);

bool startsWith(const std::string& text, const std::string& prefix);
bool endsWith(const std::string& text, const std::string& suffix);

// Replaces every `from`, left to right, never searching inserted text again; an
// empty `from` leaves the text unchanged.
std::string replaceAll(const std::string& text, const std::string& from, const std::string& to);

// Each line break (LF, CR, CR LF or LF CR) becomes one `replacement`.
std::string replaceNewlines(const std::string& text, const std::string& replacement);

// In place: removes one leading (trailing) CR LF pair, else one CR or LF.
std::string& removeLeadingNewline(std::string& text);
std::string& removeTrailingNewline(std::string& text);

// Splits at every `separator` into at most `limit` pieces, the last holding the
// rest unsplit; empty pieces are kept; a limit below 2 gives the whole text.
std::vector<std::string> split(const std::string& text, char separator, int limit);

// In place: remove the C library's white-space bytes and whole ideographic
// spaces (U+3000) at the start, at the end.
std::string& trimLeft(std::string& text);
std::string& trimRight(std::string& text);

// In place, ASCII letters only.
std::string& toUpperCase(std::string& text);
std::string& toLowerCase(std::string& text);
