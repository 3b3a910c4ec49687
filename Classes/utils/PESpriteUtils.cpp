/*
 * Turns image names into sprites, nine-slices, tiles and badges, and adds effects, outlines and
 * touch tests for nodes. The shared state is the resource scale factor kept by AppDelegate: it
 * picks the sprites folder, doubles the cap insets and sets how far enlarged content is scaled
 * back down. It is read anew when something is built, so it has to be set before the nodes that
 * depend on it. A missing image is mostly logged and passed on as null, which the builders here
 * either skip, return or replace by an empty node.
 */
#include "utils/PESpriteUtils.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>

#include "engine/2d/DelayTime.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/FadeTo.h"
#include "engine/2d/Label.h"
#include "engine/2d/Node.h"
#include "engine/2d/RepeatForever.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/shaders/VertexShaders2D.h"
#include "shell/AppDelegate.h"
#include "ui/PELabel.h"
#include "utils/PEMissingResource.h"

namespace {

// The shared frame images and their nine-slice centres in points of the 1x image.
const std::map<std::string, engine::Rect> kCapInsets = {
    {"block2_action.png", {34, 9, 26, 16}},
    {"block2_action2.png", {34, 9, 26, 16}},
    {"block2_else.png", {46, 9, 14, 19}},
    {"block2_event.png", {34, 7, 24, 19}},
    {"block2_indent.png", {3, 0, 9, 35}},
    {"block2_loop.png", {46, 9, 14, 19}},
    {"block2_loopend.png", {46, 9, 14, 19}},
    {"block2_loopend2.png", {46, 8, 13, 18}},
    {"block2_value.png", {8, 7, 16, 4}},
    {"frame_thin.png", {3, 3, 3, 3}},
    {"home_status_child.png", {12, 12, 1, 1}},
    {"keyboard_white.png", {10, 9, 20, 20}},
    {"program_button_white.png", {12, 10, 8, 8}},
    {"program_seek_bar.png", {7, 5, 140, 1}},
    {"program_seek_bar_white.png", {7, 5, 140, 1}},
    {"tolva_button_radius16.png", {12, 11, 4, 4}},
    {"tolva_frame_project.png", {3, 2, 1, 1}},
    {"tolva_frame_selector.png", {6, 5, 8, 8}},
    {"tolva_frame_selector_bottom.png", {6, 0, 8, 4}},
    {"tolva_frame_selector_top.png", {6, 5, 8, 4}},
    {"tolva_rect_navi.png", {2, 2, 1, 1}},
    {"tolva_rect_radius8.png", {4, 4, 4, 4}},
    {"tolva_rect_radius8_bottom.png", {4, 0, 4, 2}},
    {"tolva_rect_radius8_top.png", {4, 4, 4, 2}},
    {"tolva_rect_radius16.png", {8, 8, 8, 8}},
    {"tolva_rect_radius16_bottom.png", {8, 0, 8, 4}},
    {"tolva_rect_radius16_top.png", {8, 8, 8, 4}},
    {"tolva_rect_radius24.png", {12, 12, 12, 12}},
    {"tolva_rect_radius24_bottom.png", {12, 0, 12, 6}},
    {"tolva_rect_radius24_top.png", {12, 12, 12, 6}},
};

// The names in this source are a contract: u_brightness is looked up as a string by
// setShaderBrightness, and the two varyings have to match what the paired vertex shader writes.
constexpr const char* kBrightnessFragmentShader = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_brightness;

void main()
{
    vec4 color = v_fragmentColor * texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(color.rgb * u_brightness, color.a);
}
)";

// Sixty segments make each step of the circle's outline 6 degrees.
constexpr int kCircleSegments = 60;

}  // namespace

float getResourceScaleFactor() { return AppDelegate::getInstance()->getResourceScaleFactor(); }

// Nodes that already exist are not rescaled here; they keep the scale and insets they were built
// with.
void setResourceScaleFactor(float factor) { AppDelegate::getInstance()->setCurrentResourceScaleFactor(factor); }

// The exact comparison is enough because 1.0 has an exact float value. A factor of 1.5 already
// selects the full set, in step with the doubling in getCapInsets.
std::string getSpritesFolder() {
  return getResourceScaleFactor() == 1.0f ? "custom/sprites-1x" : "custom/sprites";
}

