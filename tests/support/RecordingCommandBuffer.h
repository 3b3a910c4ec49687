// A command buffer that writes every call into a CallLog.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/renderer/backend/CommandBuffer.h"
#include "engine/renderer/backend/DepthStencilState.h"
#include "support/CallLog.h"
#include "support/RecordingResources.h"

namespace halcytest {

namespace be = engine::backend;

// Each override adds an entry to the shared CallLog, so the log holds the calls in the order the
// renderer made them. Some also keep their latest arguments in public fields, for tests that need
// more than the log shows, and draw calls and render passes are counted in the log object. Nothing
// here checks the order or pairing of calls. The log is held by reference and must outlive this
// object.
class RecordingCommandBuffer : public be::CommandBuffer {
 public:
  explicit RecordingCommandBuffer(CallLog& log) : _log(log) {}

  void beginFrame() override { _log.add("beginFrame"); }
  void beginRenderPass(const be::RenderPassDescriptor& descriptor) override {
    lastRenderPass = descriptor;
    _log.renderPasses++;
    _log.add("beginRenderPass", static_cast<int>(descriptor.needClearColor),
             static_cast<int>(descriptor.needClearDepth), static_cast<int>(descriptor.needClearStencil),
             static_cast<int>(descriptor.depthTestEnabled), static_cast<int>(descriptor.stencilTestEnabled));
  }
  void setRenderPipeline(be::RenderPipeline*) override { _log.add("setRenderPipeline"); }
  void setViewport(int32_t x, int32_t y, int32_t w, int32_t h) override {
    _log.add("setViewport", x, y, w, h);
  }
  void setCullMode(be::CullMode mode) override { _log.add("setCullMode", static_cast<int>(mode)); }
  void setWinding(be::Winding winding) override { _log.add("setWinding", static_cast<int>(winding)); }
  void setVertexBuffer(be::Buffer* buffer) override { _log.add("setVertexBuffer", nameOf(buffer)); }
  // Keeps the bare pointer without taking a reference, so lastProgramState can be read only while
  // its owner keeps the state alive.
  void setProgramState(be::ProgramState* state) override {
    lastProgramState = state;
    _log.add("setProgramState");
  }
  void setIndexBuffer(be::Buffer* buffer) override { _log.add("setIndexBuffer", nameOf(buffer)); }
  void drawArrays(be::PrimitiveType type, size_t start, size_t count) override {
    _log.drawCalls++;
    _log.add("drawArrays", static_cast<int>(type), start, count);
  }
  void drawElements(be::PrimitiveType type, be::IndexFormat format, size_t count, size_t offset) override {
    _log.drawCalls++;
    _log.add("drawElements", static_cast<int>(type), static_cast<int>(format), count, offset);
  }
  void endRenderPass() override { _log.add("endRenderPass"); }
  void endFrame() override { _log.add("endFrame"); }
  void setLineWidth(float width) override { _log.add("setLineWidth", width); }
  void setScissorRect(bool enabled, float x, float y, float w, float h) override {
    _log.add("setScissorRect", static_cast<int>(enabled), x, y, w, h);
  }
  void setDepthStencilState(be::DepthStencilState* state) override {
    // Copies the description rather than the pointer, so a test can read it after the state object
    // is gone; a null state clears it.
    lastDepthStencil =
        state ? std::make_unique<be::DepthStencilDescriptor>(state->getDepthStencilInfo()) : nullptr;
    if (!state) {
      _log.add("setDepthStencilState none");
      return;
    }
    const auto& info = state->getDepthStencilInfo();
    _log.add("setDepthStencilState", static_cast<int>(info.depthTestEnabled),
             static_cast<int>(info.depthWriteEnabled), static_cast<int>(info.stencilTestEnabled));
  }
  // The callback is stored and not called here; a test that wants the capture to finish calls it
  // from captures itself.
  void captureScreen(CaptureScreenCallback callback) override {
    _log.add("captureScreen");
    captures.push_back(std::move(callback));
  }

  be::RenderPassDescriptor lastRenderPass;
  be::ProgramState* lastProgramState = nullptr;
  std::unique_ptr<be::DepthStencilDescriptor> lastDepthStencil;
  std::vector<CaptureScreenCallback> captures;

 private:
  static std::string nameOf(be::Buffer* buffer) {
    // A null buffer and one that is not a RecordingBuffer both come out as "null" in the log.
    auto* recording = dynamic_cast<RecordingBuffer*>(buffer);
    return recording ? recording->name : std::string("null");
  }
  CallLog& _log;
};

}  // namespace halcytest
