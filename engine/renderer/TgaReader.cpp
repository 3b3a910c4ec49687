/*
 * Turns TGA bytes into a malloc'd descriptor with tightly packed pixels. tgaLoadBuffer drives the
 * work: it parses the header, rejects unsupported types and implausible headers, bounds the pixel
 * count by the data present, then allocates and decodes. The decoders rely on those checks and on
 * imageData already being allocated, so they need a descriptor prepared in that order. Rows are
 * flipped last, and the flipped field doubles as the sign of whether that worked.
 */
#include "engine/renderer/TgaReader.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/base/ByteOrder.h"

namespace engine {

namespace {

constexpr size_t kHeaderBytes = 18;
constexpr uint8_t kTopRowFirst = 0x20;

enum ImageType : uint8_t { kColourMapped = 1, kTrueColour = 2, kGreyscale = 3, kRunLengthTrueColour = 10 };

// Where the pixels start: after the header, the image ID and any colour map.
uint64_t pixelDataOffset(const unsigned char* bytes) {
  const uint64_t idLength = bytes[0];
  uint64_t mapBytes = 0;
  // A true-colour file may carry a colour map too, so it is skipped whatever the image type. Entry
  // sizes are in bits and round up to bytes: 256 entries of 24 bits with a 10-byte ID give 18 + 10
  // + 768 = 796.
  if (bytes[1] == 1) {
    mapBytes = static_cast<uint64_t>(bytes::readLE16(bytes + 5)) * ((bytes[7] + 7u) / 8u);
  }
  return kHeaderBytes + idLength + mapBytes;
}

// Headers that no TGA writer produces: the reader is also handed buffers of
// formats nobody recognised, and those must not pass for images.
bool looksLikeTga(const unsigned char* bytes, size_t size, const tImageTGA& info) {
  if (bytes[1] > 1 || info.width <= 0 || info.height <= 0 || pixelDataOffset(bytes) > size) {
    return false;
  }
  // Greyscale is accepted at 8 bits only; the colour types need 2, 3 or 4 whole bytes per pixel,
  // which also keeps later divisions by the pixel size away from zero.
  if (info.type == kGreyscale) {
    return info.pixelDepth == 8;
  }
  return info.pixelDepth == 16 || info.pixelDepth == 24 || info.pixelDepth == 32;
}

// Pixels of one or two bytes stay as stored: grey has no channels to swap, and 16-bit pixels pack
// theirs across both bytes.
void toRgb(unsigned char* pixel, uint32_t bytesPerPixel) {
  if (bytesPerPixel >= 3) {
    std::swap(pixel[0], pixel[2]);
  }
}

// The loop counts pixels of the whole image, not of a row, so a packet may run across row ends.
// Position never passes size, which keeps the subtraction below from wrapping.
bool loadRunLengthData(const unsigned char* bytes, size_t size, tImageTGA* info) {
  const uint32_t bytesPerPixel = info->pixelDepth / 8;
  const uint64_t pixels = static_cast<uint64_t>(info->width) * static_cast<uint64_t>(info->height);
  size_t position = static_cast<size_t>(pixelDataOffset(bytes));
  unsigned char pixel[4] = {};
  uint32_t remaining = 0;
  bool run = false;
  unsigned char* out = info->imageData;
  for (uint64_t i = 0; i < pixels; ++i, out += bytesPerPixel) {
    // A new packet always reads a pixel; after that, raw packets read one each time while runs
    // repeat the last one.
    const bool readPixel = remaining == 0 || !run;
    if (remaining > 0) {
      --remaining;
    } else {
      if (position >= size) {
        return false;
      }
      run = (bytes[position] & 0x80) != 0;
      // The low seven bits hold the count less one, this pixel being the first. 0x82 repeats one
      // stored pixel three times; 0x02 is followed by three separate pixels.
      remaining = bytes[position] & 0x7f;
      ++position;
    }
    if (readPixel) {
      if (size - position < bytesPerPixel) {
        return false;
      }
      std::memcpy(pixel, bytes + position, bytesPerPixel);
      position += bytesPerPixel;
      toRgb(pixel, bytesPerPixel);
    }
    std::memcpy(out, pixel, bytesPerPixel);
  }
  return true;
}

// The most pixels run-length data of this many bytes can describe: each
// packet byte and one pixel stand for up to 128 pixels.
uint64_t runLengthPixelLimit(size_t dataBytes, uint32_t bytesPerPixel) {
  // The added packet covers the division's remainder, so the limit errs high: 8 bytes at 3 bytes
  // per pixel give (8 / 4 + 1) * 128 = 384.
  return (static_cast<uint64_t>(dataBytes) / (1 + bytesPerPixel) + 1) * 128;
}

}  // namespace

bool tgaLoadHeader(const unsigned char* bytes, size_t size, tImageTGA* info) {
  if (size > 2) {
    info->type = bytes[2];
  }
  if (size > 16) {
    // Sizes above 32767 turn negative here, 40000 becoming -25536, and looksLikeTga then refuses
    // them.
    info->width = static_cast<int16_t>(bytes::readLE16(bytes + 12));
    info->height = static_cast<int16_t>(bytes::readLE16(bytes + 14));
    info->pixelDepth = bytes[16];
  }
  if (size > 17) {
    // Most files store the bottom row first; they are turned round so every
    // image comes out top row first.
    info->flipped = (bytes[17] & kTopRowFirst) ? 0 : 1;
  }
  return size >= kHeaderBytes;
}

bool tgaLoadImageData(const unsigned char* bytes, size_t size, tImageTGA* info) {
  const uint32_t bytesPerPixel = info->pixelDepth / 8;
  const uint64_t total =
      static_cast<uint64_t>(info->width) * static_cast<uint64_t>(info->height) * bytesPerPixel;
  const uint64_t offset = pixelDataOffset(bytes);
  // The offset is compared first because the unsigned subtraction would wrap if it lay beyond the
  // end.
  if (offset > size || size - offset < total) {
    return false;
  }
  std::memcpy(info->imageData, bytes + offset, total);
  for (uint64_t i = 0; i < total; i += bytesPerPixel) {
    toRgb(info->imageData + i, bytesPerPixel);
  }
  return true;
}

tImageTGA* tgaLoadBuffer(const unsigned char* bytes, size_t size) {
  if (bytes == nullptr) {
    return nullptr;
  }
  // Zeroed memory leaves imageData null, so a descriptor returned early can still go to
  // tgaDestroy.
  auto* info = static_cast<tImageTGA*>(std::calloc(1, sizeof(tImageTGA)));
  if (info == nullptr) {
    return nullptr;
  }
  if (!tgaLoadHeader(bytes, size, info)) {
    info->status = TGA_ERROR_MEMORY;
    return info;
  }
  // Tested before the general type check, which would report the less specific unsupported-type
  // error.
  if (info->type == kColourMapped) {
    info->status = TGA_ERROR_INDEXED_COLOR;
    return info;
  }
  const bool runLength = info->type == kRunLengthTrueColour;
  if ((info->type != kTrueColour && info->type != kGreyscale && !runLength) ||
      !looksLikeTga(bytes, size, *info)) {
    info->status = TGA_ERROR_COMPRESSED_FILE;
    return info;
  }
  const uint32_t bytesPerPixel = info->pixelDepth / 8;
  const uint64_t pixels = static_cast<uint64_t>(info->width) * static_cast<uint64_t>(info->height);
  // Data too short for the image is refused before allocating what the
  // header asks for: a run-length stream describes at most 128 pixels a packet.
  const size_t dataBytes = size - static_cast<size_t>(pixelDataOffset(bytes));
  const uint64_t pixelLimit =
      runLength ? runLengthPixelLimit(dataBytes, bytesPerPixel) : dataBytes / bytesPerPixel;
  if (pixels > pixelLimit) {
    info->status = TGA_ERROR_READING_FILE;
    return info;
  }
  info->imageData = static_cast<unsigned char*>(std::malloc(pixels * bytesPerPixel));
  if (info->imageData == nullptr) {
    info->status = TGA_ERROR_MEMORY;
    return info;
  }
  const bool read = runLength ? loadRunLengthData(bytes, size, info) : tgaLoadImageData(bytes, size, info);
  info->status = read ? TGA_OK : TGA_ERROR_READING_FILE;
  if (read && info->flipped) {
    tgaFlipImage(info);
    // tgaFlipImage returns nothing; a flag still set means it could not allocate its row buffer.
    if (info->flipped) {
      info->status = TGA_ERROR_MEMORY;
    }
  }
  // Partly decoded or wrongly ordered pixels are dropped, so imageData is non-null only with
  // TGA_OK.
  if (info->status != TGA_OK) {
    std::free(info->imageData);
    info->imageData = nullptr;
  }
  return info;
}

void tgaFlipImage(tImageTGA* info) {
  const size_t rowSize = static_cast<size_t>(info->pixelDepth / 8) * static_cast<size_t>(info->width);
  auto* row = static_cast<unsigned char*>(std::malloc(rowSize == 0 ? 1 : rowSize));
  if (row == nullptr) {
    return;
  }
  // Rows swap in pairs from the outside in; with a height of 5, rows 0 and 1 trade with 4 and 3,
  // and row 2 stays.
  for (int y = 0; y < info->height / 2; ++y) {
    unsigned char* top = info->imageData + static_cast<size_t>(y) * rowSize;
    unsigned char* bottom = info->imageData + static_cast<size_t>(info->height - 1 - y) * rowSize;
    std::memcpy(row, top, rowSize);
    std::memcpy(top, bottom, rowSize);
    std::memcpy(bottom, row, rowSize);
  }
  std::free(row);
  info->flipped = 0;
}

void tgaRGBtogreyscale(tImageTGA* info) {
  const uint32_t bytesPerPixel = info->pixelDepth / 8;
  // Grey is made from three colour bytes, which only 24- and 32-bit pixels have.
  if (info->pixelDepth == 8 || bytesPerPixel < 3) {
    return;
  }
  const size_t pixels = static_cast<size_t>(info->width) * static_cast<size_t>(info->height);
  auto* grey = static_cast<unsigned char*>(std::malloc(pixels == 0 ? 1 : pixels));
  if (grey == nullptr) {
    return;
  }
  for (size_t i = 0; i < pixels; ++i) {
    const unsigned char* pixel = info->imageData + i * bytesPerPixel;
    // Expects red first, as the decoders leave it. The weights add up to 1, so the result fits a
    // byte; the fraction is cut: 200, 100, 50 gives 124.5, stored as 124.
    grey[i] = static_cast<unsigned char>(0.30 * pixel[0] + 0.59 * pixel[1] + 0.11 * pixel[2]);
  }
  std::free(info->imageData);
  info->imageData = grey;
  info->pixelDepth = 8;
  info->type = kGreyscale;
}

void tgaDestroy(tImageTGA* info) {
  if (info == nullptr) {
    return;
  }
  std::free(info->imageData);
  std::free(info);
}

}  // namespace engine
