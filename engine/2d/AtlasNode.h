// A node that draws a run of equally sized tiles cut from one texture: it owns
// a texture atlas whose quads a subclass fills (the character-map label, the
// statistics display) and draws them with one quad command. AtlasNode itself
// fills no quads.
//
// On a premultiplied texture the opacity is folded into the colour, so the
// colour stored on the node differs from the one its users set.
#pragma once

#include <cstdint>
#include <string>

#include "engine/2d/Node.h"
#include "engine/2d/TextureProtocol.h"
#include "engine/base/SceneChanges.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/backend/UniformLocation.h"

namespace engine {

class TextureAtlas;

class AtlasNode : public Node, public TextureProtocol {
 public:
  static AtlasNode* create(const std::string& tileFile, int tileWidth, int tileHeight, int itemsToRender);

  ~AtlasNode() override;

  bool initWithTileFile(const std::string& tileFile, int tileWidth, int tileHeight, int itemsToRender);
  bool initWithTexture(Texture2D* texture, int tileWidth, int tileHeight, int itemsToRender);

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  using Node::draw;
  void setOpacity(uint8_t opacity) override;
  const Color3B& getColor() const override;
  void setColor(const Color3B& color) override;
  void setOpacityModifyRGB(bool value) override;
  bool isOpacityModifyRGB() const override { return _isOpacityModifyRGB; }

  // Subclasses fill the atlas quads here.
  virtual void updateAtlasValues() {}
  Texture2D* getTexture() const override;
  // The item counts are not recomputed.
  void setTexture(Texture2D* texture) override;
  void setBlendFunc(const BlendFunc& blendFunc) override {
    _blendFunc = blendFunc;
    noteSceneChanged();
  }
  const BlendFunc& getBlendFunc() const override { return _blendFunc; }

  TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
  // Retained.
  void setTextureAtlas(TextureAtlas* textureAtlas);
  ssize_t getQuadsToDraw() const { return _quadsToDraw; }
  void setQuadsToDraw(ssize_t quadsToDraw) {
    _quadsToDraw = quadsToDraw;
    noteSceneChanged();
  }
  // Measure the texture in pixels rather than points at the next item count.
  void setIgnoreContentScaleFactor(bool ignore) { _ignoreContentScaleFactor = ignore; }

  int getItemsPerRow() const { return _itemsPerRow; }
  int getItemsPerColumn() const { return _itemsPerColumn; }
  int getItemWidth() const { return _itemWidth; }
  int getItemHeight() const { return _itemHeight; }

  void calculateMaxItems();
  void updateBlendFunc();
  void updateOpacityModifyRGB();

 protected:
  AtlasNode();

  int _itemsPerRow = 0;
  int _itemsPerColumn = 0;
  int _itemWidth = 0;
  int _itemHeight = 0;
  Color3B _colorUnmodified = Color3B::BLACK;
  TextureAtlas* _textureAtlas = nullptr;  // retained
  bool _isOpacityModifyRGB = false;
  BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
  ssize_t _quadsToDraw = 0;
  bool _ignoreContentScaleFactor = false;
  QuadCommand _quadCommand;
  backend::UniformLocation _textureLocation;
  backend::UniformLocation _mvpMatrixLocation;
};

}  // namespace engine
