// A running copy of a character on the stage: what block programs move, turn,
// scale, fade and animate, with its own instance variables.
//
// An instance is alive from `enterStage` until `leave`; while alive it is held
// by its character and (unless it is the backdrop's) by the stage. Holders of
// an instance pointer across frames test `isAlive` before use. Literal texts
// name an instance by a serial number that is never given out twice, so a text
// kept after its instance is gone cannot name a newer instance that happens to
// occupy the same memory. Main thread only.
#pragma once

#include <picojson.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Color.h"
#include "engine/math/Vec2.h"
#include "script/PEObject.h"
#include "script/PEVariable.h"
#include "ui/PEKeyboardDelegate.h"

namespace engine {
class Action;
class DrawNode;
class FiniteTimeAction;
class Label;
class Node;
class Sprite;
}  // namespace engine

class PECharacter;
class PEPenLayer;
class PEPoseImage;
class PEProcessor;
class PESynthesizer;
class PEStage;
class PEValue;
class PEVariable;

class PEInstance;
// Writes the instance's current value of one built-in name into the variable.
using PEVariableGetter = std::function<void(PEInstance*, PEVariable*)>;
// Applies a new value of one built-in name to the instance.
using PEVariableSetter = std::function<void(PEInstance*, PEVariable*, PEValue*)>;

class PEInstance : public PEObject, public PEKeyboardDelegate {
 public:
  using Callback = std::function<void()>;
  using TextCallback = std::function<void(const std::string&)>;

  // Axis-aligned box of the scaled sprite in stage points.
  struct Bounds {
    float left = 100001.0f;
    float bottom = 100000.0f;
    float right = 100000.0f;
    float top = 100000.0f;
    bool operator==(const Bounds&) const = default;
  };

  static constexpr int kDefaultMaxInstances = 100;

  // ---- Lifecycle ----------------------------------------------------------------------
  // A new instance on the stage, autoreleased; null (and the too-many alert on
  // the next frame) when the live instances already reach the cap. It enters
  // in front of every other (the editor's next z order) unless given a z
  // order above 0, which it keeps (an instance read from a project file).
  static PEInstance* create(PECharacter* character, PEStage* stage = nullptr, int z = 0);
  // True when the pointer is a live instance; the pointer is never dereferenced.
  static bool isAlive(const PEInstance* instance);
  // The live instance with that serial number, or null.
  static PEInstance* findBySerialNumber(uint64_t serialNumber);
  static const std::set<PEInstance*>& getLiveInstances();
  // The stage is going: every live instance on it forgets it, so none that a
  // script still holds reaches it afterwards.
  static void forgetStage(const PEStage* stage);
  // Every live instance leaves, in address order.
  static void leaveAll();

  const char* className() const override { return "PEInstance"; }
  bool recycle() override { return false; }

  // Unique within the process, starting at 1.
  uint64_t getSerialNumber() const { return _serialNumber; }

  void enterStage();
  // Puts this snapshot on the stage in place of the instance it was taken of.
  PEInstance* restore();
  // Takes the instance off the stage; a second call does nothing.
  void leave();
  // Makes and keeps a full copy of this instance that is not on the stage.
  PEInstance* snapshot();
  void copyVariablesFrom(const PEInstance* other, bool persistentOnly);
  // Called for every live instance when a run begins (true) and at Stop (false).
  void resetForPlay(bool running);
  std::vector<PEVariable*> variablesAtHideLevel(int hideLevel);

  // ---- Re-entrant lock of synchronized blocks ----------------------------------------
  bool tryLock(const void* owner);
  // True when the lock became free.
  bool unlock(const void* owner);
  void enqueueWaiter(PEProcessor* processor);
  PEProcessor* dequeueWaiter();

  // The closest other live instance (of the filter character when given);
  // among equal distances the lowest address wins.
  PEInstance* findNearestInstance(PECharacter* filter) const;
  PEInstance* findNearestInstanceIn(const std::set<PEInstance*>& candidates) const;

  // ---- Motion ------------------------------------------------------------------------
  void setPosition(float x, float y);
  bool containsPoint(const engine::Vec2& point) const;
  void forward(float distance);
  void moveTo(const engine::Vec2& point);
  bool moveToInsideStage(bool whole);
  bool warpStage();
  bool bounceAtEdge();
  void pointTowards(const PEInstance* other);
  void setZ(int z);
  void setScale(float sx, float sy);
  void setScaleX(float s) { setScale(s, _scaleY); }
  void setScaleY(float s) { setScale(_scaleX, s); }
  void setAngle(float degrees);
  void setOutlineVisible(bool visible);
  // The horizontal or vertical half of setPosition.
  void setPositionX(float x);
  void setPositionY(float y);
  void setRotation(float degrees);
  void setAlpha(uint8_t alpha);

