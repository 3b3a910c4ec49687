// Key literals ("@keycode:<key name>"): the key table, display names and the rows
// of the key picker.
#include "ui/PESelectBoxItem.h"
#include "utils/PEStringUtils.h"
#include "script/PEValue.h"
#include "translation/Tr.h"

namespace {

// One table feeds everything here: the two lookup maps are built from it at static initialisation,
// and the picker walks it in order. Literals carry the untranslated name from the table, and
// translation happens only for display, so a stored literal does not depend on the language.
struct KeyEntry {
  int code;
  const char* name;
};

// The key picker's rows, in order; the codes are the engine's keyboard key codes.
const std::vector<KeyEntry>& keyTable() {
  // Built on the first call, so the maps below can use it while statics are still being
  // initialised; it is never freed.
  static const std::vector<KeyEntry>* table = [] {
    static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* const kLetters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                           "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
    auto* entries = new std::vector<KeyEntry>{
        {59, N_("Space")}, {26, N_("LeftArrow")}, {27, N_("RightArrow")}, {28, N_("UpArrow")}, {29, N_("DownArrow")}};
    // Digits and letters have consecutive codes: "7" gets 76 + 7 = 83, "c" gets 124 + 2 = 126.
    for (int i = 0; i < 10; ++i) entries->push_back({76 + i, kDigits[i]});
    for (int i = 0; i < 26; ++i) entries->push_back({124 + i, kLetters[i]});
    // Code 0 is "Any", the same number keyNameToCode gives for an unknown name.
    entries->insert(entries->end(), {{74, "."}, {72, ","}, {73, "-"}, {0, "Any"}});
    return entries;
  }();
  return *table;
}

const char* const kKeycodePrefix = "@keycode:";
const char* const kAnyKey = N_("Any");

}  // namespace

const std::map<int, std::string> PEValue::keyNames = [] {
  std::map<int, std::string> names;
  for (const KeyEntry& entry : keyTable()) names[entry.code] = entry.name;
  return names;
}();

const std::map<std::string, int> PEValue::keyCodes = [] {
  std::map<std::string, int> codes;
  for (const KeyEntry& entry : keyTable()) codes[entry.name] = entry.code;
  return codes;
}();

bool PEValue::isKnownKeyCode(int code) { return keyNames.count(code) > 0; }

// A code without an entry becomes "@keycode:Any".
std::string PEValue::makeKeycodeLiteral(int code) {
  auto found = keyNames.find(code);
  return kKeycodePrefix + (found != keyNames.end() ? found->second : std::string(kAnyKey));
}

int PEValue::keyNameToCode(const std::string& text) {
  std::string name = text;
  // Only a one-character text is lowercased, so "A" finds "a" and gives 124; longer names must
  // match the table's case exactly, as "LeftArrow" does for 26.
  if (name.size() == 1) {
    toLowerCase(name);
  } else if (isKeycodeLiteral(name)) {
    name.erase(0, std::char_traits<char>::length(kKeycodePrefix));
  }
  auto found = keyCodes.find(name);
  return found != keyCodes.end() ? found->second : 0;
}

// One-character names are shown as they are and need no translation.
std::string PEValue::translateKeyName(const std::string& name) { return name.size() == 1 ? name : tr(name); }

std::string PEValue::keyCodeDisplayName(int code) {
  auto found = keyNames.find(code);
  return found != keyNames.end() ? translateKeyName(found->second) : tr(kAnyKey);
}

std::string PEValue::keycodeLiteralDisplayName(const std::string& literal) {
  if (isKeycodeLiteral(literal)) {
    std::string name = literal.substr(std::char_traits<char>::length(kKeycodePrefix));
    // The name is looked up before it is translated, so an unknown one is shown as the "Any" key
    // instead.
    if (keyCodes.count(name)) return translateKeyName(name);
  }
  return tr(kAnyKey);
}

std::vector<PESelectBoxItem*> PEValue::createKeyPickerItems(float width, float height) {
  std::vector<PESelectBoxItem*> items;
  for (const KeyEntry& entry : keyTable()) {
    items.push_back(PESelectBoxItem::create(kKeycodePrefix + std::string(entry.name), {nullptr},
                                            translateKeyName(entry.name), width, height));
  }
  return items;
}
