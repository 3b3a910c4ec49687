/*
 * Draws the camera window and the hint player above the scene and turns clicks into calls on their
 * controllers. The controllers own the state; refresh() copies it into the nodes before each
 * visit, each click and each hitAreas() call. The same pass rebuilds the lists of clickable
 * rectangles, so what is shown and what reacts come from the same numbers. Camera rectangles are
 * in window coordinates, hint rectangles in the hint layer's own, which may be scaled.
 */
#include "engine/platform/CaptureOverlay.h"

#include <algorithm>

#include "engine/2d/Label.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/SceneChanges.h"
#include "engine/base/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "platform/CameraViewController.h"
#include "platform/MediaController.h"

namespace engine {
namespace {

// The camera buttons in bar order, with the colour each is drawn in.
struct CameraButtonLook {
  // Member pointers let one loop lay out every camera button: state reads the button's hidden and
  // enabled flags, action is what a click calls.
  const platform::CameraViewController::Button& (platform::CameraViewController::*state)() const;
  void (platform::CameraViewController::*action)();
  Color3B colour;
};

// The order matters: init() makes one box per entry and refreshCamera() pairs boxes and entries by
// index.
const CameraButtonLook kCameraButtons[] = {
    {&platform::CameraViewController::recordButton, &platform::CameraViewController::onRecord,
     Color3B(220, 40, 40)},
    {&platform::CameraViewController::stopButton, &platform::CameraViewController::onStop,
     Color3B(240, 240, 240)},
    {&platform::CameraViewController::stillButton, &platform::CameraViewController::onStill,
     Color3B(200, 200, 200)},
    {&platform::CameraViewController::flipButton, &platform::CameraViewController::onFlip,
     Color3B(60, 120, 220)},
};

// The hint player's background colour.
const Color3B kHintGreen(2, 182, 135);
// The hint player's control images, resources of the application, and the
// colour of an entry's number on a numbered button, off and on.
constexpr const char* kIndexOffImage = "hints/btn_movie_unselected.png";
constexpr const char* kIndexOnImage = "hints/btn_movie_selected.png";
constexpr const char* kNextImage = "hints/btn_next.png";
constexpr const char* kPrevImage = "hints/btn_prev.png";
constexpr const char* kCloseImage = "hints/btn_close.png";
const Color3B kNumberOff(30, 40, 34);
const Color3B kNumberOn(255, 255, 255);
// The numbers' size against their button's height.
constexpr float kNumberSize = 0.5f;

// Converts the controller's rectangle type to the engine's.
Rect rectOf(const platform::MediaController::Rect& rect) {
  return Rect(rect.x, rect.y, rect.width, rect.height);
}

void place(LayerColor* box, const Rect& area) {
  box->setPosition(area.origin);
  box->setContentSize(area.size);
}

// The sprite stretched over the area.
void fit(Sprite* sprite, const Rect& area) {
  // Width and height are scaled separately, so the proportions are not kept: a 40 x 20 image in an
  // 80 x 80 area gets the scales 2 and 4. An empty sprite is left alone, as the division needs a
  // real size.
  const Size size = sprite->getContentSize();
  if (size.width <= 0 || size.height <= 0) return;
  sprite->setScale(area.size.width / size.width, area.size.height / size.height);
  sprite->setPosition(Vec2(area.getMidX(), area.getMidY()));
}

// A sprite of the image file; a plain grey square where the file is missing
// (an installation without the application's resources).
Sprite* control(Node* parent, const std::string& file) {
  Sprite* sprite = FileUtils::getInstance()->isFileExist(file) ? Sprite::create(file) : nullptr;
  if (sprite == nullptr) {
    sprite = Sprite::create();
    // A size of 1 x 1 lets fit() stretch the square like any image; its scale then equals the
    // area's size.
    sprite->setTextureRect(Rect(0, 0, 1, 1));
    sprite->setColor(Color3B(180, 180, 180));
  }
  parent->addChild(sprite);
  return sprite;
}

}  // namespace

// The overlay comes back autoreleased, so the caller must add it to a parent or retain it to keep
// it.
CaptureOverlay* CaptureOverlay::create() {
  auto* overlay = new CaptureOverlay();
  if (overlay->init()) {
    overlay->autorelease();
    return overlay;
  }
  delete overlay;
  return nullptr;
}

CaptureOverlay::~CaptureOverlay() {
  // The listener's callbacks hold this object's address, so it must leave the dispatcher before
  // the overlay is gone. It is null when init() stopped early.
  if (_touches != nullptr) {
    Director::getInstance()->getEventDispatcher()->removeEventListener(_touches);
    _touches->release();
  }
  if (_previewTexture != nullptr) _previewTexture->release();
  if (_hintTexture != nullptr) _hintTexture->release();
}

bool CaptureOverlay::init() {
  if (!Node::init()) return false;
  _cameraLayer = Node::create();
  addChild(_cameraLayer);
  _cameraBackdrop = LayerColor::create(Color4B(0, 0, 0, 200));
  _cameraLayer->addChild(_cameraBackdrop);
  _preview = Sprite::create();
  _cameraLayer->addChild(_preview);
  for (const CameraButtonLook& look : kCameraButtons) {
    LayerColor* button = box(_cameraLayer);
    button->setColor(look.colour);
    _cameraButtons.push_back(button);
  }
  _cameraClose = box(_cameraLayer);

  _hintLayer = Node::create();
  addChild(_hintLayer);
  _hintBackground = box(_hintLayer);
  _hintBackground->setColor(kHintGreen);
  _hintPicture = Sprite::create();
  _hintLayer->addChild(_hintPicture);
  _nextButton = control(_hintLayer, kNextImage);
  _prevButton = control(_hintLayer, kPrevImage);
  _hintClose = control(_hintLayer, kCloseImage);

  // Clicks reach the overlay before any scene while one of its windows is shown.
  _touches = EventListenerTouchOneByOne::create();
  // The overlay's own reference, given back in the destructor.
  _touches->retain();
  _touches->setSwallowTouches(true);
  // A true answer claims the touch and, with swallowing on, keeps it from the listeners behind.
  // While neither window is shown the answer is false and the scene gets its clicks as usual.
  _touches->onTouchBegan = [this](Touch*, Event*) {
    return platform::CameraViewController::sharedInstance().isWindowShown() ||
           platform::MediaController::sharedInstance().isOpen();
  };
  // Buttons act on release, at the place where the touch ends, not where it began.
  _touches->onTouchEnded = [this](Touch* touch, Event*) { click(touch->getLocation()); };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_touches, -1000);
  refresh();
  scheduleUpdate();
  return true;
}

