// The layer every screen of the application is built on.
//
// A screen is an engine scene whose child at index 1 (index 0 is the scene's
// default camera) is a PEBaseScene. It holds three layers: a background the
// size of the window, a root column at most 800 design points wide and centred,
// which carries the standard buttons and the dialogs, and the content layer of
// the screen's own nodes. It does the per-frame housekeeping (native messages,
// the touch consumer, the script objects' pool), lays itself out again when the
// window is resized or the screen is entered again, and hands over to a next
// scene. Its implementation is spread over PEBaseScene*.cpp by topic: the core,
// the layout, the standard buttons, the small services and the role gesture.
// Main thread only, except reloadInEngineThread.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/2d/Layer.h"
#include "engine/base/Color.h"
#include "engine/math/Rect.h"
#include "ui/DialogMenuItem.h"
#include "ui/PEDialogHelper.h"

namespace engine {
class Event;
class EventListenerCustom;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Label;
class LayerColor;
class RenderTexture;
class Scene;
class Touch;
}  // namespace engine
class PEButton;
class PEDialogBox;
class PEInputBox;

class PEBaseScene : public engine::Layer, public PEDialogHelper {
 public:
  // Where hidden standard buttons are parked.
  static constexpr float kParkedY = -1000.0f;
  // The widest the root column gets, in design points.
  static constexpr float kRootWidth = 800.0f;
  // The tags of the like button's two icons.
  static constexpr int kLikeOnIconTag = 1334;
  static constexpr int kLikeOffIconTag = 1335;
  // The tag of the screen-recording button's pulse.
  static constexpr int kRecordPulseActionTag = 1336;
  // The quadrants (1 top left, 2 top right, 3 bottom left, 4 bottom right) to
  // tap in this order to unlock the hidden role menu.
  static const std::array<int, 16> kUnlockSequence;

  // The base scene of the running scene, or null.
  static PEBaseScene* getRunningBaseScene();
  // True once the scene has a hint-movie, like or screen-recording button: the
  // top right corner is taken.
  bool hasCornerButtons() const {
    return hintButton != nullptr || likeButton != nullptr || screenRecordStartButton != nullptr;
  }
  // The base scene of that scene, or null.
  static PEBaseScene* fromScene(engine::Scene* scene);
  // A new scene holding the initialised layer as its base scene; null for a
  // null layer. The scene holds the only reference on the layer.
  static engine::Scene* createScene(PEBaseScene* layer);
  // Makes the sprite sheet of the current resource scale factor the loaded one.
  static void loadSpriteSheet();
  // Starts parsing the sheet of the given resource scale factor and decoding
  // its texture on threads of their own, so that loading it later only waits
  // for the rest.
  static void preloadSpriteSheet(float resourceScaleFactor);
  // The window's size in design points: the GL view's design resolution, or
  // the design size without a view.
  static engine::Size getScreenSize();

  PEBaseScene() = default;
  ~PEBaseScene() override;

  bool init() override;
  // The size is the content layer's; zero means the root layer's size.
  virtual bool init(const engine::Size& size);
  void update(float delta) override;
  void onEnter() override;

