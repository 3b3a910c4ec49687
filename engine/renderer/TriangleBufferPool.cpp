/*
 * Keeps vertex and index buffers in two parallel vectors, with one position selecting from both.
 * createBuffers supplies the first pair, advance steps onward and creates pairs on demand, and
 * rewind returns to the first for reuse.
 */
#include "engine/renderer/TriangleBufferPool.h"

#include "engine/base/VertexTypes.h"
#include "engine/renderer/backend/Buffer.h"
#include "engine/renderer/backend/Device.h"

namespace engine {

TriangleBufferPool::~TriangleBufferPool() {
  for (auto* buffer : _vertexBuffers) buffer->release();
  for (auto* buffer : _indexBuffers) buffer->release();
}

bool TriangleBufferPool::createBuffers() {
  auto* device = backend::Device::getInstance();
  if (!device) {
    return false;
  }
  // With 65536 vertices a pair, the highest index is 65535, the largest a uint16_t holds.
  auto* vertexBuffer = device->newBuffer(VERTICES_PER_PAIR * sizeof(V3F_C4B_T2F), backend::BufferType::VERTEX,
                                         backend::BufferUsage::DYNAMIC);
  if (!vertexBuffer) {
    return false;
  }
  auto* indexBuffer = device->newBuffer(INDICES_PER_PAIR * sizeof(uint16_t), backend::BufferType::INDEX,
                                        backend::BufferUsage::DYNAMIC);
  // Nothing is stored until both buffers exist, so the vectors stay equally long.
  if (!indexBuffer) {
    vertexBuffer->release();
    return false;
  }
  _vertexBuffers.push_back(vertexBuffer);
  _indexBuffers.push_back(indexBuffer);
  return true;
}

bool TriangleBufferPool::advance() {
  const auto next = static_cast<std::size_t>(_currentPair) + 1;
  // With two pairs and the second current, next is 2 and a third is created.
  if (next >= _vertexBuffers.size() && !createBuffers()) {
    return false;
  }
  _currentPair = static_cast<int>(next);
  return true;
}

backend::Buffer* TriangleBufferPool::getVertexBuffer() const {
  return _vertexBuffers.empty() ? nullptr : _vertexBuffers[static_cast<std::size_t>(_currentPair)];
}

backend::Buffer* TriangleBufferPool::getIndexBuffer() const {
  return _indexBuffers.empty() ? nullptr : _indexBuffers[static_cast<std::size_t>(_currentPair)];
}

}  // namespace engine
