/*
 * Checks what AppUtils reads from the system's files by pointing it at a temporary folder laid out
 * like the machine's root, so that the values come from files the test wrote. Tests add or rewrite
 * files between two readings of the same object, which shows what is read afresh and what is kept.
 * The free functions of the namespace go through a shared root instead, which one test replaces
 * and puts back, while the last test lets them answer for the real machine.
 */
#include "platform/AppUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/Platform.h"
#include "support/TestEnvironment.h"

namespace platform {
namespace {

// A folder laid out like the machine's root, filled per test.
class FakeRoot {
 public:
  // The temporary folder's path ends in a slash, which is dropped because the paths given to put
  // and read begin with one.
  FakeRoot() : _root(halcytest::makeTemporaryFolder("root")) { _root.pop_back(); }
  void put(const std::string& path, const std::string& contents) {
    std::filesystem::create_directories(std::filesystem::path(_root + path).parent_path());
    std::ofstream(_root + path) << contents;
  }
  // Returns the first line without its line end, and the empty string when the file is missing.
  std::string read(const std::string& path) const {
    std::ifstream file(_root + path);
    std::string text;
    std::getline(file, text);
    return text;
  }
  const std::string& path() const { return _root; }

 private:
  std::string _root;
};

TEST(AppUtilsTest, OsVersionAlwaysHasThreeNumbers) {
  struct Case {
    std::string osRelease;
    std::string version;
  };
  // Absent parts become zero and a fourth is dropped. The parts are read as numbers, so "22.04"
  // gives 22, 4 and 0. Without a VERSION_ID that holds a number the answer is empty.
  const Case cases[] = {
      {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nVERSION_ID=\"12\"\n", "12.0.0"},
      {"NAME=Ubuntu\nVERSION_ID=\"22.04\"\n", "22.4.0"},
      {"VERSION_ID=3.19.1\n", "3.19.1"},
      {"VERSION_ID='40.1.2.7'\n", "40.1.2"},
      {"NAME=Arch Linux\nBUILD_ID=rolling\n", ""},
      {"VERSION_ID=\"n/a\"\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(AppUtils::versionFromOsRelease(c.osRelease), c.version) << c.osRelease;

  FakeRoot root;
  root.put("/usr/lib/os-release", "VERSION_ID=\"11\"\n");
  EXPECT_EQ(AppUtils(root.path()).osVersion(), "11.0.0") << "the fallback location is read";
}

TEST(AppUtilsTest, DeviceIdentifierIsAStableKeyedHashInUuidForm) {
  const std::regex shape("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
  std::string id = AppUtils::identifierFromMachineId("0123456789abcdef0123456789abcdef");
  EXPECT_TRUE(std::regex_match(id, shape)) << id;
  EXPECT_EQ(id, AppUtils::identifierFromMachineId("0123456789abcdef0123456789abcdef"));
  // The two inputs differ in their last digit only.
  EXPECT_NE(id, AppUtils::identifierFromMachineId("0123456789abcdef0123456789abcdee"));
  EXPECT_EQ(id.find("01234567"), std::string::npos) << "the machine id itself does not show";

  FakeRoot root;
  root.put("/etc/machine-id", "0123456789abcdef0123456789abcdef\n");
  AppUtils utils(root.path());
  EXPECT_EQ(utils.deviceUUID(), id);
  root.put("/etc/machine-id", "changed after the first read\n");
  EXPECT_EQ(utils.deviceUUID(), id) << "kept for the life of the process";
  // The folder of this second root has no machine-id. The empty answer also shows that the kept
  // identifier belongs to one AppUtils object.
  EXPECT_EQ(AppUtils(FakeRoot().path()).deviceUUID(), "");
}

TEST(AppUtilsTest, DeviceNameTurnsCommasIntoPointsAndNamesTheArchitecture) {
  EXPECT_EQ(AppUtils::architectureName("x86_64"), "x86_64");
  EXPECT_EQ(AppUtils::architectureName("aarch64"), "arm64");
  EXPECT_EQ(AppUtils::architectureName("riscv64"), "");

  utsname machine{};
  ASSERT_EQ(::uname(&machine), 0);
  // The architecture comes from the running kernel and not from the fake root, so the expected
  // name is put together for the machine the test runs on.
  std::string suffix = AppUtils::architectureName(machine.machine);
  FakeRoot root;
  root.put("/sys/class/dmi/id/product_name", "ThinkPad X1,Gen 9\n");
  EXPECT_EQ(AppUtils(root.path()).deviceName(), suffix.empty() ? "ThinkPad X1.Gen 9"
                                                               : "ThinkPad X1.Gen 9 (" + suffix + ")");
  EXPECT_EQ(AppUtils(FakeRoot().path()).deviceName(), "");
}

TEST(AppUtilsTest, BatteryIsTheFirstBatteryOrMinusOne) {
  FakeRoot root;
  AppUtils utils(root.path());
  EXPECT_EQ(utils.batteryLevel(), -1.0f);
  root.put("/sys/class/power_supply/AC/type", "Mains\n");
  EXPECT_EQ(utils.batteryLevel(), -1.0f) << "mains power is no battery";
  root.put("/sys/class/power_supply/BAT1/type", "Battery\n");
  root.put("/sys/class/power_supply/BAT1/energy_now", "30000\n");
  root.put("/sys/class/power_supply/BAT1/energy_full", "40000\n");
  // There is no capacity file yet, so the level is energy_now over energy_full: 30000 / 40000 =
  // 0.75.
  EXPECT_FLOAT_EQ(utils.batteryLevel(), 0.75f);
  root.put("/sys/class/power_supply/BAT0/type", "Battery\n");
  root.put("/sys/class/power_supply/BAT0/capacity", "42\n");
  // A capacity is a percentage, so 42 gives 0.42. BAT0 wins although it was added after BAT1.
  EXPECT_FLOAT_EQ(utils.batteryLevel(), 0.42f) << "BAT0 comes first";
}

TEST(AppUtilsTest, BrightnessIsOneWithoutBacklightAndTheLastOneWins) {
  FakeRoot root;
  AppUtils utils(root.path());
  EXPECT_EQ(utils.brightness(), 1.0f);
  utils.setBrightness(0.5f);  // nothing to write to, nothing happens
  root.put("/sys/class/backlight/acpi_video0/brightness", "5\n");
  root.put("/sys/class/backlight/acpi_video0/max_brightness", "10\n");
  root.put("/sys/class/backlight/intel_backlight/brightness", "300\n");
  root.put("/sys/class/backlight/intel_backlight/max_brightness", "1200\n");
  // 300 / 1200 = 0.25 from intel_backlight; acpi_video0 would have given 0.5.
  EXPECT_FLOAT_EQ(utils.brightness(), 0.25f);
  utils.setBrightness(0.5f);
  EXPECT_EQ(root.read("/sys/class/backlight/acpi_video0/brightness"), "5");
  // Half of the maximum of 1200. The other backlight keeps its 5, so setting follows the same
  // choice as reading.
  EXPECT_EQ(root.read("/sys/class/backlight/intel_backlight/brightness"), "600");
  utils.setBrightness(2.0f);
  // A level above one is held to the maximum, where plain multiplication would give 2400.
  EXPECT_EQ(root.read("/sys/class/backlight/intel_backlight/brightness"), "1200");
}

TEST(AppUtilsTest, BrightnessCanBeSetOnlyWithAWritableBacklight) {
  FakeRoot root;
  AppUtils::setSharedRootForTesting(root.path());
  EXPECT_FALSE(canSetBrightness()) << "no backlight";
  root.put("/sys/class/backlight/panel/max_brightness", "100\n");
  root.put("/sys/class/backlight/panel/brightness", "40\n");
  ::chmod((root.path() + "/sys/class/backlight/panel/brightness").c_str(), 0444);
  // Root may write a file whatever its mode says, so the refusal can only be seen as another user.
  if (::geteuid() != 0) {
    EXPECT_FALSE(canSetBrightness()) << "a backlight this process may not write";
  }
  ::chmod((root.path() + "/sys/class/backlight/panel/brightness").c_str(), 0644);
  EXPECT_TRUE(canSetBrightness());
  root.put("/sys/class/power_supply/BAT1/type", "Battery\n");
  root.put("/sys/class/power_supply/BAT1/capacity", "50\n");
  EXPECT_FLOAT_EQ(getBatteryLevel(), 0.5f);
  // The shared root outlives this test, so it is put back for the tests that run after it in the
  // process.
  AppUtils::setSharedRootForTesting("");
}

TEST(AppUtilsTest, NetworkNeedsAnInterfaceOtherThanLoopbackUp) {
  FakeRoot root;
  AppUtils utils(root.path());
  EXPECT_FALSE(utils.isNetworkConnected());
  root.put("/sys/class/net/lo/operstate", "up\n");
  root.put("/sys/class/net/eth0/operstate", "down\n");
  EXPECT_FALSE(utils.isNetworkConnected());
  root.put("/sys/class/net/wlan0/operstate", "up\n");
  EXPECT_TRUE(utils.isNetworkConnected());
}

TEST(AppUtilsTest, BridgeFunctionsAnswerOnThisMachine) {
  EXPECT_EQ(getDeviceOrientation(), 0);
  EXPECT_FALSE(getAppVersion().empty());
  EXPECT_FALSE(getDeviceName().empty());
  std::string id = getDeviceUUID();
  EXPECT_TRUE(id.empty() || id.size() == 36u) << id;
  // Starts outside the valid range, so the checks fail if the callback has not run by the time
  // getBrightness returns.
  float level = -2.0f;
  getBrightness([&](float value) { level = value; });
  EXPECT_GE(level, 0.0f);
  EXPECT_LE(level, 1.0f);
  getBrightness(nullptr);
}

}  // namespace
}  // namespace platform
