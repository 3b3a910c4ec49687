/*
 * Fills in descriptors for 2D and cube textures, working out the number of mipmap levels from the
 * size.
 */
#include "platform/gpu/TextureDescriptor.h"

namespace mtl {
namespace {

// Counts halvings of the longer side: 300 x 200 goes 300, 150, 75, 37, 18, 9, 4, 2, 1, which is 9
// levels. A size of 0 or 1 gives 1.
size_t fullChain(size_t width, size_t height) {
  size_t levels = 1;
  for (size_t size = width > height ? width : height; size > 1; size /= 2) ++levels;
  return levels;
}

}  // namespace

TextureDescriptor TextureDescriptor::texture2DDescriptor(PixelFormat format, size_t width, size_t height,
                                                         bool mipmapped) {
  TextureDescriptor d;
  d.pixelFormat = format;
  d.width = width;
  d.height = height;
  d.mipmapLevelCount = mipmapped ? fullChain(width, height) : 1;
  return d;
}

TextureDescriptor TextureDescriptor::textureCubeDescriptor(PixelFormat format, size_t size, bool mipmapped) {
  TextureDescriptor d = texture2DDescriptor(format, size, size, mipmapped);
  d.textureType = TextureType::TypeCube;
  return d;
}

}  // namespace mtl
