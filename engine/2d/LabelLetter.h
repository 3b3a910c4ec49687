// A letter of a label handed out for animation: a sprite whose quad lives in
// the label's atlas page, so moving, scaling, fading or hiding it changes the
// drawn text. It draws nothing itself; the page draws it.
#pragma once

#include "engine/2d/Sprite.h"

namespace engine {

class LabelLetter : public Sprite {
 public:
  // A letter over the page texture's rectangle (autoreleased); an empty one
  // when the texture is null.
  static LabelLetter* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);

  void setVisible(bool visible) override;
  bool isVisible() const override { return _letterVisible; }
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  void updateTransform() override;
  void updateColor() override;

 private:
  LabelLetter() = default;

  bool _letterVisible = true;
};

}  // namespace engine
