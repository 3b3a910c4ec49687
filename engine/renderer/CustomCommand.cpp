/*
 * Manages the vertex and index buffers of a draw by reference count. A buffer comes in by
 * creation, by adoption from a caller or by copying another command, and the reference held before
 * is given up each time. Creation also resets the draw count, so a narrower draw range has to be
 * set after it. Uploads go to whichever buffer is current.
 */
#include "engine/renderer/CustomCommand.h"

#include "engine/renderer/backend/Buffer.h"
#include "engine/renderer/backend/Device.h"

namespace engine {

namespace {

// Takes the pointer by reference to clear it, so a second call does nothing.
void releaseBuffer(backend::Buffer*& buffer) {
  if (buffer) {
    buffer->release();
    buffer = nullptr;
  }
}

backend::Buffer* makeBuffer(std::size_t size, backend::BufferType type, backend::BufferUsage usage) {
  auto* device = backend::Device::getInstance();
  return device ? device->newBuffer(size, type, usage) : nullptr;
}

}  // namespace

CustomCommand::~CustomCommand() {
  releaseBuffer(_vertexBuffer);
  releaseBuffer(_indexBuffer);
}

CustomCommand::CustomCommand(const CustomCommand& other) : RenderCommand() { adoptBuffers(other); }

CustomCommand& CustomCommand::operator=(const CustomCommand& other) {
  // Without this test, assigning a command to itself would wipe its own draw settings.
  if (this != &other) {
    static_cast<RenderCommand&>(*this) = RenderCommand();
    _vertexDrawStart = _vertexDrawCount = _indexDrawOffset = _indexDrawCount = 0;
    _drawType = DrawType::ELEMENT;
    _primitiveType = PrimitiveType::TRIANGLE;
    _indexFormat = IndexFormat::U_SHORT;
    _lineWidth = 0.0f;
    _indexSize = _vertexCapacity = _indexCapacity = 0;
    _beforeCallback = nullptr;
    _afterCallback = nullptr;
    func = nullptr;
    adoptBuffers(other);
  }
  return *this;
}

void CustomCommand::adoptBuffers(const CustomCommand& other) {
  _type = other._type;
  // Both commands release their pointers when destroyed, so the copy needs a reference of its own.
  if (other._vertexBuffer) other._vertexBuffer->retain();
  if (other._indexBuffer) other._indexBuffer->retain();
  releaseBuffer(_vertexBuffer);
  releaseBuffer(_indexBuffer);
  _vertexBuffer = other._vertexBuffer;
  _indexBuffer = other._indexBuffer;
}

void CustomCommand::init(float globalOrder, const BlendFunc& blendFunc) {
  _globalOrder = globalOrder;
  auto& blend = _pipelineDescriptor.blendDescriptor;
  blend.blendEnabled = true;
  blend.sourceRGBBlendFactor = blend.sourceAlphaBlendFactor = blendFunc.src;
  blend.destinationRGBBlendFactor = blend.destinationAlphaBlendFactor = blendFunc.dst;
}

void CustomCommand::createVertexBuffer(std::size_t vertexSize, std::size_t capacity, BufferUsage usage) {
  releaseBuffer(_vertexBuffer);
  _vertexCapacity = capacity;
  // The whole buffer is drawn unless setVertexDrawInfo is called afterwards.
  _vertexDrawCount = capacity;
  _vertexBuffer = makeBuffer(vertexSize * capacity, backend::BufferType::VERTEX, usage);
}

void CustomCommand::createIndexBuffer(IndexFormat format, std::size_t capacity, BufferUsage usage) {
  releaseBuffer(_indexBuffer);
  _indexFormat = format;
  // getIndexSize reads _indexFormat, so the format has to be stored first. Six U_SHORT indices
  // then ask for 6 * 2 = 12 bytes, six U_INT ones for 24.
  _indexSize = getIndexSize();
  _indexCapacity = capacity;
  _indexDrawCount = capacity;
  _indexBuffer = makeBuffer(capacity * _indexSize, backend::BufferType::INDEX, usage);
}

// Without a graphics device there is no buffer: the command then draws nothing.
void CustomCommand::updateVertexBuffer(const void* data, std::size_t length) {
  if (_vertexBuffer) _vertexBuffer->updateData(data, length);
}

void CustomCommand::updateIndexBuffer(const void* data, std::size_t length) {
  if (_indexBuffer) _indexBuffer->updateData(data, length);
}

void CustomCommand::updateVertexBuffer(const void* data, std::size_t offset, std::size_t length) {
  if (_vertexBuffer) _vertexBuffer->updateSubData(data, offset, length);
}

void CustomCommand::updateIndexBuffer(const void* data, std::size_t offset, std::size_t length) {
  if (_indexBuffer) _indexBuffer->updateSubData(data, offset, length);
}

void CustomCommand::setVertexBuffer(backend::Buffer* vertexBuffer) {
  if (_vertexBuffer == vertexBuffer) {
    return;
  }
  // The caller keeps its own reference; this one belongs to the command. Passing null just drops
  // the current buffer.
  if (vertexBuffer) vertexBuffer->retain();
  releaseBuffer(_vertexBuffer);
  _vertexBuffer = vertexBuffer;
}

void CustomCommand::setIndexBuffer(backend::Buffer* indexBuffer, IndexFormat format) {
  if (_indexBuffer == indexBuffer && _indexFormat == format) {
    return;
  }
  // With the same buffer and a new format neither branch runs: the reference count stays as it is
  // and only the format and index size change.
  if (indexBuffer && indexBuffer != _indexBuffer) {
    indexBuffer->retain();
    releaseBuffer(_indexBuffer);
    _indexBuffer = indexBuffer;
  } else if (!indexBuffer) {
    releaseBuffer(_indexBuffer);
  }
  _indexFormat = format;
  _indexSize = getIndexSize();
}

}  // namespace engine
