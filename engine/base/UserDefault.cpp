// UserDefault over the platform defaults store, with the legacy file's migration.
#include "engine/base/UserDefault.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <optional>

#include "engine/base/Base64.h"
#include "engine/base/LegacyDefaultsFile.h"
#include "engine/base/ScopedClassicLocale.h"
#include "platform/DefaultsStore.h"
#include "platform/Platform.h"

namespace engine {
namespace {

using Entry = platform::DefaultsStore::Entry;
using Bytes = platform::DefaultsStore::Bytes;

UserDefault* sharedUserDefault = nullptr;
std::string legacyFilePath;
bool legacyFilePathFixed = false;

platform::DefaultsStore& store() { return platform::DefaultsStore::standard(); }

// A stored value is read as another type the way the platform's number and text
// objects convert: numbers into each other, texts by their leading number, and
// bytes only as bytes.
int32_t saturatingInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

double textNumber(const std::string& text) { return ::strtod_l(text.c_str(), nullptr, classicLocale()); }

int32_t textInteger(const std::string& text) {
  long long v = ::strtoll_l(text.c_str(), nullptr, 10, classicLocale());
  return saturatingInt(static_cast<double>(v));
}

// A text is true when it starts (after blanks, a sign and zeros) with Y, y, T, t or 1 to 9.
bool textTruth(const std::string& text) {
  size_t i = text.find_first_not_of(" \t\n\r\f\v");
  if (i == std::string::npos) return false;
  if (text[i] == '+' || text[i] == '-') ++i;
  while (i < text.size() && text[i] == '0') ++i;
  if (i == text.size()) return false;
  return std::strchr("YyTt123456789", text[i]) != nullptr;
}

template <typename Number>
bool readNumber(const Entry& entry, Number& out) {
  switch (entry.index()) {
    case 0:
      out = static_cast<Number>(std::get<bool>(entry) ? 1 : 0);
      return true;
    case 1:
      out = static_cast<Number>(std::get<int32_t>(entry));
      return true;
    case 2:
      out = static_cast<Number>(std::get<float>(entry));
      return true;
    case 3:
      out = static_cast<Number>(std::get<double>(entry));
      return true;
    case 4:
      out = static_cast<Number>(textNumber(std::get<std::string>(entry)));
      return true;
    default:
      return false;
  }
}

bool readEntry(const Entry& entry, float& out) { return readNumber(entry, out); }
bool readEntry(const Entry& entry, double& out) { return readNumber(entry, out); }

bool readEntry(const Entry& entry, int& out) {
  if (const auto* text = std::get_if<std::string>(&entry)) {
    out = textInteger(*text);
    return true;
  }
  double v = 0;
  if (!readNumber(entry, v)) return false;
  out = saturatingInt(v);
  return true;
}

bool readEntry(const Entry& entry, bool& out) {
  if (const auto* text = std::get_if<std::string>(&entry)) {
    out = textTruth(*text);
    return true;
  }
  double v = 0;
  if (!readNumber(entry, v)) return false;
  out = v != 0.0;
  return true;
}

template <typename Number>
std::string numberText(Number v) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), v);
  return std::string(buffer, result.ptr);
}

bool readEntry(const Entry& entry, std::string& out) {
  switch (entry.index()) {
    case 0:
      out = numberText(std::get<bool>(entry) ? 1 : 0);
      return true;
    case 1:
      out = numberText(std::get<int32_t>(entry));
      return true;
    case 2:
      out = numberText(std::get<float>(entry));
      return true;
    case 3:
      out = numberText(std::get<double>(entry));
      return true;
    case 4:
      out = std::get<std::string>(entry);
      return true;
    default:
      return false;
  }
}

bool readEntry(const Entry& entry, Data& out) {
  const auto* bytes = std::get_if<Bytes>(&entry);
  if (!bytes) return false;
  out.clear();
  if (!bytes->empty()) out.copy(bytes->data(), static_cast<int64_t>(bytes->size()));
  return true;
}

