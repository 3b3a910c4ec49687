/*
 * Collects commands into numbered render queues and, on render, sorts them and draws queue 0; a
 * group command makes the walk descend into another queue at that point. Triangles are not drawn
 * at once: they gather until another kind of command, the end of a sub-queue or a full buffer pair
 * forces a flush, which moves them into world space and merges neighbours of one material. Draws
 * use the viewport, depth, stencil and target state held when they are issued, not when they were
 * queued. init has to come before drawing, and endFrame makes the buffer pairs usable from the
 * start again.
 */
#include "engine/renderer/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>

#include "engine/base/Log.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/CaptureScreenCallbackCommand.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/GroupCommandManager.h"
#include "engine/renderer/SceneView.h"
#include "engine/renderer/TexelsOnPixels.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/backend/Buffer.h"
#include "engine/renderer/backend/CommandBuffer.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/RenderPipeline.h"
#include "engine/renderer/backend/TextureBackend.h"

namespace engine {

namespace {

constexpr int kInitialBatchCapacity = 500;
constexpr float kBatchGrowth = 1.4f;

// Vertices leave the CPU in world space, so batches may span nodes: each is
// copied and moved in one pass over it.
// Copies the vertices moved by the matrix; whether all of them are opaque white.
bool copyTransformed(V3F_C4B_T2F* out, const V3F_C4B_T2F* in, int count, const Mat4& matrix) {
  // The matrix is column-major with the translation in m[12] to m[14]; positions count as having w
  // = 1, and no perspective divide follows.
  const float* m = matrix.m;
  uint8_t white = 0xff;
  for (int i = 0; i < count; ++i) {
    const float x = in[i].vertices.x;
    const float y = in[i].vertices.y;
    const float z = in[i].vertices.z;
    out[i].vertices.x = m[0] * x + m[4] * y + m[8] * z + m[12];
    out[i].vertices.y = m[1] * x + m[5] * y + m[9] * z + m[13];
    out[i].vertices.z = m[2] * x + m[6] * y + m[10] * z + m[14];
    out[i].colors = in[i].colors;
    out[i].texCoords = in[i].texCoords;
    // Stays 0xff only while every channel of every vertex is 255; a single alpha of 254 leaves
    // 0xfe for good. Without vertices the result is true.
    white &= in[i].colors.r & in[i].colors.g & in[i].colors.b & in[i].colors.a;
  }
  return white == 0xff;
}

}  // namespace

Renderer::Renderer()
    : _commandGroupStack{0},
      _renderGroups(1),
      _verts(static_cast<V3F_C4B_T2F*>(std::calloc(VBO_SIZE, sizeof(V3F_C4B_T2F)))),
      _indices(static_cast<uint16_t*>(std::calloc(INDEX_VBO_SIZE, sizeof(uint16_t)))),
      _triBatchesToDraw(kInitialBatchCapacity) {
  if (!_verts || !_indices) throw std::bad_alloc();
  _queuedTriangleCommands.reserve(BATCH_TRIAGCOMMAND_RESERVED_SIZE);
  _groupCommandManager = new (std::nothrow) GroupCommandManager(this);
}

Renderer::~Renderer() {
  _renderGroups.clear();
  if (_groupCommandManager) _groupCommandManager->release();
  if (_commandBuffer) _commandBuffer->release();
  if (_renderPipeline) _renderPipeline->release();
}

// May be called again: only what is still missing is made, so a call that found no device can be
// completed by a later one.
void Renderer::init() {
  noteCall("init");
  if (_bufferPool.getPairCount() == 0 && _bufferPool.createBuffers()) {
    _vertexBuffer = _bufferPool.getVertexBuffer();
    _indexBuffer = _bufferPool.getIndexBuffer();
  }
  auto* device = backend::Device::getInstance();
  if (!device) {
    return;
  }
  if (!_commandBuffer) _commandBuffer = device->newCommandBuffer();
  if (!_renderPipeline) _renderPipeline = device->newRenderPipeline();
  if (_commandBuffer) _commandBuffer->setRenderPipeline(_renderPipeline);
}

void Renderer::beginFrame() {
  noteCall("beginFrame");
  if (_commandBuffer) _commandBuffer->beginFrame();
}

// The queued totals double as write positions in the current buffer pair, so they return to zero
// together with the rewind. _framesEnded also unlocks the white program and the drawable-order
// copies, which the first frame does without.
void Renderer::endFrame() {
  noteCall("endFrame");
  if (_commandBuffer) _commandBuffer->endFrame();
  ++_framesEnded;
  _bufferPool.rewind();
  _vertexBuffer = _bufferPool.getVertexBuffer();
  _indexBuffer = _bufferPool.getIndexBuffer();
  _queuedTotalVertexCount = 0;
  _queuedTotalIndexCount = 0;
}

void Renderer::addCommand(RenderCommand* command) { addCommand(command, _commandGroupStack.back()); }

// A null command or an id without a queue is dropped silently. Only the pointer is kept, so the
// command must stay alive until clean has emptied the queues.
void Renderer::addCommand(RenderCommand* command, int renderQueueID) {
  if (!command || renderQueueID < 0 || static_cast<std::size_t>(renderQueueID) >= _renderGroups.size()) {
    return;
  }
  _renderGroups[static_cast<std::size_t>(renderQueueID)].push_back(command);
}

void Renderer::pushGroup(int renderQueueID) { _commandGroupStack.push_back(renderQueueID); }

void Renderer::popGroup() {
  // The main queue stays at the bottom.
  if (_commandGroupStack.size() > 1) {
    _commandGroupStack.pop_back();
  }
}

int Renderer::createRenderQueue() {
  _renderGroups.emplace_back();
  return static_cast<int>(_renderGroups.size()) - 1;
}

void Renderer::render() {
  noteCall("render");
  if (_recording) {
    keepQueuesForRecording();
    return;
  }
  renderQueues();
}

// All queues are sorted before the visit starts, because a group command can enter any of the
// others along the way. Only queue 0 is visited directly; a queue that no group command refers to
// is emptied by clean without being drawn.
void Renderer::renderQueues() {
  _isRendering = true;
  for (auto& queue : _renderGroups) {
    queue.sort();
  }
  visitRenderQueue(_renderGroups[0]);
  clean();
  _isRendering = false;
}

void Renderer::clean() {
  for (auto& queue : _renderGroups) {
    queue.clear();
  }
  _queuedTriangleCommands.clear();
  // No queue refers to a clear's command any more, so each can serve again.
  _clearCommandsUsed = 0;
}

void Renderer::flush() { drawBatchedTriangles(); }

// The flush at the end keeps triangles from crossing into the next sub-queue: they take depth and
// cull state when drawn, so the caller's next change would apply to them too.
void Renderer::processCommands(std::vector<RenderCommand*>& commands) {
  for (RenderCommand* command : commands) {
    processRenderCommand(command);
  }
  flush();
}

// Draws 2D commands of order 0 after the 3D ones, so they land on top of them; a 2D command needs
// a negative order to be drawn behind.
void Renderer::visitRenderQueue(RenderQueue& queue) {
  processCommands(queue.getSubQueue(RenderQueue::GLOBALZ_NEG));

  // 3D commands draw with depth, and back faces culled, between the 2D ones.
  pushStateBlock();
  setDepthTest(true);
  setDepthWrite(true);
  _cullMode = backend::CullMode::BACK;
  processCommands(queue.getSubQueue(RenderQueue::OPAQUE_3D));
  // Transparent ones test depth but must not hide what is drawn after them.
  setDepthWrite(false);
  processCommands(queue.getSubQueue(RenderQueue::TRANSPARENT_3D));
  popStateBlock();

  processCommands(queue.getSubQueue(RenderQueue::GLOBALZ_ZERO));
  processCommands(queue.getSubQueue(RenderQueue::GLOBALZ_POS));
}

// Triangles are the only kind that waits. Each other kind handled here flushes first, so that
// triangles queued before it are also drawn before it; a base command does nothing.
void Renderer::processRenderCommand(RenderCommand* command) {
  switch (command->getType()) {
    case RenderCommand::Type::TRIANGLES_COMMAND:
      processTrianglesCommand(static_cast<TrianglesCommand*>(command));
      break;
    case RenderCommand::Type::CUSTOM_COMMAND:
    case RenderCommand::Type::MESH_COMMAND:
      flush();
      drawCustomCommand(static_cast<CustomCommand*>(command));
      break;
    case RenderCommand::Type::GROUP_COMMAND:
      flush();
      processGroupCommand(static_cast<GroupCommand*>(command)->getRenderQueueID());
      break;
    case RenderCommand::Type::CALLBACK_COMMAND:
      flush();
      static_cast<CallbackCommand*>(command)->execute();
      break;
    case RenderCommand::Type::CAPTURE_SCREEN_COMMAND:
      flush();
      if (_commandBuffer)
        _commandBuffer->captureScreen(static_cast<CaptureScreenCallbackCommand*>(command)->func);
      break;
    default:
      break;
  }
}

// Queues a command for a later flush and counts its share of the current buffer pair. The totals
// count from the start of the pair, _queuedVertexCount and _queuedIndexCount from the last flush.
// _outsideArea has to be sorted, as it is looked up by binary search.
void Renderer::processTrianglesCommand(TrianglesCommand* command) {
  // Nothing of it would be seen in a frame that draws only elsewhere.
  if (!_outsideArea.empty() && std::binary_search(_outsideArea.begin(), _outsideArea.end(), command)) return;
  const auto vertexCount = static_cast<unsigned int>(std::max(command->getVertexCount(), 0));
  const auto indexCount = static_cast<unsigned int>(std::max(command->getIndexCount(), 0));
  // Nothing to draw (a refused quad command, say) must not become an empty draw call.
  if (indexCount == 0) {
    return;
  }
  // One command must fit the staging arrays and a buffer pair on its own.
  if (vertexCount > static_cast<unsigned int>(VBO_SIZE) ||
      indexCount > static_cast<unsigned int>(INDEX_VBO_SIZE)) {
    engine::log(
        "Renderer: a triangles command of %u vertices and %u indices exceeds the %d vertices and %d indices "
        "of one batch; it is not drawn",
        vertexCount, indexCount, VBO_SIZE, INDEX_VBO_SIZE);
    return;
  }
  if (_queuedTotalVertexCount + vertexCount > static_cast<unsigned int>(VBO_SIZE) ||
      _queuedTotalIndexCount + indexCount > static_cast<unsigned int>(INDEX_VBO_SIZE)) {
    flush();
    // Earlier draws of this frame may still read the full pair: never rewrite it.
    if (!_bufferPool.advance()) {
      engine::log("Renderer: no buffers for more triangles this frame; a command of %u vertices is not drawn",
                  vertexCount);
      // The totals keep their values here, so a later, smaller command can still use what is left
      // of the current pair.
      return;
    }
    _queuedTotalVertexCount = _queuedTotalIndexCount = 0;
    _queuedVertexCount = _queuedIndexCount = 0;
    _vertexBuffer = _bufferPool.getVertexBuffer();
    _indexBuffer = _bufferPool.getIndexBuffer();
  }
  _queuedTriangleCommands.push_back(command);
  _queuedTotalVertexCount += vertexCount;
  _queuedTotalIndexCount += indexCount;
  _queuedVertexCount += vertexCount;
  _queuedIndexCount += indexCount;
}

void Renderer::processGroupCommand(int renderQueueID) {
  // Queue 0 is the one being visited, and ids never made have no queue.
  if (renderQueueID <= 0 || static_cast<std::size_t>(renderQueueID) >= _renderGroups.size()) {
    return;
  }
  // A group starts as plain 2D whatever surrounds it, and the commands after it in the parent
  // queue get their former state back.
  pushStateBlock();
  setDepthTest(false);
  setDepthWrite(false);
  _cullMode = backend::CullMode::NONE;
  visitRenderQueue(_renderGroups[static_cast<std::size_t>(renderQueueID)]);
  popStateBlock();
}

// Appends one command to the staging arrays and returns whether its vertices are all opaque white.
// Indices are rebased, since many commands share one vertex buffer: with 8 vertices written to
// this pair by earlier flushes and 4 already filled in this one, the command's index 2 becomes 8 +
// 4 + 2 = 14.
bool Renderer::fillVerticesAndIndices(const TrianglesCommand* command, unsigned int vertexBufferOffset) {
  const int vertexCount = command->getVertexCount();
  const bool white =
      copyTransformed(&_verts[_filledVertex], command->getVertices(), vertexCount, command->getModelView());

  const unsigned short* indices = command->getIndices();
  const int indexCount = command->getIndexCount();
  const unsigned int base = vertexBufferOffset + _filledVertex;
  for (int i = 0; i < indexCount; ++i) {
    _indices[_filledIndex + static_cast<unsigned int>(i)] = static_cast<uint16_t>(base + indices[i]);
  }
  _filledVertex += static_cast<unsigned int>(vertexCount);
  _filledIndex += static_cast<unsigned int>(indexCount);
  return white;
}

// Returns the mapping to test vertices with, or null when the command cannot use its texture's
// drawable-order copy. One result is cached and worked out again only when the projection or
// viewport changes. The pointer refers to that cache, so a later call may overwrite what it points
// to.
const TexelsOnPixels* Renderer::texelMappingFor(const TrianglesCommand* command) {
  // Not in the first frame, which draws without the white program.
  backend::TextureBackend* texture = command->getTexture();
  if (!_drawableOrderCopies || _framesEnded == 0 || texture == nullptr ||
      command->getProgramType() != backend::ProgramType::POSITION_TEXTURE_COLOR ||
      !texture->offersDrawableOrderCopy()) {
    return nullptr;
  }
  const backend::ProgramState* state = command->getPipelineDescriptor().programState;
  if (state == nullptr) return nullptr;
  const char* uniforms = nullptr;
  std::size_t size = 0;
  state->getVertexUniformBuffer(&uniforms, size);
  const int location = state->getUniformLocation(backend::Uniform::MVP_MATRIX).vertexLocation;
  TexelMapping& known = _texelMapping;
  if (location < 0 || uniforms == nullptr ||
      size < static_cast<std::size_t>(location) + sizeof(known.projection)) {
    return nullptr;
  }
  const char* projection = uniforms + location;
  if (!known.known || std::memcmp(projection, known.projection, sizeof(known.projection)) != 0 ||
      known.viewport.x != _viewport.x || known.viewport.y != _viewport.y ||
      known.viewport.width != _viewport.width || known.viewport.height != _viewport.height) {
    std::memcpy(known.projection, projection, sizeof(known.projection));
    known.viewport = _viewport;
    known.mapping =
        TexelsOnPixels::of(known.projection, _viewport.x, _viewport.y, _viewport.width, _viewport.height);
    known.known = true;
  }
  return known.mapping ? &*known.mapping : nullptr;
}

// Writes the queued commands to the buffers and draws them in the order they came, merging only
// neighbours. In the first flush of a pair, like quads of materials A, A, B make two batches, 12
// indices at offset 0 and 6 at offset 12, while A, B, A makes three; reordering them could change
// which one covers the other.
void Renderer::drawBatchedTriangles() {
  if (_queuedTriangleCommands.empty()) {
    return;
  }
  if (!_vertexBuffer || !_indexBuffer || !_commandBuffer) {
    // Without a device there is nowhere to draw; drop the work of this flush.
    _queuedTriangleCommands.clear();
    _queuedVertexCount = _queuedIndexCount = 0;
    return;
  }

  // Totals minus what is still waiting gives the part of the pair already written: with 12
  // vertices counted and 4 of them queued, writing starts at vertex 8.
  const unsigned int vertexBufferOffset = _queuedTotalVertexCount - _queuedVertexCount;
  const unsigned int indexBufferOffset = _queuedTotalIndexCount - _queuedIndexCount;
  _filledVertex = 0;
  _filledIndex = 0;
  // Slots keep their values from the previous flush. The first command may add to slot 0 instead
  // of filling it anew, so its count, offset and white flag must start out neutral.
  _triBatchesToDraw[0] = {nullptr, 0, indexBufferOffset, true};

  int64_t previousMaterial = -1;
  bool first = true;
  std::size_t batch = 0;
  // The texel mapping of the run of commands of one material, which are
  // drawn with one texture, program and projection.
  const TexelsOnPixels* mapping = nullptr;
  for (TrianglesCommand* command : _queuedTriangleCommands) {
    const unsigned int filledBefore = _filledVertex;
    const bool white = fillVerticesAndIndices(command, vertexBufferOffset);
    // A command that skips batching gets -1 in place of its material, which keeps the next
    // ordinary command from joining its batch as long as no material has that id.
    const int64_t material = command->isSkipBatching() ? -1 : static_cast<int64_t>(command->getMaterialID());
    if (first || material != previousMaterial || command->isSkipBatching())
      mapping = texelMappingFor(command);
    // Only a white quad is drawn from the copy: its program leaves the texel
    // as sampled.
    const backend::TextureBackend* texture = command->getTexture();
    const bool onPixels =
        white && mapping != nullptr && texture != nullptr &&
        mapping->holdFor(&_verts[filledBefore], command->getVertexCount(),
                         static_cast<float>(texture->getWidth()), static_cast<float>(texture->getHeight()));
    const auto indexCount = static_cast<unsigned int>(command->getIndexCount());
    // Texel use must match because it is switched for a whole draw. White need not: one coloured
    // command merely turns the white program off for its batch.
    if (!command->isSkipBatching() &&
        (first || (material == previousMaterial && onPixels == _triBatchesToDraw[batch].texelsOnPixels))) {
      _triBatchesToDraw[batch].indicesToDraw += indexCount;
      _triBatchesToDraw[batch].command = command;
      _triBatchesToDraw[batch].white = _triBatchesToDraw[batch].white && white;
      _triBatchesToDraw[batch].texelsOnPixels = onPixels;
    } else {
      if (!first) {
        const auto& previous = _triBatchesToDraw[batch];
        ++batch;
        _triBatchesToDraw[batch].offset = previous.offset + previous.indicesToDraw;
      }
      _triBatchesToDraw[batch].command = command;
      _triBatchesToDraw[batch].indicesToDraw = indexCount;
      _triBatchesToDraw[batch].white = white;
      _triBatchesToDraw[batch].texelsOnPixels = onPixels;
    }
    previousMaterial = material;
    first = false;
    // Keeps a slot free for the next batch before it is needed: at batch index 499 of 500 slots,
    // the list grows to 700.
    if (batch + 1 >= _triBatchesToDraw.size()) {
      _triBatchesToDraw.resize(
          static_cast<std::size_t>(static_cast<float>(_triBatchesToDraw.size()) * kBatchGrowth));
    }
  }

  // One upload serves all batches of this flush, and it covers only the range behind earlier
  // flushes, whose draws may still be reading their part.
  _vertexBuffer->updateSubData(_verts.get(), vertexBufferOffset * sizeof(V3F_C4B_T2F),
                               _filledVertex * sizeof(V3F_C4B_T2F));
  _indexBuffer->updateSubData(_indices.get(), indexBufferOffset * sizeof(uint16_t),
                              _filledIndex * sizeof(uint16_t));

  for (std::size_t i = 0; i <= batch; ++i) {
    const auto& toDraw = _triBatchesToDraw[i];
    // Opaque white vertices leave the texture as it is: the program without
    // the colour's multiply draws the same pixels for less. Not in the first
    // frame, which a start shows without waiting for that program's compile.
    backend::PipelineDescriptor pipeline = toDraw.command->getPipelineDescriptor();
    if (toDraw.white && _framesEnded > 0 &&
        toDraw.command->getProgramType() == backend::ProgramType::POSITION_TEXTURE_COLOR) {
      // Only the local copy changes; the command keeps its own program for later frames, when its
      // vertices may no longer be white.
      pipeline.program = backend::Program::getBuiltinProgram(backend::ProgramType::POSITION_TEXTURE_COLOR_WHITE);
    }
    beginRenderPass(pipeline);
    _commandBuffer->setVertexBuffer(_vertexBuffer);
    _commandBuffer->setIndexBuffer(_indexBuffer);
    _commandBuffer->setProgramState(toDraw.command->getPipelineDescriptor().programState);
    if (toDraw.texelsOnPixels) _commandBuffer->setDrawableOrderTextures(true);
    // The offset is kept in indices but passed in bytes: index 12 is byte 24.
    _commandBuffer->drawElements(backend::PrimitiveType::TRIANGLE, backend::IndexFormat::U_SHORT,
                                 toDraw.indicesToDraw, toDraw.offset * sizeof(uint16_t));
    if (toDraw.texelsOnPixels) {
      _commandBuffer->setDrawableOrderTextures(false);
      ++_drawnFromDrawableOrderCopies;
    }
    _commandBuffer->endRenderPass();
    _drawnBatches++;
    _drawnVertices += toDraw.indicesToDraw;
  }

  _queuedTriangleCommands.clear();
  _queuedVertexCount = 0;
  _queuedIndexCount = 0;
}

// Draws one custom command in a pass of its own. The callbacks run outside that pass, one before
// it begins and one after it ends, so the first can still change renderer state for this draw.
// Without a command buffer neither runs.
void Renderer::drawCustomCommand(CustomCommand* command) {
  if (!_commandBuffer) {
    return;
  }
  if (command->getBeforeCallback()) command->getBeforeCallback()();

  beginRenderPass(command);
  _commandBuffer->setVertexBuffer(command->getVertexBuffer());
  _commandBuffer->setProgramState(command->getPipelineDescriptor().programState);
  _commandBuffer->setLineWidth(command->getLineWidth());

  std::size_t count = 0;
  if (command->getDrawType() == CustomCommand::DrawType::ELEMENT) {
    _commandBuffer->setIndexBuffer(command->getIndexBuffer());
    _commandBuffer->drawElements(command->getPrimitiveType(), command->getIndexFormat(),
                                 command->getIndexDrawCount(), command->getIndexDrawOffset());
    count = command->getIndexDrawCount();
  } else {
    _commandBuffer->drawArrays(command->getPrimitiveType(), command->getVertexDrawStart(),
                               command->getVertexDrawCount());
    count = command->getVertexDrawCount();
  }
  _drawnBatches++;
  _drawnVertices += static_cast<uint32_t>(count);
  _commandBuffer->endRenderPass();

  if (command->getAfterCallback()) command->getAfterCallback()();
}

void Renderer::beginRenderPass(RenderCommand* command) { beginRenderPass(command->getPipelineDescriptor()); }

// Opens a pass and gives it the state the renderer holds at this moment. That is why state changes
// belong after a flush: triangles still queued would be drawn with the new values. The caller ends
// the pass.
void Renderer::beginRenderPass(const backend::PipelineDescriptor& pipelineDescriptor) {
  _commandBuffer->beginRenderPass(_renderPassDescriptor);
  _commandBuffer->setViewport(_viewport.x, _viewport.y, _viewport.width, _viewport.height);
  _commandBuffer->setCullMode(_cullMode);
  _commandBuffer->setWinding(_winding);
  _commandBuffer->setScissorRect(_scissorState.isEnabled, _scissorState.rect[0], _scissorState.rect[1],
                                 _scissorState.rect[2], _scissorState.rect[3]);
  setRenderPipeline(pipelineDescriptor, _renderPassDescriptor);
  _commandBuffer->setStencilReferenceValue(_stencilRefValue);
}

// A depth-stencil state is made only when the pass asks for either test; otherwise null is set,
// replacing whatever an earlier pass left.
void Renderer::setRenderPipeline(const backend::PipelineDescriptor& pipelineDescriptor,
                                 const backend::RenderPassDescriptor& renderPassDescriptor) {
  if (_renderPipeline) _renderPipeline->update(pipelineDescriptor, renderPassDescriptor);
  backend::DepthStencilState* depthStencilState = nullptr;
  auto* device = backend::Device::getInstance();
  if (device && (renderPassDescriptor.depthTestEnabled || renderPassDescriptor.stencilTestEnabled)) {
    depthStencilState = device->createDepthStencilState(_depthStencilDescriptor);
  }
  _commandBuffer->setDepthStencilState(depthStencilState);
  _commandBuffer->setRenderPipeline(_renderPipeline);
}

// Saves only depth test, depth write and cull mode; stencil, scissor, viewport and target are not
// restored by popStateBlock. Blocks nest, because a group can be met inside another.
void Renderer::pushStateBlock() {
  _stateBlockStack.push_back(
      {_depthStencilDescriptor.depthTestEnabled, _depthStencilDescriptor.depthWriteEnabled, _cullMode});
}

void Renderer::popStateBlock() {
  if (_stateBlockStack.empty()) {
    return;
  }
  const StateBlock saved = _stateBlockStack.back();
  _stateBlockStack.pop_back();
  setDepthTest(saved.depthTest);
  setDepthWrite(saved.depthWrite);
  _cullMode = saved.cullMode;
}

// Queues a clear; nothing is cleared until render reaches the command, whose place depends on
// globalOrder and the open group. The values are copied into _clearRequests, so each of several
// clears in a frame keeps its own.
void Renderer::clear(ClearFlag flags, const Color4F& color, float depth, unsigned int stencil,
                     float globalOrder) {
  noteCall("clear");
  _clearFlag = flags;
  // The renderer keeps the commands and reuses them once the queues are
  // cleaned, so a frame's clear allocates nothing after the first frames.
  if (_clearCommandsUsed == _clearCommands.size()) {
    const std::size_t index = _clearCommands.size();
    auto& made = _clearCommands.emplace_back(std::make_unique<CallbackCommand>());
    // Captures the index, which stays right even if _clearRequests moves its elements while
    // growing. The commands sit behind unique_ptr, so pointers already queued survive the growth
    // of _clearCommands.
    made->func = [this, index]() {
      const ClearRequest& request = _clearRequests[index];
      runClear(request.flags, request.color, request.depth, request.stencil);
    };
    _clearRequests.emplace_back();
  }
  const std::size_t index = _clearCommandsUsed++;
  _clearRequests[index] = {flags, color, depth, stencil};
  CallbackCommand* command = _clearCommands[index].get();
  command->init(globalOrder);
  addCommand(command);
}

// Clears in a pass without draws and with its own descriptor, so _renderPassDescriptor is left as
// it was. Only the attachments named in flags are reset; _clearColor changes when a colour clear
// runs, not when it is requested.
void Renderer::runClear(ClearFlag flags, const Color4F& color, float depth, unsigned int stencil) {
  backend::RenderPassDescriptor descriptor;
  descriptor.drawsNothing = true;
  if (hasFlag(flags, ClearFlag::COLOR)) {
    _clearColor = color;
    descriptor.clearColorValue = {color.r, color.g, color.b, color.a};
    descriptor.needClearColor = true;
    descriptor.colorAttachmentsTexture = _renderPassDescriptor.colorAttachmentsTexture;
  }
  if (hasFlag(flags, ClearFlag::DEPTH)) {
    descriptor.clearDepthValue = depth;
    descriptor.needClearDepth = true;
    descriptor.depthTestEnabled = true;
    descriptor.depthAttachmentTexture = _renderPassDescriptor.depthAttachmentTexture;
  }
  if (hasFlag(flags, ClearFlag::STENCIL)) {
    descriptor.clearStencilValue = static_cast<float>(stencil);
    descriptor.needClearStencil = true;
    descriptor.stencilTestEnabled = true;
    descriptor.stencilAttachmentTexture = _renderPassDescriptor.stencilAttachmentTexture;
  }
  if (_commandBuffer) {
    _commandBuffer->beginRenderPass(descriptor);
    _commandBuffer->endRenderPass();
  }
}

// An attachment whose flag is missing counts as null, even if the caller passes one. The depth and
// stencil test switches of the pass are also written by setDepthTest and setStencilTest, so the
// latest call decides them.
void Renderer::setRenderTarget(RenderTargetFlag flags, backend::TextureBackend* colorAttachment,
                               backend::TextureBackend* depthAttachment,
                               backend::TextureBackend* stencilAttachment) {
  _renderTargetFlag = flags;
  const bool color = hasFlag(flags, RenderTargetFlag::COLOR);
  const bool depth = hasFlag(flags, RenderTargetFlag::DEPTH);
  const bool stencil = hasFlag(flags, RenderTargetFlag::STENCIL);
  _colorAttachment = color ? colorAttachment : nullptr;
  _depthAttachment = depth ? depthAttachment : nullptr;
  _stencilAttachment = stencil ? stencilAttachment : nullptr;
  if (_drawingRecording && (_colorAttachment || _depthAttachment || _stencilAttachment)) _drewIntoTexture = true;
  _renderPassDescriptor.needColorAttachment = color;
  _renderPassDescriptor.colorAttachmentsTexture = _colorAttachment;
  _renderPassDescriptor.depthTestEnabled = depth;
  _renderPassDescriptor.depthAttachmentTexture = _depthAttachment;
  _renderPassDescriptor.stencilTestEnabled = stencil;
  _renderPassDescriptor.stencilAttachmentTexture = _stencilAttachment;
}

void Renderer::setViewPort(int x, int y, int width, int height) {
  _viewport.x = x;
  _viewport.y = y;
  _viewport.width = width;
  _viewport.height = height;
}

void Renderer::setDepthTest(bool value) {
  _depthStencilDescriptor.depthTestEnabled = value;
  _renderPassDescriptor.depthTestEnabled = value;
}

void Renderer::setDepthWrite(bool value) { _depthStencilDescriptor.depthWriteEnabled = value; }

void Renderer::setDepthCompareFunction(backend::CompareFunction function) {
  _depthStencilDescriptor.depthCompareFunction = function;
}

void Renderer::setStencilTest(bool value) {
  _depthStencilDescriptor.stencilTestEnabled = value;
  _renderPassDescriptor.stencilTestEnabled = value;
}

// Both faces get the same values, here and in the two setters below, which is why the getters read
// only the front face. The reference value is not part of the descriptor: beginRenderPass sets it
// on the command buffer.
void Renderer::setStencilCompareFunction(backend::CompareFunction function, unsigned int ref,
                                         unsigned int readMask) {
  for (auto* face : {&_depthStencilDescriptor.frontFaceStencil, &_depthStencilDescriptor.backFaceStencil}) {
    face->stencilCompareFunction = function;
    face->readMask = readMask;
  }
  _stencilRefValue = ref;
}

void Renderer::setStencilOperation(backend::StencilOperation stencilFailureOp,
                                   backend::StencilOperation depthFailureOp,
                                   backend::StencilOperation stencilDepthPassOp) {
  for (auto* face : {&_depthStencilDescriptor.frontFaceStencil, &_depthStencilDescriptor.backFaceStencil}) {
    face->stencilFailureOperation = stencilFailureOp;
    face->depthFailureOperation = depthFailureOp;
    face->depthStencilPassOperation = stencilDepthPassOp;
  }
}

void Renderer::setStencilWriteMask(unsigned int mask) {
  _depthStencilDescriptor.frontFaceStencil.writeMask = mask;
  _depthStencilDescriptor.backFaceStencil.writeMask = mask;
}

backend::StencilOperation Renderer::getStencilFailureOperation() const {
  return _depthStencilDescriptor.frontFaceStencil.stencilFailureOperation;
}

backend::StencilOperation Renderer::getStencilPassDepthFailureOperation() const {
  return _depthStencilDescriptor.frontFaceStencil.depthFailureOperation;
}

backend::StencilOperation Renderer::getStencilDepthPassOperation() const {
  return _depthStencilDescriptor.frontFaceStencil.depthStencilPassOperation;
}

backend::CompareFunction Renderer::getStencilCompareFunction() const {
  return _depthStencilDescriptor.frontFaceStencil.stencilCompareFunction;
}

unsigned int Renderer::getStencilReadMask() const {
  return _depthStencilDescriptor.frontFaceStencil.readMask;
}

unsigned int Renderer::getStencilWriteMask() const {
  return _depthStencilDescriptor.frontFaceStencil.writeMask;
}

void Renderer::setScissorRect(float x, float y, float width, float height) {
  _scissorState.rect[0] = x;
  _scissorState.rect[1] = y;
  _scissorState.rect[2] = width;
  _scissorState.rect[3] = height;
}

// Tells whether a node of this size could be on screen: its centre is projected and tested against
// the visible rectangle grown by the node's half extents on every side. When the default camera is
// not visiting, the answer is true, so nothing is culled.
bool Renderer::checkVisibility(const Mat4& transform, const Size& size) const {
  const SceneView* view = SceneView::getInstance();
  if (!view || !view->isDefaultCameraVisiting()) {
    return true;
  }
  Rect visibleRect = view->getVisibleRect();
  const float hx = size.width / 2;
  const float hy = size.height / 2;
  Vec3 center;
  transform.transformVector(hx, hy, 0.0f, 1.0f, &center);
  const Vec2 onScreen = view->projectToScreen(center);

  // The node's half extents in world units, whatever its rotation.
  const float* m = transform.m;
  // The two sums belong to the two diagonals, and the larger one bounds the turned rectangle. For
  // a 100 by 50 node, hx = 50 and hy = 25: unrotated, the half extents are 50 and 25; turned by 90
  // degrees (m[0] = m[5] = 0, m[1] = 1, m[4] = -1), they are 25 and 50.
  const float halfWidth = std::max(std::fabs(hx * m[0] + hy * m[4]), std::fabs(hx * m[0] - hy * m[4]));
  const float halfHeight = std::max(std::fabs(hx * m[1] + hy * m[5]), std::fabs(hx * m[1] - hy * m[5]));
  visibleRect.origin.x -= halfWidth;
  visibleRect.origin.y -= halfHeight;
  visibleRect.size.width += halfWidth * 2;
  visibleRect.size.height += halfHeight * 2;
  return visibleRect.containsPoint(onScreen);
}

}  // namespace engine
