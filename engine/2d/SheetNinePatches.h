// The cap insets of a sprite sheet's nine-slice frames, read from the marker
// borders in the sheet's texture file. The sheet loader makes one per sheet; the
// file is decoded once, on the first nine-slice frame, and not at all without one.
#pragma once

#include <string>

namespace engine {

class Image;
class SpriteFrame;
class Texture2D;

class SheetNinePatches {
 public:
  explicit SheetNinePatches(Texture2D* texture) : _texture(texture) {}
  ~SheetNinePatches();
  SheetNinePatches(const SheetNinePatches&) = delete;
  SheetNinePatches& operator=(const SheetNinePatches&) = delete;

  // Gives the frame its cap insets when its name marks it as a nine-slice image.
  void addCapInsets(const std::string& name, SpriteFrame* frame);

 private:
  // False when the texture file cannot be decoded: such frames get no insets.
  bool decodeTexture();
  // The marker scan reads four bytes per pixel: RGB and grey textures are
  // widened first, and ones that cannot be (compressed) are refused.
  bool toRgba8888();

  Texture2D* _texture;
  Image* _image = nullptr;
  bool _decoded = false;
};

}  // namespace engine
