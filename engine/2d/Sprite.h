// The textured node: one rectangle of one texture (or the triangles of a
// polygon outline, or a nine-slice mesh), tinted by the displayed colour and
// opacity and drawn with one triangles command per frame.
//
// Inside a SpriteBatchNode the batch draws instead, and the sprite only keeps
// its quad in the batch's atlas up to date.
#pragma once

#include <cstdint>
#include <string>

#include "engine/2d/Node.h"
#include "engine/2d/PolygonInfo.h"
#include "engine/2d/TextureProtocol.h"
#include "engine/base/BlendFunc.h"
#include "engine/base/VertexTypes.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/backend/UniformLocation.h"

namespace engine {

class SpriteBatchNode;
class SpriteFrame;
class Texture2D;
class TextureAtlas;

class Sprite : public Node, public TextureProtocol {
 public:
  enum class RenderMode : int32_t { QUAD = 0, POLYGON = 1, SLICE9 = 2, QUAD_BATCHNODE = 3 };

  // The atlas index of a sprite outside any atlas.
  static constexpr uint32_t INDEX_NOT_INITIALIZED = 0xFFFFFFFF;
  // The texture cache key of the white placeholder shown without a texture.
  static constexpr const char* kWhiteImageKey = "/engine_2x2_white_image";

  static Sprite* create();
  static Sprite* create(const std::string& filename);
  static Sprite* create(const std::string& filename, const Rect& rect);
  static Sprite* create(const PolygonInfo& info);
  static Sprite* createWithTexture(Texture2D* texture);
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
  static Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
  static Sprite* createWithSpriteFrameName(const std::string& spriteFrameName);

  ~Sprite() override;

  // ---- Operations added by sprites ----
  virtual SpriteBatchNode* getBatchNode() const { return _batchNode; }
  virtual void setBatchNode(SpriteBatchNode* spriteBatchNode);
  virtual void setTexture(const std::string& filename);
  void setTexture(Texture2D* texture) override;
  Texture2D* getTexture() const override { return _texture; }
  virtual void setTextureRect(const Rect& rect);
  virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
  virtual void setVertexRect(const Rect& rect) { _rect = rect; }
  // Origin at the top left, normalised to the texture rectangle.
  virtual void setCenterRectNormalized(const Rect& rect);
  virtual Rect getCenterRectNormalized() const;
  // Points, origin at the top left.
  virtual void setCenterRect(const Rect& rect);
  virtual Rect getCenterRect() const;
  virtual void setSpriteFrame(const std::string& spriteFrameName);
  virtual void setSpriteFrame(SpriteFrame* newFrame);
  // Shows the sprite frame of entry frameIndex of the cached animation of
  // that name; an unknown name or an index past the entries changes nothing.
  virtual void setDisplayFrameWithAnimationName(const std::string& animationName, uint32_t frameIndex);
  virtual bool isFrameDisplayed(SpriteFrame* frame) const;
  virtual SpriteFrame* getSpriteFrame() const;
  virtual bool isDirty() const { return _dirty; }
  virtual void setDirty(bool dirty) { _dirty = dirty; }
  void setBlendFunc(const BlendFunc& blendFunc) override;
  const BlendFunc& getBlendFunc() const override { return _blendFunc; }
  virtual bool initWithTexture(Texture2D* texture);
  virtual bool initWithPolygon(const PolygonInfo& info);
  virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
  virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
  virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame);
  virtual bool initWithSpriteFrameName(const std::string& spriteFrameName);
  virtual bool initWithFile(const std::string& filename);
  virtual bool initWithFile(const std::string& filename, const Rect& rect);
  virtual void setVertexLayout();
  virtual void updateShaders(const char* vertexShader, const char* fragmentShader);
  virtual void setTextureCoords(const Rect& rect);
  virtual void setTextureCoords(const Rect& rect, V3F_C4B_T2F_Quad* outQuad);
  virtual void setVertexCoords(const Rect& rect, V3F_C4B_T2F_Quad* outQuad);
  virtual void updateBlendFunc();
  virtual void setReorderChildDirtyRecursively();
  virtual void setDirtyRecursively(bool value);
  virtual void flipX();
  virtual void flipY();
  virtual void updateProgramStateTexture();

