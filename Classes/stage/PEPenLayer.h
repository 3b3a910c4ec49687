// One of the stage's two pen layers (behind or in front of the sprites). On
// screen the layer keeps what its pens have drawn in one texture of the
// viewport's size and shows it as one quad, so a frame draws only the shapes,
// stamps and texts that came since the last one: a drawing program costs the
// same after five minutes as after five seconds.
//
// New shapes go into the texture in the layer's drawing order: every array of
// every pen (filled shapes, points, lines, then its stamps and texts) has a
// depth of its own, nearer the later it is drawn, so a shape that comes under
// opaque shapes drawn earlier by a later pen stays hidden by them, as when
// everything is drawn in order. Where a new shape would have to go under
// something that is not opaque (a stamp, a text, a see-through line), or when
// what was kept no longer holds (a clear, a pen moved or reordered, the stage
// scaled, the window resized, a renderer made anew), everything is drawn into
// the texture again from the pens' own shapes, in the first frame that only
// adds to them. A small drawing needs no texture and is drawn straight; so is
// a drawing that a program draws anew every frame, and the layer anywhere but
// on screen (a capture).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/RenderFlags.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/Types.h"
#include "engine/renderer/backend/UniformLocation.h"

namespace engine {
class EventListenerCustom;
class Texture2D;
namespace backend {
class ProgramState;
class TextureBackend;
}  // namespace backend
}  // namespace engine

class PEPenNode;

class PEPenLayer : public engine::Node {
 public:
  static PEPenLayer* create(const engine::Size& size);
  // A layer for the one pen of an instance whose drawing goes among the
  // sprites, at the pen's place in their order; it goes when its pen does.
  static PEPenLayer* createForOnePen(const engine::Size& size);
  ~PEPenLayer() override;
  bool holdsOnePen() const { return _onePen; }

  bool init() override;
  void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) override;
  using Node::visit;

  // Drops the texture: the next frame on screen draws everything again.
  void forgetKept();

  // Below this many vertices in all, a layer without a texture draws straight.
  static constexpr int kStraightVertices = 2048;
  // At most this many layers of one pen among the sprites hold a texture at once.
  static constexpr int kMostOwnTextures = 4;
  static void setStraightVertices(int vertices);

  // For tests and benchmarks: whether the texture holds the drawing, how many
  // times everything was drawn into it, and its bytes (colour and depth).
  bool isKept() const { return _holding; }
  uint64_t getRedrawCount() const { return _redraws; }
  size_t getTextureBytes() const;

 private:
  // A box in the viewport's pixels; empty when the least corner is not below the greatest.
  struct Box {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool empty() const { return !(x0 <= x1 && y0 <= y1); }
    void add(float x, float y);
    void add(const Box& other);
    bool meets(const Box& other) const;
  };
  // What the texture holds of one pen: how many of its vertices and children,
  // and what they were drawn for.
  struct Kept {
    PEPenNode* node = nullptr;
    uint64_t serial = 0;
    uint64_t erasures = 0;
    engine::Mat4 mvp;
    uint8_t opacity = 255;
    float lineWidth = 0;
    int counts[3] = {0, 0, 0};
    std::vector<engine::Node*> children;
    // Where the arrays and the children reach, and which arrays are opaque throughout.
    Box boxes[4];
    bool opaque[3] = {true, true, true};
    // Stamps and texts draw without depth, shapes with it.
    engine::CallbackCommand depthOff;
    engine::CallbackCommand depthOn;
  };
  // A pen as this frame shows it.
  struct Pen {
    PEPenNode* node;
    uint32_t flags;
    engine::Mat4 mvp;
  };

  bool onScreen() const;
  // Whether every child is a pen whose children all draw after its shapes.
  bool penChildrenOnly() const;
  bool keptStillHolds(const std::vector<Pen>& pens, int width, int height) const;
  // Whether some new shape or child would have to go under what cannot hide it.
  bool newGoesUnder(const std::vector<Pen>& pens);
  bool makeTexture(int width, int height);
  void releaseTexture();
  void drawStraight(engine::Renderer* renderer, const std::vector<Pen>& pens);
  void drawNew(engine::Renderer* renderer, const std::vector<Pen>& pens, bool fresh);
  // Draws the pen's new shapes and children into the texture and notes them
  // as kept; without a renderer only notes them.
  void drawNewOf(engine::Renderer* renderer, size_t index, const Pen& pen);
  void show(engine::Renderer* renderer);
  // The boxes of each array's shapes from the kept vertex on, and of the new children.
  void newBoxes(const Kept& kept, const Pen& pen, Box boxes[4]) const;

  // What the pens showed in the last frame; when holding, what the texture holds.
  std::vector<std::unique_ptr<Kept>> _kept;
  int _keptWidth = 0;
  int _keptHeight = 0;
  bool _holding = false;
  bool _redrewLast = false;
  engine::Texture2D* _texture = nullptr;  // one reference
  engine::Texture2D* _depth = nullptr;    // one reference
  int _width = 0;
  int _height = 0;
  uint64_t _redraws = 0;
  bool _onePen = false;
  engine::GroupCommand _group;
  engine::CallbackCommand _begin;
  engine::CallbackCommand _end;
  engine::CustomCommand _show;
  engine::backend::ProgramState* _showState = nullptr;  // owned
  engine::backend::UniformLocation _showTexture;
  Box _shownBox;
  bool _showChanged = true;
  engine::EventListenerCustom* _recreatedListener = nullptr;
  // What the drawing into the texture puts back.
  engine::Renderer::ViewPort _savedViewport;
  bool _savedScissor = false;
  bool _savedDepthTest = false;
  bool _savedDepthWrite = false;
  engine::backend::CompareFunction _savedCompare = engine::backend::CompareFunction::LESS;
  engine::RenderTargetFlag _savedFlags = engine::RenderTargetFlag::COLOR;
  engine::backend::TextureBackend* _savedColor = nullptr;
  engine::backend::TextureBackend* _savedDepth = nullptr;
  engine::backend::TextureBackend* _savedStencil = nullptr;
};
