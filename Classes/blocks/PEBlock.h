// The one node type of the block language: every program, function definition,
// palette entry and dragged piece is a tree of blocks.
//
// A block owns the heads of its four chains (argument line, else-label line,
// children, else chain), its next block, its value, its variable and the block it
// displaced; parent and previous are plain back references. Only the first block
// of a chain has a parent. Blocks belong to the main thread; nothing is locked.
#pragma once

#include <picojson.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "blocks/PEBlockKind.h"
#include "engine/base/Color.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "interpreter/PECallSite.h"
#include "interpreter/PEPlanValidity.h"
#include "interpreter/PEVariableSite.h"
#include "script/PEObject.h"

class PECharacter;
class PEProcessor;
class PEValue;
class PEVariable;
namespace engine {
class Action;
class Node;
class Sprite;
}

class PEBlock : public PEObject {
 public:
  // The category: colour, palette tab and the "group" of definitions.
  enum Group : int32_t {
    INTERNAL = 0,
    MESSAGE = 1,
    FLOW = 2,
    MOTION = 3,
    ANGLE = 4,
    CHARACTER = 5,
    OPERATOR = 6,
    SENSING = 7,
    VARIABLE = 8,
    NEW = 9,
    PEN = 10,
    MUSIC = 11,
  };

  // The block's sprites, once it is shown.
  enum SpriteSlot : int {
    FRAME_SPRITE = 0,
    ELSE_BAR_SPRITE,
    END_BAR_SPRITE,
    INDENT_BAR_SPRITE,
    LABEL_SPRITE,
    ELSE_LABEL_SPRITE,
    IMAGE_SPRITE,
    DELETE_BUTTON_SPRITE,
    SPRITE_SLOT_COUNT,
  };

  // The frame's child that shows a VALUE block's text.
  static constexpr int kValueLabelTag = 9901;

  // Asked by the interpreter before it executes the block; true holds it there.
  using BreakPointHandler = std::function<bool(PEProcessor*, PEBlock*)>;
  using Visitor = std::function<bool(PEBlock*)>;

  // ---- Creation and copying ---------------------------------------------------
  // A new block of that kind and category with its minimum size and colours,
  // autoreleased.
  static PEBlock* create(int kind, int category);
  static PEBlock* create(PEBlockKind kind, int category) { return create(static_cast<int>(kind), category); }
  // This block alone, autoreleased: no chains, no id, no sprites.
  PEBlock* clone() const;
  // This block with its four chains and every block after it, autoreleased.
  PEBlock* cloneChain() const;

  const char* className() const override { return "PEBlock"; }

  // ---- Chain editing: every form retains the block it links in ----------------
  void appendArgument(PEBlock* block);
  void appendElseLabel(PEBlock* block);
  void appendChild(PEBlock* block);
  void appendElse(PEBlock* block);
  // which: 1 argument line, 2 children, 3 else chain; other values do nothing.
  void appendToChain(PEBlock* block, int which);
  // The given chain goes in front; the former head follows its last block.
  // prependArgument returns the former head.
  PEBlock* prependArgument(PEBlock* chain);
  void prependChild(PEBlock* chain);
  void prependElse(PEBlock* chain);
  // The chain goes right after this block, the former successor after its end.
  void insertNext(PEBlock* chain);
  // This block becomes previous's successor, overwriting any successor it had:
  // callers use it on chain ends.
  void linkAfter(PEBlock* previous);
  // The single block `other` takes this block's place; this block is released.
  void replaceWith(PEBlock* other);
  // Cuts this block and its successors out of their place and releases them.
  void removeFromParent();
  // Takes this block alone out; its successor closes the gap.
  void removeSingle();
  // Detaches and releases everything after this block.
  void cutNext();
  // Removes one part of a header from its line and destroys it.
  void deleteBlock();
  // Removes every sprite below and after this block and releases its chains and
  // successors, clearing their back links first.
  void destroyChains();

