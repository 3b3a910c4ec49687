// Shows part of a sprite's image as a progress indicator: a radial sweep
// around a centre (a clock hand sweeping the image) or a bar growing from a
// point along one or both axes. It does not draw the sprite: it builds its own
// textured triangles from the sprite's quad, in "alpha" coordinates that run
// from (0, 0) at the quad's bottom-left to (1, 1) at its top-right.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/SceneChanges.h"
#include "engine/base/VertexTypes.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/backend/UniformLocation.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node {
 public:
  enum class Type : uint32_t { RADIAL = 0, BAR = 1 };

  static ProgressTimer* create(Sprite* sprite);

  ~ProgressTimer() override;

  bool initWithSprite(Sprite* sprite);

  Type getType() const { return _type; }
  // Empties the geometry until the next progress update when the type changes.
  void setType(Type type);
  float getPercentage() const { return _percentage; }
  // Clamped to 0..100; the same value again changes nothing.
  void setPercentage(float percentage);
  Sprite* getSprite() const { return _sprite; }
  void setSprite(Sprite* sprite);
  bool isReverseDirection() const { return _reverseDirection; }
  // Radial: counter-clockwise. Bar: the part outside the bar is shown.
  void setReverseDirection(bool reverse);
  // Each component clamped to 0..1; the geometry is not rebuilt.
  void setMidpoint(const Vec2& point);
  const Vec2& getMidpoint() const { return _midpoint; }
  // Bar: how much each axis grows with the percentage (1 grows, 0 stays full).
  void setBarChangeRate(const Vec2& rate) {
    _barChangeRate = rate;
    noteSceneChanged();
  }
  const Vec2& getBarChangeRate() const { return _barChangeRate; }

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  using Node::draw;
  void setAnchorPoint(const Vec2& anchorPoint) override;
  // Colour and opacity are the sprite's.
  uint8_t getOpacity() const override;
  void setOpacity(uint8_t opacity) override;
  const Color3B& getColor() const override;
  void setColor(const Color3B& color) override;
  void updateColor() override;

  const std::vector<V2F_C4B_T2F>& getVertexData() const { return _vertexData; }
  const std::vector<uint16_t>& getIndexData() const { return _indexData; }
  const CustomCommand& getFirstCommand() const { return _customCommand; }
  const CustomCommand& getSecondCommand() const { return _customCommand2; }

 protected:
  ProgressTimer() = default;

  void updateProgress();
  void updateRadial();
  void updateBar();
  // The corners in sweep order: clockwise from the top-right, or
  // counter-clockwise from the top-left when reversed.
  Vec2 boundaryTexCoord(int index) const;
  Vec2 textureCoordFromAlphaPoint(Vec2 alpha) const;
  Vec2 vertexFromAlphaPoint(const Vec2& alpha) const;
  V2F_C4B_T2F vertexAt(const Vec2& alpha) const;
  void setUpCommand(CustomCommand& command, backend::ProgramState*& state,
                    backend::UniformLocation& mvpLocation, backend::UniformLocation& textureLocation);
  void setUniforms(backend::ProgramState* state, const backend::UniformLocation& mvpLocation,
                   const backend::UniformLocation& textureLocation, const Mat4& mvp);

  Type _type = Type::RADIAL;
  Vec2 _midpoint;
  Vec2 _barChangeRate;
  float _percentage = 0.0f;
  Sprite* _sprite = nullptr;  // retained
  std::vector<V2F_C4B_T2F> _vertexData;
  std::vector<uint16_t> _indexData;
  bool _reverseDirection = false;
  CustomCommand _customCommand;
  CustomCommand _customCommand2;
  backend::ProgramState* _programState1 = nullptr;  // owned
  backend::ProgramState* _programState2 = nullptr;  // owned
  backend::UniformLocation _locMVP1;
  backend::UniformLocation _locTexture1;
  backend::UniformLocation _locMVP2;
  backend::UniformLocation _locTexture2;
};

}  // namespace engine
