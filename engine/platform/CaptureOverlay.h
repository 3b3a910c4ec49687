// Draws the capture window and the hint player over every scene, inside the
// application's own window, and turns clicks on their buttons into the
// controllers' actions. Set it as the director's notification node; it reads
// the controllers' state each time it is drawn, and asks for the frames to be
// drawn while one of its windows shows.
#pragma once

#include <functional>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/math/Rect.h"
#include "platform/RgbaImage.h"

namespace engine {

class Label;
class LayerColor;
class Sprite;
class Texture2D;
class EventListenerTouchOneByOne;

class CaptureOverlay : public Node {
 public:
  static CaptureOverlay* create();

  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
  void update(float delta) override;

  // Follows the controllers' state now; drawing does this too.
  void refresh();
  // A click at a point of the window (points, origin bottom left); true when an
  // overlay was shown and took it.
  bool click(const Vec2& location);
  // The areas a click acts on now, in window points (origin bottom left):
  // the hint player's buttons while it is open, else the capture window's;
  // none while neither is shown.
  std::vector<Rect> hitAreas();

  ~CaptureOverlay() override;

 private:
  struct Hit {
    Rect area;
    std::function<void()> action;
  };

  bool init() override;
  void refreshCamera(const Size& window);
  void refreshHints(const Size& window);
  LayerColor* box(Node* parent);
  // Shows the picture in the sprite, fitted into the area with its aspect kept.
  void showPicture(Sprite* sprite, Texture2D*& texture, const platform::RgbaImage& picture, const Rect& area,
                   bool mirrored);

  Node* _cameraLayer = nullptr;
  LayerColor* _cameraBackdrop = nullptr;
  Sprite* _preview = nullptr;
  Texture2D* _previewTexture = nullptr;
  std::vector<LayerColor*> _cameraButtons;
  LayerColor* _cameraClose = nullptr;

  Node* _hintLayer = nullptr;
  LayerColor* _hintBackground = nullptr;
  Sprite* _hintPicture = nullptr;
  Texture2D* _hintTexture = nullptr;
  // A numbered button: its picture, off or on, and the entry's number on it.
  struct IndexButton {
    Sprite* sprite = nullptr;
    Label* number = nullptr;
    bool on = false;
  };
  std::vector<IndexButton> _indexButtons;
  Sprite* _nextButton = nullptr;
  Sprite* _prevButton = nullptr;
  Sprite* _hintClose = nullptr;

  std::vector<Hit> _cameraHits;
  std::vector<Hit> _hintHits;
  EventListenerTouchOneByOne* _touches = nullptr;
  bool _shownAtLastUpdate = false;
};

}  // namespace engine
