// The XML encoding of property lists, written with tinyxml2's printer.
#include <tinyxml2.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/StringUtils.h"
#include "engine/platform/PropertyList.h"

namespace engine {
namespace {

// The root sits at depth 0, so nesting down to 512 is written and depth 513 is refused. The limit
// bounds the recursion between write, array and dictionary.
constexpr int kMaxDepth = 512;

// Text in a property list is Unicode; bytes that are not UTF-8 have no form in it.
bool isValidUtf8(const std::string& text) {
  // The converted text is thrown away; only the success of the conversion counts.
  std::u32string ignored;
  return StringUtils::UTF8ToUTF32(text, ignored);
}

// The shortest text that reads back as the same number; the platform's spellings
// for the values that are not finite.
template <typename Number>
std::string realText(Number value) {
  // The template keeps float and double apart: a float 0.1 gives "0.1", where widening it to
  // double first would give 0.10000000149011612.
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "+infinity" : "-infinity";
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  // to_chars writes no terminator, so the string is built from the range it filled. The shortest
  // form of a double fits easily in 64 bytes.
  return std::string(buffer, result.ptr);
}

// Recursive writer over a printer it does not own. A false from any method leaves elements open in
// the printer, so the caller has to drop the whole output.
class XmlWriter {
 public:
  explicit XmlWriter(tinyxml2::XMLPrinter* printer) : _printer(printer) {}

  bool write(const Value& value, int depth) {
    if (depth > kMaxDepth) return false;
    switch (value.getType()) {
      case Value::Type::BYTE:
        return leaf("integer", std::to_string(static_cast<unsigned>(value.asByte())));
      case Value::Type::INTEGER:
        return leaf("integer", std::to_string(value.asInt()));
      case Value::Type::UNSIGNED:
        return leaf("integer", std::to_string(value.asUnsignedInt()));
      case Value::Type::FLOAT:
        return leaf("real", realText(value.asFloat()));
      case Value::Type::DOUBLE:
        return leaf("real", realText(value.asDouble()));
      case Value::Type::BOOLEAN:
        // A boolean is an empty element whose name is the value.
        _printer->OpenElement(value.asBool() ? "true" : "false");
        _printer->CloseElement();
        return true;
      case Value::Type::STRING:
        return isValidUtf8(value.asString()) && leaf("string", value.asString());
      case Value::Type::VECTOR:
        return array(value.asValueVector(), depth);
      case Value::Type::MAP:
        return dictionary(value.asValueMap(), depth);
      // An empty value and a map with integer keys have no form here, and one of them anywhere
      // fails the whole document.
      case Value::Type::NONE:
      case Value::Type::INT_KEY_MAP:
        return false;
    }
    return false;
  }

 private:
  bool leaf(const char* element, const std::string& text) {
    _printer->OpenElement(element);
    _printer->PushText(text.c_str());
    _printer->CloseElement();
    return true;
  }

  bool array(const ValueVector& vector, int depth) {
    _printer->OpenElement("array");
    for (const Value& item : vector) {
      if (!write(item, depth + 1)) return false;
    }
    _printer->CloseElement();
    return true;
  }

  // Keys in sorted order, so the same map always gives the same file.
  bool dictionary(const ValueMap& map, int depth) {
    // Sorts pointers to the entries, which avoids copying the values; the map must stay unchanged
    // until the loop ends.
    std::vector<const ValueMap::value_type*> entries;
    for (const auto& entry : map) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    _printer->OpenElement("dict");
    for (const auto* entry : entries) {
      // The key is checked before anything of the entry is written, then key and value follow each
      // other as siblings.
      if (!isValidUtf8(entry->first) || !leaf("key", entry->first) || !write(entry->second, depth + 1)) {
        return false;
      }
    }
    _printer->CloseElement();
    return true;
  }

  tinyxml2::XMLPrinter* _printer;
};

}  // namespace

bool writePropertyListXml(const Value& root, std::string* xml) {
  tinyxml2::XMLPrinter printer;
  printer.PushDeclaration("xml version=\"1.0\" encoding=\"UTF-8\"");
  printer.PushUnknown(
      "DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
  printer.OpenElement("plist");
  printer.PushAttribute("version", "1.0");
  // Returns before the output is assigned, so on failure the caller's string keeps its old
  // content.
  if (!XmlWriter(&printer).write(root, 0)) return false;
  printer.CloseElement();
  // CStrSize counts the terminating zero, which must not become part of the string.
  xml->assign(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
  return true;
}

}  // namespace engine
