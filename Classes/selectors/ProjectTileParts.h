// The pieces the tiles of the content, recommendation and shared works lists
// are made of: the project frame, the project's picture, one-line texts and
// the small settings button. Positions are in the tile node's points. Main
// thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine
class PEButton;
class PEProjectRef;

class ProjectTileParts {
 public:
  // The colours of a tile's texts.
  static const engine::Color3B kDarkText;
  static const engine::Color3B kGreyText;
  // The tint of the white icons on the light tiles and boxes.
  static const engine::Color3B kIconGrey;
  // The tint of the filled heart of a liked work.
  static const engine::Color3B kLikedPink;

  // The rounded project frame of that size, centred at the point.
  static void addFrame(engine::Node* tile, const engine::Size& size, const engine::Vec2& centre);
  // The picture of the project's folder, anchored at its top middle at the
  // point and scaled to the width (or, when `fitTallToHeight` is above 0 and
  // the picture is taller than wide, to that height); null without a
  // picture file.
  static engine::Sprite* addThumbnail(engine::Node* tile, PEProjectRef* project, const engine::Vec2& topMiddle,
                                      float width, float fitTallToHeight);
  // A one-line text cut with ".." at the width.
  static engine::Label* addLine(engine::Node* tile, const std::string& text, int fontSize, float width,
                                const engine::Color3B& color, const engine::Vec2& anchor,
                                const engine::Vec2& position);
  // An image made that wide, or that high, tinted and centred at the point.
  static engine::Sprite* addImageOfWidth(engine::Node* parent, const std::string& imageName, float width,
                                         const engine::Vec2& position,
                                         const engine::Color3B& tint = engine::Color3B::WHITE);
  static engine::Sprite* addImageOfHeight(engine::Node* parent, const std::string& imageName, float height,
                                          const engine::Vec2& position,
                                          const engine::Color3B& tint = engine::Color3B::WHITE);
  // A button of the image made 22 points wide, centred at the point, whose
  // touch area reaches 10 points beyond the image on every side; the button
  // holds the project, as the tile does.
  static PEButton* addIconButton(engine::Node* tile, const std::string& imageName, PEProjectRef* project,
                                 const engine::Vec2& position, const std::function<void(PEButton*)>& onTap,
                                 const engine::Color3B& tint = engine::Color3B::WHITE);

 private:
  static engine::Sprite* addImage(engine::Node* parent, const std::string& imageName,
                                  const std::function<void(engine::Node*)>& scale, const engine::Vec2& position,
                                  const engine::Color3B& tint);
};
