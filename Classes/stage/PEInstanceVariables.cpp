// Instance variables and the built-in names that read and write the instance's
// own state through them.
#include <algorithm>
#include <cmath>

#include "script/PETimerManager.h"
#include "script/PEVariable.h"
#include "script/PEVariableScope.h"
#include "sound/PESynthesizer.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPoseImage.h"

// Stamped on a variable by lookUpAccessors together with the result of the search, which lets a
// result from before the tables were filled be told from a current one.
uint32_t PEInstance::s_accessorGeneration = 0;
// Shared by all instances and raised whenever one of them gains a variable.
uint64_t PEInstance::s_variableGeneration = 0;
std::unordered_map<std::string, PEVariableGetter> PEInstance::s_variableGetters;
std::unordered_map<std::string, PEVariableSetter> PEInstance::s_variableSetters;

namespace {

constexpr int kInstanceScope = static_cast<int>(PEVariableScope::INSTANCE);
constexpr float kMaxCoordinate = 10000.0f;
constexpr int kMaxZ = 2000000000;

// Reads of "x" and the like run for every block that uses them: a variable
// that already holds the number is left as it is instead of being formatted again.
void store(PEVariable* variable, double x) {
  // The kind is compared as well, so a text that merely reads as the same number is still replaced
  // by a number. NaN equals nothing and is therefore written each time.
  if (variable->getKind() == PEValueKind::NUMBER && variable->getNumber() == x) return;
  variable->setNumber(x);
}

float numberOf(const PEValue* value) { return static_cast<float>(value->getNumber()); }

float limited(const PEValue* value, float lo, float hi) { return std::clamp(numberOf(value), lo, hi); }

// The angle brought into 0 ≤ a < 360, in double precision.
double normalizedDegrees(const PEValue* value) {
  // fmod keeps the sign of its first operand: 725 gives 5, while -450 gives -90 and becomes 270 in
  // the next step.
  double a = std::fmod(value->getNumber(), 360.0);
  if (a < 0) a += 360.0;
  return a;
}

// The setter of a direction: the value brought into 0 ≤ a < 360 is applied
// and stored, unless it is not a finite number.
PEVariableSetter degreesSetter(void (PEInstance::*apply)(float)) {
  return [apply](PEInstance* instance, PEVariable* variable, PEValue* value) {
    const double a = normalizedDegrees(value);
    // fmod turns an infinite value into NaN, so this test stops infinities and NaN alike, before
    // the instance or the variable has changed.
    if (!std::isfinite(static_cast<float>(a))) return;
    (instance->*apply)(static_cast<float>(a));
    store(variable, a);
  };
}

// Guarded setters change nothing on the backdrop, not even the variable.
PEVariableSetter guarded(PEVariableSetter setter) {
  // The wrapped setter is moved into the returned function, which owns it from then on. An
  // instance without a character is not taken for a backdrop.
  return [setter = std::move(setter)](PEInstance* instance, PEVariable* variable, PEValue* value) {
    if (instance->getCharacter() && instance->getCharacter()->isBackdrop()) return;
    setter(instance, variable, value);
  };
}

}  // namespace