  // ---- Queries -------------------------------------------------------------
  PEBlock* getParent() const;
  PEBlock* getRoot();
  PEBlock* getLastInChain();
  PEBlock* getFirstInChain();
  // For the head of one of its parent's chains: 1 argument or else-label line,
  // 2 children, 3 else chain; 0 otherwise, also without a parent.
  int getChainType() const;
  // The n-th VALUE block of the argument line (from 0), or null.
  PEBlock* getValueArgument(int n) const;
  // How many enclosing IF and IFELSE blocks end together with this block.
  int countEndingConditionals() const;
  // The last block of the run from this block up to the next LABEL; the counter,
  // when given, grows by the steps taken.
  PEBlock* findArgumentSlot(int* counter);
  // True when the current user may not see the block at that level.
  bool isHiddenFor(int level) const;
  // A readable one-line label of a definition header.
  std::string getLabelText() const;
  bool returnsValue() const { return _returnsValue; }
  void setReturnsValue(bool returnsValue) { _returnsValue = returnsValue; }

  // ---- Walking and collecting -------------------------------------------------
  // Pre-order over this block, its chains and its successors; a visitor that
  // answers true skips that block's chains and the rest of its chain.
  void visit(const Visitor& visitor);
  void collectBlocks(std::set<PEBlock*>& out, bool actions, bool functions, bool variables, bool values);
  void collectSoundIds(std::set<int>& out) const;
  // Notes with their lengths in beats, tempos, drums and instruments played.
  void collectMusic(std::set<float>& tempos, std::map<float, float>& notes, std::set<std::string>& drums,
                    std::set<std::string>& instruments) const;

  // ---- Compact text for log lines ---------------------------------------------
  // Name, arguments and, with chains, bodies and successors on one line; never
  // read back.
  static std::string toText(const PEBlock* block, bool withChains);
  static void appendText(std::string& out, const PEBlock* block, bool withChains);

  // ---- JSON of programs and definitions -----------------------------------------
  // {"call", "callArgs"} of this block, arguments in written order.
  picojson::object callToJson(PECharacter* character) const;
  // The statement blocks of the chain from `first` with their bodies.
  static picojson::array chainToJson(const PEBlock* first, PECharacter* character);
  // Display order to written order by argumentOrder.
  picojson::array reorderCallArgs(const picojson::array& displayArgs) const;
  // The program entry of the program this block starts, or (asDefinition) the
  // definition entry of this definition block.
  picojson::value toEntryJson(PECharacter* character, bool asDefinition) const;

  // ---- Category and hide-level tables ------------------------------------------
  static std::string getCategoryName(int category);
  // 0 for a name that is not in the table.
  static int getCategoryFromName(const std::string& name);
  // An unknown category draws black and joins the table.
  static engine::Color3B getCategoryColor(int category);
  static std::string getCategoryTitle(int category);
  static std::string getHideLevelName(int level);

  // ---- Process-wide state --------------------------------------------------------
  // Blocks fading back from their execution tint, with their countdowns.
  static std::map<PEBlock*, int32_t>& getTintCountdowns();
  static void clearTintCountdowns();
  // Measured text sizes and image sizes.
  static std::map<std::string, engine::Size>& getTextSizeCache();
  static std::map<std::string, engine::Size>& getImageSizeCache();
  static void clearSizeCaches();

  // ---- Values, variables and other fields ------------------------------------------
  PEValue* getValue() const { return _value; }
  void setValue(PEValue* value);
  // Sets the value's text and shows it in the value label when the block is shown.
  void setValueText(const std::string& text);
  PEVariable* getVariable() const { return _variable; }
  // A variable also names the block with its prefixed name.
  void setVariable(PEVariable* variable);
  int getCategory() const { return _category; }
  void setCategory(int category);
  const std::string& getInputValue() const { return _inputValue; }
  void setInputValue(const std::string& value);
  PEBlock* getDisplacedBlock() const { return _displacedBlock; }
  void setDisplacedBlock(PEBlock* block);
  void setPosition(const engine::Vec2& position);
  bool isPositionSet() const { return _positionSet; }
  const BreakPointHandler& getBreakPointHandler() const { return _breakPointHandler; }
  void setBreakPointHandler(const BreakPointHandler& handler);
  // How many blocks hold a break point handler now: when none does, the
  // interpreter knows without looking at any block that none will stop it.
  static uint64_t getBreakPointCount() { return s_breakPointCount; }

