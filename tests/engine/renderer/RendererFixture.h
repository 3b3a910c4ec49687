// A renderer bound to a recording device, and sprite-like commands to feed it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/renderer/Renderer.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "support/RecordingDevice.h"

namespace halcytest {

// Owns the vertices, indices, program state and command of one textured mesh.
struct Mesh {
  // Indices run through the vertices in a cycle, so they stay in range for any positive vertex
  // count: 4 vertices and 6 indices give 0, 1, 2, 3, 0, 1.
  Mesh(engine::backend::TextureBackend* texture, uint64_t programType, int vertexCount, int indexCount)
      : vertices(static_cast<size_t>(vertexCount)),
        indices(static_cast<size_t>(indexCount)),
        texture(texture) {
    auto* program = engine::backend::Program::getBuiltinProgram(programType);
    // The mesh holds the creation reference and releases it in its destructor. Without a built-in
    // program the state stays null and the command is treated as custom.
    state = program ? new engine::backend::ProgramState(program) : nullptr;
    command.getPipelineDescriptor().programState = state;
    for (int i = 0; i < indexCount; ++i)
      indices[static_cast<size_t>(i)] = static_cast<unsigned short>(i % vertexCount);
  }
  ~Mesh() {
    if (state) state->release();
  }
  // A copy would release the same state twice, and its command would still point into the first
  // mesh's vectors.
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // Hands the command raw pointers into the vectors, so they must not be resized between this call
  // and the render.
  engine::TrianglesCommand* init(float globalOrder, const engine::Mat4& transform = engine::Mat4::IDENTITY,
                                 engine::BlendFunc blend = engine::BlendFunc::ALPHA_PREMULTIPLIED) {
    engine::TrianglesCommand::Triangles triangles;
    triangles.verts = vertices.data();
    triangles.indices = indices.data();
    triangles.vertCount = static_cast<int>(vertices.size());
    triangles.indexCount = static_cast<int>(indices.size());
    command.init(globalOrder, texture, blend, triangles, transform, 0);
    return &command;
  }

  std::vector<engine::V3F_C4B_T2F> vertices;
  std::vector<unsigned short> indices;
  engine::backend::TextureBackend* texture;
  engine::backend::ProgramState* state = nullptr;
  engine::TrianglesCommand command;
};

class RendererFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer = makeRenderer();
    renderer->init();
    // Drops the calls made by init, such as creating vb0 and ib0, so that tests see only their
    // own.
    device->log.clear();
  }
  void TearDown() override { ownRenderer.reset(); }

  // A renderer of the fixture's own; fixtures may use the director's instead.
  virtual engine::Renderer* makeRenderer() {
    ownRenderer = std::make_unique<engine::Renderer>();
    return ownRenderer.get();
  }

  engine::backend::TextureBackend* newTexture() {
    // Each texture has its own allocation, so pointers given out earlier stay valid when the
    // vector grows. The same holds for meshes.
    textures.push_back(std::make_unique<RecordingTexture2D>(engine::backend::TextureDescriptor{}));
    return textures.back().get();
  }

  // A quad-sized mesh (4 vertices, 6 indices) kept alive by the fixture.
  Mesh& mesh(engine::backend::TextureBackend* texture,
             uint64_t programType = engine::backend::ProgramType::POSITION_TEXTURE_COLOR, int vertexCount = 4,
             int indexCount = 6) {
    meshes.push_back(std::make_unique<Mesh>(texture, programType, vertexCount, indexCount));
    return *meshes.back();
  }

  // The prefix matches both drawElements and drawArrays.
  std::vector<std::string> draws() const { return device->log.matching("draw"); }

  // Declared first and so destroyed last: the textures, meshes and renderer go while the device
  // still exists.
  ScopedRecordingDevice device;
  std::unique_ptr<engine::Renderer> ownRenderer;
  engine::Renderer* renderer = nullptr;
  std::vector<std::unique_ptr<RecordingTexture2D>> textures;
  std::vector<std::unique_ptr<Mesh>> meshes;
};

}  // namespace halcytest
