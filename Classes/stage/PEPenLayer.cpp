#include "stage/PEPenLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Camera.h"
#include "engine/2d/NodeProgramState.h"
#include "engine/2d/RenderTargetTexture.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/SceneChanges.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/PixelFormat.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/ProgramType.h"
#include "stage/PEPenNode.h"

namespace {

using engine::Mat4;

// The texture is shown by a quad over the viewport, texel for pixel. Textures
// drawn into hold their rows upside down compared with loaded images.
struct ShowVertex {
  float x, y, z;
  float u, v;
};
// Pixels around a shape's box that its rasterised edges may still reach.
constexpr float kEdgePixels = 2.0f;
// Stamps and texts may reach a little past the boxes of their content.
constexpr float kChildPixels = 16.0f;
// Depths of the arrays in drawing order, one step apart and greater the
// later they are drawn: four to a pen. Depths on screen run from 0 to 1, and
// the texture's depth starts at 0.
constexpr float kDepthStep = 1.0f / 8192;
constexpr size_t kMostPens = 2000;

int straightVertices = PEPenLayer::kStraightVertices;
// Layers of one pen among the sprites that hold a texture now.
int ownTexturesHeld = 0;

// The viewport pixel of a point under mvp; false when it has no place on screen.
bool pixelOf(const Mat4& mvp, float x, float y, float width, float height, float& px, float& py) {
  engine::Vec4 p(x, y, 0, 1);
  mvp.transformVector(&p);
  if (!(p.w > 0)) return false;
  px = (p.x / p.w + 1) / 2 * width;
  py = (p.y / p.w + 1) / 2 * height;
  return std::isfinite(px) && std::isfinite(py);
}

// mvp with every point moved to the given depth, nothing else changed.
Mat4 atDepth(const Mat4& mvp, float depth) {
  Mat4 moved = mvp;
  for (int column = 0; column < 4; ++column) moved.m[column * 4 + 2] = depth * mvp.m[column * 4 + 3];
  return moved;
}

float depthOf(size_t pen, int array) {
  return static_cast<float>(pen * 4 + static_cast<size_t>(array) + 1) * kDepthStep;
}

}  // namespace

void PEPenLayer::setStraightVertices(int vertices) { straightVertices = vertices; }

void PEPenLayer::Box::add(float x, float y) {
  x0 = std::min(x0, x);
  y0 = std::min(y0, y);
  x1 = std::max(x1, x);
  y1 = std::max(y1, y);
}

void PEPenLayer::Box::add(const Box& other) {
  if (other.empty()) return;
  add(other.x0, other.y0);
  add(other.x1, other.y1);
}

bool PEPenLayer::Box::meets(const Box& other) const {
  return !empty() && !other.empty() && x0 <= other.x1 && other.x0 <= x1 && y0 <= other.y1 && other.y0 <= y1;
}

PEPenLayer* PEPenLayer::create(const engine::Size& size) {
  PEPenLayer* layer = engine::autoreleasedAfter(new (std::nothrow) PEPenLayer(),
                                                [](PEPenLayer* made) { return made->init(); });
  if (layer) layer->setContentSize(size);
  return layer;
}

PEPenLayer* PEPenLayer::createForOnePen(const engine::Size& size) {
  PEPenLayer* layer = create(size);
  if (layer) layer->_onePen = true;
  return layer;
}

PEPenLayer::~PEPenLayer() {
  if (_recreatedListener) _director->getEventDispatcher()->removeEventListener(_recreatedListener);
  releaseTexture();
  if (_showState) _showState->release();
}