// The size of 1 x 1 is a start value; place() sets the real one at each refresh.
LayerColor* CaptureOverlay::box(Node* parent) {
  LayerColor* layer = LayerColor::create(Color4B(180, 180, 180, 255), 1, 1);
  parent->addChild(layer);
  return layer;
}

void CaptureOverlay::update(float /*delta*/) {
  // The controllers are followed in the visit, and a scene is visited only
  // after a change: while either window shows (its picture moves on) and
  // once after both closed, every frame counts as one.
  const bool shown = platform::CameraViewController::sharedInstance().isWindowShown() ||
                     platform::MediaController::sharedInstance().isOpen();
  // The frame after closing still counts, so that the windows vanish from the screen: shown,
  // shown, closed, closed notes a change three times and then stops.
  if (shown || _shownAtLastUpdate) noteSceneChanged();
  _shownAtLastUpdate = shown;
}

// Refreshing before the children are visited makes this frame show the controllers' present state.
void CaptureOverlay::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  refresh();
  Node::visit(renderer, parentTransform, parentFlags);
}

void CaptureOverlay::refresh() {
  const Size window = Director::getInstance()->getWinSize();
  refreshCamera(window);
  refreshHints(window);
}

// Shows the picture centred in the area with its proportions kept. The texture parameter refers to
// the caller's member, so a new texture replaces the old one there; the reference it holds is
// released by the next replacement or by the destructor.
void CaptureOverlay::showPicture(Sprite* sprite, Texture2D*& texture, const platform::RgbaImage& picture,
                                 const Rect& area, bool mirrored) {
  if (picture.empty() || area.size.width <= 0 || area.size.height <= 0) {
    sprite->setVisible(false);
    return;
  }
  // A picture of unchanged size, the usual case for a running preview, only overwrites the pixels
  // of the texture the sprite already uses.
  const bool sameSize = texture != nullptr && texture->getPixelsWide() == picture.width &&
                        texture->getPixelsHigh() == picture.height;
  if (sameSize) {
    texture->updateWithData(const_cast<uint8_t*>(picture.pixels.data()), 0, 0, picture.width, picture.height);
  } else {
    // The new texture stays local until its set-up succeeds; after a failure the member still
    // holds the former one and the sprite is hidden.
    auto* fresh = new Texture2D();
    if (!fresh->initWithData(picture.pixels.data(), static_cast<int64_t>(picture.pixels.size()),
                             backend::PixelFormat::RGBA8888, backend::PixelFormat::RGBA8888, picture.width,
                             picture.height,
                             Size(static_cast<float>(picture.width), static_cast<float>(picture.height)))) {
      fresh->release();
      sprite->setVisible(false);
      return;
    }
    if (texture != nullptr) texture->release();
    texture = fresh;
    sprite->setTexture(texture);
    // The sprite's rectangle must follow the new size, or it would show a part cut to the old one.
    sprite->setTextureRect(Rect(0, 0, static_cast<float>(picture.width), static_cast<float>(picture.height)));
  }
  // The smaller ratio makes the whole picture fit: 640 x 480 in an area of 900 x 459 gives
  // min(1.406, 0.956), so it is drawn 612 x 459 with free strips at both sides.
  const float scale = std::min(area.size.width / static_cast<float>(picture.width),
                               area.size.height / static_cast<float>(picture.height));
  sprite->setVisible(true);
  sprite->setScale(scale);
  sprite->setFlippedX(mirrored);
  sprite->setPosition(Vec2(area.getMidX(), area.getMidY()));
}

