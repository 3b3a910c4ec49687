// A grid renders a subtree off screen into a window-sized texture, then draws
// that texture as a mesh whose corners the tile and wave effects move. The
// grid owns the render target, the mesh's draw command and the commands that
// switch the render target around the subtree; NodeGrid drives it.
//
// Recording and rendering are apart: beforeDraw and afterDraw run while the
// tree is visited and queue callback commands, whose functions switch the
// projection, viewport and render target when the renderer reaches them.
#pragma once

#include <cstdint>

#include "engine/base/BlendFunc.h"
#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/RenderFlags.h"
#include "engine/renderer/backend/UniformLocation.h"

namespace engine {

class Node;
class Texture2D;
namespace backend {
class ProgramState;
class TextureBackend;
}  // namespace backend

class GridBase : public Ref {
 public:
  ~GridBase() override;

  // With a render target of its own, sized to the window in pixels.
  bool initWithSize(const Size& gridSize);
  bool initWithSize(const Size& gridSize, const Rect& rect);
  bool initWithSize(const Size& gridSize, Texture2D* texture, bool flipped);
  // A zero rectangle covers the whole texture.
  bool initWithSize(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect);

  bool isActive() const { return _active; }
  // Switching off restores the director's projection.
  void setActive(bool active);
  int getReuseGrid() const { return _reuseGrid; }
  void setReuseGrid(int reuseGrid) { _reuseGrid = reuseGrid; }
  const Size& getGridSize() const { return _gridSize; }
  const Vec2& getStep() const { return _step; }
  bool isTextureFlipped() const { return _isTextureFlipped; }
  // Recomputes the mesh when the value changes.
  void setTextureFlipped(bool flipped);
  // Stores the rectangle only; the mesh keeps its geometry.
  void setGridRect(const Rect& rect) { _gridRect = rect; }
  const Rect& getGridRect() const { return _gridRect; }
  Texture2D* getTexture() const { return _texture; }
  const BlendFunc& getBlendFunc() const { return _blendFunc; }
  const CustomCommand& getDrawCommand() const { return _drawCommand; }
  backend::ProgramState* getProgramState() const { return _programState; }
  void updateBlendState();

  // An orthographic projection of the window in pixels.
  void set2DProjection();
  // Opens the group that collects the subtree, switching to the grid's texture.
  void beforeDraw();
  // Closes the group and queues the mesh that draws the texture.
  void afterDraw(Node* target);

  virtual void beforeBlit() {}
  virtual void afterBlit() {}
  virtual void blit() = 0;
  // Makes the deformed state the new starting state when a reuse is pending.
  virtual void reuse() = 0;
  virtual void calculateVertexPoints() = 0;

 protected:
  GridBase() = default;

  void onBeforeDraw();
  void onAfterDraw();
  // Fills the interleaved buffer from positions and texture coordinates and
  // uploads it with the indices.
  void uploadMesh(const float* positions, const float* texCoords, int vertexCount, const uint16_t* indices,
                  int indexCount, bool createBuffers);
  // Queues the mesh draw with the projection and the texture.
  void queueMesh();

  bool _active = false;
  int _reuseGrid = 0;
  Size _gridSize;
  Texture2D* _texture = nullptr;  // retained
  Vec2 _step;
  bool _isTextureFlipped = false;
  int _directorProjection = 0;
  Rect _gridRect;
  Color4F _clearColor{0.0f, 0.0f, 0.0f, 0.0f};
  GroupCommand _groupCommand;
  CustomCommand _drawCommand;
  CallbackCommand _beforeDrawCommand;
  CallbackCommand _afterDrawCommand;
  CallbackCommand _beforeBlitCommand;
  CallbackCommand _afterBlitCommand;
  RenderTargetFlag _oldRenderTargetFlags = RenderTargetFlag::COLOR;
  backend::TextureBackend* _oldColorAttachment = nullptr;
  backend::TextureBackend* _oldDepthAttachment = nullptr;
  backend::TextureBackend* _oldStencilAttachment = nullptr;
  backend::UniformLocation _mvpMatrixLocation;
  backend::UniformLocation _textureLocation;
  backend::ProgramState* _programState = nullptr;  // owned
  BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
  // The interleaved records the GPU reads: position then texture coordinate.
  float* _vertexBuffer = nullptr;
};

}  // namespace engine
