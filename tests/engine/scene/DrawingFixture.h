// Scene-graph tests of nodes that draw: the director's renderer bound to a
// recording device, and ways to read what a node uploaded and queued.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "SceneGraphFixture.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/TextureDescriptor.h"
#include "support/RecordingDevice.h"

namespace scenetest {

class DrawingTest : public SceneGraphTest {
 protected:
  void SetUp() override {
    SceneGraphTest::SetUp();
    renderer = director->getRenderer();
    device->log.clear();
  }

  // Visits the node as a frame would and renders what it queued; answers the
  // draw calls the device received.
  std::vector<std::string> drawFrame(engine::Node* root) {
    device->log.clear();
    renderer->beginFrame();
    visit(root);
    renderer->render();
    renderer->endFrame();
    return device->log.matching("draw");
  }

  // A texture of that many pixels on the recording device, held by the autorelease pool.
  static engine::Texture2D* recordedTexture(uint32_t width, uint32_t height, bool premultiplied = false) {
    engine::backend::TextureDescriptor descriptor;
    descriptor.width = width;
    descriptor.height = height;
    descriptor.textureUsage = engine::backend::TextureUsage::RENDER_TARGET;
    auto* backendTexture = engine::backend::Device::getInstance()->newTexture(descriptor);
    auto* made = new engine::Texture2D();
    made->initWithBackendTexture(backendTexture, premultiplied);
    backendTexture->release();
    made->autorelease();
    return made;
  }

  static const halcytest::RecordingBuffer* vertexBufferOf(const engine::CustomCommand& command) {
    return static_cast<const halcytest::RecordingBuffer*>(command.getVertexBuffer());
  }
  static const halcytest::RecordingBuffer* indexBufferOf(const engine::CustomCommand& command) {
    return static_cast<const halcytest::RecordingBuffer*>(command.getIndexBuffer());
  }

  // The record at index i of a buffer holding records of type T.
  template <typename T>
  static T recordAt(const halcytest::RecordingBuffer* buffer, size_t i) {
    T record;
    std::memcpy(static_cast<void*>(&record), buffer->bytes.data() + i * sizeof(T), sizeof(T));
    return record;
  }

  // The value a uniform holds in one stage of a program state.
  template <typename T>
  static T uniformIn(const engine::backend::ProgramState* state, const std::string& name, bool vertexStage) {
    const auto location = state->getUniformLocation(name);
    const int offset = vertexStage ? location.vertexLocation : location.fragmentLocation;
    const char* bytes = nullptr;
    size_t size = 0;
    if (vertexStage)
      state->getVertexUniformBuffer(&bytes, size);
    else
      state->getFragmentUniformBuffer(&bytes, size);
    T value{};
    if (offset >= 0 && static_cast<size_t>(offset) + sizeof(T) <= size)
      std::memcpy(static_cast<void*>(&value), bytes + offset, sizeof(T));
    return value;
  }
  template <typename T>
  static T vertexUniform(const engine::backend::ProgramState* state, const std::string& name) {
    return uniformIn<T>(state, name, true);
  }
  template <typename T>
  static T fragmentUniform(const engine::backend::ProgramState* state, const std::string& name) {
    return uniformIn<T>(state, name, false);
  }

  // Constructed before the director binds its renderer, destroyed after the
  // nodes of the test are gone.
  halcytest::ScopedRecordingDevice device;
  engine::Renderer* renderer = nullptr;
};

}  // namespace scenetest
