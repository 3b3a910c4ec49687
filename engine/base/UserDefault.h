// Small persistent key-value store for user preferences. Values live in the user's
// defaults store (platform/DefaultsStore.h); a value still in the legacy
// "UserDefault.xml" file is moved into the store the first time its key is read or
// written, and removed from the file.
#pragma once

#include <string>

#include "engine/base/Data.h"

namespace engine {

class UserDefault {
 public:
  virtual bool getBoolForKey(const char* key, bool defaultValue);
  virtual int getIntegerForKey(const char* key, int defaultValue);
  virtual float getFloatForKey(const char* key, float defaultValue);
  virtual double getDoubleForKey(const char* key, double defaultValue);
  virtual std::string getStringForKey(const char* key, const std::string& defaultValue);
  virtual Data getDataForKey(const char* key, const Data& defaultValue);
  virtual void setBoolForKey(const char* key, bool value);
  virtual void setIntegerForKey(const char* key, int value);
  virtual void setFloatForKey(const char* key, float value);
  virtual void setDoubleForKey(const char* key, double value);
  virtual void setStringForKey(const char* key, const std::string& value);
  virtual void setDataForKey(const char* key, const Data& value);
  virtual void flush();
  // Removes the stored value and any legacy entry, so a deleted key cannot come back.
  virtual void deleteValueForKey(const char* key);
  virtual ~UserDefault() = default;

  bool getBoolForKey(const char* key) { return getBoolForKey(key, false); }
  int getIntegerForKey(const char* key) { return getIntegerForKey(key, 0); }
  float getFloatForKey(const char* key) { return getFloatForKey(key, 0.0f); }
  double getDoubleForKey(const char* key) { return getDoubleForKey(key, 0.0); }
  std::string getStringForKey(const char* key) { return getStringForKey(key, std::string()); }
  Data getDataForKey(const char* key) { return getDataForKey(key, Data::Null); }

  static UserDefault* getInstance();
  // Deletes the instance; stored values stay where they are.
  static void destroyInstance();

  static bool isXMLFileExist();
  static const std::string& getXMLFilePath();
  static bool createXMLFile() { return false; }

 private:
  UserDefault() = default;

  template <typename T, typename Convert>
  T migrateOrRead(const char* key, const T& defaultValue, Convert fromLegacyText);
  void removeLegacyEntry(const char* key);
};

}  // namespace engine
