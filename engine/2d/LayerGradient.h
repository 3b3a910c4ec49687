// A colour layer whose four corners blend from a start to an end colour along
// a direction. The start colour is the node's own colour; the node opacity
// scales both ends' opacities.
#pragma once

#include <string>

#include "engine/2d/LayerColor.h"

namespace engine {

class LayerGradient : public LayerColor {
 public:
  // Black to black, opaque, along (0, -1).
  static LayerGradient* create();
  static LayerGradient* create(const Color4B& start, const Color4B& end);
  static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& along);

  ~LayerGradient() override;

  std::string getDescription() const override;
  bool init() override;
  bool initWithColor(const Color4B& start, const Color4B& end);
  bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& along);
  using LayerColor::initWithColor;

  void updateColor() override;

  void setStartColor(const Color3B& color) { setColor(color); }
  const Color3B& getStartColor() const { return _realColor; }
  void setEndColor(const Color3B& color);
  const Color3B& getEndColor() const { return _endColor; }
  void setStartOpacity(uint8_t opacity);
  uint8_t getStartOpacity() const { return _startOpacity; }
  void setEndOpacity(uint8_t opacity);
  uint8_t getEndOpacity() const { return _endOpacity; }
  void setVector(const Vec2& along);
  const Vec2& getVector() const { return _alongVector; }
  // Scales the direction so the extreme corners reach the full end colours.
  void setCompressedInterpolation(bool compress);
  bool isCompressedInterpolation() const { return _compressedInterpolation; }

 protected:
  LayerGradient() = default;

  Color3B _endColor = Color3B::BLACK;
  uint8_t _startOpacity = 255;
  uint8_t _endOpacity = 255;
  Vec2 _alongVector{0.0f, -1.0f};
  bool _compressedInterpolation = true;
};

}  // namespace engine