  // ---- Poses -------------------------------------------------------------------------
  bool setPoseIndex(int index);
  bool resetPose();
  bool nextPose();
  bool setPoseById(int id);
  bool setPoseByName(const std::string& name);
  void stepPose();
  void applyPose();
  void onDeletePoseImage(PEPoseImage* pose);

  // ---- Timed actions -----------------------------------------------------------------
  void runAfterDelay(const Callback& callback, int tag, float seconds);
  void stopActionsByTag(int tag);
  void actionFadeTo(float duration, uint8_t opacity, const Callback& callback, int tag);
  void actionScaleTo(float duration, float sx, float sy, const Callback& callback, int tag);
  void actionScaleBy(float duration, float dx, float dy, const Callback& callback, int tag);
  void attachSprite(engine::Node* parent);
  void stopFadeAction();
  void stopScaleAction();

  // ---- Music and sound ---------------------------------------------------------------
  PESynthesizer* getSynthesizer() const;
  void setInstrument(const PEValue* value);
  void setBgmVolume(float volume);
  void setSoundVolume(float volume);

  // ---- Label, balloons and prompts ---------------------------------------------------
  // Speaks for that many seconds; the balloon then fades and goes.
  void say(const std::string& text, float seconds);
  // The callback receives the answer typed into the stage's prompt.
  void ask(const std::string& text, const TextCallback& callback);
  // The callback receives the label text the child types.
  void enterLabel(const engine::Color3B& colour, const TextCallback& callback, float fontSize);
  // The callback receives the chosen item, or "" when there is nothing to choose.
  void selectLabel(const std::vector<std::string>& items, const engine::Color3B& colour, float fontSize,
                   const TextCallback& callback);
  // Ends the question without an answer.
  void cancelAsk();
  // A balloon named "speech" on the parent, or null when none can be made.
  engine::Node* createSpeechBalloon(engine::Node* parent, const std::string& text);
  void onKeyboardTextChanged(void* userData, engine::Label* label) override;
  void onDismissKeyboard(void* userData, engine::Label* label) override;
  // The select box's choice.
  void onSelect(engine::Node* anchor, PEObject* owner, const std::string& value);
  void updateLabel(bool removeWhenEmpty);
  // Ends every pending prompt; with answer each waiting callback receives "".
  void cancelPrompts(bool answer);
  void dismissSpeechLayer();

  // ---- Pen ---------------------------------------------------------------------------
  void setPenDown(bool down);
  void drawPenLine(const engine::Vec2& from, const engine::Vec2& to);
  // The pen's draw node, made on first use behind all sprites.
  engine::DrawNode* getPenNode();
  void clearPen();
  void stamp();
  void drawText(const std::string& text);
  void drawTextAt(const std::string& text, const engine::Vec2& position, float scale);
  void setPenFontSize(float size);
  void setPenAlignment(int alignment) { penAlignment = alignment; }
  void setPenAnchorPoint(const engine::Vec2& anchor) { penAnchorPoint = anchor; }
  // 0 or less: behind all sprites; above 2,000,000,000: in front of all; else among them.
  void setPenZOrder(int z);
  void bringPenToFront() { setPenZOrder(2000000001); }

  // ---- Hit shape ---------------------------------------------------------------------
  void updatePhysicsBody();
  // True when any shape of this instance's body still touches one of the other's.
  bool isTouching(const PEInstance* other) const;
  // The instances this one touches (of the filter character when given), in
  // contact-set order; entries that no longer touch are dropped from the set.
  std::vector<PEInstance*> hitInstances(PECharacter* filter);
  std::vector<PEInstance*> hitInstancesNamed(const std::string& tagName);
  // The instances this one would touch at the position; it stays where it is.
  std::vector<PEInstance*> instancesAt(PECharacter* filter, const engine::Vec2& position);
  // Turns away from the first instance it touches; false when it touches none.
  bool bounceAtHit();
  // One tiny step of the running scene's physics, so new or moved bodies report contacts.
  static void stepPhysics();
  // The same step, recording the contacts of the two instances without hit events.
  static void stepPhysicsQuietly(PEInstance* a, PEInstance* b);
  void redrawOutline();

