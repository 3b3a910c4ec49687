// Area-average down-scaling of pictures, and the small saved pictures made
// from a region of a sprite drawn at twice their size and then halved.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Size.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine
class PEImage;

class PEImageResampler {
 public:
  // Area average is the only kind; every caller passes 0.
  explicit PEImageResampler(int algorithm = 0);
  // A save still pending calls its callback here, once.
  virtual ~PEImageResampler();
  PEImageResampler(const PEImageResampler&) = delete;
  PEImageResampler& operator=(const PEImageResampler&) = delete;

  // A new RGBA8888 image of width × height whose one reference the caller
  // owns: exact halves average 2 × 2 blocks, any other size covers every
  // output pixel with its share of source pixels. Null for a larger size, an
  // empty one, or a source that is not RGBA8888 or RGB888.
  static PEImage* resize(const engine::Image& source, int width, int height);

  // Draws the rect of the sprite at twice the size, writes it to path as PNG,
  // then halves it, writes it again as a palette PNG and calls the callback
  // once. False at once while an earlier save of this resampler is pending.
  bool saveResize(engine::Sprite* sprite, const engine::Rect& rect, const engine::Size& size,
                  const std::string& path, const std::function<void()>& callback);

  bool isBusy() const { return static_cast<bool>(_pending->callback); }
  int getAlgorithm() const { return _algorithm; }

 private:
  // Shared with a save in flight, which may end after the resampler is gone.
  struct Pending {
    std::function<void()> callback;
    bool alive = true;
  };

  int _algorithm;
  std::shared_ptr<Pending> _pending;
};
