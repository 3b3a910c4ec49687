// Machine descriptions from /etc and /sys.
#include "platform/AppUtils.h"

#include <dirent.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/Crypto.h"
#include "platform/Platform.h"

// The commit of this build, unless the build defines it itself.
#ifndef HALCY_BUILD_COMMIT
#include "BuildCommit.h"
#endif

namespace platform {
namespace {

// Text made up only of spaces, tabs and line ends gives "". Otherwise the length is last minus
// first plus one: "  ab\n" has first 2 and last 3, so two characters stay.
std::string trimmed(const std::string& text) {
  const char* space = " \t\r\n";
  size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// A file that cannot be opened reads as "", the same as an empty one, so callers need a single
// test for both.
std::string readAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Entries of a /sys class folder in name order, so "first" means the same on every call.
std::vector<std::string> sortedEntries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A number from a /sys file; false when the file is missing or holds no number.
bool readNumber(const std::string& path, double* value) {
  std::string text = trimmed(readAll(path));
  if (text.empty()) return false;
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  // The whole text has to be the number: "87" passes, "87%" does not. *value is written even when
  // the answer is false, so callers must look at the result first.
  return end != text.c_str() && *end == '\0';
}

// A charge as now/full from whichever pair the driver offers.
float chargeOf(const std::string& supply) {
  double capacity = 0;
  // "capacity" is a percentage, so 87 becomes 0.87. It is preferred, and the pairs are read only
  // when it is missing.
  if (readNumber(supply + "/capacity", &capacity)) return static_cast<float>(capacity / 100.0);
  for (const char* kind : {"energy", "charge"}) {
    double now = 0;
    double full = 0;
    // Both halves must come from the same pair, as energy and charge are different units. A full
    // value of 0 is passed over before the division; 30 of 40 gives 0.75.
    if (readNumber(supply + "/" + kind + "_now", &now) && readNumber(supply + "/" + kind + "_full", &full) &&
        full > 0) {
      return static_cast<float>(now / full);
    }
  }
  // A battery that reports nothing usable counts as empty, which batteryLevel() keeps apart from
  // its -1 for no battery at all.
  return 0.0f;
}

// The value of KEY=value or KEY="value" in an os-release text.
std::string osReleaseValue(const std::string& text, const std::string& key) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // rfind from position 0 is a prefix test. The "=" belongs to it, so asking for VERSION does
    // not match a VERSION_ID line.
    if (line.rfind(key + "=", 0) != 0) continue;
    std::string value = trimmed(line.substr(key.size() + 1));
    // Two characters at least, or a lone quote would pass as both its own start and its own end.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    return value;
  }
  return "";
}

}  // namespace

AppUtils& AppUtils::sharedInstance() {
  // Never deleted, so code that runs while the process shuts down can still use it.
  static AppUtils* instance = new AppUtils("");
  return *instance;
}

AppUtils::AppUtils(std::string root) : _root(std::move(root)) {}

// Answers already held by cached() are not made again, so the root has to be set before the first
// call for them.
void AppUtils::setSharedRootForTesting(const std::string& root) { sharedInstance()._root = root; }

// The maker runs under the lock, so it happens once even when threads ask together. A maker must
// not call a cached getter itself: the mutex is not recursive and would deadlock. An empty answer
// is kept as well and not tried again.
std::string AppUtils::cached(std::optional<std::string>& field, std::string (AppUtils::*make)() const) {
  std::lock_guard<std::mutex> hold(_lock);
  if (!field) field = (this->*make)();
  return *field;
}

std::string AppUtils::deviceName() { return cached(_deviceName, &AppUtils::makeDeviceName); }
std::string AppUtils::osVersion() { return cached(_osVersion, &AppUtils::makeOsVersion); }
std::string AppUtils::deviceUUID() { return cached(_deviceUUID, &AppUtils::makeDeviceUUID); }
std::string AppUtils::appVersion() { return HALCY_APP_VERSION; }
std::string AppUtils::buildVersion() { return trimmed(HALCY_BUILD_COMMIT); }
std::string AppUtils::appID() { return kBundleId; }

