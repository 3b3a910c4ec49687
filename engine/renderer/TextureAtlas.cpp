/*
 * Keeps quads packed from slot 0 up to _totalQuads in one malloc'ed array, beside an index array
 * with six entries per quad; _capacity sizes both. The arrays start out null, so an init or a
 * resize comes before the first write. Inserts, removals and moves shift whole quads as raw bytes.
 * The indices depend on the capacity alone, so init and resize rebuild them and moving quads does
 * not.
 */
#include "engine/renderer/TextureAtlas.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/base/Director.h"
#include "engine/base/SceneChanges.h"
#include "engine/renderer/QuadIndices.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

namespace {

constexpr size_t kQuadSize = sizeof(V3F_C4B_T2F_Quad);
constexpr size_t kIndicesPerQuad = 6;

// The count must not be negative: the cast would turn it into a huge size, which is why inserts
// and removals test their tail first.
size_t quadBytes(int64_t count) { return static_cast<size_t>(count) * kQuadSize; }

}  // namespace

TextureAtlas* TextureAtlas::create(const std::string& file, int64_t capacity) {
  auto* atlas = new (std::nothrow) TextureAtlas();
  if (atlas != nullptr && atlas->initWithFile(file, capacity)) {
    atlas->autorelease();
    return atlas;
  }
  delete atlas;
  return nullptr;
}

TextureAtlas* TextureAtlas::createWithTexture(Texture2D* texture, int64_t capacity) {
  auto* atlas = new (std::nothrow) TextureAtlas();
  if (atlas != nullptr && atlas->initWithTexture(texture, capacity)) {
    atlas->autorelease();
    return atlas;
  }
  delete atlas;
  return nullptr;
}

TextureAtlas::~TextureAtlas() {
  std::free(_quads);
  std::free(_indices);
  if (_texture != nullptr) _texture->release();
}

bool TextureAtlas::initWithFile(const std::string& file, int64_t capacity) {
  Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file);
  if (texture == nullptr) return false;
  // The cache keeps its own reference; initWithTexture adds one for the atlas, so the texture
  // outlives its removal from the cache.
  return initWithTexture(texture, capacity);
}

bool TextureAtlas::initWithTexture(Texture2D* texture, int64_t capacity) {
  _capacity = capacity;
  _totalQuads = 0;
  // Retained before the old one is released: if both are the same texture and the atlas holds its
  // last reference, the other order would destroy it.
  if (texture != nullptr) texture->retain();
  if (_texture != nullptr) _texture->release();
  _texture = texture;
  _quads = static_cast<V3F_C4B_T2F_Quad*>(std::malloc(quadBytes(capacity)));
  _indices =
      static_cast<uint16_t*>(std::malloc(static_cast<size_t>(capacity) * kIndicesPerQuad * sizeof(uint16_t)));
  // malloc(0) may answer null, so null counts as a failure only when quads were asked for.
  if ((_quads == nullptr || _indices == nullptr) && capacity > 0) {
    std::free(_quads);
    std::free(_indices);
    _quads = nullptr;
    _indices = nullptr;
    if (_texture != nullptr) _texture->release();
    _texture = nullptr;
    return false;
  }
  if (_quads != nullptr) std::memset(static_cast<void*>(_quads), 0, quadBytes(capacity));
  if (_indices != nullptr)
    std::memset(_indices, 0, static_cast<size_t>(capacity) * kIndicesPerQuad * sizeof(uint16_t));
  setupIndices();
  _dirty = true;
  noteSceneChanged();
  return true;
}

std::string TextureAtlas::getDescription() const {
  char text[64];
  std::snprintf(text, sizeof(text), "<TextureAtlas | totalQuads = %d>", static_cast<int>(_totalQuads));
  return text;
}

void TextureAtlas::setupIndices() { fillQuadIndices(_indices, _capacity); }

void TextureAtlas::setTexture(Texture2D* texture) {
  if (texture != nullptr) texture->retain();
  if (_texture != nullptr) _texture->release();
  _texture = texture;
}

V3F_C4B_T2F_Quad* TextureAtlas::getQuads() {
  // Drawing reads the quads through here in every visit, so the writers note
  // their scene changes themselves.
  _dirty = true;
  return _quads;
}

// ---- Quad operations ----

void TextureAtlas::updateQuad(const V3F_C4B_T2F_Quad* quad, int64_t index) {
  // Writing past the end extends the total: with 3 quads, index 5 makes it 6, and slots 3 and 4
  // then count with whatever they hold.
  _totalQuads = std::max(_totalQuads, index + 1);
  _quads[index] = *quad;
  _dirty = true;
  noteSceneChanged();
}

void TextureAtlas::insertQuad(const V3F_C4B_T2F_Quad* quad, int64_t index) { insertQuads(quad, index, 1); }

void TextureAtlas::insertQuads(const V3F_C4B_T2F_Quad* quads, int64_t index, int64_t amount) {
  const int64_t oldTotal = _totalQuads;
  _totalQuads += amount;
  // With 5 quads, index 2 and amount 3, the tail moves from slots 2-4 to 5-7 and the new quads
  // fill 2-4. The source must not lie in the moved part, as the shift runs before the copy.
  const int64_t tail = oldTotal - index;
  if (tail > 0) std::memmove(static_cast<void*>(_quads + index + amount), _quads + index, quadBytes(tail));
  std::memcpy(static_cast<void*>(_quads + index), quads, quadBytes(amount));
  _dirty = true;
  noteSceneChanged();
}

