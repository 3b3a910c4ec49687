// What the application tells its server and its device blocks about the machine.
#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace platform {

// Reads the machine's descriptions from the files Linux keeps them in. Texts are
// read once and kept; battery, brightness and network are read on each request.
// Tests make one over a folder laid out like the system's root.
class AppUtils {
 public:
  // The instance over the real root, made on first use and never released.
  static AppUtils& sharedInstance();

  // `root` is prefixed to every system path ("" for the machine itself).
  explicit AppUtils(std::string root);
  // Points the shared instance's battery, backlight and network readings at
  // a folder laid out like the system's root; "" is the machine itself. Tests
  // only, before any reading runs on another thread.
  static void setSharedRootForTesting(const std::string& root);

  // The DMI product name, commas as points, with " (x86_64)" or " (arm64)"; ""
  // when the machine names no product.
  std::string deviceName();
  // "major.minor.patch" from VERSION_ID of etc/os-release; "" when absent.
  std::string osVersion();
  std::string appVersion();
  std::string buildVersion();
  // The identifier made from etc/machine-id, "" when there is none.
  std::string deviceUUID();
  std::string appID();

  // The first battery's charge in 0..1 (in name order), -1 without one.
  float batteryLevel() const;
  // The last backlight's level in 0..1, 1.0 without one.
  float brightness() const;
  // Writes the level to every backlight; failures (no permission) are ignored.
  void setBrightness(float value) const;
  // Whether some backlight's level may be written by this process.
  bool hasWritableBacklight() const;
  // Whether an interface other than loopback reports itself up.
  bool isNetworkConnected() const;

  // The identifier's text: the first 16 bytes of an HMAC-SHA-256 keyed with the
  // bundle id, as upper-case hex in groups 8-4-4-4-12.
  static std::string identifierFromMachineId(const std::string& machineId);
  // "12" -> "12.0.0", "22.04" -> "22.4.0"; "" when it does not start with a number.
  static std::string versionFromOsRelease(const std::string& osRelease);
  // The architecture suffix for a `uname` machine text: "x86_64", "arm64" or "".
  static std::string architectureName(const std::string& machine);

 private:
  std::string cached(std::optional<std::string>& field, std::string (AppUtils::*make)() const);
  std::string makeDeviceName() const;
  std::string makeOsVersion() const;
  std::string makeDeviceUUID() const;
  std::string readFirstLine(const std::string& systemPath) const;

  std::string _root;
  std::mutex _lock;
  std::optional<std::string> _deviceName;
  std::optional<std::string> _osVersion;
  std::optional<std::string> _deviceUUID;
};

}  // namespace platform