  // ---- Node overrides ----
  std::string getDescription() const override;
  void setScaleX(float scaleX) override;
  void setScaleY(float scaleY) override;
  void setScale(float scale) override;
  void setScale(float scaleX, float scaleY) override;
  void setPosition(const Vec2& position) override;
  void setPosition(float x, float y) override;
  void setPositionZ(float positionZ) override;
  void setSkewX(float skewX) override;
  void setSkewY(float skewY) override;
  void setAnchorPoint(const Vec2& anchor) override;
  void setVisible(bool visible) override;
  void setRotation(float rotation) override;
  void setRotationSkewX(float rotationX) override;
  void setRotationSkewY(float rotationY) override;
  void setContentSize(const Size& size) override;
  void setIgnoreAnchorPointForPosition(bool value) override;
  using Node::addChild;
  void addChild(Node* child, int zOrder, int tag) override;
  void addChild(Node* child, int zOrder, const std::string& name) override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;
  void reorderChild(Node* child, int zOrder) override;
  void sortAllChildren() override;
  using Node::draw;
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  void updateTransform() override;
  void setOpacityModifyRGB(bool modify) override;
  bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }
  void setProgramState(backend::ProgramState* programState) override;
  backend::ProgramState* getProgramState() const override { return _programState; }
  bool init() override;
  void updateColor() override;

  // ---- Plain operations ----
  void setProgramStateWithType(uint64_t type);
  void setMVPMatrixUniform();
  void updateStretchFactor();
  void updatePoly();
  // Copies one corner cell's quad into the nine-slice grid; other cells are ignored.
  void storeCornerQuad(int cellIndex, const V3F_C4B_T2F_Quad& quad);
  void setStretchEnabled(bool enabled);
  bool isStretchEnabled() const { return _stretchEnabled; }
  const PolygonInfo& getPolygonInfo() const { return _polyInfo; }
  void setPolygonInfo(const PolygonInfo& info);
  void setFlippedX(bool flippedX);
  bool isFlippedX() const { return _flippedX; }
  void setFlippedY(bool flippedY);
  bool isFlippedY() const { return _flippedY; }

  // ---- Read by tests and by the batch node ----
  RenderMode getRenderMode() const { return _renderMode; }
  const V3F_C4B_T2F_Quad& getQuad() const { return _quad; }
  const Rect& getTextureRect() const { return _rect; }
  bool isTextureRectRotated() const { return _rectRotated; }
  const Vec2& getOffsetPosition() const { return _offsetPosition; }
  const Vec2& getStretchFactor() const { return _stretchFactor; }
  uint32_t getAtlasIndex() const { return _atlasIndex; }
  void setAtlasIndex(uint32_t atlasIndex) { _atlasIndex = atlasIndex; }
  TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
  void setTextureAtlas(TextureAtlas* textureAtlas) { _textureAtlas = textureAtlas; }
  bool isShouldBeHidden() const { return _shouldBeHidden; }
  const TrianglesCommand& getTrianglesCommand() const { return _trianglesCommand; }
  const std::string& getResourceName() const { return _fileName; }
  int getResourceType() const { return _fileType; }

 protected:
  Sprite();

  // The common step of flipX and flipY.
  void mirror(bool horizontally);
  // Marks the quad for rewriting once, and the children with it.
  void markDirty();
  void rebuildNineSlice();
  void allocateNineSlice();
  void freeNineSlice();

  TextureAtlas* _textureAtlas = nullptr;  // weak: the batch node's
  uint32_t _atlasIndex = 0;
  SpriteBatchNode* _batchNode = nullptr;  // weak
  bool _dirty = false;
  bool _recursiveDirty = false;
  bool _shouldBeHidden = false;
  Mat4 _transformToBatch;
  BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
  Texture2D* _texture = nullptr;        // retained
  SpriteFrame* _spriteFrame = nullptr;  // retained
  TrianglesCommand _trianglesCommand;
  backend::UniformLocation _mvpMatrixLocation;
  // Where the last write of the projection left the stamp and the program
  // state's uniforms: while both are unchanged the projection is there.
  uint64_t _mvpProjectionStamp = 0;
  uint64_t _mvpUniformVersion = 0;
  backend::UniformLocation _textureLocation;
  backend::UniformLocation _alphaTextureLocation;
  Rect _rect;
  bool _rectRotated = false;
  // Origin at the bottom left.
  Rect _centerRectNormalized{0, 0, 1, 1};
  RenderMode _renderMode = RenderMode::QUAD;
  Vec2 _stretchFactor = Vec2::ONE;
  Size _untrimmedContentSize;
  Vec2 _offsetPosition;
  Vec2 _unflippedOffsetPositionFromCenter;
  V3F_C4B_T2F_Quad _quad;
  V3F_C4B_T2F* _trianglesVertex = nullptr;    // 16 vertices, malloc, SLICE9 only
  unsigned short* _trianglesIndex = nullptr;  // 54 indices, malloc, SLICE9 only
  PolygonInfo _polyInfo;
  bool _opacityModifyRGB = false;
  bool _flippedX = false;
  bool _flippedY = false;
  bool _insideBounds = true;
  std::string _fileName;
  int _fileType = 0;
  bool _stretchEnabled = true;
};

}  // namespace engine
