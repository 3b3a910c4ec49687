// Reader for uncompressed and run-length-encoded TGA images in memory. Rows
// come out top row first, whichever order the file stores them in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

enum {
  TGA_OK = 0,
  TGA_ERROR_FILE_OPEN = 1,  // reserved: nothing produces it
  TGA_ERROR_READING_FILE = 2,
  TGA_ERROR_INDEXED_COLOR = 3,
  TGA_ERROR_MEMORY = 4,
  TGA_ERROR_COMPRESSED_FILE = 5,  // an unsupported image type, or no TGA at all
};

// Allocated with malloc by the reader and released with tgaDestroy.
struct tImageTGA {
  int32_t status;
  uint8_t type;
  uint8_t pixelDepth;
  int16_t width;
  int16_t height;
  unsigned char* imageData;  // width x height x (pixelDepth / 8) bytes
  int32_t flipped;           // 1 while the rows are still stored bottom row first
};

// Null only when bytes is null; otherwise a descriptor whose status tells
// the outcome. On failure it holds no image data.
tImageTGA* tgaLoadBuffer(const unsigned char* bytes, size_t size);

// Fills type, width, height, depth and flipped as far as the header allows;
// true when the whole 18-byte header is present.
bool tgaLoadHeader(const unsigned char* bytes, size_t size, tImageTGA* info);

// The uncompressed reader: copies the pixels after the ID and colour-map
// fields into info->imageData, blue-green-red turned to red-green-blue.
bool tgaLoadImageData(const unsigned char* bytes, size_t size, tImageTGA* info);

void tgaFlipImage(tImageTGA* info);
void tgaRGBtogreyscale(tImageTGA* info);

// Reads the whole file, then as tgaLoadBuffer; null when the file is empty.
tImageTGA* tgaLoad(const std::string& fileName);

void tgaDestroy(tImageTGA* info);

}  // namespace engine