// Leaves *insets untouched when the name is unknown, so the result must be checked before the
// rectangle is used.
bool getCapInsets(const std::string& imageName, float scaleFactor, engine::Rect* insets) {
  const auto row = kCapInsets.find(imageName);
  if (row == kCapInsets.end()) return false;
  // The high-resolution set is drawn at twice the 1x size whatever its exact factor.
  const float scale = scaleFactor == 1.0f ? 1.0f : 2.0f;
  // At factor 2.0, and equally at 1.5, block2_value.png goes from {8, 7, 16, 4} to {16, 14, 32,
  // 8}: the offsets and the size of the centre grow together.
  const engine::Rect& rect = row->second;
  *insets = engine::Rect(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale,
                         rect.size.height * scale);
  return true;
}

std::vector<std::string> getCapInsetImageNames() {
  std::vector<std::string> names;
  names.reserve(kCapInsets.size());
  // The map iterates in key order, which gives the sorted result without a sort.
  for (const auto& row : kCapInsets) names.push_back(row.first);
  return names;
}

// The cached frame wins over a file of the same name, and the folder is tried when the cache has
// none. Only a failure of both is logged, and the caller still has to handle the null.
engine::Sprite* createSprite(const std::string& imageName) {
  engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(imageName);
  if (frame != nullptr) return engine::Sprite::createWithSpriteFrame(frame);
  engine::Sprite* sprite = engine::Sprite::create(getSpritesFolder() + "/" + imageName);
  if (sprite == nullptr) logMissingResource(imageName);
  return sprite;
}

// Stretches the frame in enlarged units and shrinks the whole node back. For 100 x 40 at factor 2
// the content size becomes 200 x 80 and the scale 0.5, so it shows as 100 x 40. Callers must allow
// for this: getContentSize reports 200 x 80, children are shrunk as well, and a later setScale
// replaces the 0.5.
engine::ui::Scale9Sprite* createScale9SpriteOfSize(const std::string& imageName, const engine::Size& size) {
  const float scale = getResourceScaleFactor();
  engine::ui::Scale9Sprite* frame = createScale9Sprite(imageName);
  // Covers both a name outside the table and a missing frame, so this function does not pass on
  // the null of createScale9Sprite.
  if (frame == nullptr) frame = engine::ui::Scale9Sprite::create();
  frame->setScale(1.0f / scale);
  frame->setContentSize(engine::Size(size.width * scale, size.height * scale));
  return frame;
}

engine::Sprite* createLogoSprite() {
  const std::string folder = getSpritesFolder();
  const std::string language = AppDelegate::getInstance()->getLanguageCode();
  // A language without its own logo is an expected case, so the file is tried directly instead of
  // through createSprite, which would log it as missing.
  if (engine::Sprite* logo = engine::Sprite::create(folder + "/logo-" + language + ".png")) return logo;
  return engine::Sprite::create(folder + "/logo.png");
}

engine::ui::Scale9Sprite* createScale9Sprite(const std::string& imageName) {
  engine::Rect insets;
  // The table is asked first because a nine-slice cannot be cut without insets. A name outside it
  // returns null silently; a listed name without a cached frame is logged below.
  if (!getCapInsets(imageName, getResourceScaleFactor(), &insets)) return nullptr;
  engine::ui::Scale9Sprite* sprite = engine::ui::Scale9Sprite::createWithSpriteFrameName(imageName, insets);
  if (sprite == nullptr) logMissingResource(imageName);
  return sprite;
}

// The scale is worked out from the unscaled content size, so repeated calls do not add up: a node
// 200 wide asked for 50 gets 0.25 each time. The check for zero avoids a division by zero.
void scaleToWidth(engine::Node* node, float width) {
  const float current = node->getContentSize().width;
  if (current > 0) node->setScale(width / current);
}

// Sets both axes, as scaleToWidth does, so when both are called on one node the later call decides
// the scale.
void scaleToHeight(engine::Node* node, float height) {
  const float current = node->getContentSize().height;
  if (current > 0) node->setScale(height / current);
}

