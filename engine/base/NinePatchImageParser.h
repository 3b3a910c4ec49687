// Finds the stretchable centre of a nine-patch image (a ".9.png" file) from the
// one-pixel marker border drawn around it: the run of opaque pixels along the top
// row marks the stretchable columns, the run down the left column the stretchable rows.
#pragma once

#include <string>

#include "engine/math/Rect.h"

namespace engine {

class Image;

class NinePatchImageParser {
 public:
  NinePatchImageParser() = default;
  // The whole image, not rotated.
  explicit NinePatchImageParser(Image* image);
  // The image is not owned; its pixels must be RGBA8888, rows top first. The frame is
  // the region to read, in pixels; rotated regions lie a quarter turn round in the image.
  NinePatchImageParser(Image* image, const Rect& frameRect, bool rotated);
  virtual ~NinePatchImageParser() = default;

  void setSpriteFrameInfo(Image* image, const Rect& frameRect, bool rotated);

  // The cap insets in points. A marker run still open at the end of a scan, or no
  // marker at all, gives zero or negative extents; the caller decides what to do.
  // An image that is not RGBA8888, or a frame that is not finite or does not lie
  // inside the image, gives the zero rectangle.
  Rect parseCapInset() const;

  // True for names of 7 characters or more ending in ".9.png" (case matters).
  static bool isNinePatchImage(const std::string& filepath);

 private:
  struct Run {
    int start = 0;
    int end = 0;
  };
  // False when the image is not RGBA8888 or the frame does not lie inside it.
  bool canRead() const;
  // The marker run among count pixels from (x, y), stepping along the row or down the column.
  Run scan(int x, int y, int count, bool alongRow) const;

  Image* _image = nullptr;
  Rect _imageFrame;
  bool _isRotated = false;
};

}  // namespace engine