std::string AppUtils::readFirstLine(const std::string& systemPath) const {
  std::string text = readAll(_root + systemPath);
  // Without a line end find gives npos, and substr then takes the whole text.
  return trimmed(text.substr(0, text.find('\n')));
}

std::string AppUtils::makeDeviceName() const {
  std::string model = readFirstLine("/sys/class/dmi/id/product_name");
  if (model.empty()) return "";
  std::replace(model.begin(), model.end(), ',', '.');
  utsname machine{};
  std::string architecture = ::uname(&machine) == 0 ? architectureName(machine.machine) : "";
  return architecture.empty() ? model : model + " (" + architecture + ")";
}

std::string AppUtils::makeOsVersion() const {
  std::string text = readAll(_root + "/etc/os-release");
  // The second place is read when the first file is missing or empty.
  if (text.empty()) text = readAll(_root + "/usr/lib/os-release");
  return versionFromOsRelease(text);
}

std::string AppUtils::makeDeviceUUID() const {
  std::string machineId = readFirstLine("/etc/machine-id");
  // Without an id the answer is "", as hashing the empty text would give every such machine the
  // same identifier.
  return machineId.empty() ? "" : identifierFromMachineId(machineId);
}

std::string AppUtils::identifierFromMachineId(const std::string& machineId) {
  // The machine id must not leave the machine as it is; a hash keyed with our own
  // name gives an identifier that is stable but not shared with other programs.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  const std::string key = kBundleId;
  const CryptoFunctions& crypto = cryptoFunctions();
  if (crypto.HMAC(crypto.EVP_sha256(), key.data(), static_cast<int>(key.size()),
                  reinterpret_cast<const unsigned char*>(machineId.data()), machineId.size(), digest,
                  &length) == nullptr ||
      length < 16) {
    return "";
  }
  std::string text;
  for (int i = 0; i < 16; ++i) {
    // Two hex digits and the closing zero that snprintf writes.
    char pair[3];
    std::snprintf(pair, sizeof(pair), "%02X", digest[i]);
    text += pair;
    // Dashes after bytes 4, 6, 8 and 10 group the 32 digits as 8-4-4-4-12.
    if (i == 3 || i == 5 || i == 7 || i == 9) text.push_back('-');
  }
  return text;
}

// Always three numbers when there is a version at all: "12" gives "12.0.0", and "22.04" gives
// "22.4.0" because strtol drops the leading zero. A missing or wordy VERSION_ID gives "".
std::string AppUtils::versionFromOsRelease(const std::string& osRelease) {
  std::string version = osReleaseValue(osRelease, "VERSION_ID");
  long parts[3] = {0, 0, 0};
  const char* next = version.c_str();
  for (int i = 0; i < 3; ++i) {
    char* end = nullptr;
    long value = std::strtol(next, &end, 10);
    // No digits here, or a negative number: fatal for the first part, while later parts just stay
    // 0, so "10." gives "10.0.0".
    if (end == next || value < 0) {
      if (i == 0) return "";
      break;
    }
    parts[i] = value;
    // Anything but a dot ends the version: "3.1-beta" stops after the 1 and gives "3.1.0".
    if (*end != '.') break;
    next = end + 1;
  }
  // Room for three 19-digit numbers, two dots and the closing zero, 60 characters in all.
  char text[64];
  std::snprintf(text, sizeof(text), "%ld.%ld.%ld", parts[0], parts[1], parts[2]);
  return text;
}

// Both names of the 64-bit ARM machine become one. An unknown machine gives "", which
// makeDeviceName() takes as nothing to add.
std::string AppUtils::architectureName(const std::string& machine) {
  if (machine == "x86_64") return "x86_64";
  if (machine == "aarch64" || machine == "arm64") return "arm64";
  return "";
}

