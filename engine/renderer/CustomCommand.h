#pragma once

#include <cstddef>
#include <functional>

#include "engine/base/BlendFunc.h"
#include "engine/renderer/RenderCommand.h"
#include "engine/renderer/backend/Types.h"

namespace engine {

namespace backend {
class Buffer;
}

// A draw with its own vertex and index buffers, never merged with others.
// The before and after callbacks run around the draw, so GPU state they set
// (stencil, for clipping) applies to this draw alone.
class CustomCommand : public RenderCommand {
 public:
  enum class DrawType : uint32_t { ARRAY = 0, ELEMENT = 1 };
  using PrimitiveType = backend::PrimitiveType;
  using BufferUsage = backend::BufferUsage;
  using IndexFormat = backend::IndexFormat;
  using CallBackFunc = std::function<void()>;

  CustomCommand() { _type = Type::CUSTOM_COMMAND; }
  ~CustomCommand() override;
  // Copies keep the command type and the buffers (one more reference each);
  // everything else of the copy starts from the defaults.
  CustomCommand(const CustomCommand& other);
  CustomCommand& operator=(const CustomCommand& other);

  void init(float globalOrder) { _globalOrder = globalOrder; }
  void init(float globalOrder, const Mat4& transform, uint32_t flags) {
    RenderCommand::init(globalOrder, transform, flags);
  }
  // Turns blending on with the function's factors for colour and alpha.
  void init(float globalOrder, const BlendFunc& blendFunc);

  void createVertexBuffer(std::size_t vertexSize, std::size_t capacity, BufferUsage usage);
  void createIndexBuffer(IndexFormat format, std::size_t capacity, BufferUsage usage);
  void updateVertexBuffer(const void* data, std::size_t length);
  void updateIndexBuffer(const void* data, std::size_t length);
  void updateVertexBuffer(const void* data, std::size_t offset, std::size_t length);
  void updateIndexBuffer(const void* data, std::size_t offset, std::size_t length);
  // Adopt buffers made elsewhere.
  void setVertexBuffer(backend::Buffer* vertexBuffer);
  void setIndexBuffer(backend::Buffer* indexBuffer, IndexFormat format);

  backend::Buffer* getVertexBuffer() const { return _vertexBuffer; }
  backend::Buffer* getIndexBuffer() const { return _indexBuffer; }
  std::size_t getIndexSize() const { return _indexFormat == IndexFormat::U_INT ? 4 : 2; }
  std::size_t getVertexCapacity() const { return _vertexCapacity; }
  std::size_t getIndexCapacity() const { return _indexCapacity; }

  void setVertexDrawInfo(std::size_t start, std::size_t count) {
    _vertexDrawStart = start;
    _vertexDrawCount = count;
  }
  // The offset is in bytes.
  void setIndexDrawInfo(std::size_t start, std::size_t count) {
    _indexDrawOffset = start;
    _indexDrawCount = count;
  }
  std::size_t getVertexDrawStart() const { return _vertexDrawStart; }
  std::size_t getVertexDrawCount() const { return _vertexDrawCount; }
  std::size_t getIndexDrawOffset() const { return _indexDrawOffset; }
  std::size_t getIndexDrawCount() const { return _indexDrawCount; }

  void setDrawType(DrawType drawType) { _drawType = drawType; }
  DrawType getDrawType() const { return _drawType; }
  void setPrimitiveType(PrimitiveType primitiveType) { _primitiveType = primitiveType; }
  PrimitiveType getPrimitiveType() const { return _primitiveType; }
  IndexFormat getIndexFormat() const { return _indexFormat; }
  void setLineWidth(float lineWidth) { _lineWidth = lineWidth; }
  float getLineWidth() const { return _lineWidth; }

  void setBeforeCallback(const CallBackFunc& callback) { _beforeCallback = callback; }
  void setAfterCallback(const CallBackFunc& callback) { _afterCallback = callback; }
  const CallBackFunc& getBeforeCallback() const { return _beforeCallback; }
  const CallBackFunc& getAfterCallback() const { return _afterCallback; }

  // Not run by the renderer; kept for callers that want to attach work.
  std::function<void()> func;

 private:
  void adoptBuffers(const CustomCommand& other);

  backend::Buffer* _vertexBuffer = nullptr;
  backend::Buffer* _indexBuffer = nullptr;
  std::size_t _vertexDrawStart = 0;
  std::size_t _vertexDrawCount = 0;
  std::size_t _indexDrawOffset = 0;
  std::size_t _indexDrawCount = 0;
  DrawType _drawType = DrawType::ELEMENT;
  PrimitiveType _primitiveType = PrimitiveType::TRIANGLE;
  IndexFormat _indexFormat = IndexFormat::U_SHORT;
  float _lineWidth = 0.0f;
  std::size_t _indexSize = 0;
  std::size_t _vertexCapacity = 0;
  std::size_t _indexCapacity = 0;
  CallBackFunc _beforeCallback;
  CallBackFunc _afterCallback;
};

}  // namespace engine
