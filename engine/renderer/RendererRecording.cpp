// Frames that change nothing: the renderer keeps a frame's work instead of
// drawing it, writes down everything that decides its pixels as one record of
// bytes and compares that with the record of the last frame it drew.
//
// What the record holds, per queued command: its kind, order, depth and
// flags; its pipeline (program state with the bytes of both uniform buffers
// and its bound textures, blending); for triangles the texture, blending,
// transform and every vertex and index; for custom draws their buffers, ranges,
// primitive and line width; for groups their queue. Callbacks are known by
// their address and order, and the frame's clears by what they clear to.
// Each texture drawn from is held with its version, which changes with its
// bytes. Buffer bytes of custom draws are not read: any upload into a buffer
// since the last drawn frame counts as a change (backend::contentGeneration).
// Records are compared byte for byte, so no two different frames can pass for
// the same; both keep their storage from frame to frame.
#include <algorithm>
#include <cstring>
#include <type_traits>
#include <unordered_map>

#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/SceneView.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/backend/CommandBuffer.h"
#include "engine/renderer/backend/ContentGeneration.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/TextureBackend.h"

namespace engine {
namespace {

// Appends plain values and byte ranges to a frame's record. The storage
// only grows: its first `size()` bytes are the record.
class FrameRecord {
 public:
  explicit FrameRecord(std::vector<unsigned char>& storage) : _storage(storage) {}

  void bytes(const void* data, std::size_t size) {
    if (data == nullptr || size == 0) return;
    if (_size + size > _storage.size()) _storage.resize(std::max(_storage.size() * 2, _size + size + 4096));
    std::memcpy(_storage.data() + _size, data, size);
    _size += size;
  }
  template <class Value>
  requires std::is_trivially_copyable_v<Value>
  void value(const Value& v) { bytes(&v, sizeof(v)); }
  std::size_t size() const { return _size; }

