/*
 * Answers a script's questions about the current user, the device, the stage's stopwatch and the
 * variables of other instances. None of the functions looks at the calling processor; they work
 * from their arguments and from application-wide objects such as the current user, the stage and
 * the editor. The instance queries first turn a text into an instance or a character, through
 * targetOf or characterOf, and then read from the result. The only state kept here is dpiSource,
 * the replacement for the screen's dots per inch.
 */
#include "interpreter/builtins/PEQueryBuiltins.h"

#include <picojson.h>

#include "blocks/PEBlock.h"
#include "blocks/PEBlockKind.h"
#include "editor/PEProgramEditor.h"
#include "engine/base/Director.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLView.h"
#include "interpreter/PEProcessor.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "shell/AppDelegate.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEStage.h"

namespace {

using A = PEBuiltinArguments;
using Args = std::vector<PEValue*>;
using Name = const std::string&;
using Frame = PEProcessorStackState;

// Shared by the whole process and null by default. While it is set, cm2px calls it in place of the
// device.
int (*dpiSource)() = nullptr;

// The result may be null, so each caller brings its own fallback: role 0, lesson 1, or an empty
// name or application id.
PEUser* currentUser() { return AppDelegate::getInstance()->getCurrentUser(); }

PEValue* teacherMode(PEProcessor*, Name, Args&, Frame*) {
  PEUser* user = currentUser();
  return A::number(user ? user->getRole() : 0);
}

PEValue* skillLevel(PEProcessor*, Name, Args&, Frame*) {
  PEUser* user = currentUser();
  return A::number(user ? user->getLessonNo() : 1);
}

PEValue* nickname(PEProcessor*, Name, Args&, Frame*) {
  PEUser* user = currentUser();
  return A::text(user ? user->getName() : std::string());
}

PEValue* platformFacts(PEProcessor*, Name, Args&, Frame*) {
  PEUser* user = currentUser();
  picojson::object facts;
  facts["app"] = picojson::value(user ? user->getAppId() : std::string());
  facts["app_ver"] = picojson::value(platform::getAppVersion());
  facts["build"] = picojson::value(platform::getBuildVersion());
  facts["device"] = picojson::value(AppDelegate::getInstance()->getDeviceId(false));
  facts["model_name"] = picojson::value(platform::getDeviceName());
  facts["os"] = picojson::value(std::string("unknown"));
  facts["os_ver"] = picojson::value(platform::getOsVersion());
  PEValue* value = PEValue::create();
  value->setJson(picojson::value(facts));
  return value;
}

PEValue* cm2px(PEProcessor*, Name, Args& args, Frame*) {
  const double centimetres = A::read(args, 1)->getNumber();
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  // Without a view there is no scale to divide by, so the centimetres come back unconverted.
  if (view == nullptr) return A::number(centimetres);
  const int dpi = dpiSource ? dpiSource() : engine::Device::getDPI();
  // Dividing by the view's scale turns screen pixels into the view's own units. With 160 dots per
  // inch and a scale of 2 an inch is 80 units, so 5.08 centimetres, two inches, give 160.
  const float perInch = static_cast<float>(dpi) / view->getScaleX();
  return A::number(centimetres / 2.54 * perInch);
}

PEValue* stopwatch(PEProcessor*, Name, Args&, Frame*) {
  PEStage* stage = PEStage::getInstance();
  // Without a stage the time reads 0, and resetStopwatch does nothing.
  return A::number(stage ? stage->getStopwatch() : 0);
}

PEValue* resetStopwatch(PEProcessor*, Name, Args&, Frame*) {
  if (PEStage* stage = PEStage::getInstance()) stage->resetStopwatch();
  return nullptr;
}

PECharacter* characterById(int id) {
  PEProgramEditor* editor = PEProgramEditor::getInstance();
  // When an editor exists its answer is final: an id it does not find is not looked up again
  // through PECharacter.
  return editor ? editor->findCharacter(id) : PECharacter::getCharacterById(id);
}

// The character a text names: a character literal's, or a live instance's.
PECharacter* characterOf(const std::string& text) {
  if (PEValue::isCharacterLiteral(text)) return characterById(PEValue::parseCharacterId(text));
  // Any text that is not a character literal gets here, so this relies on parseInstance giving
  // null for a text that names no instance.
  if (PEInstance* instance = PEValue::parseInstance(text)) return instance->getCharacter();
  return nullptr;
}

// The instance a target names: a live instance, or a character's first one.
PEInstance* targetOf(const std::string& text) {
  // An instance literal is decided here alone; if it yields null, there is no fallback to a
  // character.
  if (PEValue::isInstanceLiteral(text)) return PEValue::parseInstance(text);
  if (!PEValue::isCharacterLiteral(text)) return nullptr;
  PECharacter* character = characterById(PEValue::parseCharacterId(text));
  if (character == nullptr) return nullptr;
  PEInstance* first = nullptr;
  for (PEInstance* instance : character->getInstances()) {
    // The lowest serial number wins, whatever order getInstances has: serials 7, 3 and 5 give the
    // instance with 3. A character without instances gives null.
    if (first == nullptr || instance->getSerialNumber() < first->getSerialNumber()) first = instance;
  }
  return first;
}

// A variable's name from its name or its label.
std::string variableName(PECharacter* character, const std::string& text) {
  if (character == nullptr) return text;
  PEBlock* definition = character->findDefinition(text);
  // findDefinition may return a block of another kind, or one without a variable, so both are
  // checked before the name is taken from it.
  if (definition && definition->is(PEBlockKind::VARIABLE) && definition->getVariable()) {
    return definition->getVariable()->getName();
  }
  // Second attempt, student level before developer level; the first match wins. If this fails too,
  // the text is assumed to be the name already.
  for (PEHideLevel level : {PEHideLevel::STUDENT, PEHideLevel::DEVELOPER}) {
    if (PEVariable* variable = character->findVariableDefinition(text, static_cast<int>(level))) {
      return variable->getName();
    }
  }
  return text;
}

PEValue* instanceVariable(PEProcessor*, Name, Args& args, Frame*) {
  PEInstance* target = targetOf(A::read(args, 1)->getText());
  // A target that cannot be found gives a newly created value, not null.
  if (target == nullptr) return PEValue::create();
  return target->getVariableValue(variableName(target->getCharacter(), A::read(args, 2)->getText()));
}

PEValue* instanceVariables(PEProcessor*, Name, Args& args, Frame*) {
  PEInstance* target = targetOf(A::read(args, 1)->getText());
  if (target == nullptr) return PEValue::create();
  picojson::object members;
  if (PECharacter* character = target->getCharacter()) {
    const std::map<std::string, PEVariable*>& variables = target->getVariables();
    // The character supplies the list of names, limited to the student level, and the instance
    // supplies the values.
    for (const std::string& name : character->getVariableNames(static_cast<int>(PEHideLevel::STUDENT))) {
      auto found = variables.find(name);
      // A variable the character lists but this instance does not hold is left out of the result.
      if (found == variables.end() || found->second == nullptr) continue;
      // The definition is needed only for its label, and it is stored under a name prefixed with
      // its scope, unlike the plain names in the instance's map.
      PEVariable* definition =
          character->findVariable(PEVariable::prefixedName(name, static_cast<int>(PEVariableScope::INSTANCE)));
      const std::string label = definition && !definition->getLabel().empty() ? definition->getLabel() : name;
      // Members are keyed by label, or by name if the label is empty. If two variables share a
      // label, the later one replaces the earlier.
      members[label] = found->second->getJson();
    }
  }
  PEValue* value = PEValue::create();
  value->setJson(picojson::value(members));
  return value;
}

PEValue* isCharacter(PEProcessor*, Name, Args& args, Frame*) {
  // Both texts are reduced to a character pointer, so an instance matches its character's literal
  // as well as another instance of the same character.
  return A::truth(characterOf(A::read(args, 1)->getText()) == characterOf(A::read(args, 2)->getText()));
}

}  // namespace

void PEQueryBuiltins::setDpiForTesting(int (*dpi)()) { dpiSource = dpi; }

void PEQueryBuiltins::registerAll(PEBuiltinTable& table) {
  table["@getTeacherMode"] = teacherMode;
  table["@skillLevel"] = skillLevel;
  table["@nickname"] = nickname;
  table["@platform"] = platformFacts;
  table["@cm2px"] = cm2px;
  table["@stopwatch"] = stopwatch;
  table["@resetStopwatch"] = resetStopwatch;
  table["@getInstanceVariable"] = instanceVariable;
  table["@getInstanceVariables"] = instanceVariables;
  table["@isCharacter"] = isCharacter;
}