  // ---- Variables ---------------------------------------------------------------------
  static void initVariableAccessors();
  static const std::unordered_map<std::string, PEVariableGetter>& getVariableGetters() { return s_variableGetters; }
  static const std::unordered_map<std::string, PEVariableSetter>& getVariableSetters() { return s_variableSetters; }
  PEVariable* findOrCreateVariable(const std::string& name);
  // Moves on whenever any instance gains, replaces or loses one of its own
  // variables: a variable found by name earlier is still the one for that name
  // while the generation stays.
  static uint64_t getVariableGeneration() { return s_variableGeneration; }
  PEValue* getVariableValue(const std::string& name);
  // The variable a read of the name sees, its getter run. `shared` tells
  // whether a reader gets the variable itself (lists, maps and the names with
  // accessors) or must take a copy of it, as `getVariableValue` does.
  PEVariable* readVariable(const std::string& name, bool* shared) {
    return readVariable(findOrCreateVariable(name), name, shared);
  }
  // The same for the variable `findOrCreateVariable` gave for the name. Inline,
  // as a program reads its variables at nearly every step and most have no
  // accessors.
  PEVariable* readVariable(PEVariable* variable, const std::string& name, bool* shared) {
    if (hasAccessors(variable, name)) return readWithAccessors(variable, name, shared);
    // Lists and maps are shared, scalars handed out by value. Asked of the
    // value itself, since the JSON payload of a text is made only when it is
    // read.
    *shared = variable->resolve()->isContainer();
    return variable;
  }
  PEVariable* setVariableValue(const std::string& name, PEValue* value) {
    return setVariableValue(findOrCreateVariable(name), name, value);
  }
  // The same for the variable `findOrCreateVariable` gave for the name.
  PEVariable* setVariableValue(PEVariable* variable, const std::string& name, PEValue* value);
  // What setVariableValue does with a value holding the finite number, without
  // making one for a variable that has no setter of its own.
  PEVariable* setVariableNumber(const std::string& name, double x) {
    return setVariableNumber(findOrCreateVariable(name), name, x);
  }
  // The same for the variable `findOrCreateVariable` gave for the name. Inline
  // for a name without accessors, as a counting loop writes one at every pass.
  PEVariable* setVariableNumber(PEVariable* variable, const std::string& name, double x) {
    if (hasAccessors(variable, name)) return setNumberWithAccessors(variable, name, x);
    variable->setNumber(x, false);
    return variable;
  }
  // Whether the instance's own variable is known to have no getter and no
  // setter, for the accessor tables as they are: a write of such a variable
  // is a write of its value, which a built-in may make in place. False for a
  // variable not looked up yet, which setVariableNumber and the others look up.
  static bool knowsNoAccessors(const PEVariable* variable) {
    return variable->getAccessorGeneration() == s_accessorGeneration && s_accessorGeneration != 0 &&
           !variable->hasAccessors();
  }
  const std::map<std::string, PEVariable*>& getVariables() const { return _variables; }

  // ---- Project file ------------------------------------------------------------------
  // The instance's entry in its character's "instances" array: position, z order,
  // scales, label, tag, persistent variables and pose index.
  picojson::value writeJson() const;
  // A new instance from an entry as parseJson gives it; null when the entry lacks
  // "x", "y" or "z" as texts or the instance cap refuses the instance.
  static PEInstance* readJson(PECharacter* character, PEStage* stage, const picojson::value& entry);

  // ---- State -------------------------------------------------------------------------
  PECharacter* getCharacter() const { return _character; }
  PEStage* getStage() const { return _stage; }
  engine::Sprite* getSprite() const { return _sprite; }
  engine::DrawNode* getOutlineNode() const { return _outlineNode; }
  PEPoseImage* getPose() const { return _pose; }
  int32_t getPoseIndex() const { return _poseIndex; }
  float getX() const { return _x; }
  float getY() const { return _y; }
  int32_t getZ() const { return _z; }
  float getWidth() const { return _width; }
  float getHeight() const { return _height; }
  float getScaleX() const { return _scaleX; }
  float getScaleY() const { return _scaleY; }
  float getAngle() const { return _angle; }
  float getRotation() const { return _rotation; }
  uint8_t getAlpha() const { return _alpha; }
  const Bounds& getBounds() const { return _bounds; }
  bool hasLeft() const { return _hasLeft; }
  PEInstance* getPlaySnapshot() const { return _playSnapshot; }
  engine::Action* getFadeAction() const { return _fadeAction; }
  engine::Action* getScaleAction() const { return _scaleAction; }
  const void* getLockOwner() const { return _lockOwner; }
  int32_t getLockCount() const { return _lockCount; }
  int32_t getPoseFrameCounter() const { return _poseFrameCounter; }
  int32_t getNextPoseFrame() const { return _nextPoseFrame; }
  engine::Label* getLabelNode() const { return _labelNode; }
  engine::DrawNode* findPenNode() const { return _penNode; }