  int getKind() const { return _kind; }
  bool is(PEBlockKind kind) const { return _kind == static_cast<int>(kind); }
  int getSubtype() const { return _subtype; }
  void setSubtype(int subtype) { _subtype = subtype; }
  int getHideLevel() const { return _hideLevel; }
  void setHideLevel(int level) { _hideLevel = level; }
  bool isBuiltIn() const { return _builtIn; }
  void setBuiltIn(bool builtIn) { _builtIn = builtIn; }
  bool isDeleteMode() const { return _deleteMode; }
  // Delete mode widens the spacing beside the block for its delete button; a
  // shown block gets the button and its chain is laid out again.
  void setDeleteMode(bool on);
  bool isInseparable() const { return _inseparable; }
  void setInseparable(bool inseparable) { _inseparable = inseparable; }
  int getDefinitionOrder() const { return _definitionOrder; }
  void setDefinitionOrder(int order) { _definitionOrder = order; }
  int getShuffleKey() const { return _shuffleKey; }
  void setShuffleKey(int key) { _shuffleKey = key; }
  const std::string& getName() const { return _name; }
  void setName(const std::string& name) {
    _name = name;
    _callSite.forget();
  }
  // What the call block's name was found to stand for; the interpreter's own.
  PECallSite& getCallSite() { return _callSite; }
  // What the variable lookups found for the block; the interpreter's own.
  PEVariableSite& getVariableSite() { return _variableSite; }
  const std::string& getCallName() const { return _callName; }
  void setCallName(const std::string& name) { _callName = name; }
  int64_t getId() const { return _id; }
  void setId(int64_t id) { _id = id; }
  const std::string& getInputLabel() const { return _inputLabel; }
  void setInputLabel(const std::string& label) { _inputLabel = label; }
  const std::vector<int32_t>& getArgumentOrder() const { return _argumentOrder; }
  void setArgumentOrder(const std::vector<int32_t>& order) {
    _argumentOrder = order;
    // A plan takes a call in only while its arguments keep their order.
    PEPlanValidity::changed();
  }
  const engine::Color3B& getBaseColor() const { return _baseColor; }
  void setBaseColor(const engine::Color3B& color) { _baseColor = color; }
  const engine::Color3B& getColor() const { return _color; }
  void setColor(const engine::Color3B& color) { _color = color; }
  const engine::Color3B& getTextColor() const { return _textColor; }
  void setTextColor(const engine::Color3B& color) { _textColor = color; }
  int getExecutingCount() const { return _executingCount; }
  void setExecutingCount(int count) { _executingCount = count; }

  // ---- Measuring and layout -------------------------------------------------------
  // FUNCTION and VARIABLE blocks line their children up side by side.
  bool isHorizontal() const;
  // A function or variable: a block that gives a value and sits in a slot or
  // argument line, never in a chain of statements.
  bool isReporter() const { return is(PEBlockKind::FUNCTION) || is(PEBlockKind::VARIABLE); }
  // Sizes of the chain that starts here, bottom-up.
  void measure();
  void measureChain(bool horizontal);
  // This block again from its texts and its chains' current sizes, then every
  // enclosing block up to the root.
  void measureSelf();
  // Places the chain that starts here; depth -1 keeps the current depth.
  // Answers the deepest depth reached plus one.
  int layout(int depth);
  int layoutChain(int depth, bool horizontal);
  // Places this block and its chains (not its successors); answers the deepest
  // depth reached.
  int layoutOne(int depth, bool horizontal);
  void moveTo(const engine::Vec2& point);
  void moveBy(const engine::Vec2& offset);
  // Moves and sizes the sprites to the block's place.
  void placeSprites();
  // The text a VALUE block shows for its value.
  std::string getDisplayText() const;
  // Whether the value's text is written dark (what its input expects) or grey.
  bool isValueTextDark() const;
  // The picture that stands in for a character, pose or colour value: an icon
  // fitted into `side` × `side`, or a 32 × 32 colour swatch; null for other values
  // and for characters or poses that cannot be found.
  engine::Sprite* createValuePicture(float side) const;
  // Sizes of 12-unit texts and of images, cached for the whole process.
  static engine::Size getTextSize(const std::string& text);
  static engine::Size getImageSize(const std::string& name);

