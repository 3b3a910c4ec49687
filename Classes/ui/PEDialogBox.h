// The application's modal box: a half-transparent black layer over the view
// with a framed panel in its middle. The panel has an optional green title
// bar, an optional message, a content layer for the box's user and optional
// close, info and stop buttons. Every open box is listed so that a change of
// the window size can lay all of them out again.
//
// The parent the box is added to owns it. Dismissing keeps the box alive until
// the end of the frame, because the button callbacks that dismiss it are still
// running inside it.
#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/2d/Layer.h"
#include "engine/2d/MenuItem.h"
#include "ui/DialogMenuItem.h"

namespace engine {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Label;
class LayerColor;
namespace ui {
class Scale9Sprite;
}  // namespace ui
}  // namespace engine
class PEButton;
class PEMenu;

class PEDialogBox : public engine::Layer {
 public:
  // The parent owns the returned box; the caller holds no reference.
  static PEDialogBox* create(engine::Layer* parent, void* owner, const engine::Size& frameSize,
                             const std::string& title, const std::string& message, float titleFontSize,
                             float messageFontSize, float margin);
  // Null when the menu has no items.
  static PEDialogBox* createMenu(engine::Layer* parent, void* owner, const std::string& title,
                                 const std::string& message, const std::vector<DialogMenuItem>& items,
                                 const engine::MenuItem::Callback& callback, int columns, const engine::Size& itemSize);
  static PEDialogBox* createPopupMenu(engine::Layer* parent, void* owner, const std::vector<DialogMenuItem>& items,
                                      const engine::MenuItem::Callback& callback, int columns,
                                      const engine::Size& itemSize);
  // Lays out every open box again for the view's new design size.
  static void resizeAll(const engine::Size& viewSize);
  // Dismisses the most recently opened box still open, if any.
  static void dismissLatest(float duration);
  // Keeps a pointer to a box from outliving the box: when the box it points
  // at is dismissed (by anyone) or freed (with its parent, undismissed), the
  // pointer becomes null and then forgotten runs (it forgets what belonged to
  // the box, and opens or dismisses nothing). The holder unwatches the
  // pointer before it goes. Main thread only.
  static void watchPointer(PEDialogBox** pointer, std::function<void()> forgotten = nullptr);
  static void unwatchPointer(PEDialogBox** pointer);

  ~PEDialogBox() override;

  // A size of 0 or less removes the close button.
  void setCloseButton(float size);
  void setInfoButton(const std::function<void()>& callback, float size);
  void setStopButton(const std::function<void()>& callback);
  void startAnimateTexts(const std::vector<std::string>& texts, float interval);
  void stopAnimateTexts();
  void setBoxSize(const engine::Size& size);
  // Fades out over the duration (at once for 0 or less) and leaves the parent.
  void dismiss(float duration);
  virtual void onViewResized(const engine::Size& viewSize);
  void setTitle(const std::string& text);
  void setMessage(const std::string& text);
  void setFrameOpacity(uint8_t opacity);

  engine::Layer* parentLayer = nullptr;
  // Whoever opened the box; the box never reads it.
  void* owner = nullptr;
  engine::LayerColor* dimLayer = nullptr;
  engine::Layer* frameLayer = nullptr;
  engine::ui::Scale9Sprite* titleFrame = nullptr;
  engine::ui::Scale9Sprite* bodyFrame = nullptr;
  engine::Layer* contentLayer = nullptr;
  engine::Label* titleLabel = nullptr;
  engine::Label* messageLabel = nullptr;
  float margin = 0;
  // True: a touch outside the panel does not close the box.
  bool modal = false;
  // What the touch-began handler answers: true claims every touch reaching it.
  bool swallowTouches = false;
  std::function<void()> onDismiss;
  int animatedTextIndex = 0;
  std::vector<std::string> animatedTexts;
  PEButton* closeButton = nullptr;
  std::function<void()> onInfo;
  PEButton* infoButton = nullptr;
  std::function<void()> onStop;
  PEButton* stopButton = nullptr;
  PEMenu* menu = nullptr;
  engine::EventListenerTouchOneByOne* touchListener = nullptr;
  engine::EventListenerKeyboard* keyboardListener = nullptr;

  // The open boxes in creation order; the last one is the most recent.
  static std::vector<PEDialogBox*> openDialogBoxes;
  static std::mutex openDialogBoxesMutex;

 protected:
  PEDialogBox() = default;
  bool init(engine::Layer* parent, void* owner, const engine::Rect& frame, const std::string& title,
            const std::string& message, float titleFontSize, float messageFontSize, float margin);

 private:
  bool onTouchBegan_(engine::Touch* touch, engine::Event* event);
  void removeFromList();
  // Nulls every watched pointer to this box.
  void forgetPointers();
  // The y of the buttons in the title row, or near the top without a title.
  float buttonRowY(float buttonHeight) const;
};