void TextureAtlas::insertQuadFromIndex(int64_t fromIndex, int64_t newIndex) {
  if (fromIndex == newIndex) return;
  // Saved because the shift overwrites this slot. From 4 to 1, quads 1-3 move up to 2-4; from 1 to
  // 4, quads 2-4 move down to 1-3.
  const V3F_C4B_T2F_Quad moving = _quads[fromIndex];
  if (newIndex < fromIndex) {
    std::memmove(static_cast<void*>(_quads + newIndex + 1), _quads + newIndex,
                 quadBytes(fromIndex - newIndex));
  } else {
    std::memmove(static_cast<void*>(_quads + fromIndex), _quads + fromIndex + 1,
                 quadBytes(newIndex - fromIndex));
  }
  _quads[newIndex] = moving;
  _dirty = true;
  noteSceneChanged();
}

void TextureAtlas::removeQuadAtIndex(int64_t index) { removeQuadsAtIndex(index, 1); }

void TextureAtlas::removeQuadsAtIndex(int64_t index, int64_t amount) {
  // With 8 quads, index 2 and amount 3, the tail moves from slots 5-7 to 2-4. The old bytes past
  // the new total are left in place.
  const int64_t tail = _totalQuads - index - amount;
  if (tail > 0) std::memmove(static_cast<void*>(_quads + index), _quads + index + amount, quadBytes(tail));
  _totalQuads -= amount;
  _dirty = true;
  noteSceneChanged();
}

// newIndex is where the block starts afterwards, so newIndex + amount must stay within the total.
// For 2 quads going from 1 to 3, quads 3-4 drop to 1-2 and the block lands on 3-4.
void TextureAtlas::moveQuadsFromIndex(int64_t oldIndex, int64_t amount, int64_t newIndex) {
  if (oldIndex == newIndex) return;
  auto* saved = static_cast<V3F_C4B_T2F_Quad*>(std::malloc(quadBytes(amount)));
  if (saved == nullptr) return;
  std::memcpy(static_cast<void*>(saved), _quads + oldIndex, quadBytes(amount));
  if (newIndex > oldIndex) {
    std::memmove(static_cast<void*>(_quads + oldIndex), _quads + oldIndex + amount,
                 quadBytes(newIndex - oldIndex));
  } else {
    std::memmove(static_cast<void*>(_quads + newIndex + amount), _quads + newIndex,
                 quadBytes(oldIndex - newIndex));
  }
  std::memcpy(static_cast<void*>(_quads + newIndex), saved, quadBytes(amount));
  std::free(saved);
  _dirty = true;
  noteSceneChanged();
}

// The total is left alone. With 5 quads, index 2 and newIndex 4, three quads land on slots 4-6, so
// the capacity must be at least 7.
void TextureAtlas::moveQuadsFromIndex(int64_t index, int64_t newIndex) {
  std::memmove(static_cast<void*>(_quads + newIndex), _quads + index, quadBytes(_totalQuads - index));
}

void TextureAtlas::fillWithEmptyQuadsFromIndex(int64_t index, int64_t amount) {
  if (amount <= 0) return;
  // All-zero quads have their corners on one point, so they cover no pixels.
  std::memset(static_cast<void*>(_quads + index), 0, quadBytes(amount));
}

bool TextureAtlas::resizeCapacity(int64_t newCapacity) {
  if (newCapacity == _capacity) return true;
  const int64_t oldCapacity = _capacity;
  _totalQuads = std::min(_totalQuads, newCapacity);
  _capacity = newCapacity;
  if (newCapacity == 0) {
    // realloc to zero bytes may free or not; an empty atlas holds no arrays.
    std::free(_quads);
    std::free(_indices);
    _quads = nullptr;
    _indices = nullptr;
    _dirty = true;
    noteSceneChanged();
    return true;
  }

  const size_t indexBytes = static_cast<size_t>(newCapacity) * kIndicesPerQuad * sizeof(uint16_t);
  V3F_C4B_T2F_Quad* quads = nullptr;
  if (_quads == nullptr) {
    quads = static_cast<V3F_C4B_T2F_Quad*>(std::calloc(static_cast<size_t>(newCapacity), kQuadSize));
  } else {
    quads = static_cast<V3F_C4B_T2F_Quad*>(std::realloc(static_cast<void*>(_quads), quadBytes(newCapacity)));
    // realloc leaves the added slots undefined, so they are zeroed to match what calloc gives a
    // fresh array.
    if (quads != nullptr && newCapacity > oldCapacity) {
      std::memset(static_cast<void*>(quads + oldCapacity), 0, quadBytes(newCapacity - oldCapacity));
    }
  }
  // realloc leaves the old block alone when it fails.
  if (quads != nullptr) _quads = quads;
  uint16_t* indices = nullptr;
  if (_indices == nullptr) {
    indices = static_cast<uint16_t*>(std::calloc(1, indexBytes));
  } else {
    indices = static_cast<uint16_t*>(std::realloc(_indices, indexBytes));
  }
  if (indices != nullptr) _indices = indices;

  // One array may have been resized while the other failed. Both are dropped, so that quads and
  // indices keep one length.
  if (quads == nullptr || indices == nullptr) {
    std::free(_quads);
    std::free(_indices);
    _quads = nullptr;
    _indices = nullptr;
    _totalQuads = 0;
    _capacity = 0;
    return false;
  }
  setupIndices();
  _dirty = true;
  noteSceneChanged();
  return true;
}

}  // namespace engine
