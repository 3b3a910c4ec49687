/*
 * Walks JSON values along key paths, to read or to write. At each step the kind of the current
 * node decides how the key is understood: an array takes it through keyToIndex, an object through
 * keyToMemberName, and anything else ends the walk. findAtJsonPath returns a pointer into the
 * caller's tree, while storeAtJsonPath changes a container only at the last key.
 */
#include "script/PEJsonKeyPath.h"

#include <cmath>
#include <cstdint>

#include "script/PEFixedNumber.h"
#include "utils/PENumberUtils.h"

namespace {

// A program cannot make one path walk allocate or loop without bound.
constexpr size_t kMaxPathKeys = 1048576;
constexpr int64_t kMaxIndex = 1048575;

// Whole numbers below this print without decimals in the precise form.
constexpr double kTwoPow53 = 9007199254740992.0;

// The array index a key stands for, or -1 when it names none.
int64_t keyToIndex(const picojson::value& key) {
  // Stays a double until the range check, because converting NaN or a huge value to an integer is
  // undefined; both fail the comparison and give -1. A key of 2.9 becomes 2, and -0.5 becomes 0.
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

// The keys 3 and "3" name the same member, but 0.5 looks for "0.5000000000000000". Booleans,
// arrays and objects go by their JSON text, though on an array they name no index.
std::string keyToMemberName(const picojson::value& key) {
  if (key.is<picojson::null>()) return std::string();
  if (key.is<double>()) return printNumberPrecisely(key.get<double>());
  if (key.is<std::string>()) return key.get<std::string>();
  return key.serialize();
}

}  // namespace

std::string printNumberPrecisely(double x) {
  double whole;
  // From 2^53 on, even whole values get 16 decimals.
  bool integral = std::fabs(x) < kTwoPow53 && std::modf(x, &whole) == 0;
  return printFixed(x, integral ? 0 : 16);
}

std::vector<picojson::value> jsonPathKeys(const picojson::value& path) {
  const std::span<const picojson::value> keys = jsonPathKeyView(path);
  return {keys.begin(), keys.end()};
}

std::span<const picojson::value> jsonPathKeyView(const picojson::value& path) {
  // The view points at path itself, so path must outlive it unchanged.
  if (!path.is<picojson::array>()) return {&path, 1};
  const picojson::array& array = path.get<picojson::array>();
  if (array.size() > kMaxPathKeys) return {};
  return array;
}

// With no keys the loop is skipped and the root itself is the result.
const picojson::value* findAtJsonPath(const picojson::value& root, std::span<const picojson::value> keys) {
  const picojson::value* node = &root;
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
  return node;
}

void storeAtJsonPath(picojson::value* node, const std::vector<picojson::value>& keys,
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
      // Missing containers on the way are not created; only the last key may add something.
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
        // With 2 elements and index 5, positions 2 to 4 become null and the payload lands at 5.
        // kMaxIndex bounds this growth to 1048576 elements.
        array.resize(at);  // padded with JSON nulls
        array.push_back(payload);
        return;
      }
    } else {
      return;
    }
  }
}
