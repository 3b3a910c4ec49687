// Nine-patch parsing through the sprite-sheet loader on the recording device.
// The input is a sheet and its texture: four bytes of the sheet's length
// (little-endian), the sheet's property list, then the texture file's bytes.
// Every frame named *.9.png has its cap insets read from the texture.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Configuration.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/UploadRecorder.h"

namespace {

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

engine::Director* headlessDirector() {
  static engine::Director* director = [] {
    // The recording device with a desktop's texture size limit.
    engine::backend::Device::setInstance(new enginetest::UploadRecordingDevice());
    engine::Configuration::getInstance()->gatherGPUInfo();
    return engine::Director::getInstance();
  }();
  return director;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const size_t sheetLength = std::min<size_t>(size - 4, static_cast<size_t>(data[0]) | data[1] << 8 | data[2] << 16 |
                                                            static_cast<size_t>(data[3]) << 24);
  // Files of this process's own; the sheet names its texture "sheet.png".
  static const std::filesystem::path folder = [] {
    const std::filesystem::path made = halcyfuzz::scratchPath("nine-patch");
    std::filesystem::create_directories(made);
    return made;
  }();
  const std::string sheet = (folder / "sheet.plist").string();
  writeFile(sheet, data + 4, sheetLength);
  writeFile((folder / "sheet.png").string(), data + 4 + sheetLength, size - 4 - sheetLength);

  engine::Director* director = headlessDirector();
  auto* cache = engine::SpriteFrameCache::getInstance();
  cache->addSpriteFramesWithFile(sheet);
  cache->removeSpriteFrames();
  director->getTextureCache()->removeAllTextures();
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  return 0;
}
