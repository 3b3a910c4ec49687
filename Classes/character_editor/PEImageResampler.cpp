#include "character_editor/PEImageResampler.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "character_editor/PEImage.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/renderer/TextureCache.h"
#include "platform/AtomicFile.h"
#include "utils/PEImageLevels.h"
#include "utils/PELog.h"

namespace {

using engine::backend::PixelFormat;

int64_t nowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Clamped to 0..255 and rounded to the nearest, halves away from zero (the
// clamped value is never negative, so adding a half and truncating does it).
uint8_t toChannel(float value) {
  const float clamped = value < 0.0f ? 0.0f : value > 255.0f ? 255.0f : value;
  return static_cast<uint8_t>(static_cast<int>(clamped + 0.5f));
}

// One line of pixels (`channels` bytes each, `step` bytes apart, alpha 255
// when there are three) averaged into `outLength` RGBA pixels `outStep` bytes
// apart: every source pixel goes to the output pixels it covers, in the share
// it covers of each.
void averageLine(const uint8_t* source, size_t step, int channels, int length, uint8_t* out, size_t outStep,
                 int outLength, float ratio) {
  float sum[4] = {0, 0, 0, 0};
  float covered = 0;
  int made = 0;
  for (int i = 0; i < length && made < outLength; ++i, source += step) {
    const float pixel[4] = {static_cast<float>(source[0]), static_cast<float>(source[1]),
                            static_cast<float>(source[2]), channels == 4 ? static_cast<float>(source[3]) : 255.0f};
    if (covered + 1 < ratio) {
      for (int c = 0; c < 4; ++c) sum[c] += pixel[c];
      covered += 1;
      continue;
    }
    // This pixel closes the output pixel; what is left of it opens the next.
    const float part = ratio - covered;
    for (int c = 0; c < 4; ++c) out[c] = toChannel((sum[c] + pixel[c] * part) / ratio);
    out += outStep;
    ++made;
    covered = covered + 1 - ratio;
    for (int c = 0; c < 4; ++c) sum[c] = pixel[c] * covered;
  }
  if (made < outLength) {
    for (int c = 0; c < 4; ++c) out[c] = toChannel(sum[c] / ratio);
  }
}

// The same average down every column of a width × length RGBA image at once:
// the covered amount depends only on the row, so whole rows are summed in
// memory order instead of walking each column across the rows.
void averageColumns(const uint8_t* source, int width, int length, uint8_t* out, int outLength, float ratio) {
  const size_t count = static_cast<size_t>(width) * 4;
  std::vector<float> sum(count, 0.0f);
  float covered = 0;
  int made = 0;
  for (int i = 0; i < length && made < outLength; ++i) {
    const uint8_t* row = source + static_cast<size_t>(i) * count;
    if (covered + 1 < ratio) {
      for (size_t k = 0; k < count; ++k) sum[k] += static_cast<float>(row[k]);
      covered += 1;
      continue;
    }
    const float part = ratio - covered;
    uint8_t* target = out + static_cast<size_t>(made) * count;
    covered = covered + 1 - ratio;
    for (size_t k = 0; k < count; ++k) {
      const float pixel = static_cast<float>(row[k]);
      target[k] = toChannel((sum[k] + pixel * part) / ratio);
      sum[k] = pixel * covered;
    }
    ++made;
  }
  if (made < outLength) {
    uint8_t* target = out + static_cast<size_t>(made) * count;
    for (size_t k = 0; k < count; ++k) target[k] = toChannel(sum[k] / ratio);
  }
}

}  // namespace

PEImageResampler::PEImageResampler(int algorithm) : _algorithm(algorithm), _pending(std::make_shared<Pending>()) {}

PEImageResampler::~PEImageResampler() {
  _pending->alive = false;
  if (_pending->callback) {
    _pending->callback();
    _pending->callback = nullptr;
  }
}

PEImage* PEImageResampler::resize(const engine::Image& source, int width, int height) {
  const int w = source.getWidth();
  const int h = source.getHeight();
  if (width > w || height > h) {
    PELog("AREA_AVERAGE is only for down scale");
    return nullptr;
  }
  const PixelFormat format = source.getPixelFormat();
  const int channels = format == PixelFormat::RGBA8888 ? 4 : format == PixelFormat::RGB888 ? 3 : 0;
  if (channels == 0 || width <= 0 || height <= 0 || source.getData() == nullptr) return nullptr;
  const int64_t started = nowMillis();
  PEImage* result = PEImage::createBlank(width, height);
  if (result == nullptr) return nullptr;
  const uint8_t* in = source.getData();
  uint8_t* out = result->getData();
  const size_t rowBytes = static_cast<size_t>(w) * channels;

  if (width == w / 2 && height == h / 2) {
    // Each output pixel is the plain average of its 2 × 2 block; an odd last
    // column or row is left out.
    for (int y = 0; y < height; ++y) {
      const uint8_t* top = in + static_cast<size_t>(2 * y) * rowBytes;
      const uint8_t* bottom = top + rowBytes;
      uint8_t* target = out + static_cast<size_t>(y) * width * 4;
      for (int x = 0; x < width; ++x, target += 4) {
        const size_t left = static_cast<size_t>(2 * x) * channels;
        const size_t right = left + channels;
        for (int c = 0; c < 3; ++c) {
          target[c] = static_cast<uint8_t>((top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c]) >> 2);
        }
        target[3] = channels == 4 ? static_cast<uint8_t>(
                                        (top[left + 3] + top[right + 3] + bottom[left + 3] + bottom[right + 3]) >> 2)
                                  : 255;
      }
    }
  } else {
    // Along the rows into width × h, then down the columns into the result.
    std::vector<uint8_t> rows(static_cast<size_t>(width) * h * 4);
    const float across = static_cast<float>(w) / static_cast<float>(width);
    for (int y = 0; y < h; ++y) {
      averageLine(in + static_cast<size_t>(y) * rowBytes, channels, channels, w,
                  rows.data() + static_cast<size_t>(y) * width * 4, 4, width, across);
    }
    averageColumns(rows.data(), width, h, out, height, static_cast<float>(h) / static_cast<float>(height));
  }
  PELog("resize %dx%d -> %dx%d took %lldms", w, h, width, height, static_cast<long long>(nowMillis() - started));
  return result;
}