float AppUtils::batteryLevel() const {
  const std::string folder = _root + "/sys/class/power_supply";
  for (const std::string& name : sortedEntries(folder)) {
    std::string supply = folder + "/" + name;
    // The first battery in name order decides, even when its charge cannot be read. Mains supplies
    // have another type and are passed over.
    if (trimmed(readAll(supply + "/type")) == "Battery") return chargeOf(supply);
  }
  return -1.0f;
}

float AppUtils::brightness() const {
  float level = 1.0f;
  const std::string folder = _root + "/sys/class/backlight";
  for (const std::string& name : sortedEntries(folder)) {
    double now = 0;
    double most = 0;
    if (readNumber(folder + "/" + name + "/brightness", &now) &&
        readNumber(folder + "/" + name + "/max_brightness", &most) && most > 0) {
      // The loop goes on, so with several backlights the last readable one in name order decides.
      // With none the level stays 1.
      level = static_cast<float>(std::clamp(now / most, 0.0, 1.0));
    }
  }
  return level;
}

// Sets every backlight to the same fraction of its own maximum. A file that cannot be written is
// passed over without a report; hasWritableBacklight() tells beforehand whether one can.
void AppUtils::setBrightness(float value) const {
  const std::string folder = _root + "/sys/class/backlight";
  double fraction = std::clamp(static_cast<double>(value), 0.0, 1.0);
  for (const std::string& name : sortedEntries(folder)) {
    double most = 0;
    if (!readNumber(folder + "/" + name + "/max_brightness", &most) || most <= 0) continue;
    std::ofstream file(folder + "/" + name + "/brightness");
    // Adding 0.5 before the cut rounds to the nearest step: half of 255 is 127.5 and is written as
    // 128.
    file << static_cast<long>(fraction * most + 0.5);
  }
}

bool AppUtils::hasWritableBacklight() const {
  const std::string folder = _root + "/sys/class/backlight";
  for (const std::string& name : sortedEntries(folder)) {
    double most = 0;
    if (readNumber(folder + "/" + name + "/max_brightness", &most) && most > 0 &&
        ::access((folder + "/" + name + "/brightness").c_str(), W_OK) == 0) {
      return true;
    }
  }
  return false;
}

bool AppUtils::isNetworkConnected() const {
  const std::string folder = _root + "/sys/class/net";
  for (const std::string& name : sortedEntries(folder)) {
    // The loopback interface says nothing about a connection to other machines.
    if (name == "lo") continue;
    if (trimmed(readAll(folder + "/" + name + "/operstate")) == "up") return true;
  }
  return false;
}

// The bridge functions over the shared instance.

std::string getAppVersion() { return AppUtils::sharedInstance().appVersion(); }
std::string getBuildVersion() { return AppUtils::sharedInstance().buildVersion(); }
std::string getDeviceUUID() { return AppUtils::sharedInstance().deviceUUID(); }
std::string getOsVersion() { return AppUtils::sharedInstance().osVersion(); }
// $HALCY_NETWORK set to "online" or "offline" stands in for the interfaces in tests.
bool isNetworkConnected() {
  const char* standIn = std::getenv("HALCY_NETWORK");
  // Any other value of the variable is ignored and the interfaces decide.
  if (standIn != nullptr && std::string(standIn) == "online") return true;
  if (standIn != nullptr && std::string(standIn) == "offline") return false;
  return AppUtils::sharedInstance().isNetworkConnected();
}
float getBatteryLevel() { return AppUtils::sharedInstance().batteryLevel(); }
int getDeviceOrientation() { return 0; }
// Without a backlight this process may write, programs dim the editor instead.
bool canSetBrightness() { return AppUtils::sharedInstance().hasWritableBacklight(); }
void setBrightness(float value) { AppUtils::sharedInstance().setBrightness(value); }

std::string getDeviceName() {
  std::string name = AppUtils::sharedInstance().deviceName();
  // Callers of the bridge get a name even when the machine describes no model.
  return name.empty() ? "linux" : name;
}

void getBrightness(const std::function<void(float)>& answer) {
  // The answer is called before this returns, on the caller's thread; an empty function is passed
  // over.
  if (answer) answer(AppUtils::sharedInstance().brightness());
}

}  // namespace platform
