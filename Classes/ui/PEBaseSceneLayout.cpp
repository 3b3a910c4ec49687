// The base scene's layout: its three layers for a content size and every
// standard button on its slot of the root column, pushed out to the window's
// edges on screens wider than the column.
#include <algorithm>

#include "engine/2d/LayerColor.h"
#include "ui/PEBaseScene.h"
#include "ui/PEButton.h"

namespace {

// Places the scene's layers and standard buttons for the current screen size. The root layer is a
// centred column of limited width; each button gets a slot in that column, and placeButton pushes
// most of them out across the side margin. The final spot is kept as homePosition, which is where
// hidden buttons return when shown. Display corners are handled through one offset method that the
// placing code asks after each move.
engine::Size contentSizeOf(const engine::Node* node) {
  return node != nullptr ? node->getContentSize() : engine::Size::ZERO;
}

}  // namespace

void PEBaseScene::layout(const engine::Size& contentSize) {
  const engine::Size screen = getScreenSize();
  setContentSize(screen);
  backgroundLayer->setContentSize(screen);

  engine::Size rootSize = screen;
  // A 1000-point screen with an 800-point column puts the root at x = 100; a 600-point screen gets
  // a 600-point root at 0.
  if (screen.width > kRootWidth) {
    rootSize.width = kRootWidth;
    rootLayer->setPosition((screen.width - kRootWidth) / 2, 0);
  } else {
    rootLayer->setPosition(0, 0);
  }
  // The size must be set before the placing below, since the record buttons and the status panel
  // read it back from the layer.
  rootLayer->setContentSize(rootSize);

  contentLayer->setContentSize(contentSize);
  // Content larger than the root gets a negative position and spills over equally on both sides.
  contentLayer->setPosition((rootSize.width - contentSize.width) / 2, (rootSize.height - contentSize.height) / 2);

  const float w = rootSize.width;
  const float h = rootSize.height;
  // Each button goes to its slot and then toward the window's edge.
  auto place = [this](PEButton* button, const engine::Vec2& slot) {
    // Buttons not created yet are accepted here, so most calls below need no check. Hint, like and
    // back are tested first because their slots are computed from their own size.
    if (button == nullptr) return engine::Vec2::ZERO;
    button->setPosition(slot);
    const engine::Vec2 shift = placeButton(button);
    button->homePosition = button->getPosition();
    return shift;
  };
  auto corner = [w, h](const PEButton* button) {
    const engine::Size s = button->getContentSize();
    // The button's box touches the top right corner: at 60 × 60 its centre is 30 points in from
    // both edges.
    return engine::Vec2(w - s.width / 2, h - s.height / 2);
  };

  if (hintButton != nullptr) place(hintButton, corner(hintButton));
  if (likeButton != nullptr) place(likeButton, corner(likeButton));
  if (backButton != nullptr) {
    const engine::Size s = backButton->getContentSize();
    const engine::Vec2 shift = place(backButton, engine::Vec2(s.width / 2, s.height / 2));
    if (shift.x < 0) backButton->touchMargin = -shift.x;
  }
  if (playButton != nullptr) {
    playButton->setPosition(w - 40, 40);
    engine::Vec2 cornerOffset;
    placeButton(playButton, &cornerOffset);
    playButtonCornerShift = cornerOffset.x;
    playButton->homePosition = playButton->getPosition();
  }
  // Must follow the play button, whose fresh corner shift it reads.
  layoutScrapButtons();
  place(stopButton, engine::Vec2(w - 40, 40));
  place(stepButton, engine::Vec2(w - 40, 200));
  place(resumeButton, engine::Vec2(w - 40, 120));
  placeScreenRecordButtons();
  place(closeButton, engine::Vec2(w - 30, h - 30));
  if (statusPanel != nullptr) placeStatusPanel();
  place(languageButton, engine::Vec2(w - 24, 24));
  for (PEButton* cloud : {cloudOnButton, cloudOffButton}) {
    if (cloud == nullptr) continue;
    // A hidden cloud icon stays hidden; which one shows is the setting's.
    const float parkedY = cloud->getPositionY();
    place(cloud, engine::Vec2(w - 60, 24));
    // Only the height goes back; x and homePosition already belong to the new slot.
    if (parkedY < 0) cloud->setPositionY(parkedY);
  }
  place(tuningButton, engine::Vec2(w - 24, 60));
}