void CaptureOverlay::refreshCamera(const Size& window) {
  auto& camera = platform::CameraViewController::sharedInstance();
  // Cleared before the visibility test, so a closed window leaves nothing to click.
  _cameraHits.clear();
  _cameraLayer->setVisible(camera.isWindowShown());
  if (!camera.isWindowShown()) {
    // The picture is dropped with the window, so a new request never shows an old frame.
    _preview->setVisible(false);
    return;
  }
  _cameraBackdrop->setContentSize(window);
  // The panel leaves 5% of the window free on each side, and its lowest 15% is the button bar. A
  // window of 1000 x 600 gives a panel at (50, 30) of 900 x 540, a bar 81 high and a preview area
  // of 900 x 459 above it.
  const Rect panel(window.width * 0.05f, window.height * 0.05f, window.width * 0.9f, window.height * 0.9f);
  const float bar = panel.size.height * 0.15f;
  showPicture(_preview, _previewTexture, camera.preview(),
              Rect(panel.origin.x, panel.origin.y + bar, panel.size.width, panel.size.height - bar),
              camera.isPreviewMirrored());
  const float side = bar * 0.8f;
  // Each button is centred in an equal slot. With four buttons on a panel 900 wide the step is
  // 225, and the first centre lies 112.5 from the panel's left edge. Hidden buttons keep their
  // slot, so the others do not move.
  const float step = panel.size.width / static_cast<float>(_cameraButtons.size());
  for (size_t i = 0; i < _cameraButtons.size(); ++i) {
    const CameraButtonLook& look = kCameraButtons[i];
    const auto& state = (camera.*look.state)();
    const Rect area(panel.origin.x + step * (static_cast<float>(i) + 0.5f) - side / 2,
                    panel.origin.y + bar * 0.1f, side, side);
    place(_cameraButtons[i], area);
    _cameraButtons[i]->setVisible(!state.hidden);
    _cameraButtons[i]->setOpacity(state.enabled ? 255 : 90);
    // A disabled button is drawn dimmed and gets no hit area: clicking it does nothing, but the
    // click still does not reach the scene.
    if (!state.hidden && state.enabled)
      _cameraHits.push_back(
          {area, [action = look.action] { (platform::CameraViewController::sharedInstance().*action)(); }});
  }
  const float closeSide = bar * 0.6f;
  const Rect close(panel.getMaxX() - closeSide, panel.getMaxY() - closeSide, closeSide, closeSide);
  place(_cameraClose, close);
  _cameraHits.push_back({close, [] { platform::CameraViewController::sharedInstance().windowWillClose(); }});
}

