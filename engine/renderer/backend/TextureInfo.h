#pragma once

#include <vector>

namespace engine::backend {

class TextureBackend;

// The textures bound to one sampler location. Holds a reference on each.
class TextureInfo {
 public:
  TextureInfo() = default;
  TextureInfo(std::vector<int> slots, std::vector<TextureBackend*> textures);
  TextureInfo(const TextureInfo& other);
  TextureInfo& operator=(const TextureInfo& other);
  ~TextureInfo();

  const std::vector<int>& getSlots() const { return _slots; }
  const std::vector<TextureBackend*>& getTextures() const { return _textures; }

 private:
  void retainTextures();
  void releaseTextures();

  std::vector<int> _slots;
  std::vector<TextureBackend*> _textures;
};

}  // namespace engine::backend
