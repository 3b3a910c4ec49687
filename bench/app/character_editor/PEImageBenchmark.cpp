// The image helpers on the sizes they meet: a camera photo shrunk for the
// painting editor, the thumbnail halved after its twice-size drawing, and a
// QR code of a long text.
#include <benchmark/benchmark.h>

#include <string>

#include "character_editor/PEImage.h"
#include "character_editor/PEImageResampler.h"

namespace {

PEImage* photo(int width, int height) {
  PEImage* image = PEImage::createBlank(width, height);
  unsigned char* p = image->getData();
  for (int64_t i = 0; i < image->getDataLen(); ++i) p[i] = static_cast<unsigned char>((i * 37) >> 3);
  return image;
}

void resize(benchmark::State& state, int width, int height, int toWidth, int toHeight) {
  PEImage* source = photo(width, height);
  for (auto _ : state) {
    PEImage* result = PEImageResampler::resize(*source, toWidth, toHeight);
    benchmark::DoNotOptimize(result);
    result->release();
  }
  source->release();
}

void BM_ResizePhotoTo640x480(benchmark::State& state) { resize(state, 4000, 3000, 640, 480); }
BENCHMARK(BM_ResizePhotoTo640x480)->Unit(benchmark::kMillisecond);

void BM_HalveThumbnail340x240(benchmark::State& state) { resize(state, 340, 240, 170, 120); }
BENCHMARK(BM_HalveThumbnail340x240)->Unit(benchmark::kMicrosecond);

void BM_QRCodeOf1000Characters(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text.push_back(static_cast<char>('a' + i % 26));
  for (auto _ : state) {
    PEImage* code = PEImage::createQRCode(text, 100, {0, 0, 0, 255}, {255, 255, 255, 255});
    benchmark::DoNotOptimize(code);
    code->release();
  }
}
BENCHMARK(BM_QRCodeOf1000Characters)->Unit(benchmark::kMillisecond);

}  // namespace