  // ---- Showing ---------------------------------------------------------------------------
  // Creates or moves the sprites into layer, for the block's chains and, with
  // withSuccessors, for the blocks after it.
  void addToLayer(engine::Node* layer, bool withSuccessors);
  void createSprites(engine::Node* layer);
  void moveSpritesTo(engine::Node* layer);
  // Takes the sprites out of their parent, keeping them for a later layer.
  void detachSprites();
  void detachSpritesRecursive();
  // Hands the sprites of a chain over to a copy of the same shape, in layer.
  static void transferSprites(PEBlock* source, PEBlock* destination, engine::Node* layer);
  // The block's lower-left corner in world space, or (0, 0) while not shown.
  engine::Vec2 getWorldBottomLeft() const;
  // Prepares a definition header for editing; answers the first block of its
  // call line, or the block itself for a VALUE or VARIABLE block.
  PEBlock* setPartsDeleteMode(bool on);
  // The node that holds the frame (or the label); null while not shown.
  engine::Node* getSpriteParent() const;
  // The frame's value and variable labels; null while the block is not shown.
  engine::Node* getValueLabel() const;
  engine::Node* getVariableLabel() const;
  void setPlaceholderVisible(bool visible);
  void updateVariableBox();

  // ---- Hit testing and drop targets ---------------------------------------------------
  // The block under the point: with direct set the blocks themselves, otherwise
  // the blocks of the programs headed by them.
  static PEBlock* findBlockAt(const std::set<PEBlock*>& blocks, bool direct, const engine::Vec2& point);
  // Where the chain from dragged would attach with its origin moved to origin.
  static PEBlock* findDropTarget(const std::set<PEBlock*>& programs, PEBlock* dragged, int32_t* position,
                                 const engine::Vec2& origin);
  // True when the chain from this block lets nothing follow it.
  bool endsFlow();

  // ---- Execution highlight and chain actions ----------------------------------------------
  // Inline, as the interpreter marks a block at nearly every step; only a
  // block shown in the editor has a tint to change.
  int beginExecuting() {
    ++_executingCount;
    retain();
    if (_sprites[FRAME_SPRITE] != nullptr) updateTint(false);
    return _executingCount;
  }
  int endExecuting() {
    if (_executingCount == 0) return -1;
    const int count = --_executingCount;
    release();
    return count;
  }
  void updateTint(bool step);
  // One fade step for every block in the countdown map; the editor calls it
  // once a frame.
  static void stepTintFade();
  // The block's sprites, its header lines with their reporters, and the
  // reporters that follow them.
  void forEachPart(const std::function<void(engine::Node*)>& nodeFunction,
                   const std::function<void(PEBlock*)>& blockFunction);
  void runAction(engine::Action* action, PEBlock* exclude);
  void stopAllActions(PEBlock* exclude);
  void setVisible(bool visible);
  void setOpacity(uint8_t opacity);