bool PEPenLayer::init() {
  if (!Node::init()) return false;
  _showState = engine::newNodeProgramState(engine::backend::ProgramType::POSITION_TEXTURE,
                                           {{"a_position", engine::backend::VertexFormat::FLOAT3, 0, false},
                                            {"a_texCoord", engine::backend::VertexFormat::FLOAT2, 12, false}},
                                           sizeof(ShowVertex));
  const engine::backend::UniformLocation mvp = _showState->getUniformLocation("u_MVPMatrix");
  _showTexture = _showState->getUniformLocation("u_texture");
  _showState->setUniform(mvp, Mat4::IDENTITY.m, sizeof(Mat4::IDENTITY.m));
  _show.getPipelineDescriptor().programState = _showState;
  auto& blend = _show.getPipelineDescriptor().blendDescriptor;
  blend.blendEnabled = true;
  blend.sourceRGBBlendFactor = blend.sourceAlphaBlendFactor = engine::backend::BlendFactor::ONE;
  blend.destinationRGBBlendFactor = blend.destinationAlphaBlendFactor =
      engine::backend::BlendFactor::ONE_MINUS_SRC_ALPHA;
  _show.setDrawType(engine::CustomCommand::DrawType::ARRAY);
  _show.setPrimitiveType(engine::backend::PrimitiveType::TRIANGLE);
  _show.createVertexBuffer(sizeof(ShowVertex), 6, engine::CustomCommand::BufferUsage::DYNAMIC);
  // A renderer made anew has lost every texture drawn into.
  _recreatedListener = _director->getEventDispatcher()->addCustomEventListener(
      "event_renderer_recreated", [this](engine::EventCustom*) { forgetKept(); });
  return true;
}

size_t PEPenLayer::getTextureBytes() const {
  // Four bytes of colour and four of depth and stencil a pixel.
  return _texture ? static_cast<size_t>(_width) * static_cast<size_t>(_height) * 8 : 0;
}

void PEPenLayer::forgetKept() {
  engine::noteSceneChanged();
  _kept.clear();
  _keptWidth = _keptHeight = 0;
  releaseTexture();
}

void PEPenLayer::releaseTexture() {
  _holding = false;
  if (_texture && _onePen) --ownTexturesHeld;
  if (_texture) _texture->release();
  if (_depth) _depth->release();
  _texture = _depth = nullptr;
  _width = _height = 0;
}

bool PEPenLayer::onScreen() const {
  // On screen the projection is the visiting camera's own; a render texture
  // drawing the scene changes it, and a capture visits without a camera.
  const engine::Camera* camera = engine::Camera::getVisitingCamera();
  if (!camera) return false;
  const Mat4& projection = _director->getMatrix(engine::MATRIX_STACK_TYPE::PROJECTION);
  return std::memcmp(projection.m, camera->getViewProjectionMatrix().m, sizeof(projection.m)) == 0;
}

bool PEPenLayer::penChildrenOnly() const {
  if (_children.size() > kMostPens) return false;
  for (engine::Node* child : _children) {
    auto* pen = dynamic_cast<PEPenNode*>(child);
    if (!pen) return false;
    pen->sortAllChildren();
    for (engine::Node* grandchild : pen->getChildren()) {
      if (grandchild->getLocalZOrder() < 0) return false;
    }
  }
  return true;
}

void PEPenLayer::visit(engine::Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!_visible) return;
  if (!onScreen() || !penChildrenOnly()) {
    Node::visit(renderer, parentTransform, parentFlags);
    return;
  }
  const uint32_t flags = processParentFlags(parentTransform, parentFlags);
  sortAllChildren();
  _director->pushMatrix(engine::MATRIX_STACK_TYPE::MODELVIEW);
  _director->loadMatrix(engine::MATRIX_STACK_TYPE::MODELVIEW, _modelViewTransform);

  const Mat4& projection = _director->getMatrix(engine::MATRIX_STACK_TYPE::PROJECTION);
  std::vector<Pen> pens;
  pens.reserve(_children.size());
  int vertices = 0;
  for (engine::Node* child : _children) {
    auto* node = static_cast<PEPenNode*>(child);
    if (!node->isVisible()) continue;
    const uint32_t childFlags = node->place(_modelViewTransform, flags);
    if (!node->isVisitableByVisitingCamera()) continue;
    pens.push_back({node, childFlags, projection * node->getModelViewTransform()});
    for (int array = 0; array < 3; ++array) vertices += node->arrayAt(array).count;
    vertices += static_cast<int>(node->getChildrenCount()) * 6;
  }

  const engine::Viewport& viewport = engine::Camera::getDefaultViewport();
  const int width = static_cast<int>(viewport.width);
  const int height = static_cast<int>(viewport.height);
  // Whether the pens only added to what they showed in the last frame.
  const bool added = keptStillHolds(pens, width, height);
  if (!added) {
    _kept.clear();
    _keptWidth = width;
    _keptHeight = height;
    _holding = false;
  }
  const bool redrewLast = _redrewLast;
  _redrewLast = false;
  if (_holding && !newGoesUnder(pens)) {
    drawNew(renderer, pens, false);
    show(renderer);
  } else if (added && vertices >= straightVertices && !redrewLast && makeTexture(width, height)) {
    // Everything once more, in order. What is erased (a clear, a pen moved)
    // waits for a frame that only adds to it, and two frames in a row are not
    // drawn whole into the texture: a program that draws its picture anew
    // every frame is drawn straight, as plain draw nodes would draw it.
    ++_redraws;
    _redrewLast = true;
    _kept.clear();
    drawNew(renderer, pens, true);
    _holding = true;
    show(renderer);
  } else {
    _holding = false;
    // Too little to keep needs no texture.
    if (vertices < straightVertices) releaseTexture();
    drawStraight(renderer, pens);
    for (size_t i = 0; i < pens.size(); ++i) drawNewOf(nullptr, i, pens[i]);
  }
  _director->popMatrix(engine::MATRIX_STACK_TYPE::MODELVIEW);
}

