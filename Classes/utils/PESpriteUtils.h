// Sprites and stretchable frames by image name, and small node helpers that
// several screens share.
//
// Image names alone decide where pixels come from: a frame of the sprite-frame
// cache when one has the name, else a file of the sprites folder of the image set
// in use. Frames stretch by the cap insets of one shared table. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
// Callers hold the nine-slice sprites as sprites or nodes.
#include "engine/ui/Scale9Sprite.h"

namespace engine {
class DrawNode;
class Node;
class Sprite;
class Touch;
}  // namespace engine

// The application's resource scale factor (AppDelegate): 1.0 for the
// low-resolution image set, 2.0 (the value at start) or another value set from
// the user defaults for the full one.
float getResourceScaleFactor();
void setResourceScaleFactor(float factor);

// "custom/sprites-1x" while the resource scale factor is exactly 1.0, else
// "custom/sprites".
std::string getSpritesFolder();

// The nine-slice centre of a shared frame image (x: left inset, y: top inset,
// the stretchable width and height), in points of the 1x image, doubled for any
// resource scale factor other than exactly 1.0. False for an image that is not in
// the table.
bool getCapInsets(const std::string& imageName, float resourceScaleFactor, engine::Rect* insets);

// The names of the table's frames, sorted.
std::vector<std::string> getCapInsetImageNames();

// A sprite of the cached frame of that name, else of the file in the sprites
// folder; null when neither exists.
engine::Sprite* createSprite(const std::string& imageName);

// The logo in the interface language: "logo-ja.png" or "logo-en.png" from the
// sprites folder, else "logo.png" from it; null when neither loads.
engine::Sprite* createLogoSprite();

// A nine-slice sprite of the cached frame of that name with the table's insets
// at the current resource scale factor; null for a name outside the table or
// without a cached frame (there is no file fallback).
engine::ui::Scale9Sprite* createScale9Sprite(const std::string& imageName);

// The nine-slice shown `size` points large, its corners drawn sharp at the
// resource scale; an empty one when the frame is missing, so a layout and its
// touches still work.
engine::ui::Scale9Sprite* createScale9SpriteOfSize(const std::string& imageName, const engine::Size& size);

// A plain node tiled with the image, from its bottom-left corner, over at least
// `size` points (whole tiles, not clipped), every tile tinted and faded alike.
engine::Node* createTiledSprite(const std::string& imageName, const engine::Size& size,
                                const engine::Color3B& color, uint8_t opacity);

// Scales the node uniformly so that it is that wide, or that high; a node
// without content keeps its scale.
void scaleToWidth(engine::Node* node, float width);
void scaleToHeight(engine::Node* node, float height);

// A red rounded badge with the text at font size F, 2F high and the text's
// width plus 2F wide, anchored at its centre. Below size 12 the frame is drawn
// larger and scaled down, so its rounded corners shrink with the text.
engine::Node* createStatusBadge(const std::string& text, int fontSize);

// Four "twinkle.png" sprites near the node's corners that fade in and out for
// ever, one diagonal after the other, over a cycle of 10 × duration; each is
// sized to max(width, height) × sizeFactor of the node. Returns the node.
engine::Node* addTwinkles(engine::Node* node, float duration, float sizeFactor);

// Gives the node a program that multiplies the red, green and blue of its
// textured, tinted pixels by `brightness` (alpha unchanged).
void setBrightnessShader(engine::Node* node, float brightness);

// Changes the brightness of a node given a program by setBrightnessShader
// (1.0 leaves colours as they are); nothing for a node without a program state.
void setShaderBrightness(engine::Node* node, float brightness);

// The outline shapes of masks, in opaque black, centred on the node's origin.
enum class OutlineShape {
  RECTANGLE = 0,
  CIRCLE = 1,
  TRIANGLE_UP = 2,
  TRIANGLE_DOWN = 3,
  TRIANGLE_RIGHT = 4,
  TRIANGLE_LEFT = 5,
};

// Clears the draw node and draws shape number `shape` (an OutlineShape) of
// width w and height h; any other number leaves the node empty.
void drawShape(engine::DrawNode* drawNode, int shape, float width, float height);

// Whether the touch lies on the node's content rectangle in world space (edges
// included). A node flipped by a negative scale never contains a touch.
bool isTouchInside(const engine::Node* node, const engine::Touch* touch);

// Whether the node and every ancestor are visible; true for a null node.
bool isVisibleInHierarchy(const engine::Node* node);

// A point in the coordinates of the node's parent, in world space.
engine::Vec2 getParentWorldPosition(const engine::Node* node, const engine::Vec2& point);

// Ends the touch with that id for every listener that tracks it, off every node.
void sendTouchEnded(int touchId);