void PEInstance::initVariableAccessors() {
  // The tables are filled in one go, so a getter table with entries means the work is done and
  // further calls change nothing.
  if (!s_variableGetters.empty()) return;
  // Variables that looked before this filling look again.
  ++s_accessorGeneration;
  auto& get = s_variableGetters;
  auto& set = s_variableSetters;

  // Getters bring the variable up to date from the instance when it is read; setters carry a new
  // value to the instance. The tables are shared, so the instance comes in as an argument.
  get["x"] = [](PEInstance* i, PEVariable* v) { store(v, i->_x); };
  set["x"] = guarded([](PEInstance* i, PEVariable* v, PEValue* value) {
    // The limited number goes to both sides: writing 12000 moves the instance to 10000 and leaves
    // 10000 in the variable.
    const float x = limited(value, -kMaxCoordinate, kMaxCoordinate);
    i->setPositionX(x);
    store(v, x);
  });
  get["y"] = [](PEInstance* i, PEVariable* v) { store(v, i->_y); };
  set["y"] = guarded([](PEInstance* i, PEVariable* v, PEValue* value) {
    const float y = limited(value, -kMaxCoordinate, kMaxCoordinate);
    i->setPositionY(y);
    store(v, y);
  });
  get["z"] = [](PEInstance* i, PEVariable* v) { store(v, i->_z); };
  set["z"] = guarded([](PEInstance* i, PEVariable* v, PEValue* value) {
    const int z = std::clamp(value->getInt(), 0, kMaxZ);
    store(v, z);
    i->setZ(z);
  });
  // Reads the horizontal scale alone, so once scaleX and scaleY differ this name shows only the
  // first.
  get["scale"] = [](PEInstance* i, PEVariable* v) { store(v, i->_scaleX); };
  set["scale"] = guarded([](PEInstance* i, PEVariable* v, PEValue* value) {
    i->setScale(numberOf(value), numberOf(value));
    // Stores the scale the instance ended up with, not the one asked for, so any limit applied by
    // setScale shows in the variable.
    store(v, i->_scaleX);
  });
  get["scaleX"] = [](PEInstance* i, PEVariable* v) { store(v, i->_scaleX); };
  set["scaleX"] = guarded([](PEInstance* i, PEVariable* v, PEValue* value) {
    i->setScale(numberOf(value), i->_scaleY);
    store(v, i->_scaleX);
  });
  get["scaleY"] = [](PEInstance* i, PEVariable* v) { store(v, i->_scaleY); };
  set["scaleY"] = guarded([](PEInstance* i, PEVariable* v, PEValue* value) {
    i->setScale(i->_scaleX, numberOf(value));
    store(v, i->_scaleY);
  });
  get["angle"] = [](PEInstance* i, PEVariable* v) { store(v, i->_angle); };
  set["angle"] = guarded(degreesSetter(&PEInstance::setAngle));
  get["rotation"] = [](PEInstance* i, PEVariable* v) { store(v, i->_rotation); };
  set["rotation"] = guarded(degreesSetter(&PEInstance::setRotation));
  get["alpha"] = [](PEInstance* i, PEVariable* v) { store(v, i->_alpha); };
  set["alpha"] = [](PEInstance* i, PEVariable* v, PEValue* value) {
    // Not guarded, so a backdrop can be faded too. The instance gets whole steps: 127.9 is applied
    // as 127, though the variable holds 127.9 until the getter next runs.
    float alpha = limited(value, 0.0f, 255.0f);
    // NaN can pass through the clamp, since its comparisons are all false, and converting it to
    // uint8_t would be undefined.
    if (std::isnan(alpha)) alpha = 0.0f;
    i->setAlpha(static_cast<uint8_t>(alpha));
    store(v, alpha);
  };
  get["speed"] = [](PEInstance* i, PEVariable* v) { store(v, i->speed); };
  set["speed"] = guarded([](PEInstance* i, PEVariable* v, PEValue* value) {
    i->speed = limited(value, 1.0f, 320.0f);
    store(v, i->speed);
  });
  // Reads cut off the fraction: a size set to 12.5 stays 12.5 in the instance but reads as 12.
  get["fontSize"] = [](PEInstance* i, PEVariable* v) { store(v, static_cast<int>(i->fontSize)); };
  set["fontSize"] = [](PEInstance* i, PEVariable* v, PEValue* value) {
    i->fontSize = limited(value, 1.0f, 255.0f);
    store(v, i->fontSize);
  };
  get["stealth"] = [](PEInstance* i, PEVariable* v) { store(v, i->stealth ? 1 : 0); };
  set["stealth"] = [](PEInstance* i, PEVariable*, PEValue* value) {
    // Anything that is not a number switches stealth on. The variable is not written here; the
    // getter puts 1 or 0 into it at the next read.
    i->stealth = !value->isNumber() || value->getNumber() != 0;
    i->updatePhysicsBody();
  };
  get["label"] = [](PEInstance* i, PEVariable* v) { v->setText(i->labelText); };
  set["label"] = [](PEInstance* i, PEVariable* v, PEValue* value) {
    // Copied rather than referenced, so the text stays intact while v is being rewritten, even
    // should value and v be the same object.
    const std::string text = value->getText();
    v->setText(text);
    i->labelText = text;
    i->updateLabel(true);
  };
  get["labelFontSize"] = [](PEInstance* i, PEVariable* v) { store(v, i->labelFontSize); };
  set["labelFontSize"] = [](PEInstance* i, PEVariable* v, PEValue* value) {
    i->labelFontSize = limited(value, 1.0f, 255.0f);
    store(v, i->labelFontSize);
  };
  get["poseIndex"] = [](PEInstance* i, PEVariable* v) { store(v, i->_poseIndex + 1); };
  set["poseIndex"] = [](PEInstance* i, PEVariable*, PEValue* value) {
    // Counted from 1 outside and from 0 inside: 3 selects index 2. Zero and negative numbers are
    // ignored here, and numbers past the last pose are turned down by setPoseIndex.
    const int n = value->getInt();
    if (n >= 1) i->setPoseIndex(n - 1);
  };
  get["tempo"] = [](PEInstance* i, PEVariable* v) { store(v, i->getSynthesizer()->tempo); };
  set["tempo"] = [](PEInstance* i, PEVariable*, PEValue* value) { i->getSynthesizer()->setTempo(numberOf(value)); };
  get["tag"] = [](PEInstance* i, PEVariable* v) { v->setText(i->tag); };
  set["tag"] = [](PEInstance* i, PEVariable*, PEValue* value) {
    const std::string& text = value->getText();
    // A tag literal is parsed into the tag it names; other text becomes the tag as it stands.
    i->tag = text.starts_with("@tag:") ? PEValue::parseTag(text) : text;
  };
  get["manualPose"] = [](PEInstance* i, PEVariable* v) { store(v, i->manualPose ? 1 : 0); };
  set["manualPose"] = [](PEInstance* i, PEVariable*, PEValue* value) { i->manualPose = value->toBool(); };
  set["useMusicThread"] = [](PEInstance* i, PEVariable*, PEValue* value) {
    PESynthesizer* synthesizer = i->getSynthesizer();
    if (value->toBool()) {
      synthesizer->useMusicThread = true;
      synthesizer->start();
    } else {
      // Stopping first, while the flag still says the sequencer is in use, is
      // what ends a running sequencer.
      synthesizer->stop();
      synthesizer->useMusicThread = false;
    }
  };
  set["musicContextSwitchTime"] = [](PEInstance* i, PEVariable*, PEValue* value) {
    i->getSynthesizer()->musicContextSwitchTime = numberOf(value);
  };
  // A character without poses shows no pose: no literal, no name, quality 1.
  get["pose"] = [](PEInstance* i, PEVariable* v) {
    v->setText(i->_pose ? PEValue::makePoseLiteral(i->_pose->getId()) : std::string());
  };
  get["poseName"] = [](PEInstance* i, PEVariable* v) { v->setText(i->_pose ? i->_pose->getName() : std::string()); };
  get["poseQuality"] = [](PEInstance* i, PEVariable* v) { store(v, i->_pose ? i->_pose->quality : 1.0f); };
  get["characterName"] = [](PEInstance* i, PEVariable* v) {
    v->setText(i->_character ? i->_character->getName() : std::string());
  };
  // Has no setter, so a write reaches only the variable and is overwritten at the next read. A
  // rate of 120 reads as 60.
  get["fps"] = [](PEInstance*, PEVariable* v) {
    store(v, std::clamp(PETimerManager::getInstance()->getFps(), 4.0f, 60.0f));
  };
}

