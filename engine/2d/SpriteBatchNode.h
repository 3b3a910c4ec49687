// Draws many sprites of one texture with a single quad command. Every sprite
// below it keeps its quad in the batch's atlas; the atlas order is the drawing
// order and is kept to the scene-graph order (children with negative z before
// their parent, the rest after).
//
// Children must be sprites using the batch's texture; other nodes are refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/TextureProtocol.h"
#include "engine/base/BlendFunc.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/backend/UniformLocation.h"

namespace engine {

class Sprite;
class Texture2D;
class TextureAtlas;

class SpriteBatchNode : public Node, public TextureProtocol {
 public:
  // The atlas capacity used when none (or less than one) is asked for.
  static constexpr int64_t DEFAULT_CAPACITY = 29;

  static SpriteBatchNode* createWithTexture(Texture2D* texture, int64_t capacity = DEFAULT_CAPACITY);
  static SpriteBatchNode* create(const std::string& fileImage, int64_t capacity = DEFAULT_CAPACITY);

  ~SpriteBatchNode() override;

  // ---- Operations added by batch nodes ----
  Texture2D* getTexture() const override;
  void setTexture(Texture2D* texture) override;
  void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
  const BlendFunc& getBlendFunc() const override { return _blendFunc; }
  virtual void updateShaders(const std::string& vertexShader, const std::string& fragmentShader);

  // ---- Node overrides ----
  std::string getDescription() const override;
  using Node::addChild;
  void addChild(Node* child, int zOrder, int tag) override;
  void addChild(Node* child, int zOrder, const std::string& name) override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;
  void reorderChild(Node* child, int zOrder) override;
  void sortAllChildren() override;
  using Node::draw;
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  using Node::visit;
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
  void setProgramState(backend::ProgramState* programState) override;
  bool init() override;

  bool initWithTexture(Texture2D* texture, int64_t capacity = DEFAULT_CAPACITY);
  bool initWithFile(const std::string& fileImage, int64_t capacity = DEFAULT_CAPACITY);

  TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
  void setTextureAtlas(TextureAtlas* textureAtlas);
  // Every sprite in the atlas, in atlas order.
  const std::vector<Sprite*>& getDescendants() const { return _descendants; }
  const QuadCommand& getQuadCommand() const { return _quadCommand; }

  // ---- Atlas upkeep ----
  void removeChildAtIndex(int64_t index, bool cleanup);
  void reorderBatch(bool reorder) { _reorderChildDirty = reorder; }
  void reserveCapacity(int64_t newCapacity);
  void increaseAtlasCapacity();
  void appendChild(Sprite* sprite);
  void removeSpriteFromAtlas(Sprite* sprite);
  // Put a sprite's quad at an index without touching children or descendants.
  void insertQuadFromSprite(Sprite* sprite, int64_t index);
  void updateQuadFromSprite(Sprite* sprite, int64_t index);
  SpriteBatchNode* addSpriteWithoutQuad(Sprite* child, uint32_t z, int tag);
  void updateAtlasIndex(Sprite* sprite, int64_t* currentIndex);
  void swap(int64_t oldIndex, int64_t newIndex);
  // The parent is a sprite of this batch, or the batch itself.
  int64_t rebuildIndexInOrder(Node* parent, int64_t index);
  int64_t highestAtlasIndexInChild(Sprite* sprite);
  int64_t lowestAtlasIndexInChild(Sprite* sprite);
  int64_t atlasIndexForChild(Sprite* sprite, int z);

 protected:
  SpriteBatchNode() = default;

  void updateBlendFunc();
  void setVertexLayout();
  void setUniformLocations();
  void placeQuad(Sprite* sprite, int64_t index, bool insert);
  // Places the sprite at the counter, swapping quads when it moved.
  void placeInAtlas(Sprite* sprite, int64_t* currentIndex);

  TextureAtlas* _textureAtlas = nullptr;  // owned
  BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
  QuadCommand _quadCommand;
  backend::UniformLocation _mvpMatrixLocation;
  backend::UniformLocation _textureLocation;
  std::vector<Sprite*> _descendants;  // not retained
};

}  // namespace engine
