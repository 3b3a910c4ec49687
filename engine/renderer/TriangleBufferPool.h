#pragma once

#include <cstddef>
#include <vector>

namespace engine {

namespace backend {
class Buffer;
}

// Vertex and index buffer pairs for batched triangles, reused every frame.
// A frame moves to the next pair when one is full, so no buffer is rewritten
// while an earlier draw of the frame may still read it. The pool only grows.
class TriangleBufferPool {
 public:
  static constexpr std::size_t VERTICES_PER_PAIR = 65536;
  static constexpr std::size_t INDICES_PER_PAIR = VERTICES_PER_PAIR * 3 / 2;

  TriangleBufferPool() = default;
  ~TriangleBufferPool();
  TriangleBufferPool(const TriangleBufferPool&) = delete;
  TriangleBufferPool& operator=(const TriangleBufferPool&) = delete;

  // Appends one pair; false, with nothing added, when the device cannot make it.
  bool createBuffers();
  // Moves to the next pair, making it when needed; false, staying on the
  // current pair, when it cannot be made.
  bool advance();
  void rewind() { _currentPair = 0; }

  int getCurrentPair() const { return _currentPair; }
  std::size_t getPairCount() const { return _vertexBuffers.size(); }
  // Null while the pool is empty.
  backend::Buffer* getVertexBuffer() const;
  backend::Buffer* getIndexBuffer() const;

 private:
  int _currentPair = 0;
  std::vector<backend::Buffer*> _vertexBuffers;
  std::vector<backend::Buffer*> _indexBuffers;
};

}  // namespace engine