PEVariable* PEInstance::findOrCreateVariable(const std::string& name) {
  // An empty slot means the name is new. The reference stays valid while the definition is looked
  // up and cloned, because std::unordered_map never moves its elements, even on a rehash.
  PEVariable*& slot = _variables[name];
  if (slot) return slot;
  // A variable defined on the character is cloned, so each instance changes its own copy; an
  // undefined name gets a fresh one. The retain below is the map's own hold on it.
  PEVariable* definition =
      _character ? _character->findVariable(PEVariable::prefixedName(name, kInstanceScope)) : nullptr;
  PEVariable* variable = definition ? definition->clone() : PEVariable::create(name, kInstanceScope);
  variable->retain();
  variable->setOwner(this);
  slot = variable;
  ++s_variableGeneration;
  return variable;
}

// One table is enough to count: "fps" has only a getter and "useMusicThread" only a setter, yet
// both are marked. The mark spares ordinary names the search on later use.
void PEInstance::lookUpAccessors(PEVariable* variable, const std::string& name) {
  const bool has = s_variableGetters.find(name) != s_variableGetters.end() ||
                   s_variableSetters.find(name) != s_variableSetters.end();
  variable->setAccessors(s_accessorGeneration, has);
}

// Sets *shared when the variable itself may be handed out: after a getter has refreshed it, or
// when it resolves to a container.
PEVariable* PEInstance::readWithAccessors(PEVariable* variable, const std::string& name, bool* shared) {
  auto getter = s_variableGetters.find(name);
  if (getter != s_variableGetters.end()) {
    getter->second(this, variable);
    *shared = true;
    return variable;
  }
  // A name with a setter alone reads as any other variable.
  *shared = variable->resolve()->isContainer();
  return variable;
}

PEValue* PEInstance::getVariableValue(const std::string& name) {
  bool shared = false;
  PEVariable* variable = readVariable(name, &shared);
  // Plain values are cloned, so a later write to the variable does not alter what the caller
  // holds. A shared one is returned as it is and does follow later changes.
  return shared ? variable : variable->clone();
}

PEVariable* PEInstance::setNumberWithAccessors(PEVariable* variable, const std::string& name, double x) {
  // A name with a setter must take the full route, or its limits and its effect on the instance
  // would be skipped. Other names, those with only a getter included, are written directly.
  if (s_variableSetters.find(name) != s_variableSetters.end()) {
    PEValue* value = PEValue::create();
    value->setNumber(x, false);
    return setVariableValue(name, value);
  }
  variable->setNumber(x, false);
  return variable;
}

PEVariable* PEInstance::setVariableValue(PEVariable* variable, const std::string& name, PEValue* value) {
  // Unmarked names skip the search in the table. A marked name without a setter falls through and
  // is stored like any other variable.
  if (hasAccessors(variable, name)) {
    auto setter = s_variableSetters.find(name);
    if (setter != s_variableSetters.end()) {
      setter->second(this, variable, value);
      return variable;
    }
  }
  // A long text kept in shared storage is shared rather than copied twice.
  if (!variable->shareTextOf(value)) variable->setJson(value->getJson());
  return variable;
}