  // ---- The screen's hooks, in the order screens override them. ----
  virtual std::string getClassName() { return "PEBaseScene"; }
  virtual std::string getTitle();
  virtual void reload() {}
  virtual void onOpenUrl() {}
  virtual void onParentalControlChanged() {}
  virtual void relayout() { layoutForDesignSize(); }
  void layoutForDesignSize();
  void layoutForFrameSize();
  void layoutForRootSize();
  virtual void layout(const engine::Size& contentSize);
  engine::Layer* getRootLayer() override { return rootLayer; }
  engine::Layer* getContentLayer() override { return contentLayer; }
  virtual void onUnlock();
  virtual engine::Layer* createBackgroundLayer();
  virtual engine::Layer* createRootLayer();
  virtual engine::Layer* createContentLayer();
  virtual engine::Color4B getBackgroundColor() { return getRootColor(); }
  virtual engine::Color4B getRootColor() { return {255, 255, 255, 255}; }
  virtual engine::Color4B getContentColor() { return {0, 0, 0, 0}; }
  virtual engine::Color3B getButtonColor() { return {80, 80, 80}; }
  virtual float getCornerMargin() { return 0; }
  virtual bool shouldAvoidDisplayCorners() { return false; }
  virtual bool areButtonsAtTop() { return true; }
  // What the language, cloud and tuning buttons open: the pop-up of the
  // languages in "text/languages.json", the "Network Settings" form and the
  // "Tuning" form. Choosing a language, or OK in the tuning form, reloads the
  // screen.
  virtual void showLanguageMenu();
  virtual void showCloudMenu();
  virtual void showTuningMenu();
  // The settings screen's "Volume" and "Font" forms; OK reloads the screen.
  void showVolumeMenu();
  void showFontMenu();
  // The language menu's entries: each entry of the JSON array that is an
  // array of at least a label and a language number.
  static std::vector<DialogMenuItem> readLanguageItems(const std::string& text);
  // The installed fonts the font list offers: fontFamiliesSource when set
  // (tests), else the platform's.
  static std::vector<std::string> getFontFamilies();
  inline static std::function<std::vector<std::string>()> fontFamiliesSource;

  // ---- Next scene. ----
  void setNextScene(engine::Scene* scene);
  engine::Scene* getNextScene() const { return nextScene; }
  // Replaces the running scene with the stored next scene; false without one.
  bool replaceWithNextScene();
  // Calls reload on the main thread at its next update; callable from any thread.
  void reloadInEngineThread();

  // ---- Layout. ----
  // Moves a button (or any node kept at a side, such as a label) at a side of
  // the root column out toward the window's edge by as much as the root
  // column is inset, and returns that shift. The display-corner offset goes
  // to `cornerOffset` when given.
  engine::Vec2 placeButton(engine::Node* button, engine::Vec2* cornerOffset = nullptr);
  // The offset that keeps a rectangle clear of rounded display corners; this
  // platform has none, so it is always zero.
  static engine::Vec2 getDisplayCornerOffset(engine::Node* node, const engine::Rect& rect, bool topEdge);
  static void avoidDisplayCorners(engine::Node* node, engine::Node* reference = nullptr);

  // ---- Standard buttons. ----
  // Escape and the back button run the action; an empty action keeps the one
  // stored. A null button means the standard back button.
  bool initBackButton(const std::function<void()>& action, PEButton* button = nullptr);
  bool initCloseButton();
  bool createHintButton();
  bool createPlayAreaButtons();
  bool createScrapButtons();
  bool initLanguageButton();
  bool initCloudButtons();
  bool initTuningButton();
  bool createScreenRecordButtons();
  PEButton* createScreenRecordButton(const std::string& imageName, const std::string& caption,
                                     const engine::Color3B& captionColor);
  bool createLikeButton();
  bool createStatusPanel(const std::string& iconName);

  PEButton* getBackButton();
  // The back button, or null on a screen that has none (getBackButton makes one).
  PEButton* existingBackButton() const { return backButton; }
  PEButton* getCloseButton() const { return closeButton; }
  PEButton* getHintButton();
  PEButton* getPlayButton();
  PEButton* getStopButton();
  PEButton* getStepButton();
  PEButton* getResumeButton();
  PEButton* getScrapButton();
  PEButton* getBuildButton();
  PEButton* getLikeButton();
  PEButton* getScreenRecordStartButton();
  PEButton* getScreenRecordStopButton();
  PEButton* getLanguageButton() const { return languageButton; }
  PEButton* getCloudOnButton() const { return cloudOnButton; }
  PEButton* getCloudOffButton() const { return cloudOffButton; }
  PEButton* getTuningButton() const { return tuningButton; }
  engine::LayerColor* getStatusPanel() const { return statusPanel; }

  void setHintButtonVisible(bool visible);
  void setPlaying(bool running);
  void layoutScrapButtons();
  void setScrapButtonsVisible(bool visible);
  void refreshCloudButtons();