void PEPenLayer::drawStraight(engine::Renderer* renderer, const std::vector<Pen>& pens) {
  for (const Pen& pen : pens) pen.node->visit(renderer, _modelViewTransform, pen.flags);
}

bool PEPenLayer::keptStillHolds(const std::vector<Pen>& pens, int width, int height) const {
  if (width != _keptWidth || height != _keptHeight || _kept.size() > pens.size()) return false;
  for (size_t i = 0; i < _kept.size(); ++i) {
    const Kept& kept = *_kept[i];
    const PEPenNode* node = pens[i].node;
    if (node != kept.node || node->getSerial() != kept.serial || node->getErasures() != kept.erasures ||
        node->getShownOpacity() != kept.opacity ||
        std::memcmp(pens[i].mvp.m, kept.mvp.m, sizeof(kept.mvp.m)) != 0) {
      return false;
    }
    // Every line of a pen is drawn in its current width.
    if (kept.counts[2] > 0 && node->getLineWidth() != kept.lineWidth) return false;
    for (int array = 0; array < 3; ++array) {
      if (node->arrayAt(array).count < kept.counts[array]) return false;
    }
    const auto& children = node->getChildren();
    if (children.size() < kept.children.size() ||
        !std::equal(kept.children.begin(), kept.children.end(), children.begin())) {
      return false;
    }
  }
  return true;
}

void PEPenLayer::newBoxes(const Kept& kept, const Pen& pen, Box boxes[4]) const {
  const float width = static_cast<float>(_keptWidth);
  const float height = static_cast<float>(_keptHeight);
  const Box whole{-1e29f, -1e29f, 1e29f, 1e29f};
  for (int array = 0; array < 3; ++array) {
    const PEPenNode::VertexArray& shapes = pen.node->arrayAt(array);
    const float reach = kEdgePixels + (array == 0 ? 0.0f : std::max(pen.node->getLineWidth(), 1.0f));
    Box box;
    for (int i = kept.counts[array]; i < shapes.count; ++i) {
      float x = 0, y = 0;
      if (!pixelOf(pen.mvp, shapes.vertices[i].vertices.x, shapes.vertices[i].vertices.y, width, height, x,
                   y)) {
        box = whole;
        break;
      }
      box.add(x - reach, y - reach);
      box.add(x + reach, y + reach);
    }
    boxes[array] = box;
  }
  // A child's box holds its content and its children's, each by its corners.
  Box box;
  const auto& children = pen.node->getChildren();
  struct Reach {
    static void add(Box& box, engine::Node* node, const Mat4& parent, float w, float h) {
      if (!node->isVisible()) return;
      const Mat4 mvp = parent * node->getNodeToParentTransform();
      const engine::Size& size = node->getContentSize();
      const float corners[4][2] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
      for (const auto& corner : corners) {
        float x = 0, y = 0;
        if (!pixelOf(mvp, corner[0], corner[1], w, h, x, y)) {
          box = Box{-1e29f, -1e29f, 1e29f, 1e29f};
          return;
        }
        box.add(x - kChildPixels, y - kChildPixels);
        box.add(x + kChildPixels, y + kChildPixels);
      }
      for (engine::Node* child : node->getChildren()) add(box, child, mvp, w, h);
    }
  };
  for (size_t i = kept.children.size(); i < children.size(); ++i) Reach::add(box, children[i], pen.mvp, width, height);
  boxes[3] = box;
}

