// The committed JSON resources read as the application reads them (every
// scalar turned into text by the JSON reader): keyboard layouts that fit
// their panels, conversion tables that undo themselves, text documents of
// paragraph rows, the language and note lists, and an offline configuration.
#include "support/TestEnvironment.h"
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "utils/PEJsonUtils.h"
#include "utils/PENumberUtils.h"
#include "utils/PEStringUtils.h"

namespace {

const std::string kResources = halcytest::sourceDirectory() + "/Resources/";

picojson::value readResource(const std::string& relative) {
  std::ifstream in(kResources + relative, std::ios::binary);
  EXPECT_TRUE(in.good()) << relative;
  std::stringstream text;
  text << in.rdbuf();
  return parseJson(text.str());
}

// How many rows and places fit a layout's panel: rows whose keys stay above the
// screen edge, places whose keys end before the first function column to their right.
struct LayoutCase {
  const char* file;
  float panelHeight;
  float gridLeft;
  float firstColumnRight;
  bool kana;
};

TEST(KeyboardLayoutsTest, EveryLayoutIsAGridOfKeysThatFitsItsPanel) {
  const LayoutCase cases[] = {
      {"keyboard/ja_hiragana.json", 280, 45, 714, true}, {"keyboard/ja_katakana.json", 280, 45, 714, true},
      {"keyboard/en_lower.json", 230, 90, 714, false},   {"keyboard/en_upper.json", 230, 90, 714, false},
      {"keyboard/number.json", 130, 45, 549, false},
  };
  std::set<std::string> allKeys;
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.file);
    const picojson::value layout = readResource(c.file);
    ASSERT_TRUE(layout.is<picojson::array>());
    const picojson::array& rows = layout.get<picojson::array>();
    const float top = c.panelHeight - 44;
    ASSERT_FALSE(rows.empty());
    // Row r has its keys' lower edge at top - 25 - 50 r.
    EXPECT_GE(top - 25 - 50 * static_cast<float>(rows.size() - 1), 0.0f);
    std::set<std::string> keys;
    for (const picojson::value& row : rows) {
      ASSERT_TRUE(row.is<picojson::array>());
      const picojson::array& places = row.get<picojson::array>();
      ASSERT_FALSE(places.empty());
      // Place k has its lower-left corner at left + 26.5 + 53 k and is 45 wide.
      EXPECT_LE(c.gridLeft + 26.5f + 53 * static_cast<float>(places.size() - 1) + 45, c.firstColumnRight);
      for (const picojson::value& place : places) {
        ASSERT_TRUE(place.is<std::string>());
        const std::string& text = place.get<std::string>();
        if (text.empty()) continue;
        EXPECT_EQ(utf8Length(text), 1) << text;
        EXPECT_TRUE(keys.insert(text).second) << text << " appears twice";
        allKeys.insert(text);
      }
    }
  }
  // Every letter and digit can be typed.
  for (const char* needed : {"a", "z", "A", "Z", "0", "9", "あ", "ん", "ア", "ン"}) {
    EXPECT_EQ(allKeys.count(needed), 1u) << needed;
  }
}

TEST(KeyboardLayoutsTest, ConversionTablesMapSingleKanaAndUndoThemselves) {
  struct TableCase {
    const char* file;
    const char* plain;
    const char* converted;
  };
  const TableCase cases[] = {
      {"keyboard/ja_dakuten.json", "か", "が"},
      {"keyboard/ja_handakuten.json", "ハ", "パ"},
      {"keyboard/ja_komoji.json", "つ", "っ"},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.file);
    const picojson::value table = readResource(c.file);
    ASSERT_TRUE(table.is<picojson::object>());
    const picojson::object& map = table.get<picojson::object>();
    ASSERT_FALSE(map.empty());
    for (const auto& entry : map) {
      EXPECT_EQ(utf8Length(entry.first), 1) << entry.first;
      ASSERT_TRUE(entry.second.is<std::string>()) << entry.first;
      const std::string& to = entry.second.get<std::string>();
      EXPECT_EQ(utf8Length(to), 1) << entry.first;
      // A second press gives the plain kana back.
      ASSERT_EQ(map.count(to), 1u) << to;
      EXPECT_EQ(map.at(to).get<std::string>(), entry.first);
    }
    ASSERT_EQ(map.count(c.plain), 1u);
    EXPECT_EQ(map.at(c.plain).get<std::string>(), c.converted);
  }
}

