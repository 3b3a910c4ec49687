/*
 * Turns image bytes into pixels or texture levels held by one object, and passes them on for
 * saving. Loading from a file ends in initWithImageData, which drops the previous contents,
 * inflates an EZC or gzip wrapper and lets decode pick a reader from the bytes; what no test
 * recognises goes to the TGA reader. The readers fill the size, format and pixel fields, and
 * _unpack records whether _data or the mipmap levels own the memory, which releaseData relies on.
 * Premultiplying works in place on _data, while saving converts a copy.
 */
#include "engine/renderer/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/base/ZipUtils.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// One setting for the whole process, read when a PVR file is decoded, so changing it does not
// touch images already loaded.
bool s_pvrImagesHavePremultipliedAlpha = false;

// Most gzip-wrapped images fit in the first buffer the inflater tries.
constexpr size_t kGzipFirstGuess = 256 * 1024;

constexpr unsigned char kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// Built byte by byte, so neither the host's byte order nor the alignment of p matters: 50 56 52 03
// gives 0x03525650. The casts come before the shifts because a high byte shifted by 24 would
// overflow a signed int.
uint32_t readLittleEndian32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

Image::Image() = default;

Image::~Image() { releaseData(); }

void Image::releaseData() {
  // _unpack decides who owns the memory: when set, each level is its own new[] block; otherwise
  // _data is a single malloc block. The two need different deallocators, so a reader must set the
  // flag to match what it allocated.
  if (_unpack) {
    for (int i = 0; i < _numberOfMipmaps; ++i) delete[] _mipmaps[i].address;
  } else {
    std::free(_data);
  }
  // With everything cleared, a second call does nothing: there are no levels to delete and free
  // accepts null.
  _data = nullptr;
  _dataLen = 0;
  _unpack = false;
  _numberOfMipmaps = 0;
  std::fill(std::begin(_mipmaps), std::end(_mipmaps), MipmapInfo{});
}

void Image::setPVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied) {
  s_pvrImagesHavePremultipliedAlpha = haveAlphaPremultiplied;
}

bool Image::getPVRImagesHavePremultipliedAlpha() { return s_pvrImagesHavePremultipliedAlpha; }

bool Image::initWithImageFile(const std::string& path) {
  return initWithImageFileThreadSafe(FileUtils::getInstance()->fullPathForFilename(path));
}

bool Image::initWithImageFileThreadSafe(const std::string& fullpath) {
  // Stored before the read, so getFilePath names the file even when loading fails.
  _filePath = fullpath;
  const Data bytes = FileUtils::getInstance()->getDataFromFile(_filePath);
  if (bytes.isNull()) return false;
  return initWithImageData(bytes.getBytes(), bytes.getSize());
}

bool Image::initWithImageData(const unsigned char* data, int64_t dataLen) {
  if (data == nullptr || dataLen < 1) return false;
  // A second decode into the same image replaces the first one's pixels.
  releaseData();
  // Stays null for input without a wrapper, which is how the lines below tell whether to decode
  // the caller's bytes or the inflated ones.
  unsigned char* unwrapped = nullptr;
  int64_t unwrappedLength = 0;
  const auto length = static_cast<size_t>(dataLen);
  if (ZipUtils::isEZCBuffer(data, length)) {
    unwrappedLength = ZipUtils::inflateEZCBuffer(data, length, &unwrapped);
    if (unwrapped == nullptr) return false;
  } else if (ZipUtils::isGZipBuffer(data, length)) {
    unwrappedLength = ZipUtils::inflateMemoryWithHint(data, length, &unwrapped, kGzipFirstGuess);
    if (unwrapped == nullptr) return false;
  }
  const unsigned char* bytes = unwrapped != nullptr ? unwrapped : data;
  const int64_t bytesLength = unwrapped != nullptr ? unwrappedLength : dataLen;
  const bool result = decode(bytes, bytesLength);
  // The inflated block ends here, so a reader must copy whatever it keeps. For input without a
  // wrapper this frees null, which does nothing.
  std::free(unwrapped);
  return result;
}

bool Image::decode(const unsigned char* data, int64_t dataLen) {
  _fileType = detectFormat(data, dataLen);
  switch (_fileType) {
    case Format::JPG:
      return initWithJpgData(data, dataLen);
    case Format::PNG:
      return initWithPngData(data, dataLen);
    case Format::WEBP:
      return initWithWebpData(data, dataLen);
    case Format::PVR:
      return initWithPVRData(data, dataLen);
    case Format::ETC:
      return initWithETCData(data, dataLen);
    case Format::S3TC:
      return initWithS3TCData(data, dataLen);
    case Format::ATITC:
      return initWithATITCData(data, dataLen);
    // UNKNOWN lands here too; the TGA reader sets _fileType itself once it succeeds.
    default:
      return initWithTGAData(data, dataLen);
  }
}

bool Image::initWithRawData(const unsigned char* data, int64_t /*dataLen*/, int width, int height,
                            int /*bitsPerComponent*/, bool preMulti) {
  // The caller's block must hold width * height * 4 bytes, since that many are copied: 64 × 32
  // reads 8192.
  if (width == 0 || height == 0) return false;
  releaseData();
  _width = width;
  _height = height;
  _hasPremultipliedAlpha = preMulti;
  _pixelFormat = backend::PixelFormat::RGBA8888;
  // Widened before multiplying: 40000 × 20000 × 4 is 3.2 billion, more than a 32-bit int holds.
  _dataLen = static_cast<int64_t>(width) * height * 4;
  _data = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(_dataLen)));
  if (_data == nullptr) {
    _dataLen = 0;
    return false;
  }
  std::memcpy(_data, data, static_cast<size_t>(_dataLen));
  return true;
}

