// Creation, initialisation, texture and program choice, blending, colour,
// drawing, sprite frames and flips. Geometry lives in SpriteGeometry.cpp and
// the batch-node side in SpriteBatchSide.cpp.
#include "engine/2d/Sprite.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine/2d/Animation.h"
#include "engine/2d/AnimationCache.h"
#include "engine/2d/AnimationFrame.h"
#include "engine/2d/Camera.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/SpriteVertexLayout.h"
#include "engine/base/Director.h"
#include "engine/base/SceneChanges.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/ProgramType.h"

namespace engine {

namespace {

// Shared by the create functions: runs the given initialiser on a new sprite, deletes the sprite
// and returns null if that fails, and otherwise hands it to the autorelease pool. A caller that
// keeps the sprite must retain it. A null from the non-throwing new is passed through.
template <typename Init>
Sprite* make(Sprite* sprite, Init&& init) {
  if (sprite == nullptr) return nullptr;
  if (!init(sprite)) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

// Valid for its stage: both locations for a uniform both stages share.
bool isUsable(const backend::UniformLocation& location) {
  switch (location.shaderStage) {
    case backend::ShaderStage::VERTEX_AND_FRAGMENT:
      return location.vertexLocation >= 0 && location.fragmentLocation >= 0;
    case backend::ShaderStage::VERTEX:
      return location.vertexLocation >= 0;
    default:
      return location.fragmentLocation >= 0;
  }
}

TextureCache* textureCache() { return Director::getInstance()->getTextureCache(); }

// The shared 2 x 2 white texture shown when a sprite has none.
Texture2D* whitePlaceholder() {
  // Looked up by key first, so the image is built again only when the cache has no texture for it.
  Texture2D* texture = textureCache()->getTextureForKey(Sprite::kWhiteImageKey);
  if (texture != nullptr) return texture;
  // 2 x 2 pixels of four bytes each; 0xFF in all of them is opaque white.
  unsigned char white[16];
  for (unsigned char& byte : white) byte = 0xFF;
  auto* image = new Image();
  if (image->initWithRawData(white, sizeof(white), 2, 2, 8, false)) {
    texture = textureCache()->addImage(image, Sprite::kWhiteImageKey);
  }
  image->release();
  return texture;
}

}  // namespace

Sprite* Sprite::create() {
  return make(new (std::nothrow) Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename) {
  return make(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
  return make(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::create(const PolygonInfo& info) {
  return make(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithPolygon(info); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
  return make(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  return make(new (std::nothrow) Sprite(),
              [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame) {
  if (spriteFrame == nullptr) return nullptr;
  return make(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(spriteFrame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& spriteFrameName) {
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
  // An unknown name gives null before a sprite is allocated.
  if (frame == nullptr) return nullptr;
  return make(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite::Sprite() = default;

Sprite::~Sprite() {
  freeNineSlice();
  if (_spriteFrame != nullptr) _spriteFrame->release();
  if (_texture != nullptr) _texture->release();
}

// ---- Initialisation ----

bool Sprite::init() {
  initWithTexture(nullptr, Rect::ZERO);
  return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
  Rect rect;
  if (texture != nullptr) rect.size = texture->getContentSize();
  return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
  return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  const bool result = Node::init();
  if (result) {
    _batchNode = nullptr;
    _recursiveDirty = false;
    setDirty(false);
    // Written directly, because the setters would mirror the geometry of an earlier
    // initialisation, which is replaced below.
    _flippedX = _flippedY = false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _offsetPosition = Vec2::ZERO;
    _quad = V3F_C4B_T2F_Quad();
    _quad.bl.colors = _quad.br.colors = _quad.tl.colors = _quad.tr.colors = Color4B::WHITE;
    // Set before the rectangle, so that the rectangle is applied to the texture it belongs to. A
    // null texture becomes the white placeholder here.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    setBatchNode(nullptr);
  }
  // Outside the condition, so the sprite is marked dirty even when Node::init failed; on success
  // this undoes the clean state set at the top.
  _recursiveDirty = true;
  setDirty(true);
  return result;
}

bool Sprite::initWithFile(const std::string& filename) {
  if (filename.empty()) return false;
  _fileName = filename;
  Texture2D* texture = textureCache()->addImage(filename);
  if (texture == nullptr) return false;
  return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
  if (filename.empty()) return false;
  _fileName = filename;
  Texture2D* texture = textureCache()->addImage(filename);
  if (texture == nullptr) return false;
  return initWithTexture(texture, rect);
}

bool Sprite::initWithSpriteFrameName(const std::string& spriteFrameName) {
  if (spriteFrameName.empty()) return false;
  _fileName = spriteFrameName;
  _fileType = 1;
  return initWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName));
}

bool Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame) {
  if (spriteFrame == nullptr) return false;
  const bool result =
      initWithTexture(spriteFrame->getTexture(), spriteFrame->getRect(), spriteFrame->isRotated());
  // Comes second, because initWithTexture resets the anchor to the centre and the offset to zero;
  // the frame's own anchor, offset, polygon and centre rectangle are applied over those defaults.
  setSpriteFrame(spriteFrame);
  return result;
}

bool Sprite::initWithPolygon(const PolygonInfo& info) {
  Texture2D* texture = textureCache()->addImage(info.filename);
  if (texture == nullptr || !initWithTexture(texture)) return false;
  // Set after initWithTexture, so the polygon and its render mode have the last word over the
  // plain rectangle set up there.
  _polyInfo = info;
  _renderMode = RenderMode::POLYGON;
  // The polygon's rectangle is in pixels: 200 x 100 at a scale factor of 2 gives a content size of
  // 100 x 50. The qualified call runs Node's version and bypasses an override in Sprite.
  Node::setContentSize(info.rect.size / Director::getInstance()->getContentScaleFactor());
  return true;
}

// ---- Texture, program and blend ----

void Sprite::setTexture(const std::string& filename) {
  Texture2D* texture = textureCache()->addImage(filename);
  setTexture(texture);
  // The whole texture is shown from here on, so the offset of a trimmed frame no longer applies.
  // If the file did not load, the placeholder is set and the rectangle keeps its default.
  _unflippedOffsetPositionFromCenter = Vec2::ZERO;
  Rect rect;
  if (texture != nullptr) rect.size = texture->getContentSize();
  setTextureRect(rect);
}

void Sprite::setTexture(Texture2D* texture) {
  if (texture == nullptr) {
    setProgramStateWithType(backend::ProgramType::POSITION_TEXTURE_COLOR);
    texture = whitePlaceholder();
  } else {
    setProgramStateWithType(texture->hasAlphaTexture() ? backend::ProgramType::TEXTURE_ALPHA_MASK
                                                       : backend::ProgramType::POSITION_TEXTURE_COLOR);
  }
  // In a batch the batch's texture is drawn, so neither texture nor blend change.
  if (_renderMode != RenderMode::QUAD_BATCHNODE) {
    if (_texture != texture) {
      noteSceneChanged();
      // The new texture is retained before the old one is released. It can be null here when even
      // the placeholder could not be made.
      if (texture != nullptr) texture->retain();
      if (_texture != nullptr) _texture->release();
      _texture = texture;
    }
    // Runs for an unchanged texture too, and so replaces a blend function given through
    // setBlendFunc.
    updateBlendFunc();
  }
  // Needed even after a new program state: that one was bound to the old texture, since _texture
  // changes later, and a state that was kept still holds the old binding.
  updateProgramStateTexture();
}

void Sprite::setProgramStateWithType(uint64_t type) {
  // A state of the right type is kept with its uniform values; one whose program has another type
  // is replaced.
  if (_programState != nullptr && _programState->getProgram()->getProgramType() == type) return;
  auto* program = backend::Program::getBuiltinProgram(type);
  if (program == nullptr) return;
  auto* state = new backend::ProgramState(program);
  setProgramState(state);
  // Drops the reference from new; the node now manages the state.
  state->release();
}

void Sprite::setProgramState(backend::ProgramState* programState) {
  Node::setProgramState(programState);
  // The draw command has its own pointer to the state, so it must be updated together with the
  // node's, also when the state becomes null.
  _trianglesCommand.getPipelineDescriptor().programState = _programState;
  if (_programState == nullptr) return;
  _mvpMatrixLocation = _programState->getUniformLocation(backend::Uniform::MVP_MATRIX);
  // Uniform locations and the stamp belong to one state. Clearing the stamp keeps the previous
  // state's upload from being taken for one to the new state by the setMVPMatrixUniform call
  // below.
  _mvpProjectionStamp = 0;
  _textureLocation = _programState->getUniformLocation(backend::Uniform::TEXTURE);
  _alphaTextureLocation = _programState->getUniformLocation(backend::Uniform::TEXTURE1);
  setVertexLayout();
  updateProgramStateTexture();
  setMVPMatrixUniform();
}

void Sprite::setMVPMatrixUniform() {
  if (_programState == nullptr || !isUsable(_mvpMatrixLocation)) return;
  const Director* director = Director::getInstance();
  const uint64_t stamp = director->getProjectionStamp();
  // Skips the upload when the projection is the one sent last and no uniform of this state has
  // been written since. The version check covers a state written to from elsewhere.
  if (stamp == _mvpProjectionStamp && _programState->getUniformVersion() == _mvpUniformVersion) return;
  const Mat4& projection = director->getMatrix(MATRIX_STACK_TYPE::PROJECTION);
  _programState->setUniform(_mvpMatrixLocation, projection.m, sizeof(projection.m));
  _mvpProjectionStamp = stamp;
  // Read after the upload, so this write does not count as a change the next time.
  _mvpUniformVersion = _programState->getUniformVersion();
}

void Sprite::setVertexLayout() { setSpriteVertexLayout(_programState); }

void Sprite::updateProgramStateTexture() {
  if (_programState == nullptr || _texture == nullptr || _texture->getBackendTexture() == nullptr) return;
  // The colour texture goes to slot 0 and the separate alpha texture, if there is one, to slot 1,
  // matching the mask program chosen in setTexture.
  _programState->setTexture(_textureLocation, 0, _texture->getBackendTexture());
  Texture2D* alpha = _texture->getAlphaTexture();
  if (alpha != nullptr && alpha->getBackendTexture() != nullptr) {
    _programState->setTexture(_alphaTextureLocation, 1, alpha->getBackendTexture());
  }
}

void Sprite::updateShaders(const char* vertexShader, const char* fragmentShader) {
  // Headless (no graphics device) the node keeps no program and draws nothing.
  auto* device = backend::Device::getInstance();
  if (device == nullptr) return;
  auto* program = device->newProgram(vertexShader, fragmentShader);
  if (program == nullptr) return;
  auto* state = new backend::ProgramState(program);
  setProgramState(state);
  // The node keeps the state, so both references created here are given up.
  state->release();
  program->release();
}

void Sprite::updateBlendFunc() {
  _trianglesCommand.getPipelineDescriptor().blendDescriptor.blendEnabled = true;
  const bool premultiplied = _texture != nullptr && _texture->hasPremultipliedAlpha();
  // The blend function and the vertex colours must agree: for premultiplied texels, updateColor
  // also multiplies the colour by the opacity, which setOpacityModifyRGB switches on.
  _blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
  setOpacityModifyRGB(premultiplied);
}

void Sprite::setOpacityModifyRGB(bool modify) {
  // An unchanged flag saves rewriting the colour of every vertex.
  if (_opacityModifyRGB == modify) return;
  _opacityModifyRGB = modify;
  updateColor();
}

std::string Sprite::getDescription() const {
  // A batched sprite is drawn with the atlas's texture, so that is the one reported.
  const Texture2D* texture = _renderMode == RenderMode::QUAD_BATCHNODE && _textureAtlas != nullptr
                                 ? _textureAtlas->getTexture()
                                 : _texture;
  char text[128];
  std::snprintf(text, sizeof(text), "<Sprite | Tag = %d, TextureID = %p>", _tag,
                static_cast<void*>(texture != nullptr ? texture->getBackendTexture() : nullptr));
  return text;
}

// ---- Colour and drawing ----

void Sprite::updateColor() {
  Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
  if (_opacityModifyRGB) {
    // Opacity 128 gives about 0.502, so a red of 200 becomes 100 after truncation; at 255 the
    // colour is unchanged.
    const float alpha = static_cast<float>(_displayedOpacity) / 255.0f;
    color.r = static_cast<uint8_t>(static_cast<float>(color.r) * alpha);
    color.g = static_cast<uint8_t>(static_cast<float>(color.g) * alpha);
    color.b = static_cast<uint8_t>(static_cast<float>(color.b) * alpha);
  }
  // Every vertex has the one colour, so the first tells whether it changes.
  const bool hasVertices = _polyInfo.triangles.vertCount > 0 && _polyInfo.triangles.verts != nullptr;
  // Compared before the loop below overwrites the old colours.
  if (color != _quad.bl.colors || (hasVertices && color != _polyInfo.triangles.verts[0].colors)) noteLookChanged();
  for (int i = 0; i < _polyInfo.triangles.vertCount; ++i) _polyInfo.triangles.verts[i].colors = color;
  _quad.bl.colors = _quad.br.colors = _quad.tl.colors = _quad.tr.colors = color;
  if (_renderMode == RenderMode::QUAD_BATCHNODE) {
    // A sprite that has its atlas slot writes the quad there at once. Without a slot it is marked
    // dirty, which leaves the write to a later update.
    if (_atlasIndex != INDEX_NOT_INITIALIZED && _textureAtlas != nullptr) {
      _textureAtlas->updateQuad(&_quad, _atlasIndex);
    } else {
      setDirty(true);
    }
  }
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  if (_texture == nullptr || _texture->getBackendTexture() == nullptr) return;
  // Checked on each draw, as the projection may have changed since the last one; the stamp makes
  // the unchanged case cheap.
  setMVPMatrixUniform();
  Camera* visiting = Camera::getVisitingCamera();
  // Without a visiting camera the sprite counts as visible. The default camera reuses the last
  // result while neither the transform nor its view projection has changed. Other cameras test
  // each time, because the stored result may come from another camera's visit.
  if (visiting == nullptr) {
    _insideBounds = true;
  } else if (visiting != Camera::getDefaultCamera() || (flags & FLAGS_TRANSFORM_DIRTY) != 0 ||
             visiting->isViewProjectionUpdated()) {
    _insideBounds = renderer->checkVisibility(transform, _contentSize);
  }
  if (!_insideBounds) return;
  // The command is a member handed over by pointer, so the sprite has to stay alive until the
  // renderer has processed it.
  _trianglesCommand.init(_globalZOrder, _texture->getBackendTexture(), _blendFunc, _polyInfo.triangles,
                         transform, flags);
  renderer->addCommand(&_trianglesCommand);
}

// ---- Sprite frames ----

void Sprite::setSpriteFrame(const std::string& spriteFrameName) {
  if (spriteFrameName.empty()) return;
  setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName));
}

void Sprite::setDisplayFrameWithAnimationName(const std::string& animationName, uint32_t frameIndex) {
  if (animationName.empty()) return;
  const Animation* animation = AnimationCache::getInstance()->getAnimation(animationName);
  // Valid indices run from 0 to the number of frames minus 1; another index or an unknown
  // animation leaves the sprite as it is.
  if (animation == nullptr || frameIndex >= animation->getFrames().size()) return;
  setSpriteFrame(animation->getFrames().at(frameIndex)->getSpriteFrame());
}

void Sprite::setSpriteFrame(SpriteFrame* newFrame) {
  // A name the cache does not know leaves the sprite as it is.
  if (newFrame == nullptr) return;
  // Only the reference counting is skipped for the same frame; everything below is applied again,
  // so changes made to the frame take effect.
  if (_spriteFrame != newFrame) {
    newFrame->retain();
    if (_spriteFrame != nullptr) _spriteFrame->release();
    _spriteFrame = newFrame;
  }
  _unflippedOffsetPositionFromCenter = newFrame->getOffset();
  Texture2D* texture = newFrame->getTexture();
  // Frames of the same sheet share a texture, so switching between them keeps the program and a
  // blend function set by the caller.
  if (texture != _texture) setTexture(texture);
  _rectRotated = newFrame->isRotated();
  setTextureRect(newFrame->getRect(), _rectRotated, newFrame->getOriginalSize());
  if (newFrame->hasPolygonInfo()) {
    // Replaces the plain rectangle set just above. The frame's triangles come without this
    // sprite's flips and colour, so both are applied again. The render mode must be set before the
    // flips, since mirror chooses its method by it.
    _polyInfo = newFrame->getPolygonInfo();
    _renderMode = RenderMode::POLYGON;
    if (_flippedX) flipX();
    if (_flippedY) flipY();
    updateColor();
  }
  if (newFrame->hasAnchorPoint()) setAnchorPoint(newFrame->getAnchorPoint());
  if (newFrame->hasCenterRect()) setCenterRect(newFrame->getCenterRect());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
  // Compares contents, so a different frame object with the same rectangle, texture and offset
  // also counts as displayed. Rotation and original size are not compared.
  return frame->getRect().equals(_rect) && frame->getTexture() == _texture &&
         frame->getOffset().equals(_unflippedOffsetPositionFromCenter);
}

SpriteFrame* Sprite::getSpriteFrame() const {
  // Without a stored frame a new one is made on each call from the sprite's current state. Sizes
  // and offsets are converted from points to pixels: 50 points at a scale factor of 2 are 100
  // pixels.
  if (_spriteFrame != nullptr) return _spriteFrame;
  const float scale = Director::getInstance()->getContentScaleFactor();
  const Rect rectInPixels(_rect.origin * scale, _rect.size * scale);
  return SpriteFrame::createWithTexture(_texture, rectInPixels, _rectRotated,
                                        _unflippedOffsetPositionFromCenter * scale,
                                        _untrimmedContentSize * scale);
}

// ---- Flips ----

void Sprite::setFlippedX(bool flippedX) {
  // Mirroring a polygon toggles it, so repeating the call with the same value must not reach
  // flipX.
  if (_flippedX == flippedX) return;
  _flippedX = flippedX;
  flipX();
}

void Sprite::setFlippedY(bool flippedY) {
  // A render target's rows are stored upside down, so its sprites start flipped.
  const bool value = flippedY != (_texture != nullptr && _texture->isRenderTarget());
  // The stored flag is the flip that is drawn, not the one asked for: on a render target, false is
  // stored as true and true as false.
  if (_flippedY == value) return;
  _flippedY = value;
  flipY();
}

void Sprite::flipX() { mirror(true); }

void Sprite::flipY() { mirror(false); }

// The caller sets the flag first, since the batch and default cases pass on no direction and leave
// the work to code that starts from the sprite's state. A polygon is reflected in place instead:
// with a width of 100, x = 30 becomes 70, and a second call brings it back.
void Sprite::mirror(bool horizontally) {
  noteSceneChanged();
  switch (_renderMode) {
    case RenderMode::QUAD_BATCHNODE:
      setDirty(true);
      break;
    case RenderMode::POLYGON:
      for (int i = 0; i < _polyInfo.triangles.vertCount; ++i) {
        auto& position = _polyInfo.triangles.verts[i].vertices;
        if (horizontally) {
          position.x = _contentSize.width - position.x;
        } else {
          position.y = _contentSize.height - position.y;
        }
      }
      break;
    default:
      updatePoly();
      break;
  }
}

void Sprite::setBlendFunc(const BlendFunc& blendFunc) {
  // Setting the function already in use does not report a scene change.
  if (blendFunc != _blendFunc) noteSceneChanged();
  _blendFunc = blendFunc;
}

void Sprite::setPolygonInfo(const PolygonInfo& info) {
  noteSceneChanged();
  _polyInfo = info;
  // From here on mirror reflects these vertices in place instead of calling updatePoly.
  _renderMode = RenderMode::POLYGON;
}

}  // namespace engine
