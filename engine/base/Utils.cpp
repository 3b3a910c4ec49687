// Numbers from text, wall-clock time, integer lists and language codes.
#include "engine/base/Utils.h"

#include <sys/time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Data.h"
#include "engine/base/Md5.h"
#include "engine/base/ScopedClassicLocale.h"
#include "engine/platform/FileUtils.h"

namespace engine {

// Copies the highest set bit into all lower bits, then adds one. Subtracting one first keeps exact
// powers unchanged: 8 becomes 7 and returns to 8, while 5 becomes 4, fills to 7 and gives 8.
int nextPOT(int x) {
  if (x <= 0) return 0;
  // Unsigned arithmetic, so inputs above 2^30 wrap instead of overflowing.
  uint32_t v = static_cast<uint32_t>(x) - 1;
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  v |= v >> 8;
  v |= v >> 16;
  return static_cast<int>(v + 1);
}

namespace utils {

double gettime() {
  struct timeval now {};
  ::gettimeofday(&now, nullptr);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_usec) / 1000000.0;
}

// Stays in integers, so the microseconds are cut to whole milliseconds, not rounded: 1999
// microseconds add 1.
int64_t getTimeInMilliseconds() {
  struct timeval now {};
  ::gettimeofday(&now, nullptr);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

std::vector<int> parseIntegerList(const std::string& text) {
  std::vector<int> result;
  const char* cursor = text.c_str();
  for (;;) {
    char* end = nullptr;
    errno = 0;
    long value = ::strtol_l(cursor, &end, 10, classicLocale());
    // No digits were consumed, which means the end of the text or something that is not a number.
    // "3 4,5" gives 3 and 4, then stops at the comma.
    if (end == cursor) break;
    // An overflowing number keeps the clamped value strtol gives for it.
    if (errno == ERANGE) errno = 0;
    // Going through uint32_t keeps the low 32 bits: where long has 64 bits, 4294967297 becomes 1.
    result.push_back(static_cast<int>(static_cast<uint32_t>(value)));
    cursor = end;
  }
  return result;
}

std::string getDataMD5Hash(const Data& data) {
  if (data.isNull()) return std::string();
  MD5State state;
  md5Init(&state);
  md5Append(&state, data.getBytes(), static_cast<int>(data.getSize()));
  unsigned char digest[16];
  md5Finish(&state, digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(32);
  for (unsigned char byte : digest) {
    // The high half of the byte comes first, so 0xA7 is written as "a7".
    text.push_back(kHex[byte >> 4]);
    text.push_back(kHex[byte & 15]);
  }
  return text;
}

std::string getFileMD5Hash(const std::string& filename) {
  // A file that cannot be read leaves the data empty, which hashes to "".
  Data contents;
  ResizableBufferAdapter<Data> buffer(&contents);
  FileUtils::getInstance()->getContents(filename, &buffer);
  return getDataMD5Hash(contents);
}

LanguageType getLanguageTypeByISO2(const char* code) {
  struct Entry {
    const char* code;
    LanguageType type;
  };
  static constexpr Entry kLanguages[] = {
      {"zh", LanguageType::CHINESE},    {"fr", LanguageType::FRENCH},     {"it", LanguageType::ITALIAN},
      {"de", LanguageType::GERMAN},     {"es", LanguageType::SPANISH},    {"nl", LanguageType::DUTCH},
      {"ru", LanguageType::RUSSIAN},    {"ko", LanguageType::KOREAN},     {"ja", LanguageType::JAPANESE},
      {"hu", LanguageType::HUNGARIAN},  {"pt", LanguageType::PORTUGUESE}, {"ar", LanguageType::ARABIC},
      {"nb", LanguageType::NORWEGIAN},  {"pl", LanguageType::POLISH},     {"tr", LanguageType::TURKISH},
      {"uk", LanguageType::UKRAINIAN},  {"ro", LanguageType::ROMANIAN},   {"bg", LanguageType::BULGARIAN},
      {"be", LanguageType::BELARUSIAN},
  };
  if (!code || code[0] == '\0') return LanguageType::ENGLISH;
  for (const Entry& entry : kLanguages) {
    // The first letter is compared before the second is read, so a one-letter code stops at its
    // terminator and matches no entry. "zh-Hant" matches "zh" because nothing after the second
    // letter is looked at.
    if (code[0] == entry.code[0] && code[1] == entry.code[1]) return entry.type;
  }
  return LanguageType::ENGLISH;
}

}  // namespace utils
}  // namespace engine