bool PEImageResampler::saveResize(engine::Sprite* sprite, const engine::Rect& rect, const engine::Size& size,
                                  const std::string& path, const std::function<void()>& callback) {
  if (_pending->callback) return false;
  _pending->callback = callback;
  engine::RenderTexture* target = engine::RenderTexture::create(static_cast<int>(2 * size.width),
                                                                static_cast<int>(2 * size.height));
  if (target == nullptr) return false;
  target->begin();
  const float across = 2 * size.width / rect.size.width;
  const float down = 2 * size.height / rect.size.height;
  const float scale = std::isnan(across) ? down : std::max(across, down);
  sprite->setScale(scale);
  sprite->setPosition(engine::Vec2(-scale * rect.origin.x, -scale * rect.origin.y));
  sprite->visit();
  target->end();

  // The old file stays until the new one is whole: the drawing and the small
  // picture go to names of their own, and the small one replaces the file last.
  const std::string drawnPath = path + ".drawn.png";
  const std::string smallPath = path + ".small.png";
  std::remove(drawnPath.c_str());
  engine::Director* director = engine::Director::getInstance();
  director->getTextureCache()->removeTextureForKey(drawnPath);
  sprite->setName(path);
  // Both are drawn and read back after this frame: they stay until then.
  target->retain();
  sprite->retain();
  std::shared_ptr<Pending> pending = _pending;
  const bool accepted = target->saveToFile(
      drawnPath, true,
      [target, sprite, pending, path, drawnPath, smallPath, director](engine::RenderTexture*, const std::string&,
                                                                       bool written) {
        // The render texture is still running this callback: the rest waits
        // for the scheduler's queue.
        director->getScheduler()->performFunctionInEngineThread([target, sprite, pending, path, drawnPath,
                                                                 smallPath, director, written] {
          target->release();
          sprite->release();
          if (written) {
            auto* drawn = new engine::Image();
            PEImage* halved = nullptr;
            if (drawn->initWithImageFile(drawnPath)) {
              if (drawn->hasPremultipliedAlpha()) drawn->reversePremultipliedAlpha();
              halved = resize(*drawn, drawn->getWidth() / 2, drawn->getHeight() / 2);
            }
            drawn->release();
            director->getTextureCache()->removeTextureForKey(drawnPath);
            if (halved != nullptr) {
              if (halved->saveToFile(smallPath, false)) {
                quantizePng(smallPath);
                if (platform::moveIntoPlace(smallPath, path)) {
                  director->getTextureCache()->removeTextureForKey(path);
                }
              }
              halved->release();
            }
          }
          std::remove(drawnPath.c_str());
          std::remove(smallPath.c_str());
          // A resampler destroyed meanwhile has already answered its caller.
          if (pending->alive && pending->callback) {
            pending->callback();
            pending->callback = nullptr;
          }
        });
      });
  if (!accepted) {
    target->release();
    sprite->release();
  }
  return accepted;
}
