// The program editor of the programming scene: one layer filling the scene's
// content layer with the stage, the column of the project's characters, the
// project name tab and the editor panel (button strip, block palette and
// scripts canvas). It owns the open project's handle, paths and options and
// runs its programs: Play, Stop, Step and Continue, tapped chains and
// characters dropped on the stage.
//
// At most one lives at a time behind a process-wide pointer, which the
// interpreter's built-ins, the stage and the blocks reach it through. Made with
// `create` and `init` it is the scene's; made with the plain constructor it is a
// headless editor without layout that tests and tools fill by hand. Its
// implementation is spread over PEProgramEditor*.cpp by theme: the core, the
// layout, and the run control. Main thread only, except the preload worker.
#pragma once

#include <picojson.h>

#include <array>
#include <cfloat>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "character_editor/PECharacterPickerLayerDelegate.h"
#include "editor/PEProgramHelper.h"
#include "engine/2d/Layer.h"
#include "engine/base/Color.h"
#include "engine/extension/ControlEvents.h"
#include "ui/PEButtonDelegate.h"
#include "ui/PEDialogHelper.h"
#include "ui/PEKeyboardDelegate.h"
#include "ui/PEScrollingLayerDelegate.h"

class PEBlock;
class PEBlockPickerLayer;
class PEButton;
class PECharacter;
class PECharacterPickerLayer;
class PEClippingLayer;
class PEDialogBox;
class PEImageResampler;
struct PEHistoryRecord;
class PEInstance;
class PEPoseImage;
class PEProcessor;
class PEProjectRef;
class PEScrollingLayer;
class PESelectBoxItem;
class PESound;
class PEStage;
class ProgrammingScene;
class PEObject;
namespace engine {
class FiniteTimeAction;
class Label;
class Ref;
class Scene;
class Touch;
namespace ui {
class Scale9Sprite;
}  // namespace ui
}  // namespace engine

