// A layer filled with one colour: the node's rectangle drawn as two triangles
// through the position-and-colour program. Backgrounds, dimming overlays,
// panels and separators are made of it; gradient layers derive from it.
//
// The corners are transformed on the CPU at each draw, so the one uniform is
// the projection; colours reach the shader straight and the blend function
// decides how they combine.
#pragma once

#include <string>

#include "engine/2d/BlendProtocol.h"
#include "engine/2d/Layer.h"
#include "engine/base/Color.h"
#include "engine/base/SceneChanges.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/backend/UniformLocation.h"

namespace engine {

class LayerColor : public Layer, public BlendProtocol {
 public:
  // One corner as the GPU reads it: 28 bytes.
  struct Vertex {
    Vec3 position;
    Color4F color;
  };
  static_assert(sizeof(Vertex) == 28);

  static LayerColor* create();
  static LayerColor* create(const Color4B& color, float width, float height);
  static LayerColor* create(const Color4B& color);

  ~LayerColor() override;

  // Transparent black, window-sized.
  bool init() override;
  bool initWithColor(const Color4B& color, float width, float height);
  bool initWithColor(const Color4B& color);

  void setContentSize(const Size& size) override;
  void changeWidthAndHeight(float width, float height);
  void changeWidth(float width);
  void changeHeight(float height);

  // Queues nothing when the colour would change no pixel (drawsNothing) or
  // is painted over whole (isHiddenByCover).
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  using Node::draw;
  void updateColor() override;
  // Whether drawing the layer leaves every pixel as it was: fully transparent
  // under a blend that weights the colour by its alpha.
  bool drawsNothing() const;
  // A colour layer that may lie wholly over this one (retained; null for
  // none): its child or a later sibling, as a screen's content layer lies on
  // its root. Each frame it is asked again whether it does.
  void setCover(LayerColor* cover);
  LayerColor* getCover() const { return _cover; }
  // Whether the cover is drawn after this layer in the frame, opaque, and its
  // rectangle holds this one's on the screen (neither turned): then this
  // layer's colour is painted over whole and it queues nothing.
  bool isHiddenByCover() const;

  const BlendFunc& getBlendFunc() const override { return _blendFunc; }
  void setBlendFunc(const BlendFunc& blendFunc) override {
    if (blendFunc != _blendFunc) noteSceneChanged();
    _blendFunc = blendFunc;
  }

  void updateVertexBuffer();

  // Corners: [0] (0,0), [1] (width,0), [2] (0,height), [3] (width,height).
  const Vec2* getSquareVertices() const { return _squareVertices; }
  const Vertex* getVertexData() const { return _vertexData; }
  const CustomCommand& getCustomCommand() const { return _customCommand; }

 protected:
  LayerColor();

  BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
  Vec2 _squareVertices[4];
  CustomCommand _customCommand;
  Vertex _vertexData[4];
  backend::UniformLocation _mvpMatrixLocation;
  LayerColor* _cover = nullptr;
};

}  // namespace engine