  // ---- Geometry (kept here, computed by layout) ---------------------------------------
  float getX() const { return _x; }
  float getY() const { return _y; }
  void setOrigin(float x, float y) {
    _x = x;
    _y = y;
  }
  int getDepth() const { return _depth; }
  void setDepth(int depth) { _depth = depth; }
  float getWidth() const { return _width; }
  float getHeight() const { return _height; }
  void setSize(float width, float height) {
    _width = width;
    _height = height;
  }
  float getSpacingX() const { return _spacingX; }
  float getSpacingY() const { return _spacingY; }
  void setSpacing(float x, float y) {
    _spacingX = x;
    _spacingY = y;
  }
  float getImageScale() const { return _imageScale; }
  void setImageScale(float scale) { _imageScale = scale; }
  const engine::Size& getMinimumSize() const { return _minimumSize; }
  void setMinimumSize(const engine::Size& size) { _minimumSize = size; }
  const std::array<float, 3>& getExtensions() const { return _extensions; }
  void setExtensions(const std::array<float, 3>& extensions) { _extensions = extensions; }
  const engine::Size& getArgumentLineSize() const { return _argumentLineSize; }
  const engine::Size& getElseLabelLineSize() const { return _elseLabelLineSize; }
  const engine::Size& getChildrenSize() const { return _childrenSize; }
  const engine::Size& getElseChainSize() const { return _elseChainSize; }
  void setChainSizes(const engine::Size& argumentLine, const engine::Size& elseLabelLine,
                     const engine::Size& children, const engine::Size& elseChain) {
    _argumentLineSize = argumentLine;
    _elseLabelLineSize = elseLabelLine;
    _childrenSize = children;
    _elseChainSize = elseChain;
  }

  // ---- Texts and images of labels -------------------------------------------------------
  const std::string& getLabelTextField() const { return _labelText; }
  void setLabelText(const std::string& text) { _labelText = text; }
  const std::string& getMeasuredText() const { return _measuredText; }
  void setMeasuredText(const std::string& text) { _measuredText = text; }
  const std::string& getImageName() const { return _imageName; }
  void setImageName(const std::string& name) { _imageName = name; }
  const std::string& getMeasuredImageName() const { return _measuredImageName; }
  void setMeasuredImageName(const std::string& name) { _measuredImageName = name; }
  const std::string& getElseLabelText() const { return _elseLabelText; }
  void setElseLabelText(const std::string& text) { _elseLabelText = text; }
  const std::string& getMeasuredElseLabelText() const { return _measuredElseLabelText; }
  void setMeasuredElseLabelText(const std::string& text) { _measuredElseLabelText = text; }

  // ---- Links ---------------------------------------------------------------------
  // Moves on whenever any link of any block changes (a block joins, leaves or
  // replaces another in a chain, or a block's chains are let go), so that what
  // was worked out from a chain (such as how many slots a call's line has)
  // stays true while the count stays.
  static uint64_t getLinkGeneration() { return s_linkGeneration; }
  PEBlock* getParentLink() const { return _parent; }
  PEBlock* getPrevious() const { return _previous; }
  PEBlock* getNext() const { return _next; }
  PEBlock* getArgumentLine() const { return _argumentLine; }
  PEBlock* getElseLabelLine() const { return _elseLabelLine; }
  PEBlock* getChildren() const { return _children; }
  PEBlock* getElseChain() const { return _elseChain; }

  // ---- Sprites ---------------------------------------------------------------------
  bool areSpritesCreated() const { return _spritesCreated; }
  engine::Node* getSprite(SpriteSlot slot) const { return _sprites[slot]; }
  // Moves on whenever any block gains or loses its frame sprite, so that
  // what was found about which blocks are shown stays true while it stays.
  static uint64_t getShownGeneration() { return s_shownGeneration; }
  // Records a sprite the block shows. The block holds a reference on every
  // sprite it records, whichever layer shows it, so that neither the block nor
  // the layer can outlive the other unknowingly.
  void setSprite(SpriteSlot slot, engine::Node* sprite);
  void setSpritesCreated(bool created) { _spritesCreated = created; }
  // Drops every sprite: each leaves its parent, if it has one, and the block's
  // reference on it ends.
  void removeSprites();
  // The same for the block, its lines, successors, children and else chain.
  void removeSpritesRecursive();

