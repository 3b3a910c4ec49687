/*
 * Checks the static table that turns window-library key numbers into engine key codes. The table
 * is state shared by all tests, and a lookup can add to it, so each test calls reset before it
 * looks anything up or counts entries. One test walks a list of expected pairs, one checks that
 * runs of keys give runs of codes, and one watches the entry count.
 */
#include <gtest/gtest.h>

#include "engine/platform/desktop/KeyCodeMap.h"

namespace {

using engine::KeyCodeMap;
using KeyCode = engine::EventKeyboard::KeyCode;

struct KeyCase {
  int glfwKey;
  KeyCode code;
};

// One or two rows of every group of the table, with the ends of each run.
const KeyCase kKeys[] = {
    {-1, KeyCode::KEY_NONE},
    {32, KeyCode::KEY_SPACE},
    {39, KeyCode::KEY_APOSTROPHE},
    {44, KeyCode::KEY_COMMA},
    {45, KeyCode::KEY_MINUS},
    {46, KeyCode::KEY_PERIOD},
    {47, KeyCode::KEY_SLASH},
    {48, KeyCode::KEY_0},
    {53, KeyCode::KEY_5},
    {57, KeyCode::KEY_9},
    {59, KeyCode::KEY_SEMICOLON},
    {61, KeyCode::KEY_EQUAL},
    {65, KeyCode::KEY_A},
    {90, KeyCode::KEY_Z},
    {91, KeyCode::KEY_LEFT_BRACKET},
    {92, KeyCode::KEY_BACKSLASH},
    {93, KeyCode::KEY_RIGHT_BRACKET},
    {96, KeyCode::KEY_GRAVE},
    {161, KeyCode::KEY_GRAVE},
    {162, KeyCode::KEY_NONE},
    {256, KeyCode::KEY_ESCAPE},
    {257, KeyCode::KEY_ENTER},
    {258, KeyCode::KEY_TAB},
    {259, KeyCode::KEY_BACKSPACE},
    {260, KeyCode::KEY_INSERT},
    {261, KeyCode::KEY_DELETE},
    {262, KeyCode::KEY_RIGHT_ARROW},
    {263, KeyCode::KEY_LEFT_ARROW},
    {264, KeyCode::KEY_DOWN_ARROW},
    {265, KeyCode::KEY_UP_ARROW},
    {266, KeyCode::KEY_PAGE_UP},
    {267, KeyCode::KEY_PAGE_DOWN},
    {268, KeyCode::KEY_HOME},
    {269, KeyCode::KEY_END},
    {280, KeyCode::KEY_CAPS_LOCK},
    {281, KeyCode::KEY_SCROLL_LOCK},
    {282, KeyCode::KEY_NUM_LOCK},
    {283, KeyCode::KEY_PRINT_SCREEN},
    {284, KeyCode::KEY_PAUSE},
    {290, KeyCode::KEY_F1},
    {301, KeyCode::KEY_F12},
    {302, KeyCode::KEY_NONE},
    {314, KeyCode::KEY_NONE},
    {320, KeyCode::KEY_0},
    {325, KeyCode::KEY_5},
    {329, KeyCode::KEY_9},
    {330, KeyCode::KEY_PERIOD},
    {331, KeyCode::KEY_KP_DIVIDE},
    {332, KeyCode::KEY_KP_MULTIPLY},
    {333, KeyCode::KEY_KP_MINUS},
    {334, KeyCode::KEY_KP_PLUS},
    {335, KeyCode::KEY_KP_ENTER},
    {336, KeyCode::KEY_EQUAL},
    {340, KeyCode::KEY_LEFT_SHIFT},
    {341, KeyCode::KEY_LEFT_CTRL},
    {342, KeyCode::KEY_LEFT_ALT},
    {343, KeyCode::KEY_SUPER},
    {344, KeyCode::KEY_RIGHT_SHIFT},
    {345, KeyCode::KEY_RIGHT_CTRL},
    {346, KeyCode::KEY_RIGHT_ALT},
    {347, KeyCode::KEY_SUPER},
    {348, KeyCode::KEY_NONE},
};

TEST(KeyCodeMapTest, EveryGroupOfTheTableMapsToItsEngineCode) {
  KeyCodeMap::reset();
  for (const KeyCase& key : kKeys) {
    EXPECT_EQ(KeyCodeMap::lookup(key.glfwKey), key.code) << "window-library key " << key.glfwKey;
  }
}

TEST(KeyCodeMapTest, RunsCountUpWithTheKeys) {
  KeyCodeMap::reset();
  for (int i = 0; i < 26; ++i) {
    // Pins the numbers of the engine codes as well as their order: key 65 gives 124 and key 90
    // gives 149. A code inserted ahead of the letters would shift them and fail here.
    EXPECT_EQ(static_cast<int>(KeyCodeMap::lookup(65 + i)), 124 + i);
  }
  for (int i = 0; i < 12; ++i) {
    // Key 290 gives 47 and key 301 gives 58, with no gap between.
    EXPECT_EQ(static_cast<int>(KeyCodeMap::lookup(290 + i)), 47 + i);
  }
  for (int i = 0; i < 10; ++i) {
    // Both digit runs share one set of codes, so after a lookup key 48 and key 320 can't be told
    // apart.
    EXPECT_EQ(KeyCodeMap::lookup(48 + i), KeyCodeMap::lookup(320 + i));
  }
}

TEST(KeyCodeMapTest, HoldsTheTablesKeysAndAddsUnknownKeysAsNone) {
  KeyCodeMap::reset();
  EXPECT_EQ(KeyCodeMap::size(), 121u);
  // This lookup itself grows the table: the missing key is stored with KEY_NONE, which is why the
  // count is read before and after it.
  EXPECT_EQ(KeyCodeMap::lookup(999), KeyCode::KEY_NONE);
  EXPECT_EQ(KeyCodeMap::size(), 122u);
  // A new view starts from the table again.
  KeyCodeMap::reset();
  EXPECT_EQ(KeyCodeMap::size(), 121u);
}

}  // namespace
