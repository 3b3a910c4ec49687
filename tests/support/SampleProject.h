// The sample project of the tests: a backdrop and two characters, "Ball" and
// "Box", whose "~onStart" programs move them around the stage in a loop and
// whose "~onStop" programs set their variable "stops" to 1. The project file
// lies in tests/fixtures/projects/sample/; its poses are drawn here, so the
// repository holds no pictures. Until the application's resources bring the
// include library, a fixture include file with just the definitions these
// programs use stands in for it.
#pragma once

#include "support/TestEnvironment.h"
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/renderer/Image.h"
#include "platform/Platform.h"
#include "shell/AppDelegate.h"

namespace halcytest {

inline constexpr int kSampleProjectId = 20000001;

namespace sampleproject {

inline std::string fixtureFolder() { return halcytest::sourceDirectory() + "/tests/fixtures/projects/"; }

struct Rgba {
  uint8_t r, g, b, a;
};

// A picture of width × height whose pixels the function colours.
template <typename Paint>
bool writePicture(const std::string& path, int width, int height, Paint paint) {
  platform::createDirectories(path.substr(0, path.rfind('/')));
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgba colour = paint(x, y);
      unsigned char* pixel = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      pixel[0] = colour.r;
      pixel[1] = colour.g;
      pixel[2] = colour.b;
      pixel[3] = colour.a;
    }
  }
  auto* image = new engine::Image();
  const bool written =
      image->initWithRawData(pixels.data(), static_cast<int64_t>(pixels.size()), width, height, 8) &&
      image->saveToFile(path, false);
  image->release();
  return written;
}

// A filled disc on a transparent square.
inline bool writeDisc(const std::string& path, int size, Rgba colour) {
  const float radius = size / 2.0f;
  return writePicture(path, size, size, [&](int x, int y) {
    const float dx = x + 0.5f - radius;
    const float dy = y + 0.5f - radius;
    return std::sqrt(dx * dx + dy * dy) <= radius - 1 ? colour : Rgba{0, 0, 0, 0};
  });
}

// A square with a darker frame of four pixels.
inline bool writeBox(const std::string& path, int size, Rgba colour) {
  const Rgba frame{static_cast<uint8_t>(colour.r / 2), static_cast<uint8_t>(colour.g / 2),
                   static_cast<uint8_t>(colour.b / 2), 255};
  return writePicture(path, size, size, [&](int x, int y) {
    const bool edge = x < 4 || y < 4 || x >= size - 4 || y >= size - 4;
    return edge ? frame : colour;
  });
}

}  // namespace sampleproject

// Puts the fixture include file where the include reader finds the library
// "default" of the current user (both languages). A bundle that brings its
// own copy replaces it when the library is read.
inline void installSampleIncludes() {
  const std::string folder = AppDelegate::getInstance()->getUserDataFolder("") + "/include/";
  platform::createDirectories(folder);
  const std::string source = sampleproject::fixtureFolder() + "include/default.json";
  platform::copyFile(source, folder + "default.json");
  platform::copyFile(source, folder + "default-ja.json");
}

// Copies the sample project into the folder of the project of that id and list
// of the current user, draws its poses and installs the include library.
// Answers the project folder, or "" when a pose could not be written.
inline std::string installSampleProject(int projectId = kSampleProjectId,
                                        const std::string& selector = "projects") {
  using sampleproject::Rgba;
  const std::string folder = AppDelegate::getInstance()->getProjectFolder(projectId, selector);
  platform::removeFile(folder);
  platform::createDirectories(folder);
  platform::copyFile(sampleproject::fixtureFolder() + "sample/project.json", folder + "/project.json");
  installSampleIncludes();

  const std::string poses = folder + "/characters/";
  const bool drawn = sampleproject::writePicture(folder + "/backgrounds/10000001.png", 160, 86,
                                                 [](int, int y) {
                                                   const auto shade = static_cast<uint8_t>(150 + y);
                                                   return Rgba{90, shade, 230, 255};
                                                 }) &&
                     sampleproject::writeDisc(poses + "10000101/image.png", 48, Rgba{220, 40, 40, 255}) &&
                     sampleproject::writeDisc(poses + "10000102/image.png", 48, Rgba{240, 150, 30, 255}) &&
                     sampleproject::writeBox(poses + "10000201/image.png", 40, Rgba{40, 90, 220, 255}) &&
                     sampleproject::writeBox(poses + "10000202/image.png", 40, Rgba{40, 180, 90, 255});
  return drawn ? folder : std::string();
}

}  // namespace halcytest