engine::Vec2 PEBaseScene::screenRecordSlot() const {
  const engine::Size root = contentSizeOf(rootLayer);
  const PEButton* above = hintButton != nullptr ? hintButton : likeButton;
  // The slot lies below the hint button, or below like if there is no hint. In an 800 × 600 root
  // with a 60-point button above, it is (776, 516); with neither, the height is zero and y is 576.
  return {root.width - 24, root.height - 24 - contentSizeOf(above).height};
}

void PEBaseScene::placeScreenRecordButtons() {
  for (PEButton* button : {screenRecordStartButton, screenRecordStopButton}) {
    if (button == nullptr) continue;
    button->setPosition(screenRecordSlot());
    placeButton(button);
    button->homePosition = button->getPosition();
  }
}

void PEBaseScene::placeStatusPanel() {
  statusPanel->setPosition(10, rootLayer->getContentSize().height);
  // The panel is moved only for display corners and, unlike the buttons, stays inside the column
  // on a wide window. A move down is stored as a positive shift.
  const engine::Vec2 offset = getDisplayCornerOffset(rootLayer, statusPanel->getBoundingBox(), areButtonsAtTop());
  statusPanel->setPosition(statusPanel->getPosition() + offset);
  statusPanelCornerShift = -offset.y;
}

// Expects the button on its column slot, because the push starts from where it stands; a second
// call without resetting the position could move it further. Returns the horizontal push alone,
// while the corner offset goes to the optional out parameter.
engine::Vec2 PEBaseScene::placeButton(engine::Node* button, engine::Vec2* cornerOffset) {
  if (cornerOffset != nullptr) *cornerOffset = engine::Vec2::ZERO;
  if (button == nullptr) return engine::Vec2::ZERO;
  const float rx = std::max(0.0f, rootLayer->getPositionX());

  const engine::Rect box = button->getBoundingBox();
  engine::Node* from = button->getParent() != nullptr ? button->getParent() : contentLayer;
  // The box is taken through world space into the scene's coordinates, where the window's edges
  // are 0 and the content width.
  const engine::Vec2 a = convertToNodeSpace(from->convertToWorldSpace(engine::Vec2(box.getMinX(), box.getMinY())));
  const engine::Vec2 b = convertToNodeSpace(from->convertToWorldSpace(engine::Vec2(box.getMaxX(), box.getMaxY())));
  const float minX = std::min(a.x, b.x);
  const float maxX = std::max(a.x, b.x);
  const float sw = getContentSize().width;
  const bool left = (minX + maxX) / 2 < sw / 2;
  const float d = left ? minX : sw - maxX;
  // The push is the side margin, cut to the room left. With a margin of 100, a button 105 points
  // from the edge moves 100, one 40 points away moves 40, and one already past the edge stays.
  float shift = d >= rx ? rx : (d >= 0 ? d : 0);
  if (left) shift = -shift;
  button->setPosition(button->getPosition() + engine::Vec2(shift, 0));

  const bool top = (a.y + b.y) / 2 >= getContentSize().height / 2;
  // The box is read again because the push has just moved it.
  const engine::Vec2 offset = getDisplayCornerOffset(button->getParent(), button->getBoundingBox(), top);
  button->setPosition(button->getPosition() + offset);
  if (cornerOffset != nullptr) *cornerOffset = offset;
  return {shift, 0};
}

engine::Vec2 PEBaseScene::getDisplayCornerOffset(engine::Node* /*node*/, const engine::Rect& /*rect*/,
                                                 bool /*topEdge*/) {
  // Desktop displays have square corners: nothing is ever in the way.
  return engine::Vec2::ZERO;
}

void PEBaseScene::avoidDisplayCorners(engine::Node* node, engine::Node* reference) {
  if (node == nullptr) return;
  // The reference defaults to the parent; a node with neither is left where it is.
  if (reference == nullptr) reference = node->getParent();
  if (reference == nullptr) return;
  // The edge to keep clear is the one nearer the node's centre.
  PEBaseScene* host = nullptr;
  // Climbs from the reference to the nearest base scene, whose height decides between top and
  // bottom. If none is found, the top edge is assumed.
  for (engine::Node* up = reference; up != nullptr && host == nullptr; up = up->getParent()) {
    host = dynamic_cast<PEBaseScene*>(up);
  }
  bool top = true;
  if (host != nullptr && node->getParent() != nullptr) {
    const engine::Rect box = node->getBoundingBox();
    const engine::Vec2 centre =
        host->convertToNodeSpace(node->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY())));
    top = centre.y >= host->getContentSize().height / 2;
  }
  const engine::Vec2 offset = getDisplayCornerOffset(reference, node->getBoundingBox(), top);
  node->setPosition(node->getPosition() + offset);
}
