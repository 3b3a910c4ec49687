// JSON serialization and reading and writing inside JSON payloads along a path of keys.
#include "script/PEJsonKeyPath.h"
#include "script/PEValue.h"

namespace {

// Writes like picojson's own serializer, but from any starting indentation level.
void serializeInto(const picojson::value& json, int indent, std::string& out) {
  auto newline = [&](int level) {
    out += '\n';
    out.append(static_cast<size_t>(level) * 2, ' ');
  };
  if (json.is<picojson::array>()) {
    const picojson::array& array = json.get<picojson::array>();
    out += '[';
    if (indent != -1) ++indent;
    for (size_t i = 0; i < array.size(); ++i) {
      if (i) out += ',';
      if (indent != -1) newline(indent);
      serializeInto(array[i], indent, out);
    }
    if (indent != -1 && !array.empty()) newline(indent - 1);
    out += ']';
  } else if (json.is<picojson::object>()) {
    const picojson::object& object = json.get<picojson::object>();
    out += '{';
    if (indent != -1) ++indent;
    bool first = true;
    for (const auto& [name, member] : object) {
      if (!first) out += ',';
      first = false;
      if (indent != -1) newline(indent);
      out += picojson::value(name).serialize();
      out += ':';
      if (indent != -1) out += ' ';
      serializeInto(member, indent, out);
    }
    if (indent != -1 && !object.empty()) newline(indent - 1);
    out += '}';
  } else {
    out += json.serialize();
  }
}

}  // namespace

std::string PEValue::serializeJson(const picojson::value& json, int indent) {
  std::string out;
  // Indentation counts from 1; 0 and below give the compact form.
  serializeInto(json, indent > 0 ? indent - 1 : -1, out);
  if (indent == 1) out += '\n';
  return out;
}

bool PEValue::jsonLess(const picojson::value& a, const picojson::value& b) {
  if (a.is<std::string>() && b.is<std::string>()) return a.get<std::string>() < b.get<std::string>();
  if (a.is<double>() && b.is<double>()) return a.get<double>() < b.get<double>();
  return a.serialize() < b.serialize();
}

PEValue* PEValue::getAtPath(const PEValue* path) const {
  if (!path) return nullptr;
  // Read in place: nothing is written while the walk runs.
  const std::span<const picojson::value> keys = jsonPathKeyView(path->getJson());
  if (keys.empty()) return nullptr;
  const picojson::value* node = findAtJsonPath(getJson(), keys);
  if (!node) return nullptr;
  // A number element, what a list of numbers is read for, is set straight in.
  if (node->is<double>()) return createNumber(node->get<double>());
  PEValue* result = create();
  result->setJson(*node);
  return result;
}

PEValue* PEValue::setAtPath(const PEValue* path, const PEValue* newValue) {
  PEValue* receiver = resolve();
  if (path && newValue) {
    std::vector<picojson::value> keys = jsonPathKeys(path->getJson());
    // Copied first: the new value may be the receiver or live inside it.
    picojson::value payload = newValue->getJson();
    if (!keys.empty()) storeAtJsonPath(&receiver->getJson(), keys, payload);
  }
  receiver->updateTextFromJson();
  return this;
}
