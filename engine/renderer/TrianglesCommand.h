#pragma once

#include <concepts>
#include <cstdint>

#include "engine/base/BlendFunc.h"
#include "engine/base/VertexTypes.h"
#include "engine/renderer/RenderCommand.h"
#include "engine/renderer/backend/ProgramType.h"

namespace engine {

class Texture2D;

namespace backend {
class TextureBackend;
}

// Textured triangles that the renderer transforms on the CPU and merges with
// neighbours of the same material into one draw.
class TrianglesCommand : public RenderCommand {
 public:
  // Not owned by the command.
  struct Triangles {
    V3F_C4B_T2F* verts = nullptr;
    unsigned short* indices = nullptr;
    int vertCount = 0;
    int indexCount = 0;
  };

  TrianglesCommand() { _type = Type::TRIANGLES_COMMAND; }

  // Index counts that are not a multiple of 3 are cut to the one below.
  void init(float globalOrder, backend::TextureBackend* texture, const BlendFunc& blendType,
            const Triangles& triangles, const Mat4& mv, uint32_t flags);
  // The same with an engine texture: its backend texture, none for a null
  // texture. A template so that calls with a literal null keep meaning the form above.
  template <class Texture>
  requires std::same_as<Texture, Texture2D>
  void init(float globalOrder, Texture* texture, const BlendFunc& blendType, const Triangles& triangles,
            const Mat4& mv, uint32_t flags) {
    init(globalOrder, texture != nullptr ? texture->getBackendTexture() : nullptr, blendType, triangles, mv,
         flags);
  }

  void generateMaterialID();
  // Lets a command that was excluded from batching batch again.
  void updateMaterialID();

  uint32_t getMaterialID() const { return _materialID; }
  const Triangles& getTriangles() const { return _triangles; }
  const V3F_C4B_T2F* getVertices() const { return _triangles.verts; }
  const unsigned short* getIndices() const { return _triangles.indices; }
  int getVertexCount() const { return _triangles.vertCount; }
  int getIndexCount() const { return _triangles.indexCount; }
  const Mat4& getModelView() const { return _mv; }
  backend::TextureBackend* getTexture() const { return _texture; }
  const BlendFunc& getBlendType() const { return _blendType; }
  uint64_t getProgramType() const { return _programType; }
  bool isAlphaTextureEnabled() const { return _alphaTextureEnabled != 0; }

 protected:
  uint32_t _materialID = 0;
  Triangles _triangles;
  uint8_t _alphaTextureEnabled = 0;
  BlendFunc _blendType = BlendFunc::DISABLE;
  uint64_t _programType = backend::ProgramType::CUSTOM_PROGRAM;
  backend::TextureBackend* _texture = nullptr;
};

}  // namespace engine