  // ---- Services. ----
  // Renders this layer into a render texture at the next frame and hands it
  // to the callback; a call while one is pending is dropped.
  void capture(const std::function<void(engine::RenderTexture*)>& callback);
  bool isCapturePending() const { return static_cast<bool>(captureCallback); }
  // The node's box cut to the aspect ratio, relative to the layer's centre.
  static engine::Rect getCropRect(engine::Node* layer, engine::Node* node, float aspect);
  // A speech bubble on the node that fades and leaves by itself after 5.8 s.
  engine::Node* showSpeechLayer(engine::Node* node, const std::string& text, int fontSize);
  void setStatusTitle(const std::string& text);
  void setStatusNumber(int number);
  void setStatusText(const std::string& text);
  engine::Label* getStatusTitleLabel() const { return statusTitleLabel; }
  engine::Label* getStatusNumberLabel() const { return statusNumberLabel; }
  engine::Node* getStatusIcon() const { return statusIcon; }
  void setBackButtonVisible(bool visible);
  void setLikeButtonVisible(bool visible);
  void setLiked(bool liked);
  void setScreenRecordButtonsVisible(bool visible);
  void setScreenRecording(bool recording);
  bool isScreenRecording() const { return screenRecording; }

  // ---- Hidden role gesture. ----
  bool onUnlockTouchBegan(engine::Touch* touch, engine::Event* event);
  // The quadrant of a point of the content layer; the centre lines count as
  // right and top.
  static int unlockQuadrant(const engine::Vec2& point, const engine::Size& size);
  const std::vector<int>& getUnlockTaps() const { return unlockTaps; }

  // Set by the screens that offer the role gesture, in their init.
  bool unlockGestureEnabled = false;

 protected:
  // Shows a standard button at its home position, or parks it.
  static void showButton(PEButton* button, bool shown);
  // Adds a created standard button to the root layer at its first position.
  void addStandardButton(PEButton* button, int zOrder, const engine::Vec2& position);
  void placeStatusPanel();
  void placeScreenRecordButtons();
  engine::Vec2 screenRecordSlot() const;

  engine::Layer* backgroundLayer = nullptr;
  engine::Layer* rootLayer = nullptr;
  engine::Layer* contentLayer = nullptr;
  engine::LayerColor* statusPanel = nullptr;
  std::vector<int> unlockTaps;

  PEButton* backButton = nullptr;
  PEButton* closeButton = nullptr;
  PEButton* playButton = nullptr;
  PEButton* stopButton = nullptr;
  PEButton* stepButton = nullptr;
  PEButton* resumeButton = nullptr;
  PEButton* scrapButton = nullptr;
  PEButton* buildButton = nullptr;
  PEButton* hintButton = nullptr;
  PEButton* likeButton = nullptr;
  PEButton* screenRecordStartButton = nullptr;
  PEButton* screenRecordStopButton = nullptr;
  PEButton* languageButton = nullptr;
  PEButton* cloudOnButton = nullptr;
  PEButton* cloudOffButton = nullptr;
  PEButton* tuningButton = nullptr;

  engine::Label* statusTitleLabel = nullptr;
  engine::Node* statusFirstBar = nullptr;
  engine::Node* statusIcon = nullptr;
  engine::Label* statusNumberLabel = nullptr;
  engine::Node* statusSecondBar = nullptr;

  std::function<void()> backAction;
  engine::Scene* nextScene = nullptr;
  bool screenRecording = false;
  // Seconds of the application clock; 0 while no sequence runs.
  int64_t unlockStartTime = 0;

  engine::EventListenerTouchOneByOne* unlockListener = nullptr;
  engine::EventListenerKeyboard* backKeyListener = nullptr;
  engine::EventListenerCustom* captureListener = nullptr;
  engine::EventListenerCustom* resizeListener = nullptr;
  std::function<void(engine::RenderTexture*)> captureCallback;
  int entryCount = 0;
  float statusPanelCornerShift = 0;
  float playButtonCornerShift = 0;

 private:
  void runCapture();
  // The font form's list: built behind the loading dialog, then shown under the value box.
  void openFontList(PEDialogBox* box, PEInputBox* value);
  void showFontRows(PEDialogBox* box, PEInputBox* value);
};