bool PEPenLayer::newGoesUnder(const std::vector<Pen>& pens) {
  // From the last array drawn to the first: what is kept after it, all of
  // it and the part that depth cannot keep above new shapes.
  Box laterAll;
  Box laterUnhiding;
  const Kept none;
  for (size_t i = pens.size(); i-- > 0;) {
    const Kept& kept = i < _kept.size() ? *_kept[i] : none;
    Box boxes[4];
    newBoxes(kept, pens[i], boxes);
    // Stamps and texts draw without depth: nothing kept may lie after them.
    if (boxes[3].meets(laterAll)) return true;
    laterAll.add(kept.boxes[3]);
    laterUnhiding.add(kept.boxes[3]);
    for (int array = 2; array >= 0; --array) {
      if (boxes[array].meets(laterUnhiding)) return true;
      laterAll.add(kept.boxes[array]);
      if (!kept.opaque[array] || kept.opacity != 255) laterUnhiding.add(kept.boxes[array]);
    }
  }
  return false;
}

bool PEPenLayer::makeTexture(int width, int height) {
  if (_texture && width == _width && height == _height) return true;
  releaseTexture();
  if (width <= 0 || height <= 0) return false;
  // Each holds the window's size twice over: past the most, another pen
  // among the sprites is drawn straight.
  if (_onePen && ownTexturesHeld >= kMostOwnTextures) return false;
  _texture = engine::newRenderTargetTexture(engine::backend::PixelFormat::RGBA8888, width, height, true);
  _depth = engine::newRenderTargetTexture(engine::backend::PixelFormat::D24S8, width, height, false);
  if (!_texture || !_depth) {
    releaseTexture();
    return false;
  }
  _texture->setAliasTexParameters();
  _width = width;
  _height = height;
  _showChanged = true;
  if (_onePen) ++ownTexturesHeld;
  return true;
}

void PEPenLayer::drawNew(engine::Renderer* renderer, const std::vector<Pen>& pens, bool fresh) {
  bool any = fresh;
  for (size_t i = 0; i < pens.size() && !any; ++i) {
    const PEPenNode* node = pens[i].node;
    if (i >= _kept.size()) {
      any = true;
      break;
    }
    const Kept& kept = *_kept[i];
    for (int array = 0; array < 3; ++array) any = any || node->arrayAt(array).count > kept.counts[array];
    any = any || node->getChildrenCount() > kept.children.size();
  }
  if (!any) return;

  const float globalOrder = _globalZOrder;
  // Drawn before anything of the frame, so the software rasteriser does not
  // leave the window's half-drawn frame for the texture and come back to it.
  _group.init(std::numeric_limits<float>::lowest());
  renderer->addCommand(&_group);
  renderer->pushGroup(_group.getRenderQueueID());
  engine::backend::TextureBackend* colour = _texture->getBackendTexture();
  engine::backend::TextureBackend* depth = _depth->getBackendTexture();
  const int width = _width;
  const int height = _height;
  _begin.init(globalOrder);
  _begin.func = [this, renderer, colour, depth, width, height] {
    _savedViewport = renderer->getViewPort();
    _savedScissor = renderer->getScissorTest();
    _savedDepthTest = renderer->getDepthTest();
    _savedDepthWrite = renderer->getDepthWrite();
    _savedCompare = renderer->getDepthCompareFunction();
    _savedFlags = renderer->getRenderTargetFlag();
    _savedColor = renderer->getColorAttachment();
    _savedDepth = renderer->getDepthAttachment();
    _savedStencil = renderer->getStencilAttachment();
    // The whole texture is drawn into, whatever part of the window this frame clips to.
    renderer->setScissorTest(false);
    renderer->setViewPort(0, 0, width, height);
    renderer->setRenderTarget(engine::RenderTargetFlag::ALL, colour, depth, depth);
    renderer->setDepthTest(true);
    renderer->setDepthWrite(true);
    renderer->setDepthCompareFunction(engine::backend::CompareFunction::GREATER_EQUAL);
  };
  renderer->addCommand(&_begin);
  // Stencil too: the depth texture holds both, and a pass that clears only
  // depth would pair it with another stencil.
  if (fresh) {
    renderer->clear(engine::ClearFlag::ALL, engine::Color4F(0, 0, 0, 0), 0.0f, 0,
                    globalOrder);
  }
  for (size_t i = 0; i < pens.size(); ++i) drawNewOf(renderer, i, pens[i]);
  _end.init(globalOrder);
  _end.func = [this, renderer] {
    renderer->setRenderTarget(_savedFlags, _savedColor, _savedDepth, _savedStencil);
    renderer->setViewPort(_savedViewport.x, _savedViewport.y, _savedViewport.width, _savedViewport.height);
    renderer->setScissorTest(_savedScissor);
    renderer->setDepthTest(_savedDepthTest);
    renderer->setDepthWrite(_savedDepthWrite);
    renderer->setDepthCompareFunction(_savedCompare);
  };
  renderer->addCommand(&_end);
  renderer->popGroup();
}

