// Compressed texture containers and TGA for Image: the container readers fill
// a record that the image then takes over as it is.
#include <cstdlib>

#include "engine/base/Configuration.h"
#include "engine/renderer/AtitcContainer.h"
#include "engine/renderer/ContainerImage.h"
#include "engine/renderer/Etc1Header.h"
#include "engine/renderer/EtcContainer.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/PvrContainer.h"
#include "engine/renderer/S3tcContainer.h"
#include "engine/renderer/TextureCapabilities.h"
#include "engine/renderer/TgaReader.h"

namespace engine {

namespace {

// Gathers the device's texture support into a plain record, so the container readers get it as an
// argument. It is built anew for each decode.
TextureCapabilities deviceCapabilities() {
  const auto* configuration = Configuration::getInstance();
  TextureCapabilities caps;
  caps.supportsNPOT = configuration->supportsNPOT();
  caps.supportsPVRTC = configuration->supportsPVRTC();
  caps.supportsETC = configuration->supportsETC();
  caps.supportsS3TC = configuration->supportsS3TC();
  caps.supportsATITC = configuration->supportsATITC();
  caps.supportsBGRA8888 = configuration->supportsBGRA8888();
  return caps;
}

// One row of the table that maps a true-colour TGA depth to a pixel format.
struct TgaFormat {
  uint8_t depth;
  backend::PixelFormat format;
};

}  // namespace

// Overwrites _data and the levels without freeing them, so releaseData must have run first, as
// initWithImageData sees to. The result is true in every case, which lets the readers return it
// directly.
bool Image::takeContainer(ContainerImage& container) {
  _data = container.data;
  _dataLen = container.dataLength;
  _width = container.width;
  _height = container.height;
  // Has to travel with the pointers: releaseData uses it to choose between freeing _data and
  // deleting the levels.
  _unpack = container.unpacked;
  _pixelFormat = container.pixelFormat;
  _numberOfMipmaps = container.numberOfMipmaps;
  // Copies all 16 slots, not just the used ones, so no entry from an earlier picture survives.
  for (int i = 0; i < kMaxMipmaps; ++i) {
    _mipmaps[i].address = container.mipmaps[i].address;
    _mipmaps[i].len = container.mipmaps[i].length;
  }
  _hasPremultipliedAlpha = container.hasPremultipliedAlpha;
  // Comes last, once the pointers are copied: from here on the image frees the blocks.
  container.detach();
  return true;
}

bool Image::isEtc(const unsigned char* data, int64_t dataLen) {
  // The length test comes first so that the header check has a full header to read.
  return dataLen >= static_cast<int64_t>(ETC_PKM_HEADER_SIZE) && etc1_header_is_valid(data);
}

bool Image::initWithPVRData(const unsigned char* data, int64_t dataLen) {
  ContainerImage container;
  // Seeds the record with the image's present flag, because takeContainer copies the record's
  // value back over it.
  container.hasPremultipliedAlpha = _hasPremultipliedAlpha;
  // The engine:: prefix is needed: inside the class, the member of the same name hides the free
  // function.
  if (!engine::initWithPVRData(container, data, static_cast<size_t>(dataLen), deviceCapabilities(),
                               getPVRImagesHavePremultipliedAlpha())) {
    return false;
  }
  return takeContainer(container);
}

bool Image::initWithETCData(const unsigned char* data, int64_t dataLen) {
  ContainerImage container;
  if (!engine::initWithETCData(container, data, static_cast<size_t>(dataLen), deviceCapabilities()))
    return false;
  return takeContainer(container);
}

bool Image::initWithS3TCData(const unsigned char* data, int64_t dataLen) {
  ContainerImage container;
  if (!engine::initWithS3TCData(container, data, static_cast<size_t>(dataLen), deviceCapabilities()))
    return false;
  return takeContainer(container);
}

bool Image::initWithATITCData(const unsigned char* data, int64_t dataLen) {
  ContainerImage container;
  if (!engine::initWithATITCData(container, data, static_cast<size_t>(dataLen), deviceCapabilities())) {
    return false;
  }
  return takeContainer(container);
}

// Reached for bytes no other test claimed, so a refusal here is the normal end for data that is no
// image.
bool Image::initWithTGAData(const unsigned char* data, int64_t dataLen) {
  tImageTGA* tga = tgaLoadBuffer(data, static_cast<size_t>(dataLen));
  if (tga == nullptr) return false;
  bool taken = false;
  if (tga->status == TGA_OK) {
    // True colour (raw or run-length) by depth; greyscale only at 8 bits.
    static constexpr TgaFormat kTrueColour[] = {{32, backend::PixelFormat::RGBA8888},
                                                {24, backend::PixelFormat::RGB888},
                                                {16, backend::PixelFormat::RGB5A1}};
    backend::PixelFormat format = backend::PixelFormat::NONE;
    if (tga->type == 2 || tga->type == 10) {
      // A depth without a row leaves the format at NONE and the picture is refused: 24 gives
      // RGB888, 15 gives nothing.
      for (const auto& row : kTrueColour) {
        if (row.depth == tga->pixelDepth) format = row.format;
      }
    } else if (tga->type == 3 && tga->pixelDepth == 8) {
      format = backend::PixelFormat::I8;
    }
    if (format != backend::PixelFormat::NONE) {
      _pixelFormat = format;
      _width = tga->width;
      _height = tga->height;
      _data = tga->imageData;
      // The image owns the pixels now; clearing the pointer before tgaDestroy keeps them out of
      // that clean-up.
      tga->imageData = nullptr;
      // Depth is in bits, hence the division: 64 × 32 at 16 bits takes 4096 bytes.
      _dataLen = static_cast<int64_t>(_width) * _height * tga->pixelDepth / 8;
      _fileType = Format::TGA;
      taken = true;
    }
  }
  tgaDestroy(tga);
  return taken;
}

}  // namespace engine
