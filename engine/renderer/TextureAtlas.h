// A fixed-capacity array of textured quads for one texture, with the matching
// triangle indices. Nodes that draw many quads from one texture keep them
// here and hand the array to a quad command; the atlas itself never draws.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/SceneChanges.h"
#include "engine/base/VertexTypes.h"

namespace engine {

class Texture2D;

class TextureAtlas : public Ref {
 public:
  // Null when the texture cannot be loaded or the arrays allocated.
  static TextureAtlas* create(const std::string& file, int64_t capacity);
  static TextureAtlas* createWithTexture(Texture2D* texture, int64_t capacity);

  TextureAtlas() = default;
  ~TextureAtlas() override;
  TextureAtlas(const TextureAtlas&) = delete;
  TextureAtlas& operator=(const TextureAtlas&) = delete;

  bool initWithFile(const std::string& file, int64_t capacity);
  bool initWithTexture(Texture2D* texture, int64_t capacity);

  virtual std::string getDescription() const;

  // Positions are not checked: callers keep them within the capacity for
  // inserts and updates, and within the total for removes and moves.
  void updateQuad(const V3F_C4B_T2F_Quad* quad, int64_t index);
  void insertQuad(const V3F_C4B_T2F_Quad* quad, int64_t index);
  void insertQuads(const V3F_C4B_T2F_Quad* quads, int64_t index, int64_t amount);
  void insertQuadFromIndex(int64_t fromIndex, int64_t newIndex);
  void removeQuadAtIndex(int64_t index);
  void removeQuadsAtIndex(int64_t index, int64_t amount);
  void removeAllQuads() { _totalQuads = 0; }
  void increaseTotalQuadsWith(int64_t amount) { _totalQuads += amount; }
  // Other quads keep their order.
  void moveQuadsFromIndex(int64_t oldIndex, int64_t amount, int64_t newIndex);
  // Moves the quads from index to the end, in one block, to newIndex.
  void moveQuadsFromIndex(int64_t index, int64_t newIndex);
  void fillWithEmptyQuadsFromIndex(int64_t index, int64_t amount);
  // Shrinking drops the quads past the new capacity. On failure the atlas is
  // left empty with capacity 0.
  bool resizeCapacity(int64_t newCapacity);

  int64_t getTotalQuads() const { return _totalQuads; }
  int64_t getCapacity() const { return _capacity; }
  Texture2D* getTexture() const { return _texture; }
  void setTexture(Texture2D* texture);
  // For writing: marks the atlas dirty. A writer also notes the scene change
  // (SceneChanges.h).
  V3F_C4B_T2F_Quad* getQuads();
  // The atlas takes the malloc'ed block over and frees it.
  void setQuads(V3F_C4B_T2F_Quad* quads) {
    _quads = quads;
    noteSceneChanged();
  }
  const uint16_t* getIndices() const { return _indices; }
  bool isDirty() const { return _dirty; }
  void setDirty(bool dirty) { _dirty = dirty; }

 private:
  void setupIndices();

  uint16_t* _indices = nullptr;
  bool _dirty = false;
  int64_t _totalQuads = 0;
  int64_t _capacity = 0;
  Texture2D* _texture = nullptr;
  V3F_C4B_T2F_Quad* _quads = nullptr;
};

}  // namespace engine