 private:
  std::vector<unsigned char>& _storage;
  std::size_t _size = 0;
};

void addTexture(FrameRecord& print, int location, const backend::TextureInfo& info) {
  print.value(location);
  print.value(info.getSlots().size());
  print.bytes(info.getSlots().data(), info.getSlots().size() * sizeof(int));
  print.value(info.getTextures().size());
  print.bytes(info.getTextures().data(), info.getTextures().size() * sizeof(backend::TextureBackend*));
  for (const backend::TextureBackend* texture : info.getTextures()) {
    print.value(texture != nullptr ? texture->getContentVersion() : 0);
  }
}

void addTextures(FrameRecord& print, const std::unordered_map<int, backend::TextureInfo>& textures) {
  print.value(textures.size());
  // Maps keep no order of their own: several slots are walked by location,
  // and a program has few of them; most have one.
  if (textures.size() == 1) {
    addTexture(print, textures.begin()->first, textures.begin()->second);
    return;
  }
  int previous = -1;
  for (std::size_t found = 0; found < textures.size(); ++found) {
    const std::pair<const int, backend::TextureInfo>* next = nullptr;
    for (const auto& entry : textures) {
      if (entry.first > previous && (next == nullptr || entry.first < next->first)) next = &entry;
    }
    if (next == nullptr) break;
    addTexture(print, next->first, next->second);
    previous = next->first;
  }
}

void addPipeline(FrameRecord& print, const backend::PipelineDescriptor& pipeline) {
  const backend::BlendDescriptor& blend = pipeline.blendDescriptor;
  print.value(blend.writeMask);
  print.value(blend.blendEnabled);
  print.value(blend.rgbBlendOperation);
  print.value(blend.alphaBlendOperation);
  print.value(blend.sourceRGBBlendFactor);
  print.value(blend.destinationRGBBlendFactor);
  print.value(blend.sourceAlphaBlendFactor);
  print.value(blend.destinationAlphaBlendFactor);
  const backend::ProgramState* state = pipeline.programState;
  print.value(state);
  if (state == nullptr) return;
  print.value(state->getProgram());
  const char* buffer = nullptr;
  std::size_t size = 0;
  state->getVertexUniformBuffer(&buffer, size);
  print.value(size);
  print.bytes(buffer, size);
  state->getFragmentUniformBuffer(&buffer, size);
  print.value(size);
  print.bytes(buffer, size);
  addTextures(print, state->getVertexTextureInfos());
  addTextures(print, state->getFragmentTextureInfos());
}

// Returns where the transform is written, which the vertices follow (see
// RendererDamage.cpp, which reads them back).
std::size_t addTriangles(FrameRecord& print, const TrianglesCommand& command) {
  print.value(command.getTexture());
  print.value(command.getTexture() != nullptr ? command.getTexture()->getContentVersion() : 0);
  print.value(command.getBlendType().src);
  print.value(command.getBlendType().dst);
  print.value(command.getMaterialID());
  const std::size_t geometry = print.size();
  print.bytes(command.getModelView().m, sizeof(command.getModelView().m));
  print.value(command.getVertexCount());
  print.value(command.getIndexCount());
  print.bytes(command.getVertices(),
              sizeof(V3F_C4B_T2F) * static_cast<std::size_t>(command.getVertexCount()));
  print.bytes(command.getIndices(),
              sizeof(unsigned short) * static_cast<std::size_t>(command.getIndexCount()));
  return geometry;
}

void addCustom(FrameRecord& print, const CustomCommand& command) {
  print.value(command.getVertexBuffer());
  print.value(command.getIndexBuffer());
  print.value(command.getDrawType());
  print.value(command.getPrimitiveType());
  print.value(command.getIndexFormat());
  print.value(command.getVertexDrawStart());
  print.value(command.getVertexDrawCount());
  print.value(command.getIndexDrawOffset());
  print.value(command.getIndexDrawCount());
  print.value(command.getLineWidth());
  print.bytes(command.getMV().m, sizeof(command.getMV().m));
  print.value(static_cast<bool>(command.getBeforeCallback()));
  print.value(static_cast<bool>(command.getAfterCallback()));
}

}  // namespace

void Renderer::beginRecording() {
  _recording = true;
  _recordedCount = 0;
  _recordingHasCapture = false;
  // Work queued before the frame's own drawing began, other than its clears
  // (a picture drawn into a render texture and read back, say), is drawn
  // whatever the rest of the frame holds: what comes of it is not seen on
  // the screen, and dropped it would never run.
  std::size_t queued = 0;
  for (const RenderQueue& queue : _renderGroups) queued += queue.size();
  _recordingHasOutsideWork = queued > _clearCommandsUsed;
}

void Renderer::keepQueuesForRecording() {
  if (_recordedCount == _recorded.size()) _recorded.emplace_back();
  RecordedRender& kept = _recorded[_recordedCount++];
  if (kept.queues.size() < _renderGroups.size()) kept.queues.resize(_renderGroups.size());
  // Swapped, so both sides keep their storage; the queues left behind are
  // the ones emptied when the last recording was drawn or dropped.
  for (std::size_t i = 0; i < _renderGroups.size(); ++i) {
    std::swap(kept.queues[i], _renderGroups[i]);
    _renderGroups[i].clear();
  }
  for (std::size_t i = _renderGroups.size(); i < kept.queues.size(); ++i) kept.queues[i].clear();
  kept.viewport = _viewport;
  if (const SceneView* view = SceneView::getInstance()) kept.projection = view->getLoadedProjection();
}

void Renderer::writeRecord() {
  FrameRecord print(_recordedBytes);
  _recordedSpans.clear();
  _recordedSpaces.clear();
  print.value(_recordedCount);
  for (std::size_t r = 0; r < _recordedCount; ++r) {
    const RecordedRender& kept = _recorded[r];
    _recordedSpaces.push_back({kept.viewport, kept.projection});
    print.value(kept.viewport.x);
    print.value(kept.viewport.y);
    print.value(kept.viewport.width);
    print.value(kept.viewport.height);
    for (const RenderQueue& queue : kept.queues) {
      print.value(queue.size());
      for (std::size_t i = 0; i < queue.size(); ++i) {
        const RenderCommand* command = queue[i];
        CommandSpan span;
        span.begin = print.size();
        span.render = static_cast<uint32_t>(r);
        span.command = command;
        print.value(command->getType());
        print.value(command->getGlobalOrder());
        print.value(command->getDepth());
        print.value(command->isTransparent());
        print.value(command->isSkipBatching());
        print.value(command->is3D());
        addPipeline(print, command->getPipelineDescriptor());
        switch (command->getType()) {
          case RenderCommand::Type::TRIANGLES_COMMAND:
            span.geometry = addTriangles(print, *static_cast<const TrianglesCommand*>(command));
            span.triangles = true;
            break;
          case RenderCommand::Type::CUSTOM_COMMAND:
          case RenderCommand::Type::MESH_COMMAND:
            addCustom(print, *static_cast<const CustomCommand*>(command));
            break;
          case RenderCommand::Type::GROUP_COMMAND:
            print.value(static_cast<const GroupCommand*>(command)->getRenderQueueID());
            break;
          default:
            print.value(command);
            break;
        }
        span.end = print.size();
        _recordedSpans.push_back(span);
      }
    }
  }
  // What the frame's clears clear to.
  print.value(_clearCommandsUsed);
  for (std::size_t i = 0; i < _clearCommandsUsed; ++i) {
    const ClearRequest& request = _clearRequests[i];
    print.value(request.flags);
    print.value(request.color);
    print.value(request.depth);
    print.value(request.stencil);
  }
  _recordedSize = print.size();
}

bool Renderer::sameAsDrawn() const {
  return _drawnRecorded && _recordedSize == _drawnSize &&
         (_recordedSize == 0 || std::memcmp(_recordedBytes.data(), _drawnBytes.data(), _recordedSize) == 0);
}

bool Renderer::endRecording() {
  _recording = false;
  std::size_t commands = 0;
  for (std::size_t r = 0; r < _recordedCount; ++r) {
    for (const RenderQueue& queue : _recorded[r].queues) commands += queue.size();
  }
  // Below this many commands a record costs too little to be worth missing.
  constexpr std::size_t kFewCommands = 256;
  const uint64_t changes = _changesSinceLastFrame;
  _changesSinceLastFrame = 0;
  _recordSkipped = _lastRecordedCommands >= kFewCommands && changes * 2 >= _lastRecordedCommands;
  _lastRecordedCommands = commands;
  _comparedLastRecording = !_recordSkipped && _drawnRecorded;
  if (_recordSkipped) {
    _recordedSize = 0;
    _recordedSpans.clear();
    _recordedSpaces.clear();
    _damage = {};
    return true;
  }
  writeRecord();
  // A screen read-back needs the frame on the screen it reads.
  for (std::size_t r = 0; r < _recordedCount && !_recordingHasCapture; ++r) {
    for (const RenderQueue& queue : _recorded[r].queues) {
      for (std::size_t i = 0; i < queue.size(); ++i) {
        if (queue[i]->getType() == RenderCommand::Type::CAPTURE_SCREEN_COMMAND) _recordingHasCapture = true;
      }
    }
  }
  const bool draws = _recordingHasCapture || mustDrawRecording() || !sameAsDrawn();
  _damage = draws ? findDamage() : ScreenDamage{};
  return draws;
}

bool Renderer::mustDrawRecording() const {
  return _redrawRequested || _recordingHasOutsideWork || backend::contentGeneration() != _drawnContentGeneration;
}

void Renderer::drawRecording() {
  // A frame drawn without its record (or outside a recording) changed the
  // whole screen for all that is known.
  if (_recordSkipped) _damage = {};
  _lastDamage = _damage;
  _outsideArea.clear();
  if (_commandBuffer && !_damage.whole) {
    if (const auto area = _commandBuffer->setScreenDamage(_damage.rects)) findOutsideArea(*area);
  }
  _damage = {};
  _drawingRecording = true;
  _drewIntoTexture = false;
  const ViewPort current = _viewport;
  SceneView* view = SceneView::getInstance();
  const Mat4 projection = view != nullptr ? view->getLoadedProjection() : Mat4::IDENTITY;
  for (std::size_t r = 0; r < _recordedCount; ++r) {
    RecordedRender& kept = _recorded[r];
    for (std::size_t i = 0; i < kept.queues.size() && i < _renderGroups.size(); ++i) {
      std::swap(kept.queues[i], _renderGroups[i]);
    }
    _viewport = kept.viewport;
    if (view != nullptr) view->loadProjection(kept.projection);
    renderQueues();
  }
  _drawingRecording = false;
  _drawnIntoTexture = _drewIntoTexture;
  _outsideArea.clear();
  _viewport = current;
  if (view != nullptr) view->loadProjection(projection);
  _recordedCount = 0;
  // The uploads this drawing made itself (the batched vertices) are part of it.
  std::swap(_drawnBytes, _recordedBytes);
  std::swap(_drawnSpans, _recordedSpans);
  std::swap(_drawnSpaces, _recordedSpaces);
  _drawnSize = _recordedSize;
  _drawnRecorded = !_recordSkipped;
  _recordSkipped = false;
  _drawnContentGeneration = backend::contentGeneration();
  _redrawRequested = false;
}

void Renderer::dropRecording() {
  _recording = false;
  _recordSkipped = false;
  for (std::size_t r = 0; r < _recordedCount; ++r) {
    for (RenderQueue& queue : _recorded[r].queues) queue.clear();
  }
  _recordedCount = 0;
  clean();
}

}  // namespace engine
