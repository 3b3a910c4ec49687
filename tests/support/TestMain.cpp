// Entry of every test executable. Before any test runs, the process gets a home
// of its own: the XDG folders point into a new temporary folder (removed at
// exit), the time zone is UTC, OpenAL Soft plays into its null output and
// fontconfig knows only the fonts the install script installs. A process of a
// suite whose windows take the input focus also gets an X server of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "support/OwnDisplay.h"
#include "support/TestEnvironment.h"

namespace {

// Text drawn with system fonts looks the same on every machine the install
// script set up: fontconfig sees the packages it installs (fonts-dejavu-core,
// and fonts-mplus for Japanese) and nothing else a desktop may have, with
// Debian's default rendering. A family it does not have ("Helvetica") ends in
// DejaVu Sans, as with Debian's rules.
void useOwnFontConfiguration(const std::string& root) {
  const std::string path = root + "fonts.conf";
  std::ofstream(path) << R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <dir>/usr/share/fonts/opentype/mplus</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir>)" << root << R"(cache/fontconfig</cachedir>
  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias><family>serif</family><prefer><family>DejaVu Serif</family></prefer></alias>
  <alias><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
  <match target="pattern">
    <edit name="family" mode="append_last"><string>DejaVu Sans</string></edit>
  </match>
  <match target="pattern">
    <edit name="antialias" mode="append"><bool>true</bool></edit>
    <edit name="hintstyle" mode="append"><const>hintslight</const></edit>
    <edit name="lcdfilter" mode="append"><const>lcddefault</const></edit>
  </match>
  <match target="font">
    <test name="family"><string>DejaVu Sans</string></test>
    <test compare="less" name="pixelsize"><double>7.5</double></test>
    <edit name="hinting"><bool>false</bool></edit>
  </match>
</fontconfig>
)";
  ::setenv("FONTCONFIG_FILE", path.c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string& root = halcytest::temporaryRoot();
  for (const char* name : {"data", "cache", "config", "runtime"}) {
    std::filesystem::create_directories(root + name);
  }
  ::setenv("HOME", root.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (root + "data").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (root + "cache").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (root + "config").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (root + "runtime").c_str(), 1);
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  ::setenv("HALCY_RESOURCES", HALCY_SOURCE_DIR "/Resources", 0);
  useOwnFontConfiguration(root);
  // Set by the build for the suites that ask for it; the processes this one
  // starts use the same server.
  if (const char* own = std::getenv("HALCY_TEST_OWN_DISPLAY"); own != nullptr && *own != '\0') {
    ::unsetenv("HALCY_TEST_OWN_DISPLAY");
    const std::string failure = halcytest::startOwnDisplay(root);
    if (!failure.empty()) {
      std::fprintf(stderr, "no display of its own: %s\n", failure.c_str());
      std::error_code ignored;
      std::filesystem::remove_all(root, ignored);
      return 1;
    }
  }

  ::testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();

  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  return result;
}