int Image::getBitPerPixel() const { return backend::getBitsPerPixelForFormat(_pixelFormat); }

bool Image::hasAlpha() const {
  const auto& map = backend::getPixelFormatInfoMap();
  const auto found = map.find(_pixelFormat);
  // A format absent from the table counts as having no alpha.
  return found != map.end() && found->second.alpha;
}

bool Image::isCompressed() const {
  const auto& map = backend::getPixelFormatInfoMap();
  const auto found = map.find(_pixelFormat);
  return found != map.end() && found->second.compressed;
}

// ---- Detection ----

Image::Format Image::detectFormat(const unsigned char* data, int64_t dataLen) {
  // The first match wins. Each test checks the length before it touches the bytes, so short input
  // falls through to UNKNOWN.
  if (isPng(data, dataLen)) return Format::PNG;
  if (isJpg(data, dataLen)) return Format::JPG;
  if (isWebp(data, dataLen)) return Format::WEBP;
  if (isPvr(data, dataLen)) return Format::PVR;
  if (isEtc(data, dataLen)) return Format::ETC;
  if (isS3TC(data, dataLen)) return Format::S3TC;
  if (isATITC(data, dataLen)) return Format::ATITC;
  return Format::UNKNOWN;
}

bool Image::isPng(const unsigned char* data, int64_t dataLen) {
  return dataLen > 8 && std::memcmp(data, kPngSignature, sizeof(kPngSignature)) == 0;
}

bool Image::isJpg(const unsigned char* data, int64_t dataLen) {
  return dataLen > 4 && data[0] == 0xFF && data[1] == 0xD8;
}

bool Image::isWebp(const unsigned char* data, int64_t dataLen) {
  return dataLen > 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0;
}

bool Image::isPvr(const unsigned char* data, int64_t dataLen) {
  // The minimum length covers both places a marker can stand: bytes 44 to 47, or the first four.
  if (dataLen < 52) return false;
  return std::memcmp(data + 44, "PVR!", 4) == 0 || readLittleEndian32(data) == 0x03525650u;
}

bool Image::isS3TC(const unsigned char* data, int64_t dataLen) {
  return dataLen >= 3 && std::memcmp(data, "DDS", 3) == 0;
}

bool Image::isATITC(const unsigned char* data, int64_t dataLen) {
  return dataLen >= 4 && std::memcmp(data + 1, "KTX", 3) == 0;
}

// ---- Premultiplication ----

void Image::premultiplyAlpha() {
  const int64_t pixels = static_cast<int64_t>(_width) * _height;
  for (int64_t i = 0; i < pixels; ++i) {
    unsigned char* p = _data + i * 4;
    // Adding one lets a shift replace the division by 255: alpha 255 scales by 256 and keeps the
    // colour, alpha 0 gives 0, and colour 200 at alpha 128 becomes 25800 >> 8 = 100. Pixels must
    // be four bytes wide with alpha last.
    const uint32_t scale = p[3] + 1u;
    p[0] = static_cast<unsigned char>((p[0] * scale) >> 8);
    p[1] = static_cast<unsigned char>((p[1] * scale) >> 8);
    p[2] = static_cast<unsigned char>((p[2] * scale) >> 8);
  }
  _hasPremultipliedAlpha = true;
}

namespace {

unsigned char unpremultiply(unsigned char channel, unsigned char alpha) {
  // Rounding up offsets the bits the shift dropped: 100 at alpha 128 gives 199.2, hence 200 again.
  // The clamp catches colours larger than their alpha, such as 200 at alpha 100, which would give
  // 510.
  const float value = std::ceil(static_cast<float>(channel) * 255.0f / static_cast<float>(alpha));
  return static_cast<unsigned char>(std::clamp(value, 0.0f, 255.0f));
}

void reversePremultiplied(unsigned char* pixels, int64_t count) {
  for (int64_t i = 0; i < count; ++i) {
    unsigned char* p = pixels + i * 4;
    // Alpha 0 would divide by zero, and the colour behind it cannot be recovered, so the pixel
    // stays as it is.
    if (p[3] == 0) continue;
    p[0] = unpremultiply(p[0], p[3]);
    p[1] = unpremultiply(p[1], p[3]);
    p[2] = unpremultiply(p[2], p[3]);
  }
}

}  // namespace

void Image::reversePremultipliedAlpha() {
  reversePremultiplied(_data, static_cast<int64_t>(_width) * _height);
  _hasPremultipliedAlpha = false;
}

// ---- Saving ----

bool Image::saveToFile(const std::string& filename, bool isToRGB) {
  // The writers step through three or four bytes a pixel, so any other layout is refused before a
  // file is opened.
  if (isCompressed() ||
      (_pixelFormat != backend::PixelFormat::RGBA8888 && _pixelFormat != backend::PixelFormat::RGB888)) {
    return false;
  }
  const std::string extension = FileUtils::getInstance()->getFileExtension(filename);
  if (extension == ".png") return saveImageToPNG(filename, isToRGB);
  if (extension == ".jpg") return saveImageToJPG(filename);
  return false;
}

unsigned char* Image::straightPixelsForSaving(bool* isCopy) const {
  *isCopy = false;
  // Nothing to convert, so the image's own block is returned; the caller frees the result only
  // when isCopy is true.
  if (!_hasPremultipliedAlpha || _pixelFormat != backend::PixelFormat::RGBA8888) return _data;
  // Premultiplied colours written as they are would come back darker after a
  // load premultiplies them again; files carry straight colours.
  const auto length = static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4;
  auto* copy = static_cast<unsigned char*>(std::malloc(length));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, _data, length);
  reversePremultiplied(copy, static_cast<int64_t>(_width) * _height);
  *isCopy = true;
  return copy;
}

}  // namespace engine
