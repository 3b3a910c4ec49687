// The XML encoding of property lists, read with tinyxml2.
#include <tinyxml2.h>

#include <charconv>
#include <cstdint>
#include <cstring>

#include "engine/platform/PropertyList.h"
#include "engine/platform/PropertyListBudget.h"

namespace engine {
namespace {

using tinyxml2::XMLElement;

// Deeper documents are refused rather than risking the stack.
constexpr int kMaxDepth = 512;

// GetText returns null for an element without text, so an empty string element reads as "".
std::string textOf(const XMLElement* element) {
  const char* text = element->GetText();
  return text ? std::string(text) : std::string();
}

// Used for numbers only; strings and keys keep their whitespace. Blank text becomes "", which both
// number parsers refuse.
std::string trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Integers keep only their signed 32-bit view, as the platform's int view of a
// number does: larger values wrap.
bool parseInteger(const std::string& text, Value* out) {
  std::string digits = trimmed(text);
  bool negative = !digits.empty() && digits[0] == '-';
  // The sign is skipped by hand because from_chars takes none for an unsigned type.
  size_t start = (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) ? 1 : 0;
  uint64_t magnitude = 0;
  const char* first = digits.data() + start;
  const char* last = digits.data() + digits.size();
  auto [end, error] = std::from_chars(first, last, magnitude);
  // Refuses a lone sign, trailing characters as in "12px", and magnitudes beyond 64 bits.
  if (first == last || error != std::errc() || end != last) return false;
  // Two's complement negation: "-5" keeps FFFFFFFB in its low 32 bits and reads as -5, while
  // "4294967297" wraps to 1.
  uint64_t wrapped = negative ? (~magnitude + 1) : magnitude;
  *out = Value(static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(wrapped))));
  return true;
}

bool parseReal(const std::string& text, Value* out) {
  std::string number = trimmed(text);
  // from_chars accepts a leading minus but not a plus, so "+1.5" is parsed as "1.5".
  if (!number.empty() && number[0] == '+') number.erase(0, 1);
  double value = 0;
  const char* last = number.data() + number.size();
  auto [end, error] = std::from_chars(number.data(), last, value);
  if (number.empty() || error != std::errc() || end != last) return false;
  *out = Value(value);
  return true;
}

bool convert(const XMLElement* element, Value* out, int depth, PropertyListBudget* budget);

bool convertDictionary(const XMLElement* element, Value* out, int depth, PropertyListBudget* budget) {
  ValueMap map;
  // Each round consumes two siblings: the body moves key onto the value, and the loop step moves
  // on to the next key.
  for (const XMLElement* key = element->FirstChildElement(); key; key = key->NextSiblingElement()) {
    const XMLElement* value = key->NextSiblingElement();
    // A key without a value, or another element where a key belongs, fails the whole document.
    if (std::strcmp(key->Name(), "key") != 0 || value == nullptr) return false;
    Value converted;
    if (!convert(value, &converted, depth + 1, budget)) return false;
    // A repeated key keeps the last value.
    map[textOf(key)] = std::move(converted);
    key = value;
  }
  *out = Value(std::move(map));
  return true;
}

bool convertArray(const XMLElement* element, Value* out, int depth, PropertyListBudget* budget) {
  ValueVector vector;
  for (const XMLElement* item = element->FirstChildElement(); item; item = item->NextSiblingElement()) {
    // Converted in place. The pointer to the last element stays valid because the vector grows
    // again only after convert returns.
    vector.emplace_back();
    if (!convert(item, &vector.back(), depth + 1, budget)) return false;
  }
  *out = Value(std::move(vector));
  return true;
}

bool convert(const XMLElement* element, Value* out, int depth, PropertyListBudget* budget) {
  // Each converted element costs one unit whatever its text length; dictionary keys are not
  // converted and cost nothing.
  if (depth > kMaxDepth || !budget->spend()) return false;
  const char* name = element->Name();
  if (std::strcmp(name, "dict") == 0) return convertDictionary(element, out, depth, budget);
  if (std::strcmp(name, "array") == 0) return convertArray(element, out, depth, budget);
  if (std::strcmp(name, "string") == 0) {
    *out = Value(textOf(element));
    return true;
  }
  if (std::strcmp(name, "integer") == 0) return parseInteger(textOf(element), out);
  if (std::strcmp(name, "real") == 0) return parseReal(textOf(element), out);
  if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
    *out = Value(name[0] == 't');
    return true;
  }
  // Dates and data have no engine value; they read as null.
  if (std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
    *out = Value();
    return true;
  }
  // An unknown element name fails the whole read instead of being skipped.
  return false;
}

}  // namespace

bool readPropertyList(const char* bytes, size_t size, Value* root) {
  if (bytes == nullptr || size == 0) return false;
  // Chosen by header before any XML parsing; shorter input goes straight to the XML parser.
  if (size >= 8 && std::memcmp(bytes, "bplist00", 8) == 0) {
    return readBinaryPropertyList(reinterpret_cast<const unsigned char*>(bytes), size, root);
  }
  // Text inside strings is kept exactly, spaces included.
  tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
  if (document.Parse(bytes, size) != tinyxml2::XML_SUCCESS) return false;
  const XMLElement* top = document.RootElement();
  // The plist wrapper is optional, and only its first child element is read. An empty wrapper
  // leaves top null and is refused below.
  if (top != nullptr && std::strcmp(top->Name(), "plist") == 0) top = top->FirstChildElement();
  if (top == nullptr) return false;
  // Root is assigned only after the whole tree has converted, so a failure leaves it as it was.
  Value converted;
  PropertyListBudget budget(size);
  if (!convert(top, &converted, 0, &budget)) return false;
  *root = std::move(converted);
  return true;
}

}  // namespace engine