class PEProgramEditor : public engine::Layer,
                        public PEScrollingLayerDelegate,
                        public PEButtonDelegate,
                        public PECharacterPickerLayerDelegate,
                        public PEDialogHelper,
                        public PEKeyboardDelegate,
                        public PEProgramHelper {
 public:
  // The editor that exists, or null.
  static PEProgramEditor* getInstance();

  // Becomes the editor; pose ids of the opened project count from 10,000,001.
  PEProgramEditor();
  // Forgets the pointer and empties the block size caches; an editor made by
  // `create` also clears the stage, the interpreter's managers and logs the
  // end of the visit.
  ~PEProgramEditor() override;
  PEProgramEditor(const PEProgramEditor&) = delete;
  PEProgramEditor& operator=(const PEProgramEditor&) = delete;

  // A delete button of a block (its user data) was tapped.
  void onButtonTapped(PEButton* button) override;

  // The character list holds one reference on each character.
  void addCharacter(PECharacter* character);
  const std::vector<PECharacter*>& getCharacters() const { return _characters; }
  // The character of that id in the list, or null.
  PECharacter* findCharacter(int32_t id) const;

  PECharacter* getCurrentCharacter() const { return _currentCharacter; }
  void setCurrentCharacter(PECharacter* character) { _currentCharacter = character; }

  // Projects by id, for the names of "@project:" values; not owned.
  std::map<int, PEProjectRef*>& getProjects() { return _projects; }

  // The project's cap on live instances ("maxInstances"), 100 unless set.
  int32_t maxInstances = 100;
  // The z order last given to an instance brought to the front.
  int32_t getTopZOrder() const { return _topZOrder; }
  // Stores and answers the new top z order.
  int32_t setTopZOrder(int32_t z);

  // How programs are running: stopped, started with Play, a tapped block, or an
  // event's listeners started while stopped.
  enum RunMode { RUN_STOPPED = 0, RUN_PLAY = 1, RUN_TAPPED_BLOCK = 2, RUN_EVENT_LISTENERS = 3 };
  int runMode = RUN_STOPPED;

  // 1 while the scripts area is open; the stage ignores touches then.
  int32_t layoutMode = 0;
  // The project options "lock" (no edits by hand) and "gridSize" (0: no grid).
  bool lock = false;
  int32_t gridSize = 0;
  // The open project's folder; balloons and pen pictures may show files in it.
  std::string projectFolder;

  // Runs the instance's listener programs for the event, beginning a run when
  // none is going on.
  void startInstanceListeners(PEInstance* instance, const std::string& event) {
    startPlayMessage(event, instance);
  }

  // The breakpoint handler the editor installs on blocks: holds the processor
  // (one at a time; a second break is refused) until it resumes.
  bool onBreak(PEProcessor* processor, PEBlock* block);
  // The processor held at a breakpoint, or null.
  PEProcessor* getBreakProcessor() const { return _breakProcessor; }
  // The Stop button: every live processor ends at the next pass.
  void pressStop();
  // The Step button: the processor at the breakpoint runs to its next statement.
  void pressStep();
  // 0 closed, 1 the code area of a character is open, 2 closing.
  int getEditingState() const { return _editingState; }
  void setEditingState(int state) { _editingState = state; }

  // The project a "@project:" literal names: a known id gives the kept
  // reference, a new one is made and kept; null for a text that names none.
  PEProjectRef* findProjectRef(const std::string& literal);
  // The open project, or null; not owned.
  PEProjectRef* currentProject = nullptr;

  // Opens the dialogs of running programs: the programming scene's base
  // scene. Stand-in: set by whoever hosts the editor; not owned.
  PEDialogHelper* dialogHelper = nullptr;

  // Set once the programs of all characters were taken apart into pieces.
  bool scrapped = false;
  // A movie started from the programming scene is playing / has ever started.
  bool playingMovies = false;
  bool hasPlayedMovies = false;

  // Ends every play of every sound of the characters in the list.
  void stopAllSounds();

 private:
  void onResume();
  // Takes this visit's instances off the stage and its timers, queued events
  // and listeners out of the shared registries, leaving a newer visit's alone.
  void forgetOwnRegistrations();

  std::vector<PECharacter*> _characters;
  PECharacter* _currentCharacter = nullptr;
  std::map<int, PEProjectRef*> _projects;
  int32_t _topZOrder = 1;
  PEProcessor* _breakProcessor = nullptr;
  int _editingState = 0;
  int _star = 0;
  // References made by findProjectRef, one reference held on each.
  std::vector<PEProjectRef*> _madeProjects;

  // ==== The scene's editor: construction, layout and run control ====
 public:
  // Running states: the values of `runMode`.
  using StartPlay = int;

  // The editor of the project for the scene, autoreleased: the open usage-log
  // entry is queued and it becomes the current editor. `init` builds it.
  static PEProgramEditor* create(PEProjectRef* project);
  // Builds the layout on the content layer and loads the project; false when
  // the project cannot be loaded, after asking the scene to finish.
  bool init(ProgrammingScene* scene, engine::Layer* rootLayer, engine::Layer* contentLayer);

  PEProjectRef* getProject() const { return _project; }
  ProgrammingScene* getProgrammingScene() const { return _scene; }

  // The projects "@project:" values and the open-project block may name: the
  // other projects of the open project's list and the liked works.
  void loadProjects();

  // ---- Layout ----
  static constexpr float kColumnWidth = 80.0f;
  static constexpr float kPaletteWidth = 264.0f;
  static constexpr float kButtonStripHeight = 60.0f;
  // The dark green-grey of the editor's texts and lines.
  static constexpr engine::Color3B kInk{30, 40, 34};
  static constexpr int kColumnFrameTag = 1007;
  static constexpr int kCloseButtonTag = 1101;
  // The current character list's new height and the panel's sizes follow the
  // scene's new content size.
  void onResized(const engine::Size& size);
  // The code view's two resting layouts.
  void onEditorClosed_();
  void onEditorOpened_();
  void clearEditing();
  // Ends a drag in progress as closing the code view does: the held chain stays
  // as a free program. Leaving the scene calls it before saving.
  void endDrag() { releaseDragState(true); }
  void drawProgramNavigator();
  // A 44 × 44 canvas button (image over a small caption), disabled.
  static PEButton* createCanvasButton(const std::string& image, const std::string& caption);
  // A tinted rounded button with an icon and an optional caption.
  static PEButton* createIconButton(const engine::Size& size, const engine::Color3B& color,
                                    const std::string& image, const std::string& caption);
  engine::Node* getCharacterColumn() const { return _characterColumn; }
  PECharacterPickerLayer* getCharacterPicker() const { return _characterPicker; }
  // A headless editor has no list of its own; tests hand it one (not owned).
  void setCharacterPickerForTesting(PECharacterPickerLayer* picker) { _characterPicker = picker; }
  engine::Node* getNameNode() const { return _nameNode; }
  // The description's show and hide buttons on the name tab, or null.
  PEButton* getDescriptionOnButton() const { return _descriptionOn; }
  PEButton* getDescriptionOffButton() const { return _descriptionOff; }
  // The height of the description shown when the tab is raised.
  float getDescriptionHeight() const { return _descriptionHeight; }
  engine::Layer* getEditorPanel() const { return _editorPanel; }
  engine::Node* getButtonLayer() const { return _buttonLayer; }
  PEBlockPickerLayer* getBlockPicker() const { return _blockPicker; }
  PEBlockPickerLayer* getBlockChooser() const { return _blockChooser; }
  PEScrollingLayer* getScriptsCanvas() const { return _scriptsCanvas; }
  engine::Layer* getDragLayer() const { return _dragLayer; }
  PEButton* getPictureButton() const { return _pictureButton; }
  PEButton* getSoundButton() const { return _soundButton; }
  PEButton* getSettingsButton() const { return _settingsButton; }

  // PEBaseLayerDelegate, for the editor's own dialogs: the scene's layers.
  engine::Layer* getRootLayer() override { return _rootLayer; }
  engine::Layer* getContentLayer() override { return _contentLayer; }

  // ---- Run control ----
  bool onButtonTappedStartProgram();
  // `byTouch`: the Stop button was pressed by a finger, not tapped by code.
  void onButtonTappedStopProgram(bool byTouch = false);
  void onButtonTappedStepProgram();
  void onButtonTappedContinueProgram();
  bool canStartPlayButton();
  // 0 nothing, 1 start Play, 2 run the chain alone, for the chain just tapped.
  int canStartPlayBlock(PEBlock* chain);
  bool startPlayButton(bool closeCodeView);
  void startPlayBlock(PEBlock* chain);
  void startPlayBlockAtPlaying(PEBlock* chain);
  void startPlay(StartPlay state);
  // Starts the event's listeners on every live instance of every listening
  // character, in map and set order.
  static void dispatchMessage(const std::string& event);
  bool startPlayMessage(const std::string& event, PEInstance* instance);
  void stopPlay();
  // Runs the continuation once every note, drum and sound the characters'
  // programs use is ready: at once when nothing needs rendering, else after a
  // worker has rendered them behind the "Loading" dialog.
  void preloadSounds(const std::vector<PECharacter*>& characters, const std::function<void()>& done);
  bool isPreloading() const { return static_cast<bool>(_preloadDone); }
  // Starts the worker of a preload; tests run it in place.
  static std::function<void(std::function<void()>)> preloadThreadStarter;
  void onBreakEnd(PEProcessor* processor);
  void setZOrderForInstance(int z) { _topZOrder = z < 2 ? 1 : z; }
  // The per-frame update: highlights, the end of a drop run, the idle save.
  void update(float delta) override;
  int getFramesSinceSave() const { return _framesSinceSave; }
  int64_t getHintCountdown() const { return _hintCountdown; }
  // The chain the canvas has just seen tapped.
  PEBlock* tappedChain = nullptr;
  // A block or an instance is being dragged: no save meanwhile.
  bool draggingBlock = false;
  bool draggingInstance = false;
  // Set by quit: Stop takes no new snapshot.
  bool closing = false;

  // PECharacterPickerLayerDelegate
  void onCharacterDragStarted(PECharacter* character) override;
  void onCharacterDropped(PECharacter* character, const engine::Vec2& point,
                                     const engine::Vec2& startPoint) override;
  void onCharacterSelected(PECharacter* character) override;
  void onCharacterListScrolled(PECharacter* /*character*/) override {}
  // The drop itself: the placed instance, or null when it was refused.
  PEInstance* dropCharacter(PECharacter* character, const engine::Vec2& point,
                            const engine::Vec2& startPoint);

 private:
  explicit PEProgramEditor(PEProjectRef* project);
  void initCharacterPicker();
  void initProjectNameNode();
  // The project's description under its name on the name tab: the box, or
  // null without a description; the panel grows to hold it.
  engine::Node* createDescriptionBox(engine::Size& panel);
  // The two buttons that raise the tab to show the description and lower it
  // again; the tab starts lowered and rises by itself once.
  void addDescriptionToggle(const engine::Size& panel);
  void initEditor();
  void initEditorButtonLayer();
  void initBlockPicker();
  void initProgramLattice();
  void initProgramNavigator();
  // The closed code view's look for the running state: name tab and stage size.
  void refreshRunLayout();
  void setSceneButtonsPlaying(bool playing);
  void saveProjectFile();
  // Holds one reference on the project and names it by its id.
  void keepProject(PEProjectRef* project);
  void finishPreload();
  int framesOf(float seconds) const;
  int countStudentBlocks() const;

  PEProjectRef* _project = nullptr;
  ProgrammingScene* _scene = nullptr;
  engine::Layer* _rootLayer = nullptr;
  engine::Layer* _contentLayer = nullptr;
  int64_t _openTime = 0;
  bool _madeByCreate = false;
  engine::Layer* _characterColumn = nullptr;
  PECharacterPickerLayer* _characterPicker = nullptr;
  engine::Node* _nameNode = nullptr;
  PEButton* _descriptionOn = nullptr;
  PEButton* _descriptionOff = nullptr;
  float _descriptionHeight = 0;
  PEClippingLayer* _panelClip = nullptr;
  engine::Layer* _editorPanel = nullptr;
  engine::Node* _buttonLayer = nullptr;
  PEBlockPickerLayer* _blockPicker = nullptr;
  PEBlockPickerLayer* _blockChooser = nullptr;
  PEScrollingLayer* _scriptsCanvas = nullptr;
  engine::Layer* _dragLayer = nullptr;
  PEButton* _closeButton = nullptr;
  PEButton* _undoButton = nullptr;
  PEButton* _redoButton = nullptr;
  engine::Node* _pullTab = nullptr;
  PEButton* _pictureButton = nullptr;
  PEButton* _soundButton = nullptr;
  PEButton* _settingsButton = nullptr;
  int _framesSinceSave = 0;
  int64_t _hintCountdown = 0;
  std::function<void()> _preloadDone;
  // Lives exactly as long as the editor: work posted from other threads holds
  // a weak reference and does nothing once the editor is gone.
  std::shared_ptr<PEProgramEditor*> _liveToken;

  // ---- The project file ----------------------------------------------------------
 public:
  // Takes the folders, the file path and the handle's flags of the project to
  // open; a null project leaves every folder empty.
  void setProjectFolders(PEProjectRef* project);
  // Reads the file into the editor; false when it cannot be opened. A file
  // without a "characters" array opens as an empty project.
  bool loadProject(const std::string& path);
  // The member readers; each takes the member's value (null when absent).
  void loadProjectAttributes(const picojson::value& attributes);
  void loadProjectMovies(const picojson::value& movies);
  void loadProjectBackground(const picojson::value& background);
  void loadProjectCharacters(const picojson::value& characters);
  // The whole project as the file holds it, compact, keys in byte order.
  std::string serializeProject();
  // Writes the project when its text changed since the last write; true when
  // it wrote the file or marked a locked project's handle. A failed write
  // keeps the old file and the old hash, so the next save tries again.
  bool saveProject();
  // The hash that tells an unchanged project text.
  static uint64_t hashProjectText(const std::string& text);
  // Replaces the snapshots Stop restores with copies of the instances on the stage.
  void saveInstanceState();

  // Releases its object when replaced and when the editor goes.
  struct ObjectReleaser {
    void operator()(PECharacter* character) const;
    void operator()(PEInstance* instance) const;
  };
  using HeldCharacter = std::unique_ptr<PECharacter, ObjectReleaser>;
  using HeldInstance = std::unique_ptr<PEInstance, ObjectReleaser>;

  // The project file in use, and where poses, backdrop poses and sounds lie.
  std::string projectJsonPath;
  std::string charactersFolder;
  std::string backgroundsFolder;
  std::string soundsFolder;
  // The stage instances are read onto; the scene's editor makes it in `init`,
  // a headless one is given it. Not owned.
  PEStage* stage = nullptr;
  // The include libraries' definitions, and the backdrop (null: an empty
  // project); the editor holds one reference on each while it lives.
  HeldCharacter includeCharacter;
  HeldCharacter background;
  std::vector<HeldInstance> instanceSnapshots;
  // Project options.
  std::vector<std::string> includeList;
  std::vector<std::string> movies;
  bool noThumbnailUpdate = false;
  bool resetInstancesOnStop = false;
  // 0 off; 1 tapping a chain runs it; 2 only tapping "~onStart" starts Play.
  int32_t tapBlockToPlay = 0;
  // -1 when the file does not set them.
  int32_t cameraEnabled = -1;
  int32_t recorderEnabled = -1;
  int32_t compatMode = 0;
  std::string hiddenMessagePrefix = ".";
  std::string description;
  std::string watermark;
  picojson::value showblocks;
  bool showblocksHasSound = false;
  bool showblocksHasPose = false;
  bool canScrap = false;
  bool hasTeacherEdited = false;
  bool disableAllowRemix = false;
  bool disableShare = false;
  bool hasLesson = false;
  // Hashes of the project text at the last write and at open; 0 until set.
  uint64_t savedHash = 0;
  uint64_t openedHash = 0;
  // A save wrote the file during this visit.
  bool savedOnce = false;
  // The error number of the last save when it could not write the file; 0
  // once a save wrote it.
  int saveError = 0;
  // A save on the way (not the leave) already said that it failed.
  bool saveFailureTold = false;

  // ==== Scripts canvas (PEProgramEditorCanvas.cpp) ==============================
 public:
  // Lays out every program of the current character the user may see and puts
  // its sprites on the canvas; unplaced programs are stacked at a small offset.
  void refreshBlocks();
  // Changes the current character (force: even when it is the current one)
  // and tells the palettes and the editor's buttons.
  void setCharacter(PECharacter* character, bool force);
  // The canvas title: the character's icon and "The Code of ...".
  void refreshSelectedSpriteLabel();
  // Shows the character's scripts: title, history buttons, blocks, saved view.
  void prepare(PECharacter* character);
  // The canvas' scrollable rectangle from the blocks, on a 160 lattice.
  void recalcProgramContentArea_();
  bool isProgramLatticeVisible() const;
  void setProgramLatticeVisible(bool visible);
  void drawProgramLattice();
  // The palette's list changed size (or slides): the canvas and its overlay follow.
  void onScrollingLayerResized(PEScrollingLayer* layer);
  // The canvas scrolled: lattice, arrows and the drag layer's scale follow.
  void onScroll(PEScrollingLayer* layer);
  // PEScrollingLayerDelegate
  void onResized(PEScrollingLayer* layer) override { onScrollingLayerResized(layer); }
  void onScrolled(PEScrollingLayer* layer) override { onScroll(layer); }
  // Left, bottom, right and top of the block sprites on the canvas.
  std::array<float, 4> blockBounds{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
  engine::Node* codeIcon = nullptr;
  engine::Label* codeTitle = nullptr;
  // The title's whole text; the label may show it cut short.
  std::string codeTitleText;
  // One more than the highest drawing depth the current character's programs
  // use; a chain brought to the front is laid out from here.
  int32_t topDepth = 1;
  // The scroll rectangle (left, TOP, width, height) that covers the block boxes
  // (x, y of the top-left corner, y up; width and height as drawn) on the
  // 160 lattice; `bounds` gets their left, bottom, right and top.
  static engine::Rect fitScrollRect(const engine::Rect& current, const std::vector<engine::Rect>& boxes,
                                    std::array<float, 4>& bounds);

 private:
  // Keeps the canvas view with the current character and takes its title and
  // block sprites off the canvas (the blocks keep theirs for the next showing).
  void putAwayCharacterScripts();
  // Keeps a canvas view with the character; its palette scroll stays as it was.
  static void storeCharacterView(PECharacter* character, const engine::Vec2& scroll, float scale,
                                 const engine::Rect& canvas);
  // Scrolls and scales the canvas to a view.
  void showCanvasView(const engine::Vec2& scroll, float scale, const engine::Rect& canvas);

 public:

  // ==== Block menus (PEProgramEditorMenus.cpp) ==================================
 public:
  // Deletes a block from its chain, or opens the definition menu of a palette block.
  void editOrDeleteBlock(PEBlock* block);
  // The canvas menu of a chain held still for one second.
  void onBlockLongPressed(PEBlock* block);
  void onBlockMenuTapped(engine::Ref* sender);
  // The tapped add-value block adds an argument to its program.
  void onTouchEndedAddValue();
  // The press counter passed one second: the menu of what is pressed opens.
  void onLongPress();
  // The open block menu and the block it was opened for (retained), or null.
  PEDialogBox* blockMenu = nullptr;
  PEBlock* blockMenuBlock = nullptr;

 private:
  void openBlockMenu(PEBlock* block, const std::vector<struct DialogMenuItem>& items);
  // Puts the open menu beside the block it was opened for.
  static void placeMenuAtBlock(PEDialogBox* box, PEBlock* block);
  void closeBlockMenu();
  void deleteUserBlock(PEBlock* definition);

 public:

  // ==== Delete button and tidying (PEProgramEditorTidy.cpp) =====================
 public:
  // Posts the deletion of the button's block to the next scheduler pass.
  void onButtonTappedDeleteBlock(PEButton* button);
  void clearPrograms(PECharacter* character);
  void rearrangePrograms(PECharacter* character);
  // Takes every program of the project apart; answers the number of pieces.
  int scrapPrograms();
  // Dims the editor where the display's brightness cannot be set; below 0 undims.
  void simulateDisplayBrightness(float brightness) override;
  static constexpr int kDeleteButtonTag = 1133;
  static constexpr int kDimmingOverlayTag = 2004;
  // The canvas title's icon size, and where the title may begin: clear of the
  // close button in the canvas's top left corner.
  static constexpr float kCodeIconSize = 28;
  static constexpr float kCodeTitleLeftMargin = 44;
  // The smallest scale of the 24-point code title: 12 points, the size of the
  // palette's tab labels.
  static constexpr float kCodeTitleMinScale = 0.5f;

 private:
  // The deletion the delete button posted: the block of that id, when it
  // still lies on the canvas of that character and the character is shown;
  // a palette definition (no id) is found again by its name.
  void deletePostedBlock(int32_t characterId, int64_t blockId, const std::string& definitionName);
  // Saves the view of a canvas scrolled to its top-left at scale 1 with the
  // rectangle, and shows it when the character is on display.
  void resetCharacterView(PECharacter* character, const engine::Rect& rect);

 public:

  // ==== Dragging blocks (PEProgramEditorTouch.cpp, PEProgramEditorTap.cpp,
  //      PEProgramEditorDrag.cpp, PEProgramEditorPreview.cpp, PEProgramEditorShake.cpp)
 public:
  // PEScrollingLayerDelegate: the touches of the canvas and the palette.
  bool onTouchBegan(PEScrollingLayer* layer, engine::Touch* touch) override;
  bool onSecondTouchBegan(PEScrollingLayer* layer, engine::Touch* touch) override;
  bool onTouchMoved(PEScrollingLayer* layer, engine::Touch* touch) override;
  bool onTouchEnded(PEScrollingLayer* layer, engine::Touch* touch) override;
  // Starts dragging block (with end: only the blocks up to end; with out: the
  // slot block to put back), recording the move.
  bool setDraggingBlock(PEBlock* block, PEBlock* end, PEBlock* out);
  // Puts the dragged chain where the preview is, or as a free program where it
  // lies; answers the top block of the program that holds it now.
  PEBlock* moveBlocksToProgramArea_(PEBlock* chain);
  void tmpInsertBlocks_(PEBlock* target, int place);
  void revertTmpInsertBlocks_();
  // Shaking the dragged chain breaks off the blocks below it; true when it did.
  bool shakeAndDropBlock(float dx, float dy);
  // Deletes the dragged chain when it was dropped on the palette side.
  bool discardDraggedBlock(const engine::Vec2& worldPosition);
  // Slides the palette to x over duration, the canvas following every frame.
  void moveBlockPickerLayerTo(float x, float duration);

  // Drag state; positions are in the drag layer's space.
  engine::Vec2 touchStart;
  engine::Vec2 touchPrev;
  engine::Vec2 touchMax;
  engine::Vec2 touchMin;
  PEBlock* pickedPaletteBlock = nullptr;
  // Where the finger pressed the palette block, from the block's top left in
  // the block's own units: the copy taken out keeps that point under the finger.
  engine::Vec2 pickedPaletteOffset;
  // Retained.
  PEBlock* tappedValueBlock = nullptr;
  // Retained.
  PEBlock* draggedChain = nullptr;
  bool isTap = false;
  // 1 when a touch begins, counted up each frame; past one second the menus open.
  int pressFrames = 0;
  PEBlock* hoverTarget = nullptr;
  int hoverPlace = 0;
  PEBlock* lastPreviewTarget = nullptr;
  // Retained.
  PEBlock* previewChain = nullptr;
  PEBlock* previewLast = nullptr;
  // Retained.
  PEBlock* replacedSlot = nullptr;
  engine::Vec2 hoverPos;
  engine::Node* grabbedPullTab = nullptr;
  int shakeCount = 0;
  int shakeDirection = 0;
  int shakeTicks = 0;
  // The value of a VALUE block as history records keep it: the JSON payload of
  // a JSON value, the text as it was set, or a number's text; null without a value.
  static picojson::value getBlockValueJson(const PEBlock* block);
  // Puts such a value back into the block and its label.
  static void setBlockValueJson(PEBlock* block, const picojson::value& json);
  // The handle on the canvas' left edge that widens the palette.
  engine::Node* getPullTab() const { return _pullTab; }
  PEButton* getCloseButton() const { return _closeButton; }
  PEButton* getUndoButton() const { return _undoButton; }
  PEButton* getRedoButton() const { return _redoButton; }

 private:
  // Where a run of blocks was linked: after `before`, else at the head of the
  // holder's chain of that type; neither for a program's top.
  struct ChainSpot {
    PEBlock* before = nullptr;
    PEBlock* holder = nullptr;
    int type = 0;
  };
  // Takes first..last out of their chain, the blocks after last kept aside
  // (retained into *after). first comes out with one reference of the caller's.
  static ChainSpot unlinkRun(PEBlock* first, PEBlock* last, PEBlock** after);
  // Links the chain from first in at the spot, then what was after it.
  static void linkRun(PEBlock* first, const ChainSpot& spot, PEBlock* after);
  // Measures the block's holders again and lays out its whole program.
  static void relayoutAround(PEBlock* block);
  // Lets go of the unlinked preview copy and clears the preview state.
  void forgetPreview();
  engine::Vec2 dragToCanvas(const engine::Vec2& point) const;
  engine::Vec2 canvasToDrag(const engine::Vec2& point) const;
  // The canvas programs a dragged chain may join: all but the chain itself.
  std::set<PEBlock*> dropCandidates() const;
  // Lays the program out in front of every other (from topDepth, which
  // refreshBlocks keeps for the shown character).
  void bringToFront(PEBlock* root);
  void takeOutOfPalette(const engine::Vec2& p);
  // The drag layer takes the scale of the canvas's inner node.
  void syncDragLayerScale();
  void findDropTargetAt(const engine::Vec2& p);
  void blinkSlot(PEBlock* slot);
  void endTappedValue();
  void openValueKeyboard(PEBlock* block, int kind);
  void playTappedChain(PEBlock* program);
  bool isChooserVisible() const;
  float paletteWidth() const;
  // Forgets the dragged chain and the preview: drops a chain still held as a
  // free program (when dropIt) so that closing the code view loses nothing.
  void releaseDragState(bool dropIt);
  void releaseDraggedChain();

  PEBlock* _previewTarget = nullptr;
  int _previewPlace = 0;
  // The dragged chain's position is in the drag layer's space (not yet dropped).
  bool _chainInDragLayer = false;

  // ==== Undo and redo (PEProgramEditorHistory.cpp) ===============================
 public:
  // Appends a record to the current character's history (redo: advances to
  // the next one to replay) and updates the buttons.
  PEHistoryRecord* pushHistoryRecord(bool redo);
  void updateHistoryButtons();
  // One step back (false) or forward (true).
  void undoDraggedBlock(bool redo);

  // ==== Definition dialogs (PEProgramEditorDefinitions.cpp) =====================
 public:
  // A new definition of that kind (ACTION, FUNCTION or VARIABLE) in the dialog.
  void beginBlockDialogCreate(int kind);
  // Opens the definition dialog for a new or an existing definition.
  void beginBlockDialogUpdate(PEBlock* definition);
  engine::Layer* createBlockDialogMandatoryLayer(PEBlock* definition, float width);
  engine::Layer* createBlockDialogOptionLayer(PEBlock* definition, float width);
  // The OK action.
  void endBlockDialog();
  // The open definition dialog, or null.
  PEDialogBox* blockDialog = nullptr;

  // The controls of the dialog, by tag.
  static constexpr int kBlockDialogOkTag = 1109;
  static constexpr int kAddLabelTag = 1110;
  static constexpr int kAddDrumTag = 1120;
  // The first "+" entry offered to teachers and developers only.
  static constexpr int kAddAngleTag = 1115;
  static constexpr int kGroupRowTag = 1123;
  static constexpr int kHideLevelRowTag = 1124;
  static constexpr int kPersistentRowTag = 1125;
  static constexpr int kScopeRowTag = 1126;
  static constexpr int kHasNextRowTag = 1127;
  // Heights of the dialog's two layers and its size, for a definition kind and
  // a user role.
  static float blockDialogMandatoryHeight(int kind, int role);
  static float blockDialogOptionHeight(int kind);
  static engine::Size blockDialogSize(int kind, int role);
  // The tags of the "+" entries a user of that role is offered, in menu order.
  static std::vector<int> blockDialogMenuTags(int role);
  // A new header part for a "+" entry's tag, autoreleased; null for other tags.
  static PEBlock* createHeaderPart(int tag);
  // Gives every input of the header a parameter of a name unique within it;
  // answers the names in header order.
  static std::vector<std::string> makeParameters(PEBlock* definition);
  // The definition the open dialog edits, retained while it is open.
  PEBlock* getBlockDialogDefinition() const { return _dialogDefinition; }
  // Row actions of the dialog.
  void onMenuTapped(engine::Ref* sender);
  void onButtonTappedChangeVarType(PEButton* button);
  void onButtonTappedChangeGroup(PEButton* button);
  void onButtonTappedChangeHideLevel(PEButton* button);
  void onButtonTappedChangeVarPersistent(PEButton* button);
  void onButtonTappedChangeLoopType(PEButton* button);

 private:
  void onAddHeaderPart(int tag);
  void commitBlockDefinition();
  // What every way of closing the dialog does.
  void onBlockDialogClosed();
  // A touch on a header part opens the keyboard on it.
  bool onBlockDialogTouch(engine::Touch* touch);
  // Puts the definition's sprites into the dialog's content at its top.
  void placeDefinitionInDialog(PEBlock* definition);
  // The DEFINE program of an action or reporter definition, put on the canvas.
  void buildDefineProgram(PEBlock* definition);
  PEBlock* _dialogDefinition = nullptr;

 public:

  // ==== Value editors (PEProgramEditorValues.cpp, PEProgramEditorValueDialogs.cpp)
 public:
  // The choosers of `tappedValueBlock`, by input type.
  void onTouchEndedValueMessage();
  void onTouchEndedValueCharacter();
  void onTouchEndedValuePose();
  void onTouchEndedValueVariable();
  void onTouchEndedValueSound();
  void onTouchEndedValueProject();
  void onTouchEndedValueSelect();
  void onTouchEndedValueKey();
  void onTouchEndedValueBlock();
  // The colour, angle and note dialogs of `tappedValueBlock`.
  void onTouchEndedValueColor();
  void onTouchEndedValueAngle();
  void onTouchEndedValueNote();
  // The character with that id among all characters of the project, or null.
  PECharacter* getCharacterById(int id);
  // The choices of the definition dialog's rows; the user object is the row's button.
  void onSelectGroup(engine::Node* sender, PEObject* userObject, const std::string& value);
  void onSelectHideLevel(engine::Node* sender, PEObject* userObject, const std::string& value);
  void onSelectVarPersistent(engine::Node* sender, PEObject* userObject, const std::string& value);
  void onSelectVarType(engine::Node* sender, PEObject* userObject, const std::string& value);
  void onSelectLoopType(engine::Node* sender, PEObject* userObject, const std::string& value);
  // PEKeyboardDelegate: the target is the edited block.
  void onKeyboardTextChanged(void* target, engine::Label* label) override;
  void onDismissKeyboard(void* target, engine::Label* label) override;

  // The select callback of every value chooser; the user object is the tapped
  // block, which the box keeps alive until it closes.
  void onSelectPicker(engine::Node* sender, PEObject* userObject, const std::string& value);
  void onSelectPickerMessage(PEBlock* block, const std::string& value);
  void onSelectPickerCharacter(PEBlock* block, const std::string& value);
  void onSelectPickerPose(PEBlock* block, const std::string& value);
  void onSelectPickerVariable(PEBlock* block, const std::string& value);
  void onSelectPickerSound(PEBlock* block, const std::string& value);
  void onSelectPickerProject(PEBlock* block, const std::string& value);
  void onSelectPickerSelect(PEBlock* block, const std::string& value);
  void onSelectPickerKey(PEBlock* block, const std::string& value);
  void onSelectPickerBlock(PEBlock* block, const std::string& value);
  // The dialog that names a new message; false when another dialog is open.
  bool onSelectPickerNewMessage(PEBlock* block, const std::string& current);
  // A row of the definition dialog's choosers: one icon, no text.
  static PESelectBoxItem* createIconRow(const std::string& value, engine::Node* icon, float rowHeight);
  // The colour picker and the dial of the open dialog report here.
  void onColorChanged(engine::Ref* sender, engine::extension::ControlEvent event);
  void onAngleChanged(engine::Ref* sender, engine::extension::ControlEvent event);

  // Cleared by a typed text that is not a whole number: the edit is more than
  // a tweak of numbers.
  bool keepReviewStatus = true;

  // Tags of the value dialogs' parts in the box's content.
  static constexpr int kAngleBoxTag = 1002;
  static constexpr int kRedBoxTag = 1003;
  static constexpr int kGreenBoxTag = 1004;
  static constexpr int kBlueBoxTag = 1005;
  static constexpr int kColourSwatchTag = 1006;

 private:
  // Shows the changed value again: new sprites on the canvas (for a block that
  // was shown), then its program laid out from the top.
  void relayValueBlock(PEBlock* block);
  // Sets the literal when the value carries the prefix; leaves it otherwise.
  void setLiteral(PEBlock* block, const std::string& value, const char* prefix);
  // New frame sprites for a block whose subtype changed, then its program laid out.
  void redrawBlock(PEBlock* block);
  // Opens a value dialog with one OK button that writes through `write`, then
  // re-lays the block and fills the record; a tap outside or the close button
  // ends it without writing. False when another dialog is open.
  bool beginValueDialog(const std::shared_ptr<PEBlock>& held, float width, const std::string& title,
                        float contentHeight, const std::function<void(PEBlock*)>& write);
  // The block's value becomes the after-value of the character's current record.
  void storeValueInHistory(PEBlock* block);
  // Opens the rows for `tappedValueBlock`; nothing when there are none.
  void showValueChooser(const std::vector<PESelectBoxItem*>& rows);
  // A listener holding the block as its argument listens again under the new
  // message name (or key, with the key forms).
  void reregisterListener(PEBlock* block, const std::string& event);
  // One reference on the block for as long as the returned holder lives.
  static std::shared_ptr<PEBlock> holdValueBlock(PEBlock* block);
  // The open dialog keeps the block until it goes, however it goes.
  void keepUntilDismissed(const std::shared_ptr<PEBlock>& held);
  // The variable definitions the user may choose, each under its row's key.
  std::vector<PEBlock*> collectVariableChoices();
  // Variable definitions by their rows' keys while the box is open.
  std::map<std::string, PEBlock*> _variableChoices;

  // ==== Characters and sounds (PEProgramEditorCodeView.cpp,
  //      PEProgramEditorRunLayout.cpp, PEProgramEditorPermissions.cpp,
  //      PEProgramEditorCharacters.cpp, PEProgramEditorShowBlocks.cpp) =========
 public:
  static constexpr int kSlideActionTag = 2005;
  static constexpr int kStageMoveActionTag = 9801;
  static constexpr int kForThisSpriteTag = 1149;
  static constexpr int kForAllSpritesTag = 1150;
  static constexpr int kContinueItemTag = 1102;
  static constexpr int kStopItemTag = 1103;
  // A character with more blocks than this shows "Loading" before its layout.
  static constexpr int kLargeProgramBlocks = 100;
  // The list selected the character: the code view opens, closes, or closes
  // and reopens for it; nothing while it slides.
  void onCharacterPickerLayerTapped(PECharacter* character);
  void openEditor(float duration);
  void onEditorOpening_(float duration);
  void closeEditor(float duration);
  // The teacher's block chooser beside the palette; students have none.
  void openShowBlocks();
  bool canEditPose(PECharacter* character) const;
  bool canEditSound(PECharacter* character) const;
  bool canHaveMultiPoses(PECharacter* character) const;
  bool canProcessPickImage() const { return cameraEnabled != 2; }
  // The Picture and Sound buttons follow the permissions for the current character.
  void refreshEditButtons();
  // Opens the pose editor; null adds a new character first.
  void openCharacterEditor(PECharacter* character);
  // Pushes the scene over the running one after a short delay run by
  // `runner`, so that the tap that asked for it has ended first; the delay
  // holds the scene, and lets it go when it is dropped unrun.
  static void pushSceneLater(engine::Node* runner, engine::Scene* scene);
  void onButtonTappedOpenPicture();
  void onButtonTappedOpenSound();
  // A pose editor stored a pose (or deleted one: no pose, quiet).
  void onCharacterUpdated(PECharacter* character, PEPoseImage* pose, bool quiet);
  // The sound editor changed a sound (or the list: no sound).
  void onSoundUpdated(PECharacter* character, PESound* sound, bool quiet);
  // The stage scaled into the area at the editor's right, or over the whole editor.
  void fitStage(const engine::Size& area);
  void fillStage();
  void changeLooksForStartPlay();
  void changeLooksForStopPlay();
  // A running program hit the character's instance limit.
  void onMaxInstances(PECharacter* character);
  // The chooser's OK button: where the chosen blocks go.
  void openShowBlockMenu();
  // Hooks the list's add button and menu, the chooser and the Picture and
  // Sound buttons to the editor.
  void connectCharacterButtons();
  // The block chooser's menu: the item's tag, or 0 when it closed without one.
  void onSaveShowBlockMenuTapped(int tag);
  void setDefaultShowBlocks(const std::vector<PEBlock*>& chosen);
  // Whether the list hides the character from the current user: students do
  // not see characters kept off the palette, nor a backdrop they may not draw.
  bool isHiddenInList(const PECharacter* character) const;
  // The open instance-limit dialog, or null.
  PEDialogBox* maxInstancesDialog = nullptr;

 private:
  // A character's definitions the project's include libraries also define.
  bool hasAllowedDefinition(PECharacter* character, const std::function<bool(PEBlock*)>& test) const;
  // Pushes the pose editor on the character being added or edited.
  void pushCharacterEditor(PECharacter* character);
  // The character the pose editor is adding; one reference while it is.
  PECharacter* _addingCharacter = nullptr;

  // ==== Stars, thumbnails and leaving (PEProgramEditorQuit.cpp,
  //      PEProgramEditorStar.cpp) =================================================
 public:
  static constexpr int kStarDialogTag = 1000;
  // The scene's back button and Escape.
  void escape();
  void quit();
  void saveThumbnailAsync(bool finish);
  // "@setStar": up to three stars, logged and shown.
  void setStar(int stars);
  int getStar() const { return _star; }
  PEDialogBox* getStarDialog() const;
  void removeStarDialog();
  void prepareReload();
  void setPlayingMovies(bool started);
  // Where the thumbnail goes.
  std::string thumbnailPath() const;
  // Gives the id of a new project removed on leaving back to the current
  // user's sequence: only after a removal that answered 0, and only while the
  // sequence still stands at that id.
  static void giveBackNewProjectId(int id, int result);

 private:
  void removeNewProject();
  void setWillFinishAfterRemoval();
  void finishScene();
  // Why the project could not be saved, with "OK"; the editor stays.
  void showSaveFailedDialog();
  void showStarDialog(int n, int stars);
  // The thumbnail's resampler while it writes; deleted after its completion.
  PEImageResampler* _resampler = nullptr;

  // ==== Opening another project (PEProgramEditorOpenProject.cpp) ================
 public:
  // A program asks to switch to the project: at once for a local project, after
  // a question when the current one opened within the last second, and through
  // the server for a shared work. The asking processor waits while the request
  // is pending; a second request meanwhile is dropped ("skip open project").
  void openProject(PEProjectRef* project, PEProcessor* processor);
  void showOpenProjectDialog(PEProjectRef* project, PEProcessor* processor);
  void showOpenProjectFailedDialog(PEProjectRef* project, PEProcessor* processor);
  // Holds the request and makes the processor wait; nothing while one is pending.
  void lockOpenProject(PEProjectRef* project, PEProcessor* processor);
  // Lets go of the pending request; its processor goes on.
  void unlockOpenProject();
  // How the dialogs name a project.
  std::string getProjectName(int id);
  PEProjectRef* getPendingOpenProject() const { return _pendingOpenProject; }
  PEProcessor* getPendingOpenProcessor() const { return _pendingOpenProcessor; }
  // When the editor was opened, in seconds of the application clock.
  int64_t getOpenTime() const { return _openTime; }

 private:
  // Fetches the shared work the request holds and switches to it, or shows
  // the failure; the request is pending meanwhile.
  void downloadAndOpenProject(PEProjectRef* work);
  // The answer of a share or download for the request of that number: false
  // when the request has gone meanwhile (nothing is to be done). The answer
  // asks this only through the editor's live token.
  bool isOpenRequestLive(uint64_t serial) const;
  // Orders the scene to switch to the project on its next drawn frame.
  void switchToProject(int id);
  // Gives the failure and question dialogs their stop button.
  void addOpenProjectStopButton();
  PEProjectRef* _pendingOpenProject = nullptr;
  PEProcessor* _pendingOpenProcessor = nullptr;
  // Numbers the requests, so that a late answer finds out whether its own
  // request is still the pending one.
  uint64_t _openRequestSerial = 0;

  // ==== Tutorial hints (PEProgramEditorTutorial.cpp, PEProgramEditorTutorialHints.cpp)
 public:
  // The steps of a lesson's tutorial.
  enum TutorialMission {
    TUTORIAL_TAP_MOVIE_BUTTON = 0,
    TUTORIAL_SWEEP_CHARACTER = 1,
    TUTORIAL_DRAG_CHARACTER = 2,
    TUTORIAL_DRAG_ENTRY_POINT = 3,
    TUTORIAL_TAP_START_BUTTON = 4,
    TUTORIAL_TAP_INSTANCE = 5,
    TUTORIAL_TAP_BACK_BUTTON = 6,
  };
  // Tags of the hand's action, the image it carries, the annotation's balloon
  // and the balloon's action.
  static constexpr int kHintActionTag = 2000;
  static constexpr int kHintImageTag = 2001;
  static constexpr int kAnnotationBalloonTag = 2002;
  static constexpr int kAnnotationActionTag = 2003;
  // Where the idle hand waits, out of sight.
  static const engine::Vec2 kParkedHand;

  // "@tutorial": schedules the steps of a lesson (mode 1: the whole first lesson).
  void initTutorial(int mode);
  // The step was done: it leaves the pending steps and the hint stops.
  void onTutorialMission(int step);
  // Offers the hint of the first pending step that can be shown now.
  void suggestTutorial();
  // Stops the hint under way and takes the annotation away.
  void stopTutorialAction();
  // Ends the tutorial: the hint stops and no step is pending any more.
  void clearTutorial(bool notify);
  bool suggestTutorialTapMovieButton();
  bool suggestTutorialSweepCharacter();
  bool suggestTutorialDragCharacter();
  bool suggestTutorialDragEntryPoint();
  bool suggestTutorialTapStartButton();
  bool suggestTutorialTapInstance();
  bool suggestTutorialTapBackButton();
  bool suggestTutorialTapStopButton();
  bool suggestTutorialOpenEditor();
  // The red frame over the target with a balloon saying the text; a zero size
  // takes the target's.
  void showAnnotation(engine::Node* target, const std::string& text, const engine::Size& size);
  // The steps not yet done, walked in ascending order.
  std::set<int> pendingTutorialSteps;
  int getTutorialStepCount() const { return _tutorialStepCount; }
  int getTutorialInstanceGoal() const { return _tutorialInstanceGoal; }
  engine::Node* getHintNode() const { return _hintNode; }
  engine::ui::Scale9Sprite* getAnnotationFrame() const { return _annotationFrame; }
  // The block copy the hand carries, or null.
  PEBlock* getHintBlock() const { return _hintBlock; }

 private:
  // The first character a child sees in the list, or null.
  PECharacter* firstTutorialCharacter() const;
  // Where a node's position lies in the root layer.
  engine::Vec2 toRootLayer(engine::Node* node) const;
  // Runs the approach to the point three times, then parks the hand.
  enum class Approach { FROM_BELOW, FROM_LEFT, FROM_RIGHT };
  void approachHint(const engine::Vec2& target, Approach approach);
  // Runs the cycle three times on the hand, each followed by a reset of the
  // countdown, then parks the hand and lets go of what it carried.
  void runHintCycles(engine::FiniteTimeAction* cycle);
  // The hand takes the character's first pose, hidden, when it has none yet.
  void carryCharacterImage(PECharacter* character);
  // The hand shows or hides what it carries.
  void showCarried(bool shown);
  void parkHand();
  // The block copy goes with its sprites.
  void dropHintBlock();
  // The hand and the annotation frame leave the scene with the editor.
  void removeTutorialNodes();
  void advanceHintCountdown();
  int _tutorialStepCount = 0;
  int _tutorialInstanceGoal = 0;
  engine::Node* _hintNode = nullptr;
  engine::ui::Scale9Sprite* _annotationFrame = nullptr;
  PEBlock* _hintBlock = nullptr;
};