void CaptureOverlay::refreshHints(const Size& window) {
  auto& hints = platform::MediaController::sharedInstance();
  _hintHits.clear();
  _hintLayer->setVisible(hints.isOpen());
  if (!hints.isOpen()) {
    _hintPicture->setVisible(false);
    return;
  }
  // The player keeps its own size in points; a smaller window shows it reduced.
  const Rect frame = rectOf(hints.windowFrame());
  // The scale never exceeds 1. A frame of 800 x 500 in a window of 600 x 500 gets 0.75 and is
  // placed at (0, 62.5). Everything below is laid out in unscaled points.
  const float scale = std::min({1.0f, window.width / frame.size.width, window.height / frame.size.height});
  _hintLayer->setScale(scale);
  _hintLayer->setPosition(
      Vec2((window.width - frame.size.width * scale) / 2, (window.height - frame.size.height * scale) / 2));
  place(_hintBackground, Rect(0, 0, frame.size.width, frame.size.height));
  showPicture(_hintPicture, _hintTexture, hints.picture(), rectOf(hints.displayFrame()), false);

  const Rect strip = rectOf(hints.stripFrame());
  const auto& buttons = hints.indexButtons();
  // Buttons are added when the list grows and never removed; the surplus of a shorter list is
  // hidden in the loop below.
  while (_indexButtons.size() < buttons.size()) {
    IndexButton made;
    made.sprite = control(_hintLayer, kIndexOffImage);
    made.number = Label::createWithSystemFont("", "sans-serif", 14);
    _hintLayer->addChild(made.number);
    _indexButtons.push_back(made);
  }
  // Without the image file the sprites keep their grey square, as there is no texture to switch
  // to.
  const bool images = FileUtils::getInstance()->isFileExist(kIndexOnImage);
  for (size_t i = 0; i < _indexButtons.size(); ++i) {
    IndexButton& shown = _indexButtons[i];
    const bool used = i < buttons.size();
    shown.sprite->setVisible(used);
    shown.number->setVisible(used);
    if (!used) continue;
    const Rect area = rectOf(buttons[i].frame);
    // The button frames are relative to the strip, so its origin is added.
    const Rect placed(strip.origin.x + area.origin.x, strip.origin.y + area.origin.y, area.size.width,
                      area.size.height);
    if (images && shown.on != buttons[i].on)
      shown.sprite->setTexture(buttons[i].on ? kIndexOnImage : kIndexOffImage);
    shown.on = buttons[i].on;
    // Must follow the change of texture, because fit() measures the sprite's present content size.
    fit(shown.sprite, placed);
    if (shown.number->getString() != buttons[i].title) {
      shown.number->setSystemFontSize(placed.size.height * kNumberSize);
      shown.number->setString(buttons[i].title);
    }
    shown.number->setTextColor(Color4B(buttons[i].on ? kNumberOn : kNumberOff, 255));
    shown.number->setPosition(Vec2(placed.getMidX(), placed.getMidY()));
    // The tag is copied into the action, which therefore does not depend on the controller's
    // button list staying as it is.
    _hintHits.push_back({placed, [tag = buttons[i].tag] {
                           platform::MediaController::sharedInstance().pushIndexButton(tag);
                         }});
  }
  fit(_nextButton, rectOf(hints.nextButtonFrame()));
  fit(_prevButton, rectOf(hints.prevButtonFrame()));
  _hintHits.push_back({rectOf(hints.nextButtonFrame()),
                       [] { platform::MediaController::sharedInstance().pushNextButton(); }});
  _hintHits.push_back({rectOf(hints.prevButtonFrame()),
                       [] { platform::MediaController::sharedInstance().pushPrevButton(); }});
  // The top left corner, as y grows upwards: in a frame 500 high the button covers y from 470 to
  // 500.
  const Rect close(0, frame.size.height - 30, 30, 30);
  fit(_hintClose, close);
  _hintHits.push_back({close, [] { platform::MediaController::sharedInstance().windowWillClose(); }});
}

// Returns whether one of the windows took the click. Refreshing first matches the hit areas to the
// controllers even if they changed since the last visit.
bool CaptureOverlay::click(const Vec2& location) {
  refresh();
  // The hint player lies above the capture window when both are shown.
  if (platform::MediaController::sharedInstance().isOpen()) {
    // Undoes the layer's position and scale: with scale 0.75 at (0, 62.5), a click at (300, 250)
    // becomes (400, 250).
    const Vec2 inside = _hintLayer->convertToNodeSpace(location);
    for (const Hit& hit : _hintHits) {
      if (hit.area.containsPoint(inside)) {
        // The action is copied because running it may lead to a refresh, which clears the list and
        // would destroy the function while it runs. For the same reason the loop ends right after
        // the call.
        auto action = hit.action;
        action();
        break;
      }
    }
    // A click beside all buttons counts as taken too, so it does not fall through to the camera
    // window.
    return true;
  }
  if (platform::CameraViewController::sharedInstance().isWindowShown()) {
    for (const Hit& hit : _cameraHits) {
      if (hit.area.containsPoint(location)) {
        auto action = hit.action;
        action();
        break;
      }
    }
    return true;
  }
  return false;
}

// Gives the clickable rectangles in window coordinates, and only those of the window that click()
// would serve.
std::vector<Rect> CaptureOverlay::hitAreas() {
  refresh();
  std::vector<Rect> areas;
  if (platform::MediaController::sharedInstance().isOpen()) {
    for (const Hit& hit : _hintHits) {
      // Both corners are converted, so the size is scaled along with the position: at scale 0.75
      // the close button of 30 x 30 is reported as 22.5 x 22.5.
      const Vec2 from = _hintLayer->convertToWorldSpace(hit.area.origin);
      const Vec2 to = _hintLayer->convertToWorldSpace(Vec2(hit.area.getMaxX(), hit.area.getMaxY()));
      areas.emplace_back(from.x, from.y, to.x - from.x, to.y - from.y);
    }
  } else if (platform::CameraViewController::sharedInstance().isWindowShown()) {
    for (const Hit& hit : _cameraHits) areas.push_back(hit.area);
  }
  return areas;
}

}  // namespace engine
