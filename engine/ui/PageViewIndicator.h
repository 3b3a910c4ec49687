// One dot per page of a page view, in a row or a column centred on the
// indicator's position, with the current page's dot replaced by a mark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/2d/ProtectedNode.h"
#include "engine/ui/ScrollView.h"

namespace engine {

class Sprite;

namespace ui {

// The owner sets the number of pages with reset() and the current page with indicate(). The mark
// is one sprite that moves from dot to dot, so its colour and opacity are independent of the dots.
class PageViewIndicator : public ProtectedNode {
 public:
  static PageViewIndicator* create();

  ~PageViewIndicator() override;

  bool init() override;

  void setDirection(ScrollView::Direction direction);
  void reset(ssize_t numberOfTotalPages);
  void indicate(ssize_t index);
  void clear();
  void setSpaceBetweenIndexNodes(float space);
  float getSpaceBetweenIndexNodes() const { return _spaceBetweenIndexNodes; }
  void setSelectedIndexColor(const Color3B& color);
  const Color3B& getSelectedIndexColor() const;
  void setIndexNodesColor(const Color3B& color);
  const Color3B& getIndexNodesColor() const { return _indexNodesColor; }
  void setSelectedIndexOpacity(uint8_t opacity);
  uint8_t getSelectedIndexOpacity() const;
  void setIndexNodesOpacity(uint8_t opacity);
  uint8_t getIndexNodesOpacity() const { return _indexNodesOpacity; }
  void setIndexNodesScale(float scale);
  float getIndexNodesScale() const { return _indexNodesScale; }
  void setIndexNodesTexture(const std::string& texName, Widget::TextureResType texType);

  // The sprites stay owned by the indicator, and reset() or clear() can release them, so callers
  // should not keep these pointers.
  const std::vector<Sprite*>& getIndexNodes() const { return _indexNodes; }
  Sprite* getCurrentIndexNode() const { return _currentIndexNode; }

 protected:
  PageViewIndicator() = default;

  void rearrange();
  void increaseNumberOfPages();
  void decreaseNumberOfPages();
  void showOverlappingNode();

  ScrollView::Direction _direction = ScrollView::Direction::HORIZONTAL;
  std::vector<Sprite*> _indexNodes;  // each retained
  // Made by init(). The accessors for the selected look use it without a null check and so need an
  // initialised indicator.
  Sprite* _currentIndexNode = nullptr;
  // The dot hidden beneath the mark, or null while no dot is hidden.
  Sprite* _currentOverlappingIndexNode = nullptr;  // not retained
  float _spaceBetweenIndexNodes = 23.0f;
  float _indexNodesScale = 1.0f;
  Color3B _indexNodesColor = Color3B::WHITE;
  // On the scale of 0 to 255 this is about 30 percent, which lets the mark stand out.
  uint8_t _indexNodesOpacity = 76;
  // Cleared by setIndexNodesTexture(); from then on new dots use the stored file or frame name
  // below.
  bool _useDefaultTexture = true;
  std::string _indexNodesTextureFile;
  Widget::TextureResType _indexNodesTexType = Widget::TextureResType::LOCAL;
};

}  // namespace ui
}  // namespace engine