void PEPenLayer::drawNewOf(engine::Renderer* renderer, size_t index, const Pen& pen) {
  if (index >= _kept.size()) {
    auto kept = std::make_unique<Kept>();
    kept->node = pen.node;
    kept->serial = pen.node->getSerial();
    _kept.push_back(std::move(kept));
  }
  Kept& kept = *_kept[index];
  PEPenNode* node = pen.node;
  Box boxes[4];
  newBoxes(kept, pen, boxes);
  for (int array = 0; array < 3; ++array) {
    const PEPenNode::VertexArray& shapes = node->arrayAt(array);
    if (shapes.count <= kept.counts[array]) continue;
    for (int i = kept.counts[array]; i < shapes.count && kept.opaque[array]; ++i)
      kept.opaque[array] = shapes.vertices[i].colors.a == 255;
    if (renderer) node->drawArrayFrom(renderer, array, kept.counts[array], atDepth(pen.mvp, depthOf(index, array)));
    kept.counts[array] = shapes.count;
    kept.boxes[array].add(boxes[array]);
  }
  const auto& children = node->getChildren();
  if (children.size() > kept.children.size() && renderer) {
    kept.depthOff.init(_globalZOrder);
    kept.depthOff.func = [renderer] { renderer->setDepthTest(false); };
    renderer->addCommand(&kept.depthOff);
    node->drawChildrenFrom(renderer, kept.children.size(), pen.flags);
    kept.depthOn.init(_globalZOrder);
    kept.depthOn.func = [renderer] { renderer->setDepthTest(true); };
    renderer->addCommand(&kept.depthOn);
  }
  if (children.size() > kept.children.size()) {
    kept.children.assign(children.begin(), children.end());
    kept.boxes[3].add(boxes[3]);
  }
  kept.erasures = node->getErasures();
  kept.mvp = pen.mvp;
  kept.opacity = node->getShownOpacity();
  kept.lineWidth = node->getLineWidth();
  _showChanged = true;
}

void PEPenLayer::show(engine::Renderer* renderer) {
  if (_showChanged) {
    _showChanged = false;
    Box box;
    for (const auto& kept : _kept) {
      for (const Box& part : kept->boxes) box.add(part);
    }
    const float w = static_cast<float>(_width);
    const float h = static_cast<float>(_height);
    _shownBox = Box{std::max(0.0f, std::floor(box.x0)), std::max(0.0f, std::floor(box.y0)),
                    std::min(w, std::ceil(box.x1)), std::min(h, std::ceil(box.y1))};
    if (!box.empty() && !_shownBox.empty()) {
      const float l = _shownBox.x0 / w * 2 - 1, r = _shownBox.x1 / w * 2 - 1;
      const float b = _shownBox.y0 / h * 2 - 1, t = _shownBox.y1 / h * 2 - 1;
      const float u0 = _shownBox.x0 / w, u1 = _shownBox.x1 / w;
      const float v0 = 1 - _shownBox.y0 / h, v1 = 1 - _shownBox.y1 / h;
      const ShowVertex corners[] = {{l, b, 0, u0, v0}, {r, b, 0, u1, v0}, {r, t, 0, u1, v1},
                                    {l, b, 0, u0, v0}, {r, t, 0, u1, v1}, {l, t, 0, u0, v1}};
      _show.updateVertexBuffer(corners, sizeof(corners));
      _show.setVertexDrawInfo(0, 6);
    } else {
      _shownBox = Box{};
      _show.setVertexDrawInfo(0, 0);
    }
  }
  if (_shownBox.empty()) return;
  _showState->setTexture(_showTexture, 0, _texture->getBackendTexture());
  _show.init(_globalZOrder);
  renderer->addCommand(&_show);
}
