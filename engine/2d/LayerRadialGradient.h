// A layer filled with a circular gradient computed per fragment: the start
// colour inside the expanded centre, blending to the end colour at the radius,
// transparent beyond. Centre and radius are in the node's own coordinates and
// travel as uniforms, so the setters need no refresh.
#pragma once

#include "engine/2d/Layer.h"
#include "engine/base/BlendFunc.h"
#include "engine/base/Color.h"
#include "engine/base/SceneChanges.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/backend/UniformLocation.h"

namespace engine {

class LayerRadialGradient : public Layer {
 public:
  // Window-sized, black to black, radius 0: nothing visible.
  static LayerRadialGradient* create();
  static LayerRadialGradient* create(const Color4B& startColor, const Color4B& endColor, float radius,
                                     const Vec2& center, float expand);

  ~LayerRadialGradient() override;

  bool initWithColor(const Color4B& startColor, const Color4B& endColor, float radius, const Vec2& center,
                     float expand);

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  using Node::draw;
  void setContentSize(const Size& size) override;

  // The Color3B forms make that end opaque again.
  void setStartColor(const Color3B& color) { setStartColor(Color4B(color, 255)); }
  void setStartColor(const Color4B& color);
  void setEndColor(const Color3B& color) { setEndColor(Color4B(color, 255)); }
  void setEndColor(const Color4B& color);
  void setStartOpacity(uint8_t opacity);
  void setEndOpacity(uint8_t opacity);
  Color3B getStartColor() const { return Color3B(_startColor); }
  Color3B getEndColor() const { return Color3B(_endColor); }
  const Color4B& getStartColor4B() const { return _startColor; }
  const Color4B& getEndColor4B() const { return _endColor; }
  uint8_t getStartOpacity() const { return _startColor.a; }
  uint8_t getEndOpacity() const { return _endColor.a; }
  const Color4F& getStartColorForRendering() const { return _startColorRend; }
  const Color4F& getEndColorForRendering() const { return _endColorRend; }

  void setCenter(const Vec2& center) {
    _center = center;
    noteSceneChanged();
  }
  const Vec2& getCenter() const { return _center; }
  void setRadius(float radius) {
    _radius = radius;
    noteSceneChanged();
  }
  float getRadius() const { return _radius; }
  // The fraction of the radius that shows the plain start colour.
  void setExpand(float expand) {
    _expand = expand;
    noteSceneChanged();
  }
  float getExpand() const { return _expand; }
  void setBlendFunc(const BlendFunc& blendFunc) {
    _blendFunc = blendFunc;
    noteSceneChanged();
  }
  const BlendFunc& getBlendFunc() const { return _blendFunc; }

  const CustomCommand& getCustomCommand() const { return _customCommand; }

 protected:
  LayerRadialGradient();

  Color4B _startColor{0, 0, 0, 255};
  Color4F _startColorRend{0.0f, 0.0f, 0.0f, 1.0f};
  Color4B _endColor{0, 0, 0, 255};
  Color4F _endColorRend{0.0f, 0.0f, 0.0f, 1.0f};
  Vec2 _vertices[4];
  Vec2 _center;
  float _radius = 0.0f;
  float _expand = 0.0f;
  CustomCommand _customCommand;
  BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
  backend::UniformLocation _mvpMatrixLocation;
  backend::UniformLocation _startColorLocation;
  backend::UniformLocation _endColorLocation;
  backend::UniformLocation _centerLocation;
  backend::UniformLocation _radiusLocation;
  backend::UniformLocation _expandLocation;
};

}  // namespace engine
