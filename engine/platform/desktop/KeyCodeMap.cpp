/*
 * Translates GLFW key numbers into engine key codes through a hash map filled from a constant
 * table of key runs. A reset expands each run into one entry per key, and lookups then read the
 * map without consulting the table, so a reset has to come before the first lookup. The map is
 * shared, mutable and unlocked, and a lookup may write to it too, so calls from different threads
 * must not overlap.
 */
#include "engine/platform/desktop/KeyCodeMap.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <unordered_map>

namespace engine {
namespace {
using KeyCode = EventKeyboard::KeyCode;

// A run of consecutive window-library keys. With `sameCode` every key of the
// run gets `code`; otherwise the codes count up from `code` with the keys.
struct KeyRun {
  // Signed, because GLFW_KEY_UNKNOWN is -1 and has an entry of its own.
  int32_t first;
  // Inclusive, so a run of one key has first equal to last.
  int32_t last;
  KeyCode code;
  // Needed for the F13 to F25 run: counting there would give the keys after F13 the numbers that
  // follow KEY_NONE.
  bool sameCode;
};

constexpr KeyRun one(int32_t key, KeyCode code) { return {key, key, code, true}; }
// The KeyCode enumerators must be consecutive in the same order as the keys, since the offset is
// added to the code's number: GLFW_KEY_KP_3 is three past GLFW_KEY_KP_0 and becomes KEY_0 + 3.
constexpr KeyRun counting(int32_t first, int32_t last, KeyCode code) { return {first, last, code, false}; }

// Keypad digits give the main digits' codes, and keys the engine has no code
// for (F13 and above, the menu key) give KEY_NONE, so listeners never see a
// code they cannot name.
constexpr KeyRun kKeyTable[] = {
    one(GLFW_KEY_UNKNOWN, KeyCode::KEY_NONE),
    one(GLFW_KEY_SPACE, KeyCode::KEY_SPACE),
    one(GLFW_KEY_APOSTROPHE, KeyCode::KEY_APOSTROPHE),
    one(GLFW_KEY_COMMA, KeyCode::KEY_COMMA),
    one(GLFW_KEY_MINUS, KeyCode::KEY_MINUS),
    one(GLFW_KEY_PERIOD, KeyCode::KEY_PERIOD),
    one(GLFW_KEY_SLASH, KeyCode::KEY_SLASH),
    counting(GLFW_KEY_0, GLFW_KEY_9, KeyCode::KEY_0),
    one(GLFW_KEY_SEMICOLON, KeyCode::KEY_SEMICOLON),
    one(GLFW_KEY_EQUAL, KeyCode::KEY_EQUAL),
    counting(GLFW_KEY_A, GLFW_KEY_Z, KeyCode::KEY_A),
    one(GLFW_KEY_LEFT_BRACKET, KeyCode::KEY_LEFT_BRACKET),
    one(GLFW_KEY_BACKSLASH, KeyCode::KEY_BACKSLASH),
    one(GLFW_KEY_RIGHT_BRACKET, KeyCode::KEY_RIGHT_BRACKET),
    one(GLFW_KEY_GRAVE_ACCENT, KeyCode::KEY_GRAVE),
    one(GLFW_KEY_WORLD_1, KeyCode::KEY_GRAVE),
    one(GLFW_KEY_WORLD_2, KeyCode::KEY_NONE),
    one(GLFW_KEY_ESCAPE, KeyCode::KEY_ESCAPE),
    one(GLFW_KEY_ENTER, KeyCode::KEY_ENTER),
    one(GLFW_KEY_TAB, KeyCode::KEY_TAB),
    one(GLFW_KEY_BACKSPACE, KeyCode::KEY_BACKSPACE),
    one(GLFW_KEY_INSERT, KeyCode::KEY_INSERT),
    one(GLFW_KEY_DELETE, KeyCode::KEY_DELETE),
    one(GLFW_KEY_RIGHT, KeyCode::KEY_RIGHT_ARROW),
    one(GLFW_KEY_LEFT, KeyCode::KEY_LEFT_ARROW),
    one(GLFW_KEY_DOWN, KeyCode::KEY_DOWN_ARROW),
    one(GLFW_KEY_UP, KeyCode::KEY_UP_ARROW),
    one(GLFW_KEY_PAGE_UP, KeyCode::KEY_PAGE_UP),
    one(GLFW_KEY_PAGE_DOWN, KeyCode::KEY_PAGE_DOWN),
    one(GLFW_KEY_HOME, KeyCode::KEY_HOME),
    one(GLFW_KEY_END, KeyCode::KEY_END),
    one(GLFW_KEY_CAPS_LOCK, KeyCode::KEY_CAPS_LOCK),
    one(GLFW_KEY_SCROLL_LOCK, KeyCode::KEY_SCROLL_LOCK),
    one(GLFW_KEY_NUM_LOCK, KeyCode::KEY_NUM_LOCK),
    one(GLFW_KEY_PRINT_SCREEN, KeyCode::KEY_PRINT_SCREEN),
    one(GLFW_KEY_PAUSE, KeyCode::KEY_PAUSE),
    counting(GLFW_KEY_F1, GLFW_KEY_F12, KeyCode::KEY_F1),
    {GLFW_KEY_F13, GLFW_KEY_F25, KeyCode::KEY_NONE, true},
    counting(GLFW_KEY_KP_0, GLFW_KEY_KP_9, KeyCode::KEY_0),
    one(GLFW_KEY_KP_DECIMAL, KeyCode::KEY_PERIOD),
    one(GLFW_KEY_KP_DIVIDE, KeyCode::KEY_KP_DIVIDE),
    one(GLFW_KEY_KP_MULTIPLY, KeyCode::KEY_KP_MULTIPLY),
    one(GLFW_KEY_KP_SUBTRACT, KeyCode::KEY_KP_MINUS),
    one(GLFW_KEY_KP_ADD, KeyCode::KEY_KP_PLUS),
    one(GLFW_KEY_KP_ENTER, KeyCode::KEY_KP_ENTER),
    one(GLFW_KEY_KP_EQUAL, KeyCode::KEY_EQUAL),
    one(GLFW_KEY_LEFT_SHIFT, KeyCode::KEY_LEFT_SHIFT),
    one(GLFW_KEY_LEFT_CONTROL, KeyCode::KEY_LEFT_CTRL),
    one(GLFW_KEY_LEFT_ALT, KeyCode::KEY_LEFT_ALT),
    one(GLFW_KEY_LEFT_SUPER, KeyCode::KEY_SUPER),
    one(GLFW_KEY_RIGHT_SHIFT, KeyCode::KEY_RIGHT_SHIFT),
    one(GLFW_KEY_RIGHT_CONTROL, KeyCode::KEY_RIGHT_CTRL),
    one(GLFW_KEY_RIGHT_ALT, KeyCode::KEY_RIGHT_ALT),
    one(GLFW_KEY_RIGHT_SUPER, KeyCode::KEY_SUPER),
    one(GLFW_KEY_MENU, KeyCode::KEY_NONE),
};

// Built on the first call, so it does not depend on the initialisation order of other statics; the
// reference lets reset and lookup change one object.
std::unordered_map<int32_t, KeyCode>& keyMap() {
  static std::unordered_map<int32_t, KeyCode> map;
  return map;
}
}  // namespace

void KeyCodeMap::reset() {
  auto& map = keyMap();
  map.clear();
  for (const KeyRun& run : kKeyTable) {
    for (int32_t key = run.first; key <= run.last; ++key) {
      const int32_t offset = run.sameCode ? 0 : key - run.first;
      // Assignment lets a later run replace an earlier one that lists the same key.
      map[key] = static_cast<KeyCode>(static_cast<int32_t>(run.code) + offset);
    }
  }
}

// For a missing key operator[] stores a value-initialised code, number 0, and returns it, so
// before a reset every key comes back that way.
EventKeyboard::KeyCode KeyCodeMap::lookup(int32_t glfwKey) { return keyMap()[glfwKey]; }

std::size_t KeyCodeMap::size() { return keyMap().size(); }

}  // namespace engine