engine::Node* createStatusBadge(const std::string& text, int fontSize) {
  const float f = static_cast<float>(fontSize);
  engine::Label* label = PELabel::create(text, fontSize);
  // Without a label the text counts as zero wide, and the badge still comes out as a 2F by 2F
  // frame.
  const engine::Size textSize = label != nullptr ? PELabel::measure(label) : engine::Size::ZERO;
  const engine::Size size(textSize.width + 2 * f, 2 * f);
  auto* badge = engine::Node::create();
  badge->setContentSize(size);
  badge->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  const float r = getResourceScaleFactor();
  // The frame's corners are 12 points, so a badge lower than 24, meaning a font below 12, has no
  // room for them. Font 10 at factor 2 gives m = 12 / 10 * 2 = 2.4: the height of 20 is laid out
  // as 48, the doubled inset of 24 fits twice, and scaling by 1 / 2.4 shows corners of 10. The
  // test for a size above zero guards the division.
  const float m = fontSize < 12 && fontSize > 0 ? 12.0f / f * r : r;
  if (engine::ui::Scale9Sprite* frame = createScale9Sprite("home_status_child.png")) {
    frame->setContentSize(engine::Size(size.width * m, size.height * m));
    frame->setColor(engine::Color3B(244, 47, 90));
    frame->setScale(1 / m);
    frame->setPosition(size.width / 2, size.height / 2);
    badge->addChild(frame);
  }
  if (label != nullptr) {
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(size.width / 2, size.height / 2);
    badge->addChild(label);
  }
  return badge;
}

// The twinkles become children of the node, so they move and scale with it. Each call adds four
// more, without looking for earlier ones.
engine::Node* addTwinkles(engine::Node* node, float duration, float sizeFactor) {
  if (node == nullptr) return nullptr;
  const engine::Size area = node->getContentSize();
  const float size = std::max(area.width, area.height) * sizeFactor;
  const engine::Vec2 corners[] = {{0.2f, 0.2f}, {0.8f, 0.2f}, {0.2f, 0.8f}, {0.8f, 0.8f}};
  for (int i = 0; i < 4; ++i) {
    engine::Sprite* twinkle = createSprite("twinkle.png");
    if (twinkle == nullptr) continue;
    const float width = twinkle->getContentSize().width;
    // The scale follows the twinkle's width: on a 100 x 60 node with factor 0.3 the target is 30,
    // so an image 60 wide is scaled by 0.5.
    if (width > 0) twinkle->setScale(size / width);
    // Both cycles begin in the dark. Without this the later diagonal would shine through its
    // opening delay of 5 × duration.
    twinkle->setOpacity(0);
    twinkle->setPosition(area.width * corners[i].x, area.height * corners[i].y);
    node->addChild(twinkle);
    // The first and the last corner form one diagonal and shine in the second
    // half of the cycle; the other diagonal shines in the first half.
    const bool laterDiagonal = i == 0 || i == 3;
    // Both sequences last 10 × duration, which keeps the diagonals in turn however often they
    // repeat. With a duration of 0.2 one is lit from 0 to 1 second and the other from 1 to 2;
    // changing a delay in one sequence alone would make them drift apart.
    engine::Sequence* cycle =
        laterDiagonal
            ? engine::Sequence::create(engine::DelayTime::create(5 * duration), engine::FadeTo::create(duration, 255),
                                       engine::DelayTime::create(3 * duration), engine::FadeTo::create(duration, 0),
                                       nullptr)
            : engine::Sequence::create(engine::FadeTo::create(duration, 255), engine::DelayTime::create(3 * duration),
                                       engine::FadeTo::create(duration, 0), engine::DelayTime::create(5 * duration),
                                       nullptr);
    twinkle->runAction(engine::RepeatForever::create(cycle));
  }
  return node;
}

engine::Node* createTiledSprite(const std::string& imageName, const engine::Size& size,
                                const engine::Color3B& color, uint8_t opacity) {
  // This sprite is not added to the result; it supplies the tile size and the frame that the
  // pieces share.
  engine::Sprite* image = createSprite(imageName);
  if (image == nullptr) return nullptr;
  const float scale = 1.0f / getResourceScaleFactor();
  const engine::Size tile = image->getContentSize() * scale;
  // An image without area would need endless tiles.
  const int columns = tile.width > 0 ? static_cast<int>(std::ceil(size.width / tile.width)) : 0;
  // Rounding up covers the whole area: 100 x 50 with 16 x 16 tiles needs 7 columns and 4 rows, and
  // the node ends up 112 x 64.
  const int rows = tile.height > 0 ? static_cast<int>(std::ceil(size.height / tile.height)) : 0;
  engine::Node* node = engine::Node::create();
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      engine::Sprite* piece = engine::Sprite::createWithSpriteFrame(image->getSpriteFrame());
      // With the anchor at the corner, column and row times the tile size is directly the position
      // of the piece.
      piece->setAnchorPoint(engine::Vec2::ZERO);
      piece->setColor(color);
      piece->setOpacity(opacity);
      piece->setScale(scale);
      piece->setPosition(column * tile.width, row * tile.height);
      node->addChild(piece);
    }
  }
  node->setContentSize(engine::Size(columns * tile.width, rows * tile.height));
  return node;
}

