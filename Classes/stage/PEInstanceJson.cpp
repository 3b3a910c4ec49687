// An instance's entry in the project file. Writer and reader are not mirror
// images: the reader takes every value from its text, applies no limits to the
// position and the label size, ignores the backdrop's position and scale, and
// passes every saved variable through its setter, built-in names included.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEProjectJsonFields.h"
#include "utils/PENumberUtils.h"
#include "utils/PETextLimits.h"

picojson::value PEInstance::writeJson() const {
  picojson::object entry;
  entry["x"] = projectJsonNumber(_x);
  entry["y"] = projectJsonNumber(_y);
  entry["z"] = projectJsonNumber(_z);
  entry["scale"] = projectJsonNumber(_scaleX);
  // A scale that is not a number never equals the other, so both are kept.
  if (!(_scaleX == _scaleY)) {
    entry["scaleX"] = projectJsonNumber(_scaleX);
    entry["scaleY"] = projectJsonNumber(_scaleY);
  }
  if (!labelText.empty()) {
    entry["label"] = picojson::value(labelText);
    entry["labelColor"] = picojson::value(PEValue::makeColorLiteral(labelColor));
    entry["labelFontSize"] = projectJsonNumber(labelFontSize);
  }
  if (!tag.empty()) entry["tag"] = picojson::value(tag);

  // Only persistent variables whose definition still exists are kept, so the
  // values of deleted definitions do not come back.
  picojson::object variables;
  for (const auto& [name, variable] : _variables) {
    if (!variable->isPersistent()) continue;
    const std::string prefixed = variable->getPrefixedName();
    if (_character == nullptr || _character->findVariable(prefixed) == nullptr) continue;
    variables[prefixed] = variable->getJson();
  }
  if (!variables.empty()) entry["variables"] = picojson::value(variables);

  if (_poseIndex > 0) entry["poseIndex"] = projectJsonNumber(_poseIndex);
  return picojson::value(entry);
}

PEInstance* PEInstance::readJson(PECharacter* character, PEStage* stage, const picojson::value& entry) {
  const std::string* x = projectJsonText(entry, "x");
  const std::string* y = projectJsonText(entry, "y");
  const std::string* z = projectJsonText(entry, "z");
  if (x == nullptr || y == nullptr || z == nullptr) return nullptr;

  // The file's z order is the instance's as it enters: it takes no step of
  // the editor's counter first (a z of 0 or less reads as 1).
  const bool backdrop = character != nullptr && character->isBackdrop();
  PEInstance* instance = create(character, stage, backdrop ? 0 : std::max(toInt(*z), 1));
  if (instance == nullptr) return nullptr;

  if (!backdrop) {
    instance->setPositionX(projectJsonReal(*x));
    instance->setPositionY(projectJsonReal(*y));
    if (const std::string* scaleY = projectJsonText(entry, "scaleY")) {
      const float sy = projectJsonReal(*scaleY);
      const std::string* scaleX = projectJsonText(entry, "scaleX");
      instance->setScale(scaleX ? projectJsonReal(*scaleX) : sy, sy);
    } else if (const std::string* scale = projectJsonText(entry, "scale")) {
      const float s = projectJsonReal(*scale);
      instance->setScale(s, s);
    }
  }

  if (const std::string* label = projectJsonText(entry, "label"))
    instance->labelText = cutToCharacters(*label, kMaxValueTextCharacters);
  if (const std::string* color = projectJsonText(entry, "labelColor")) {
    instance->labelColor = PEValue::parseColor(*color);
  }
  if (const std::string* size = projectJsonText(entry, "labelFontSize")) {
    instance->labelFontSize = projectJsonReal(*size);
  }
  instance->updateLabel(true);

  if (const std::string* tag = projectJsonText(entry, "tag")) instance->tag = *tag;

  const picojson::value& variables = projectJsonMember(entry, "variables");
  if (variables.is<picojson::object>()) {
    // A copy, so that setters that reach the project value cannot change what
    // is being walked.
    picojson::object members = variables.get<picojson::object>();
    for (auto& [key, json] : members) {
      cutTextsInJson(json, kMaxValueTextCharacters);
      PEValue* value = PEValue::create();
      value->setJson(json);
      instance->setVariableValue(PEVariable::stripPrefix(key), value);
    }
  }

  if (const std::string* poseIndex = projectJsonText(entry, "poseIndex")) {
    const double number = std::strtod(poseIndex->c_str(), nullptr);
    // Values that no int can hold lie outside the poses anyway.
    if (std::isfinite(number) && std::fabs(number) < static_cast<double>(std::numeric_limits<int>::max())) {
      instance->setPoseIndex(static_cast<int>(number));
    }
  }
  return instance;
}