Entry toEntry(bool v) { return v; }
Entry toEntry(int v) { return static_cast<int32_t>(v); }
Entry toEntry(float v) { return v; }
Entry toEntry(double v) { return v; }
Entry toEntry(const std::string& v) { return v; }
Entry toEntry(const Data& v) {
  if (v.isNull()) return Bytes();
  return Bytes(v.getBytes(), v.getBytes() + v.getSize());
}

}  // namespace

UserDefault* UserDefault::getInstance() {
  if (!legacyFilePathFixed) {
    legacyFilePath = platform::userCacheRoot() + "UserDefault.xml";
    legacyFilePathFixed = true;
  }
  if (!sharedUserDefault) sharedUserDefault = new (std::nothrow) UserDefault();
  return sharedUserDefault;
}

void UserDefault::destroyInstance() {
  delete sharedUserDefault;
  sharedUserDefault = nullptr;
}

bool UserDefault::isXMLFileExist() {
  struct stat info {};
  return ::stat(getXMLFilePath().c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

const std::string& UserDefault::getXMLFilePath() { return legacyFilePath; }

template <typename T, typename Convert>
T UserDefault::migrateOrRead(const char* key, const T& defaultValue, Convert fromLegacyText) {
  LegacyDefaultsFile legacy(getXMLFilePath());
  if (legacy.lookUp(key)) {
    if (!legacy.hasText()) {
      legacy.removeEntry();
    } else if (std::optional<T> value = fromLegacyText(legacy.text())) {
      store().set(key, toEntry(*value));
      flush();
      legacy.removeEntry();
      return std::move(*value);
    }
  }
  if (!key) return defaultValue;
  T stored{};
  const Entry* entry = store().find(key);
  if (entry && readEntry(*entry, stored)) return stored;
  return defaultValue;
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
  return migrateOrRead(key, defaultValue,
                       [](const std::string& text) { return std::optional(text == "true"); });
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
  return migrateOrRead(key, defaultValue, [](const std::string& text) {
    ScopedClassicLocale classic;
    return std::optional(std::atoi(text.c_str()));
  });
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
  return migrateOrRead(key, defaultValue, [](const std::string& text) {
    return std::optional(static_cast<float>(textNumber(text)));
  });
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
  return migrateOrRead(key, defaultValue,
                       [](const std::string& text) { return std::optional(textNumber(text)); });
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
  return migrateOrRead(key, defaultValue, [](const std::string& text) { return std::optional(text); });
}

Data UserDefault::getDataForKey(const char* key, const Data& defaultValue) {
  // A legacy text that does not decode stays in the file; the store answers instead.
  return migrateOrRead(key, defaultValue, [](const std::string& text) -> std::optional<Data> {
    unsigned char* decoded = nullptr;
    int length = base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                              static_cast<unsigned int>(text.size()), &decoded);
    if (!decoded) return std::nullopt;
    Data data;
    data.fastSet(decoded, length);
    return data;
  });
}

void UserDefault::removeLegacyEntry(const char* key) {
  LegacyDefaultsFile legacy(getXMLFilePath());
  if (legacy.lookUp(key)) legacy.removeEntry();
}

void UserDefault::setBoolForKey(const char* key, bool value) {
  removeLegacyEntry(key);
  if (key) store().set(key, toEntry(value));
}

void UserDefault::setIntegerForKey(const char* key, int value) {
  removeLegacyEntry(key);
  if (key) store().set(key, toEntry(value));
}

void UserDefault::setFloatForKey(const char* key, float value) {
  removeLegacyEntry(key);
  if (key) store().set(key, toEntry(value));
}

void UserDefault::setDoubleForKey(const char* key, double value) {
  removeLegacyEntry(key);
  if (key) store().set(key, toEntry(value));
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
  removeLegacyEntry(key);
  if (key) store().set(key, toEntry(value));
}

void UserDefault::setDataForKey(const char* key, const Data& value) {
  removeLegacyEntry(key);
  if (key) store().set(key, toEntry(value));
}

void UserDefault::flush() { store().synchronize(); }

void UserDefault::deleteValueForKey(const char* key) {
  if (!key) return;
  store().remove(key);
  removeLegacyEntry(key);
  flush();
}

}  // namespace engine