// When no program can be made, the node keeps the one it has, and later brightness changes act on
// whatever state that node holds.
void setBrightnessShader(engine::Node* node, float brightness) {
  if (node == nullptr) return;
  engine::backend::Program* program = engine::backend::Device::getInstance()->newProgram(
      engine::VS_POSITION_TEXTURE_COLOR, kBrightnessFragmentShader);
  if (program == nullptr) return;
  auto* state = new engine::backend::ProgramState(program);
  // The state must be on the node before the next call, which reads it back from there.
  node->setProgramState(state);
  setShaderBrightness(node, brightness);
  // The function's own references are given up last, after the node has the state and the first
  // brightness is set.
  state->release();
  program->release();
}

void setShaderBrightness(engine::Node* node, float brightness) {
  engine::backend::ProgramState* state = node != nullptr ? node->getProgramState() : nullptr;
  if (state == nullptr) return;
  state->setUniform(state->getUniformLocation("u_brightness"), &brightness, sizeof brightness);
}

void drawShape(engine::DrawNode* drawNode, int shape, float width, float height) {
  drawNode->clear();
  const engine::Color4F black(0, 0, 0, 1);
  // Half extents, since the shapes are centred on the origin: width 100 reaches from -50 to 50.
  const float w = width / 2;
  const float h = height / 2;
  // Three separate lines close the outline, so the order of the corners does not matter.
  auto triangle = [&](engine::Vec2 a, engine::Vec2 b, engine::Vec2 c) {
    drawNode->drawLine(a, b, black);
    drawNode->drawLine(b, c, black);
    drawNode->drawLine(c, a, black);
  };
  switch (static_cast<OutlineShape>(shape)) {
    case OutlineShape::RECTANGLE:
      drawNode->drawRect(engine::Vec2(-w, -h), engine::Vec2(w, h), black);
      break;
    case OutlineShape::CIRCLE:
      // The shorter side sets the radius, so the circle fits inside the box: 100 x 60 gives 30.
      drawNode->drawCircle(engine::Vec2::ZERO, std::min(width, height) / 2, 0, kCircleSegments, false, black);
      break;
    case OutlineShape::TRIANGLE_UP:
      triangle({0, h}, {-w, -h}, {w, -h});
      break;
    case OutlineShape::TRIANGLE_DOWN:
      triangle({0, -h}, {-w, h}, {w, h});
      break;
    case OutlineShape::TRIANGLE_RIGHT:
      triangle({w, 0}, {-w, h}, {-w, -h});
      break;
    case OutlineShape::TRIANGLE_LEFT:
      triangle({-w, 0}, {w, h}, {w, -h});
      break;
  }
}

// Converts two opposite corners and compares along the axes, so it suits upright nodes. The
// conversion takes the scale and position of the ancestors into account.
bool isTouchInside(const engine::Node* node, const engine::Touch* touch) {
  const engine::Size& size = node->getContentSize();
  const engine::Vec2 from = node->convertToWorldSpace(engine::Vec2::ZERO);
  const engine::Vec2 to = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
  const engine::Vec2 location = touch->getLocation();
  return location.x >= from.x && location.x <= to.x && location.y >= from.y && location.y <= to.y;
}

// A hidden ancestor settles the answer at once. Opacity, and whether the top node belongs to a
// running scene, play no part.
bool isVisibleInHierarchy(const engine::Node* node) {
  for (; node != nullptr; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

engine::Vec2 getParentWorldPosition(const engine::Node* node, const engine::Vec2& point) {
  const engine::Node* parent = node->getParent();
  // A node without a parent has no outer coordinates to convert from, so its point is taken as
  // world space already.
  return parent != nullptr ? parent->convertToWorldSpace(point) : point;
}

void sendTouchEnded(int touchId) {
  auto* touch = new engine::Touch();
  // Far off every node, so no listener takes the end for a tap on itself.
  touch->setTouchInfo(touchId, -FLT_MAX, -FLT_MAX);
  engine::EventTouch event;
  event.setEventCode(engine::EventTouch::EventCode::ENDED);
  event.setTouches({touch});
  engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
  // Released after the dispatch, because the event refers to this touch while the listeners run.
  touch->release();
}