  std::set<PEInstance*> contactSet;
  std::string tag;
  float speed = 4.0f;
  bool manualPose = true;
  float fontSize = 24.0f;
  int8_t stealth = 0;
  bool hitEventsSuppressed = false;
  TextCallback askCallback;
  TextCallback inputCallback;
  TextCallback selectCallback;
  std::unordered_map<std::string, int64_t> callCounts;
  bool penDown = false;
  int32_t penSegmentCount = 0;
  engine::Vec2 penLastQuad[4];
  float penSize = 1.0f;
  engine::Color3B penColor{0, 0, 0};
  engine::Vec2 penShift;
  float penFontSize = 24.0f;
  int32_t penAlignment = 1;
  engine::Vec2 penAnchorPoint{0.5f, 0.5f};
  uint8_t penAlpha = 255;
  std::string labelText;
  float labelFontSize = 24.0f;
  engine::Color3B labelColor{0, 0, 0};
  float bgmVolume = -1.0f;
  float soundVolume = -1.0f;
  std::string instrument;

 private:
  // Takes the pen's node off the stage, and the layer of its own with it when it is among the sprites.
  void detachPenNode();
  // The layer of its own that holds the pen's node among the sprites; null elsewhere.
  PEPenLayer* ownPenLayer() const;
  friend class PEInstanceFadeTo;
  friend class PEInstanceScaleTo;

  PEInstance(PECharacter* character, PEStage* stage);
  // The Play snapshot: a copy that shares nothing mutable with the source.
  explicit PEInstance(const PEInstance& source);
  ~PEInstance() override;

  // Both bounds of one axis from the position, the scaled size and the anchor.
  void updateBoundsX();
  void updateBoundsY();
  void placeSprite();
  // Moves the box to a new left and bottom edge (NaN: that axis stays), the
  // position and the sprite following; true when anything moved.
  bool moveBoxTo(float left, float bottom);
  // Selects the first pose the test accepts.
  bool selectFirstPose(const std::function<bool(const PEPoseImage*)>& accepts);
  // Runs the timed action followed by the callback, kept in the field until it ends.
  void runStoredAction(engine::FiniteTimeAction* action, const Callback& callback, engine::Action** field, int tag);
  void selectPose(int index);
  // max(2, the pose's duration in measured frames).
  int32_t poseFrames() const;
  engine::Vec2 stageSize() const;
  // The scale brought within the limits of the current pose and character;
  // a value that is not a number becomes the upper limit.
  float limitScale(float s) const;
  bool isBackdropInstance() const;

  // Whether the name of the instance's own variable has a getter or a setter,
  // looked up once per variable and filling of the tables.
  static bool hasAccessors(PEVariable* variable, const std::string& name) {
    if (variable->getAccessorGeneration() != s_accessorGeneration || s_accessorGeneration == 0) {
      lookUpAccessors(variable, name);
    }
    return variable->hasAccessors();
  }
  static void lookUpAccessors(PEVariable* variable, const std::string& name);
  // readVariable of a name that has a getter or a setter.
  PEVariable* readWithAccessors(PEVariable* variable, const std::string& name, bool* shared);
  // setVariableNumber of a name that has a getter or a setter.
  PEVariable* setNumberWithAccessors(PEVariable* variable, const std::string& name, double x);
  // Counts the fillings of the accessor tables, from 1.
  static uint32_t s_accessorGeneration;
  // See getVariableGeneration.
  static uint64_t s_variableGeneration;
  static std::unordered_map<std::string, PEVariableGetter> s_variableGetters;
  static std::unordered_map<std::string, PEVariableSetter> s_variableSetters;

  std::map<std::string, PEVariable*> _variables;
  engine::Sprite* _sprite = nullptr;
  engine::DrawNode* _outlineNode = nullptr;
  float _x = 0.0f;
  float _y = 0.0f;
  int32_t _z = 0;
  float _width = 0.0f;
  float _height = 0.0f;
  float _scaleX = 1.0f;
  float _scaleY = 1.0f;
  float _angle = 0.0f;
  float _rotation = 0.0f;
  uint8_t _alpha = 255;
  int32_t _poseFrameCounter = 0;
  int32_t _nextPoseFrame = 0;
  bool _hasLeft = false;
  Bounds _bounds;
  PEPoseImage* _pose = nullptr;
  int32_t _poseIndex = 0;
  PECharacter* _character;
  PEStage* _stage;
  PEInstance* _playSnapshot = nullptr;
  engine::DrawNode* _penNode = nullptr;
  std::deque<PEProcessor*> _lockWaiters;
  const void* _lockOwner = nullptr;
  int32_t _lockCount = 0;
  engine::Label* _labelNode = nullptr;
  engine::Action* _fadeAction = nullptr;
  engine::Action* _scaleAction = nullptr;
  uint64_t _serialNumber;
};
