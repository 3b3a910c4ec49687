// UserDefault over the platform defaults store, with the legacy file's migration.
#include "engine/base/UserDefault.h"

#include <sys/stat.h>

#include <cstdlib>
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
// Set by the first getInstance() and kept across destroyInstance(); the file functions below rely
// on getInstance() having run once.
std::string legacyFilePath;
bool legacyFilePathFixed = false;

platform::DefaultsStore& store() { return platform::DefaultsStore::standard(); }

bool readStored(const char* key, bool& out) { return store().read(key, out); }
bool readStored(const char* key, int& out) { return store().read(key, out); }
bool readStored(const char* key, float& out) { return store().read(key, out); }
bool readStored(const char* key, double& out) { return store().read(key, out); }
bool readStored(const char* key, std::string& out) { return store().read(key, out); }

// On false, out is left as it was. A key stored with zero bytes gives true and cleared data, which
// differs from a missing key, where the caller's default applies.
bool readStored(const char* key, Data& out) {
  Bytes bytes;
  if (!store().read(key, bytes)) return false;
  out.clear();
  if (!bytes.empty()) out.copy(bytes.data(), static_cast<int64_t>(bytes.size()));
  return true;
}

// The legacy file's numbers are C-library texts with "." as the decimal point.
double legacyNumber(const std::string& text) { return ::strtod_l(text.c_str(), nullptr, classicLocale()); }

Entry toEntry(bool v) { return v; }
Entry toEntry(int v) { return static_cast<int32_t>(v); }
Entry toEntry(float v) { return v; }
Entry toEntry(double v) { return v; }
Entry toEntry(const std::string& v) { return v; }
Entry toEntry(const Data& v) {
  // Null data is stored as zero bytes, so the key still counts as present when it is read back.
  if (v.isNull()) return Bytes();
  return Bytes(v.getBytes(), v.getBytes() + v.getSize());
}

}  // namespace

// Creates the instance on first use, and again after destroyInstance(). Null when the allocation
// fails, since the nothrow form of new is used.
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

// A directory or other non-regular file at the path counts as no file.
bool UserDefault::isXMLFileExist() {
  struct stat info {};
  return ::stat(getXMLFilePath().c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

const std::string& UserDefault::getXMLFilePath() { return legacyFilePath; }

// Shared path of the typed getters. A legacy entry wins over the store: its text is converted,
// written to the store, flushed, and only then removed from the file. That order matters, because
// an interruption before the removal leaves the entry in place and the next read migrates it
// again. When the converter gives nullopt the entry stays and the store answers, as it does for a
// key the file lacks. The default is returned when the store has no value either, or when key is
// null.
template <typename T, typename Convert>
T UserDefault::migrateOrRead(const char* key, const T& defaultValue, Convert fromLegacyText) {
  LegacyDefaultsFile legacy(getXMLFilePath());
  if (legacy.lookUp(key)) {
    if (!legacy.hasText()) {
      // An entry without text holds no value to migrate, so it is dropped and the store is asked
      // instead.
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
  return readStored(key, stored) ? stored : defaultValue;
}

// Only the exact text "true" migrates as true; anything else, such as "1" or "True", is stored as
// false and does not fall back to defaultValue.
bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
  return migrateOrRead(key, defaultValue,
                       [](const std::string& text) { return std::optional(text == "true"); });
}

// A legacy text that does not start with a number converts to 0, and that 0 is migrated;
// defaultValue is used only when neither place has the key.
int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
  return migrateOrRead(key, defaultValue, [](const std::string& text) {
    ScopedClassicLocale classic;
    return std::optional(std::atoi(text.c_str()));
  });
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
  return migrateOrRead(key, defaultValue, [](const std::string& text) {
    return std::optional(static_cast<float>(legacyNumber(text)));
  });
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
  return migrateOrRead(key, defaultValue,
                       [](const std::string& text) { return std::optional(legacyNumber(text)); });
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
    // The decoded buffer is handed over to data here and is not freed in this function.
    data.fastSet(decoded, length);
    return data;
  });
}

// Every setter calls this, because migrateOrRead() prefers the file: an entry left behind would
// overwrite the newly set value on the next read. The setters do not flush; migration and deletion
// do.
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

// Both places must be cleared, or the next read would migrate the legacy entry back into the
// store. A null key changes nothing.
void UserDefault::deleteValueForKey(const char* key) {
  if (!key) return;
  store().remove(key);
  removeLegacyEntry(key);
  flush();
}

}  // namespace engine
