// Image decoding, pixel conversion and texture upload on the CPU side: a
// 2048 x 2048 PNG sprite sheet decoded from memory, and a 1024 x 1024 RGBA
// texture copied into staging memory by a recording backend.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/PixelFormatUtils.h"
#include "support/StagingDevice.h"

namespace {

namespace be = engine::backend;

// Sheet-like pixels: soft gradients with fully and partly transparent areas,
// so the PNG filters and zlib have realistic work.
std::vector<unsigned char> sheetPixels(int size) {
  std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      unsigned char* p = &pixels[(static_cast<size_t>(y) * size + x) * 4];
      // Tiles of 128 pixels whose column and row add up to a multiple of 3 are fully transparent.
      // Along the top row tile 0 is empty, tiles 1 and 2 are drawn and tile 3 is empty again.
      const bool inSprite = ((x / 128) + (y / 128)) % 3 != 0;
      // Multiplying before dividing keeps the integer gradient smooth: at size 2048, x = 1024
      // gives 127 and the last column gives 254.
      p[0] = static_cast<unsigned char>(x * 255 / size);
      p[1] = static_cast<unsigned char>(y * 255 / size);
      p[2] = static_cast<unsigned char>((x ^ y) & 0xFF);
      // Inside a drawn tile alpha falls from 255 at the left edge to 128 at the right, so drawn
      // pixels are never fully transparent.
      p[3] = inSprite ? static_cast<unsigned char>(255 - (x % 128)) : 0;
    }
  }
  return pixels;
}

// Reads in chunks of 64 KiB until a read delivers nothing. A file that cannot be opened gives an
// empty vector, the same as an empty file.
std::vector<unsigned char> readFile(const std::string& path) {
  std::vector<unsigned char> bytes;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return bytes;
  unsigned char chunk[65536];
  size_t read = 0;
  while ((read = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + read);
  std::fclose(file);
  return bytes;
}

void BM_DecodePngSheet2048(benchmark::State& state) {
  constexpr int kSize = 2048;
  const auto pixels = sheetPixels(kSize);
  engine::Image source;
  source.initWithRawData(pixels.data(), 0, kSize, kSize, 8);
  // The array must be writable, since mkstemps puts the unique name into it; the 4 is the length
  // of ".png", which stays in place. The descriptor is closed at once because the image is saved
  // by path.
  char path[] = "/tmp/halcy-sheet-XXXXXX.png";
  const int fd = mkstemps(path, 4);
  if (fd >= 0) close(fd);
  if (fd < 0 || !source.saveToFile(path, false)) {
    state.SkipWithError("could not write the sheet");
    return;
  }
  const auto bytes = readFile(path);
  // The sheet is in memory by now, so the timed loop never touches the disk.
  std::remove(path);
  for (auto _ : state) {
    engine::Image image;
    benchmark::DoNotOptimize(image.initWithImageData(bytes.data(), static_cast<int64_t>(bytes.size())));
    benchmark::DoNotOptimize(image.getData());
  }
  // Throughput counts the 16,777,216 decoded bytes, not the compressed ones, whose number is
  // reported separately.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(pixels.size()));
  state.counters["png_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodePngSheet2048)->Unit(benchmark::kMillisecond);

void BM_UploadRgba1024(benchmark::State& state) {
  constexpr int kSize = 1024;
  auto* device = new halcytest::StagingDevice();
  // With recording off, the log does not add its own cost to the upload or grow with each
  // iteration.
  device->log.recording = false;
  // Installed before any texture exists and destroyed after the loop, when each pass's texture is
  // already gone.
  be::Device::setInstance(device);
  const auto pixels = sheetPixels(kSize);
  const auto target = static_cast<be::PixelFormat>(state.range(0));
  for (auto _ : state) {
    engine::Texture2D texture;
    benchmark::DoNotOptimize(texture.initWithData(pixels.data(), static_cast<int64_t>(pixels.size()),
                                                  be::PixelFormat::RGBA8888, target, kSize, kSize,
                                                  engine::Size(kSize, kSize)));
  }
  // Both target formats are rated by the size of the RGBA source, so their figures compare
  // directly although the 16-bit result is half as large.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(pixels.size()));
  be::Device::destroyInstance();
}
// As it is, and converted to 16-bit RGBA on the way up.
BENCHMARK(BM_UploadRgba1024)
    ->Arg(static_cast<int>(be::PixelFormat::RGBA8888))
    ->Arg(static_cast<int>(be::PixelFormat::RGBA4444))
    ->Unit(benchmark::kMicrosecond);

void BM_PremultiplyRgba1024(benchmark::State& state) {
  constexpr int kSize = 1024;
  const auto pixels = sheetPixels(kSize);
  for (auto _ : state) {
    // Premultiplying changes the pixels in place, so each pass starts from a new image with the
    // original values. The time therefore includes setting up that image.
    engine::Image image;
    image.initWithRawData(pixels.data(), 0, kSize, kSize, 8);
    image.premultiplyAlpha();
    benchmark::DoNotOptimize(image.getData());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(pixels.size()));
}
BENCHMARK(BM_PremultiplyRgba1024)->Unit(benchmark::kMicrosecond);

}  // namespace
