/*
 * Keeps one dot sprite per page and a single mark that stands in for the dot of the current page.
 * The row is first grown or shrunk to the page count by reset(), then indicate() hides one dot and
 * moves the mark to its place, so indicate() has to come after reset(). The hidden dot is
 * remembered between calls and shown again before the list of dots changes. Colour, opacity, scale
 * and texture of the dots are stored as well as applied, so that dots made later match the ones
 * already there.
 */
#include "engine/ui/PageViewIndicator.h"

#include <new>

#include "engine/2d/Sprite.h"
#include "engine/base/Utils.h"

namespace engine::ui {

namespace {

// A 32 × 32 white disc with an anti-aliased rim on a transparent ground.
constexpr const char* kCircleImage =
    "iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAAAwklEQVR42u2X3Q3DIAyEPQIjMEJHYiNGYBRGYJSMcCWSW6G0VLRNfX7oJ/"
    "kpjrkA8Y8AkEUL3VK30q3ikarPkvouxV1xihr4XYq++7GA/Ssyvie/"
    "2pHZ4pduDefRNOaSgN1xw/lsz0RYLT4VcTzzht/TxjsxCsiwIx8FRNgTRwGFIKDcBATwCKKpk0Vibf/"
    "9GGRSWKyoAjJ/AS4E0C8h/TekJyJ6KqYXIxflmN6QuGjJ6E2pi7bcxWDiYjRzMZyajOdXgLQXdieNlo8AAAAASUVORK5CYII=";
constexpr const char* kCircleImageKey = "/__circleImage";

}  // namespace

PageViewIndicator* PageViewIndicator::create() {
  auto* indicator = new (std::nothrow) PageViewIndicator();
  if (indicator != nullptr && indicator->init()) {
    indicator->autorelease();
    return indicator;
  }
  delete indicator;
  return nullptr;
}

// Gives back the extra reference that increaseNumberOfPages() took on each dot. The mark has no
// such reference, because only its place as a protected child keeps it alive.
PageViewIndicator::~PageViewIndicator() {
  for (Sprite* node : _indexNodes) node->release();
}

bool PageViewIndicator::init() {
  if (!ProtectedNode::init()) return false;
  _currentIndexNode = utils::createSpriteFromBase64Cached(kCircleImage, kCircleImageKey);
  if (_currentIndexNode == nullptr) return false;
  _currentIndexNode->setVisible(false);
  // Order 1 draws the mark above the dots, which are added with the default order.
  addProtectedChild(_currentIndexNode, 1);
  return true;
}

void PageViewIndicator::setDirection(ScrollView::Direction direction) {
  _direction = direction;
  rearrange();
}

// Adds or removes dots until their number matches, so going from 3 to 5 pages makes two new ones.
// Any change of the count brings the hidden dot back, and the mark then needs a new indicate()
// call. With 0 pages the mark is hidden too.
void PageViewIndicator::reset(ssize_t numberOfTotalPages) {
  while (static_cast<ssize_t>(_indexNodes.size()) < numberOfTotalPages) increaseNumberOfPages();
  while (static_cast<ssize_t>(_indexNodes.size()) > numberOfTotalPages) decreaseNumberOfPages();
  rearrange();
  _currentIndexNode->setVisible(!_indexNodes.empty());
}

void PageViewIndicator::indicate(ssize_t index) {
  // An index without a dot, such as -1 for no current page, leaves the mark as it is.
  if (index < 0 || index >= static_cast<ssize_t>(_indexNodes.size())) return;
  Sprite* node = _indexNodes[static_cast<size_t>(index)];
  if (node == _currentOverlappingIndexNode) return;
  if (_currentOverlappingIndexNode != nullptr) _currentOverlappingIndexNode->setVisible(true);
  node->setVisible(false);
  _currentOverlappingIndexNode = node;
  _currentIndexNode->setPosition(node->getPosition());
}

// Centres the row on the origin, taking the first dot's size for all. Three dots 10 wide with a
// gap of 23 span 76, so they sit at -33, 0 and 33.
void PageViewIndicator::rearrange() {
  if (_indexNodes.empty()) return;
  const bool horizontal = _direction == ScrollView::Direction::HORIZONTAL;
  const Size size = _indexNodes.front()->getContentSize();
  const float along = horizontal ? size.width : size.height;
  const float count = static_cast<float>(_indexNodes.size());
  const float total = along * count + _spaceBetweenIndexNodes * (count - 1.0f);
  float position = along / 2.0f - total / 2.0f;
  for (Sprite* node : _indexNodes) {
    // In a column the position is negated, because y grows upwards and the first page belongs at
    // the top.
    node->setPosition(horizontal ? Vec2(position, size.height / 2.0f) : Vec2(size.width / 2.0f, -position));
    position += along + _spaceBetweenIndexNodes;
  }
}

// Has to run before a dot is released, since the remembered pointer holds no reference and would
// dangle.
void PageViewIndicator::showOverlappingNode() {
  if (_currentOverlappingIndexNode == nullptr) return;
  _currentOverlappingIndexNode->setVisible(true);
  _currentOverlappingIndexNode = nullptr;
}

void PageViewIndicator::increaseNumberOfPages() {
  showOverlappingNode();
  Sprite* node = nullptr;
  if (_useDefaultTexture) {
    node = utils::createSpriteFromBase64(kCircleImage);
  } else if (_indexNodesTexType == Widget::TextureResType::LOCAL) {
    node = Sprite::create(_indexNodesTextureFile);
  } else {
    node = Sprite::createWithSpriteFrameName(_indexNodesTextureFile);
  }
  // A missing picture still gives the page its dot, an empty sprite.
  if (node == nullptr) node = Sprite::create();
  node->setColor(_indexNodesColor);
  node->setScale(_indexNodesScale);
  node->setOpacity(_indexNodesOpacity);
  addProtectedChild(node);
  // This reference belongs to _indexNodes and is separate from the parent's; each removal path
  // must release it once.
  node->retain();
  _indexNodes.push_back(node);
}

void PageViewIndicator::decreaseNumberOfPages() {
  showOverlappingNode();
  if (_indexNodes.empty()) return;
  // The first dot goes, and reset() then lays out the remaining ones afresh.
  Sprite* node = _indexNodes.front();
  removeProtectedChild(node, true);
  node->release();
  _indexNodes.erase(_indexNodes.begin());
}

void PageViewIndicator::clear() {
  showOverlappingNode();
  for (Sprite* node : _indexNodes) {
    removeProtectedChild(node, true);
    node->release();
  }
  _indexNodes.clear();
  _currentIndexNode->setVisible(false);
}

void PageViewIndicator::setSpaceBetweenIndexNodes(float space) {
  if (_spaceBetweenIndexNodes == space) return;
  _spaceBetweenIndexNodes = space;
  rearrange();
}

void PageViewIndicator::setSelectedIndexColor(const Color3B& color) { _currentIndexNode->setColor(color); }

const Color3B& PageViewIndicator::getSelectedIndexColor() const { return _currentIndexNode->getColor(); }

void PageViewIndicator::setSelectedIndexOpacity(uint8_t opacity) { _currentIndexNode->setOpacity(opacity); }

uint8_t PageViewIndicator::getSelectedIndexOpacity() const { return _currentIndexNode->getOpacity(); }

void PageViewIndicator::setIndexNodesColor(const Color3B& color) {
  _indexNodesColor = color;
  for (Sprite* node : _indexNodes) node->setColor(color);
}

void PageViewIndicator::setIndexNodesOpacity(uint8_t opacity) {
  _indexNodesOpacity = opacity;
  for (Sprite* node : _indexNodes) node->setOpacity(opacity);
}

// Unlike the colour and opacity of the dots, the scale applies to the mark as well.
void PageViewIndicator::setIndexNodesScale(float scale) {
  if (_indexNodesScale == scale) return;
  _indexNodesScale = scale;
  _currentIndexNode->setScale(scale);
  for (Sprite* node : _indexNodes) node->setScale(scale);
  rearrange();
}

void PageViewIndicator::setIndexNodesTexture(const std::string& texName, Widget::TextureResType texType) {
  _useDefaultTexture = false;
  _indexNodesTextureFile = texName;
  _indexNodesTexType = texType;
  const auto apply = [&](Sprite* node) {
    if (texType == Widget::TextureResType::LOCAL) {
      node->setTexture(texName);
    } else {
      node->setSpriteFrame(texName);
    }
  };
  apply(_currentIndexNode);
  for (Sprite* node : _indexNodes) apply(node);
  // The new picture may have another size, and the spacing is computed from that size.
  rearrange();
}

}  // namespace engine::ui