 private:
  enum class Chain { ARGUMENT_LINE, ELSE_LABEL_LINE, CHILDREN, ELSE_CHAIN };

  PEBlock() = default;
  // The copied fields only; links, ids, flags of the run and sprites start afresh.
  PEBlock(const PEBlock& other);
  ~PEBlock() override;
  PEBlock& operator=(const PEBlock&) = delete;

  PEBlock*& chainHead(Chain chain);
  // The parent's slot that holds this block, or null.
  PEBlock** slotInParent() const;
  void append(Chain chain, PEBlock* block);
  void prepend(Chain chain, PEBlock* chainToInsert);
  // destroyChains below the sprites, which are gone already.
  void releaseLinks();
  picojson::value definitionEntryJson(PECharacter* character) const;
  static void cloneChainsInto(const PEBlock* source, PEBlock* copy);
  // Where the chains are laid out and measured again after an edit.
  static void chainChanged(PEBlock* root, PEBlock* formerParent);
  // Own size from the chain sizes already computed; fresh measures texts
  // without the caches.
  void measureOwnSize(bool fresh);
  // The four chain sizes from the current sizes of their blocks.
  void computeChainSizes(bool horizontal);
  void createValueLabel();
  void createDeleteButton(engine::Node* parent);

  static void linksChanged() {
    ++s_linkGeneration;
    PEPlanValidity::changed();
  }
  static inline uint64_t s_linkGeneration = 1;
  static void shownChanged() {
    ++s_shownGeneration;
    PEPlanValidity::changed();
  }
  static inline uint64_t s_shownGeneration = 1;
  // A block gains a break point: no plan is taken while any is set, so the
  // plans checked while there was none are checked again.
  static void breakPointAdded() {
    ++s_breakPointCount;
    PEPlanValidity::changed();
  }
  static inline uint64_t s_breakPointCount = 0;

  int32_t _kind = static_cast<int32_t>(PEBlockKind::ACTION);
  int32_t _subtype = 0;
  int32_t _hideLevel = 0;
  bool _builtIn = false;
  bool _deleteMode = false;
  bool _returnsValue = false;
  bool _inseparable = false;
  int32_t _definitionOrder = -1;
  int32_t _shuffleKey = 0;
  std::string _name;
  std::string _callName;
  int64_t _id = 0;
  PEBlock* _parent = nullptr;
  PEBlock* _argumentLine = nullptr;
  PEBlock* _elseLabelLine = nullptr;
  PEBlock* _children = nullptr;
  PEBlock* _elseChain = nullptr;
  PEBlock* _previous = nullptr;
  PEBlock* _next = nullptr;
  PEBlock* _displacedBlock = nullptr;
  PEValue* _value = nullptr;
  PEVariable* _variable = nullptr;
  std::string _inputValue;
  std::string _inputLabel;
  int32_t _category = MOTION;
  std::vector<int32_t> _argumentOrder;
  engine::Color3B _baseColor{255, 127, 0};
  engine::Color3B _color{255, 127, 0};
  engine::Color3B _textColor{255, 255, 255};
  int32_t _executingCount = 0;
  bool _positionSet = false;
  float _x = 0;
  float _y = 0;
  int32_t _depth = 0;
  float _width = 0;
  float _height = 0;
  float _spacingX = 6;
  float _spacingY = 6;
  float _imageScale = 1;
  std::string _labelText;
  std::string _measuredText;
  std::string _imageName;
  std::string _measuredImageName;
  std::string _elseLabelText;
  std::string _measuredElseLabelText;
  bool _spritesCreated = false;
  std::array<engine::Node*, SPRITE_SLOT_COUNT> _sprites{};
  std::array<float, 3> _extensions{};
  engine::Size _minimumSize{12, 12};
  engine::Size _argumentLineSize;
  engine::Size _elseLabelLineSize;
  engine::Size _childrenSize;
  engine::Size _elseChainSize;
  BreakPointHandler _breakPointHandler;
  PECallSite _callSite;
  PEVariableSite _variableSite;
};