TEST(TextDocumentsTest, EveryDocumentInBothLanguagesIsAListOfRows) {
  for (const char* name : {"tos", "privacy", "before-sharing", "guideline", "about", "faq", "about-settings",
                           "about-network", "about-tuning", "pose", "pose-backdrop", "contest"}) {
    for (const char* code : {"en", "ja"}) {
      const std::string file = std::string("text/") + name + "-" + code + ".json";
      SCOPED_TRACE(file);
      const picojson::value document = readResource(file);
      ASSERT_TRUE(document.is<picojson::array>());
      const picojson::array& rows = document.get<picojson::array>();
      ASSERT_FALSE(rows.empty());
      for (const picojson::value& row : rows) {
        ASSERT_TRUE(row.is<picojson::object>());
        const picojson::object& fields = row.get<picojson::object>();
        for (const auto& field : fields) {
          EXPECT_TRUE(field.first == "fontSize" || field.first == "text" || field.first == "link") << field.first;
          EXPECT_TRUE(field.second.is<std::string>()) << field.first;
        }
        if (fields.count("fontSize") != 0) {
          const int size = toInt(fields.at("fontSize").get<std::string>());
          EXPECT_GE(size, 10);
          EXPECT_LE(size, 40);
        }
        // A row with neither text nor link would show nothing.
        const bool hasText = fields.count("text") != 0 && !fields.at("text").get<std::string>().empty();
        const bool hasLink = fields.count("link") != 0 && !fields.at("link").get<std::string>().empty();
        EXPECT_TRUE(hasText || hasLink);
      }
    }
  }
}

TEST(TextDocumentsTest, LanguageAndNoteListsHaveTheirShapes) {
  const picojson::value languages = readResource("text/languages.json");
  ASSERT_TRUE(languages.is<picojson::array>());
  std::set<std::string> codes;
  for (const picojson::value& entry : languages.get<picojson::array>()) {
    ASSERT_TRUE(entry.is<picojson::array>());
    const picojson::array& pair = entry.get<picojson::array>();
    ASSERT_GE(pair.size(), 2u);
    ASSERT_TRUE(pair[0].is<std::string>());
    ASSERT_TRUE(pair[1].is<std::string>());
    EXPECT_FALSE(pair[0].get<std::string>().empty());
    codes.insert(pair[1].get<std::string>());
  }
  // The engine's numbers of English and Japanese.
  EXPECT_EQ(codes, (std::set<std::string>{"0", "9"}));

  const picojson::value notes = readResource("text/notes.json");
  ASSERT_TRUE(notes.is<picojson::array>());
  ASSERT_EQ(notes.get<picojson::array>().size(), 12u);
  EXPECT_EQ(notes.get<picojson::array>()[0].get<std::string>(), "C (%d1)");
  for (const picojson::value& note : notes.get<picojson::array>()) {
    ASSERT_TRUE(note.is<std::string>());
    EXPECT_NE(note.get<std::string>().find("%d1"), std::string::npos);
  }
}

TEST(ConfigurationFilesTest, TheInstallationHasNoServerButUsesOneItIsGivenWithTheChildsOwnList) {
  const picojson::value settings = readResource("custom/settings.json");
  ASSERT_TRUE(settings.is<picojson::object>());
  const picojson::object& keys = settings.get<picojson::object>();
  // Server use is on, so that a server set on the developer page is used;
  // without an address nothing is asked of any server.
  ASSERT_EQ(keys.count("useCloud"), 1u);
  EXPECT_EQ(keys.at("useCloud").get<std::string>(), "1");
  for (const char* endpoint : {"apiBaseUrl", "webUrl", "spaceUrl", "contestUrl", "classroomUrl"}) {
    EXPECT_EQ(keys.count(endpoint), 0u) << endpoint;
  }

  const picojson::value contents = readResource("custom/contents.json");
  ASSERT_TRUE(contents.is<picojson::array>());
  const std::set<std::string> types = {"MINE",   "COURSE", "SAMPLE",      "SCHOOL",        "COLLABORATION",
                                       "SHARED", "QUEST",  "QUEST_BASIC", "QUEST_ADVANCED"};
  bool hasMine = false;
  for (const picojson::value& list : contents.get<picojson::array>()) {
    ASSERT_TRUE(list.is<picojson::object>());
    const picojson::object& fields = list.get<picojson::object>();
    // The catalogue reader skips a list without these.
    ASSERT_TRUE(fields.count("name") && fields.at("name").is<std::string>());
    ASSERT_TRUE(fields.count("type") && fields.at("type").is<std::string>());
    ASSERT_TRUE(fields.count("title") && fields.at("title").is<picojson::object>());
    ASSERT_TRUE(fields.count("unzip") && fields.at("unzip").is<picojson::array>());
    EXPECT_EQ(types.count(fields.at("type").get<std::string>()), 1u);
    // The reader takes the title in the current language only, with no fallback.
    const picojson::object& title = fields.at("title").get<picojson::object>();
    for (const char* code : {"en", "ja"}) {
      ASSERT_EQ(title.count(code), 1u) << code;
      EXPECT_FALSE(title.at(code).get<std::string>().empty()) << code;
      EXPECT_EQ(getLocalizedJsonString(list, "title", code), title.at(code).get<std::string>());
    }
    hasMine = hasMine || fields.at("type").get<std::string>() == "MINE";
  }
  EXPECT_TRUE(hasMine);
}

}  // namespace
