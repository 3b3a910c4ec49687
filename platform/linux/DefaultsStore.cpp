// The defaults file is text, one entry a line after a header line:
//   <kind> TAB <key> TAB <value>
// with kind b (bool, 0 or 1), i (32-bit integer), f (float), d (double), s (text) or
// x (bytes as hexadecimal). Keys and texts escape backslash, tab, line feed and
// carriage return. Numbers are written by std::to_chars, which is exact and ignores
// the process locale. Lines that do not parse are skipped.
#include "platform/DefaultsStore.h"

#include <charconv>
#include <fstream>
#include <memory>

#include "platform/AtomicFile.h"
#include "platform/Platform.h"
#include "platform/linux/NumberText.h"

namespace platform {
namespace {

constexpr const char* kHeader = "halcy-defaults 1";
constexpr const char* kFileName = "UserDefaults";

// The slot is a function static, built on first use and empty until standard() fills it.
std::unique_ptr<DefaultsStore>& standardSlot() {
  static std::unique_ptr<DefaultsStore> store;
  return store;
}

// Leaves no raw tab or line feed in the result, so load() can split the file into lines and each
// line at its first two tabs. The three characters a, tab, b become the four characters a,
// backslash, t, b.
std::string escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Undoes escape(). A backslash at the end or before an unknown letter refuses the whole text, and
// out may then hold the part read so far.
bool unescape(const std::string& text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        return false;
    }
  }
  return true;
}

// Accepts a text only when the number fills it: "12" parses, while "12x", " 12" and an empty text
// are refused, as is a number outside the type's range.
template <typename Number>
bool parseNumber(const std::string& text, Number& value) {
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

std::string hexText(const DefaultsStore::Bytes& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    // The high half comes first: byte 175 splits into 10 and 15 and gives "af".
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

bool parseHex(const std::string& text, DefaultsStore::Bytes& bytes) {
  if (text.size() % 2 != 0) return false;
  bytes.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    unsigned int byte = 0;
    auto result = std::from_chars(text.data() + i, text.data() + i + 2, byte, 16);
    // The end check refuses a pair such as "1g", where from_chars succeeds but stops after the
    // first character.
    if (result.ec != std::errc() || result.ptr != text.data() + i + 2) return false;
    bytes.push_back(static_cast<unsigned char>(byte));
  }
  return true;
}

// The case numbers are the positions of the types within Entry, so reordering Entry without
// changing them makes std::get throw. The letters must match the ones parseEntry() accepts.
std::string valueText(const DefaultsStore::Entry& entry, char& kind) {
  switch (entry.index()) {
    case 0:
      kind = 'b';
      return std::get<bool>(entry) ? "1" : "0";
    case 1:
      kind = 'i';
      return numberText(std::get<int32_t>(entry));
    case 2:
      kind = 'f';
      return numberText(std::get<float>(entry));
    case 3:
      kind = 'd';
      return numberText(std::get<double>(entry));
    case 4:
      kind = 's';
      return escape(std::get<std::string>(entry));
    default:
      kind = 'x';
      return hexText(std::get<DefaultsStore::Bytes>(entry));
  }
}

// Assigns entry only once the text has parsed in full, so a false return leaves it as it was.
bool parseEntry(char kind, const std::string& text, DefaultsStore::Entry& entry) {
  switch (kind) {
    case 'b':
      if (text != "0" && text != "1") return false;
      entry = text == "1";
      return true;
    case 'i': {
      int32_t v;
      if (!parseNumber(text, v)) return false;
      entry = v;
      return true;
    }
    case 'f': {
      float v;
      if (!parseNumber(text, v)) return false;
      entry = v;
      return true;
    }
    case 'd': {
      double v;
      if (!parseNumber(text, v)) return false;
      entry = v;
      return true;
    }
    case 's': {
      std::string v;
      if (!unescape(text, v)) return false;
      entry = std::move(v);
      return true;
    }
    case 'x': {
      DefaultsStore::Bytes v;
      if (!parseHex(text, v)) return false;
      entry = std::move(v);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

// The first call reads the file. The reference holds until resetStandard(), after which the next
// call builds a new store from the file.
DefaultsStore& DefaultsStore::standard() {
  std::unique_ptr<DefaultsStore>& slot = standardSlot();
  if (!slot) slot = std::make_unique<DefaultsStore>(configDirectory() + kFileName);
  return *slot;
}

void DefaultsStore::resetStandard() { standardSlot().reset(); }

DefaultsStore::DefaultsStore(std::string path) : _path(std::move(path)) { load(); }

// Null for an absent key. The pointer leads into _entries, so it must not be kept past the removal
// of that key.
const DefaultsStore::Entry* DefaultsStore::find(const std::string& key) const {
  auto found = _entries.find(key);
  return found == _entries.end() ? nullptr : &found->second;
}

void DefaultsStore::set(const std::string& key, Entry value) {
  auto found = _entries.find(key);
  // Each write waits for the disk; a value the file already holds needs none.
  if (found != _entries.end() && found->second == value && !_unsaved) return;
  _entries[key] = std::move(value);
  // Marked before save(), so that after a failed write the next synchronize(), or even a set() of
  // the same value, tries the disk again.
  _unsaved = true;
  save();
}

void DefaultsStore::remove(const std::string& key) {
  if (_entries.erase(key) == 0) return;
  _unsaved = true;
  save();
}

// Writes only when a change is still waiting, so with nothing to save it answers true without
// touching the disk.
bool DefaultsStore::synchronize() { return !_unsaved || save(); }

void DefaultsStore::load() {
  std::ifstream file(_path, std::ios::binary);
  std::string line;
  // A missing file, an empty one or another header leaves the store without entries.
  if (!file || !std::getline(file, line) || line != kHeader) return;
  while (std::getline(file, line)) {
    size_t firstTab = line.find('\t');
    size_t secondTab = firstTab == std::string::npos ? firstTab : line.find('\t', firstTab + 1);
    // The kind is a single character, so the first tab must stand at index 1. In i TAB volume TAB
    // 5 the tabs are at 1 and 8, and the key is the 6 characters from index 2.
    if (firstTab != 1 || secondTab == std::string::npos) continue;
    std::string key;
    Entry entry;
    if (!unescape(line.substr(2, secondTab - 2), key)) continue;
    if (!parseEntry(line[0], line.substr(secondTab + 1), entry)) continue;
    // When a key appears on two lines, the later one wins.
    _entries[key] = std::move(entry);
  }
}

bool DefaultsStore::save() {
  std::string contents = std::string(kHeader) + "\n";
  for (const auto& [key, entry] : _entries) {
    char kind = 0;
    std::string value = valueText(entry, kind);
    contents += kind;
    contents += '\t';
    contents += escape(key);
    contents += '\t';
    contents += value;
    contents += '\n';
  }
  size_t slash = _path.find_last_of('/');
  // The directory part is created first: for /a/b/UserDefaults that is /a/b. A bare name or a file
  // directly under the root needs none.
  if (slash != std::string::npos && slash > 0 && !createDirectories(_path.substr(0, slash))) return false;
  if (!writeFileAtomically(_path, contents)) return false;
  // Cleared only after the write succeeded; both early returns leave the change marked as waiting.
  _unsaved = false;
  return true;
}

}  // namespace platform
