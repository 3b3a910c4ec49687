#include "engine/base/NinePatchImageParser.h"

#include <algorithm>
#include <cstdint>

#include "engine/base/Director.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/backend/PixelFormat.h"

namespace engine {

NinePatchImageParser::NinePatchImageParser(Image* image)
    : _image(image),
      _imageFrame(0.0f, 0.0f, static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight())) {
}

NinePatchImageParser::NinePatchImageParser(Image* image, const Rect& frameRect, bool rotated)
    : _image(image), _imageFrame(frameRect), _isRotated(rotated) {}

void NinePatchImageParser::setSpriteFrameInfo(Image* image, const Rect& frameRect, bool rotated) {
  _image = image;
  _imageFrame = frameRect;
  _isRotated = rotated;
}

NinePatchImageParser::Run NinePatchImageParser::scan(int x, int y, int count, bool alongRow) const {
  Run run;
  const int width = _image->getWidth();
  const int height = _image->getHeight();
  const unsigned char* pixels = _image->getData();
  // Pixels outside the image are never read: the scan ends at its edge.
  if (!pixels || x < 0 || y < 0 || x >= width || y >= height) return run;
  count = std::min(count, alongRow ? width - x : height - y);

  unsigned char previous = 0;
  for (int i = 0; i < count; ++i) {
    int px = alongRow ? x + i : x;
    int py = alongRow ? y : y + i;
    unsigned char alpha = pixels[(static_cast<size_t>(py) * width + px) * 4 + 3];
    if (i == 0) previous = alpha;
    if (alpha != previous) {
      if (alpha != 0) {
        run.start = i;
      } else {
        run.end = i;
        return run;
      }
    }
    previous = alpha;
  }
  run.end = 0;  // the run never closed
  return run;
}

bool NinePatchImageParser::canRead() const {
  // Four bytes are read per pixel: an image in any other format (a sheet's RGB
  // or grey texture) would be read past its end.
  const int64_t width = _image->getWidth();
  const int64_t height = _image->getHeight();
  if (_image->getData() == nullptr || _image->getPixelFormat() != backend::PixelFormat::RGBA8888 ||
      width <= 0 || height <= 0 || _image->getDataLen() < width * height * 4) {
    return false;
  }
  // The frame comes from a sheet file: it must be finite and lie inside the
  // image, once truncated to whole pixels, before any sum is taken with it.
  const float limit = static_cast<float>(std::max(width, height)) + 1.0f;
  for (float value :
       {_imageFrame.origin.x, _imageFrame.origin.y, _imageFrame.size.width, _imageFrame.size.height}) {
    if (!(value >= 0.0f && value < limit)) return false;  // also refuses NaN
  }
  const int64_t left = static_cast<int64_t>(_imageFrame.origin.x);
  const int64_t top = static_cast<int64_t>(_imageFrame.origin.y);
  const int64_t frameWidth = static_cast<int64_t>(_imageFrame.size.width);
  const int64_t frameHeight = static_cast<int64_t>(_imageFrame.size.height);
  const int64_t acrossRow = _isRotated ? frameHeight : frameWidth;
  const int64_t downColumn = _isRotated ? frameWidth : frameHeight;
  return left + acrossRow <= width && top + downColumn <= height;
}

Rect NinePatchImageParser::parseCapInset() const {
  if (!_image || !canRead()) return Rect::ZERO;
  const int x0 = static_cast<int>(_imageFrame.origin.x);
  const int y0 = static_cast<int>(_imageFrame.origin.y);
  const int frameWidth = static_cast<int>(_imageFrame.size.width);
  const int frameHeight = static_cast<int>(_imageFrame.size.height);
  // A rotated frame's width runs down the image and its height across.
  const int acrossRow = _isRotated ? frameHeight : frameWidth;
  const int downColumn = _isRotated ? frameWidth : frameHeight;

  Run row = scan(x0, y0, acrossRow, true);
  Run column = scan(_isRotated ? x0 + acrossRow - 1 : x0, y0, downColumn, false);

  Rect insets;
  if (_isRotated) {
    insets = Rect(static_cast<float>(column.end), _imageFrame.size.height - static_cast<float>(row.end),
                  static_cast<float>(column.end - column.start), static_cast<float>(row.end - row.start));
  } else {
    insets = Rect(static_cast<float>(row.start), static_cast<float>(column.start),
                  static_cast<float>(row.end - row.start), static_cast<float>(column.end - column.start));
  }
  const float scale = Director::getInstance()->getContentScaleFactor();
  return Rect(insets.origin.x / scale, insets.origin.y / scale, insets.size.width / scale,
              insets.size.height / scale);
}

bool NinePatchImageParser::isNinePatchImage(const std::string& filepath) {
  static const std::string kSuffix = ".9.png";
  return filepath.size() >= 7 &&
         filepath.compare(filepath.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

}  // namespace engine
