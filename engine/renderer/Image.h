// The decoded, CPU-side form of one picture: pixels (or compressed texture
// levels), their size and format, and whether colours are premultiplied.
//
// The decoder is chosen from the bytes, never from the file name. Pixel blocks
// come from malloc and are freed by the image.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/renderer/MipmapInfo.h"
#include "engine/renderer/backend/PixelFormat.h"

namespace engine {

struct ContainerImage;

class Image : public Ref {
 public:
  enum class Format : int32_t { JPG = 0, PNG, WEBP, PVR, ETC, S3TC, ATITC, TGA, RAW_DATA, UNKNOWN };

  using MipmapInfo = engine::MipmapInfo;

  static constexpr int kMaxMipmaps = 16;
  // Pictures of more pixels than this are refused before their pixels are
  // allocated: a few bytes of header can claim gigabytes, and nothing drawn
  // needs more than a large photo's worth (8192 × 8192).
  static constexpr int64_t kMaxDecodedPixels = int64_t{1} << 26;
  static bool isDecodableSize(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxDecodedPixels / height;
  }

  Image();
  ~Image() override;
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  static void setPVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);
  static bool getPVRImagesHavePremultipliedAlpha();

  // The path goes through the file look-up first.
  bool initWithImageFile(const std::string& path);
  // The loader thread's form: the path is already full.
  bool initWithImageFileThreadSafe(const std::string& fullpath);
  bool initWithImageData(const unsigned char* data, int64_t dataLen);
  // RGBA8888 pixels copied as they are; length and bits per component are not used.
  bool initWithRawData(const unsigned char* data, int64_t dataLen, int width, int height,
                       int bitsPerComponent, bool preMulti = false);

  // PNG or JPEG by the lower-cased extension; only RGBA8888 and RGB888 images.
  // Files always hold straight colours, whether or not the image is premultiplied.
  bool saveToFile(const std::string& filename, bool isToRGB = true);

  void premultiplyAlpha();
  void reversePremultipliedAlpha();

  unsigned char* getData() const { return _data; }
  int64_t getDataLen() const { return _dataLen; }
  int getWidth() const { return _width; }
  int getHeight() const { return _height; }
  bool isUnpacked() const { return _unpack; }
  Format getFileType() const { return _fileType; }
  backend::PixelFormat getPixelFormat() const { return _pixelFormat; }
  MipmapInfo* getMipmaps() { return _mipmaps; }
  int getNumberOfMipmaps() const { return _numberOfMipmaps; }
  bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
  const std::string& getFilePath() const { return _filePath; }

  int getBitPerPixel() const;
  bool hasAlpha() const;
  bool isCompressed() const;

  static Format detectFormat(const unsigned char* data, int64_t dataLen);
  static bool isPng(const unsigned char* data, int64_t dataLen);
  static bool isJpg(const unsigned char* data, int64_t dataLen);
  static bool isWebp(const unsigned char* data, int64_t dataLen);
  static bool isPvr(const unsigned char* data, int64_t dataLen);
  static bool isEtc(const unsigned char* data, int64_t dataLen);
  static bool isS3TC(const unsigned char* data, int64_t dataLen);
  static bool isATITC(const unsigned char* data, int64_t dataLen);

 protected:
  bool initWithJpgData(const unsigned char* data, int64_t dataLen);
  bool initWithPngData(const unsigned char* data, int64_t dataLen);
  bool initWithWebpData(const unsigned char* data, int64_t dataLen);
  // Compressed texture containers (decoded in software where the GPU lacks
  // their format) and TGA.
  bool initWithPVRData(const unsigned char* data, int64_t dataLen);
  bool initWithETCData(const unsigned char* data, int64_t dataLen);
  bool initWithS3TCData(const unsigned char* data, int64_t dataLen);
  bool initWithATITCData(const unsigned char* data, int64_t dataLen);
  bool initWithTGAData(const unsigned char* data, int64_t dataLen);

  bool saveImageToPNG(const std::string& filePath, bool isToRGB);
  bool saveImageToJPG(const std::string& filePath);

  unsigned char* _data = nullptr;
  int64_t _dataLen = 0;
  int _width = 0;
  int _height = 0;
  bool _unpack = false;
  Format _fileType = Format::UNKNOWN;
  backend::PixelFormat _pixelFormat = backend::PixelFormat::NONE;
  MipmapInfo _mipmaps[kMaxMipmaps];
  int _numberOfMipmaps = 0;
  bool _hasPremultipliedAlpha = false;
  std::string _filePath;

 private:
  // The pixels to write to a file: straight colours, in a copy when the image
  // holds premultiplied ones. Null without memory.
  unsigned char* straightPixelsForSaving(bool* isCopy) const;
  // Detection and the decoder it picks, on unwrapped bytes.
  bool decode(const unsigned char* data, int64_t dataLen);
  // Takes over what a container reader filled in.
  bool takeContainer(ContainerImage& container);
  // Drops data and levels left by an earlier decode.
  void releaseData();
};

}  // namespace engine
