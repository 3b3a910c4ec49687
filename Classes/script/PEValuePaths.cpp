// JSON serialization and reading and writing inside JSON payloads along a path of keys.
#include <cmath>
#include <cstdint>

#include "utils/PENumberUtils.h"
#include "script/PEValue.h"

namespace {

// A program cannot make one path walk allocate or loop without bound.
constexpr size_t kMaxPathKeys = 1048576;
constexpr int64_t kMaxIndex = 1048575;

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

// Copies: a path may be the very value that is written into.
std::vector<picojson::value> pathKeys(const PEValue* path) {
  const picojson::value& json = path->getJson();
  if (!json.is<picojson::array>()) return {json};
  const picojson::array& array = json.get<picojson::array>();
  if (array.size() > kMaxPathKeys) return {};
  return array;
}

// The array index a key stands for, or -1 when it names none.
int64_t keyToIndex(const picojson::value& key) {
  double index;
  if (key.is<picojson::null>()) {
    index = 0;
  } else if (key.is<double>()) {
    index = std::trunc(key.get<double>());
  } else if (key.is<std::string>()) {
    index = toInt(key.get<std::string>());
  } else {
    return -1;
  }
  return index >= 0 && index <= kMaxIndex ? static_cast<int64_t>(index) : -1;
}

std::string keyToMemberName(const picojson::value& key) {
  if (key.is<picojson::null>()) return std::string();
  if (key.is<double>()) return PEValue::formatNumberKey(key.get<double>());
  if (key.is<std::string>()) return key.get<std::string>();
  return key.serialize();
}

// Writes the payload at the keys; stops without change where the path leads nowhere.
void storeAtPath(picojson::value* node, const std::vector<picojson::value>& keys,
                 const picojson::value& payload) {
  for (size_t k = 0; k < keys.size(); ++k) {
    bool last = k + 1 == keys.size();
    if (node->is<picojson::object>()) {
      picojson::object& object = node->get<picojson::object>();
      std::string name = keyToMemberName(keys[k]);
      auto member = object.find(name);
      if (last) {
        object[name] = payload;
        return;
      }
      if (member == object.end()) return;
      node = &member->second;
    } else if (node->is<picojson::array>()) {
      picojson::array& array = node->get<picojson::array>();
      int64_t index = keyToIndex(keys[k]);
      if (index < 0) return;
      size_t at = static_cast<size_t>(index);
      if (at < array.size()) {
        if (last) {
          array[at] = payload;
          return;
        }
        node = &array[at];
      } else {
        if (!last) return;
        array.resize(at);  // padded with JSON nulls
        array.push_back(payload);
        return;
      }
    } else {
      return;
    }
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
  std::vector<picojson::value> keys = pathKeys(path);
  if (keys.empty()) return nullptr;
  const picojson::value* node = &getJson();
  for (const picojson::value& key : keys) {
    if (node->is<picojson::array>()) {
      const picojson::array& array = node->get<picojson::array>();
      int64_t index = keyToIndex(key);
      if (index < 0 || static_cast<size_t>(index) >= array.size()) return nullptr;
      node = &array[static_cast<size_t>(index)];
    } else if (node->is<picojson::object>()) {
      const picojson::object& object = node->get<picojson::object>();
      auto member = object.find(keyToMemberName(key));
      if (member == object.end()) return nullptr;
      node = &member->second;
    } else {
      return nullptr;
    }
  }
  PEValue* result = create();
  result->setJson(*node);
  return result;
}

PEValue* PEValue::setAtPath(const PEValue* path, const PEValue* newValue) {
  PEValue* receiver = resolve();
  if (path && newValue) {
    std::vector<picojson::value> keys = pathKeys(path);
    // Copied first: the new value may be the receiver or live inside it.
    picojson::value payload = newValue->getJson();
    if (!keys.empty()) storeAtPath(&receiver->_json, keys, payload);
  }
  receiver->updateTextFromJson();
  return this;
}
