// The Japanese catalogue the application ships: every text the code translates
// has a Japanese text in it, with the same numbered placeholders, so a child
// reading Japanese never meets an English text the code meant to translate.
#include <ft2build.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/TestEnvironment.h"
#include FT_FREETYPE_H

#include "engine/base/StringUtils.h"
#include "picojson.h"
#include "support/BuildPaths.h"
#include "translation/MO.h"
#include "utils/PEZipUtils.h"

namespace {

// The ids the code translates, as the catalogue tool lists them.
std::vector<std::string> idsOfTheCode() {
  const std::string command = std::string("/usr/bin/python3 '") + halcytest::sourceDirectory() +
                              "/tools/translations/extract_ids.py'";
  std::vector<std::string> ids;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return ids;
  std::string output;
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  if (::pclose(pipe) != 0) return {};
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    picojson::value line;
    if (picojson::parse(line, output.substr(start, end - start)).empty() && line.is<std::string>()) {
      ids.push_back(line.get<std::string>());
    }
    start = end + 1;
  }
  return ids;
}

// "%s1", "%d2", "%.2f1": each placeholder with its number, in order.
std::multiset<std::string> placeholders(const std::string& text) {
  static const std::regex pattern("%[-.0-9]*[a-z][0-9]");
  std::multiset<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator();
       ++it) {
    found.insert(it->str());
  }
  return found;
}

TEST(JapaneseCatalogueTest, EveryTextOfTheCodeHasAJapaneseTextWithItsPlaceholders) {
  const std::vector<std::string> ids = idsOfTheCode();
  // The tool found the texts at all (the code has well over a hundred).
  ASSERT_GT(ids.size(), 100u);
  I18N::MO catalogue(
      halcytest::sourceDirectory() + "/Resources/lang/ja.mo", [](int) { return 0; }, 1);
  ASSERT_TRUE(catalogue.loaded);
  std::vector<std::string> untranslated;
  for (const std::string& id : ids) {
    auto entry = catalogue.entries.find(id);
    if (entry == catalogue.entries.end() || entry->second.translations.empty() ||
        entry->second.translations[0].empty()) {
      untranslated.push_back(id);
      continue;
    }
    EXPECT_EQ(placeholders(entry->second.translations[0]), placeholders(id)) << id;
  }
  std::string list;
  for (const std::string& id : untranslated) list += "\n  \"" + id + "\"";
  EXPECT_TRUE(untranslated.empty()) << "no Japanese text (add it to tools/translations/ja.po with "
                                       "update_po.py, then run tools/assets/make_resources.py):"
                                    << list;
}

// Every Japanese text draws in the application's font: a letter the font
// lacks would show as an empty box.
TEST(JapaneseCatalogueTest, EveryJapaneseTextHasItsGlyphsInTheShippedFont) {
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  const std::string font = std::string(HALCY_BUILD_RESOURCES_DIR) + "/font/rounded-x-mplus-1p-bold.ttf";
  ASSERT_EQ(FT_New_Face(library, font.c_str(), 0, &face), 0) << font;
  ASSERT_EQ(FT_Select_Charmap(face, FT_ENCODING_UNICODE), 0);
  I18N::MO catalogue(
      halcytest::sourceDirectory() + "/Resources/lang/ja.mo", [](int) { return 0; }, 1);
  ASSERT_TRUE(catalogue.loaded);
  ASSERT_GT(catalogue.entries.size(), 100u);
  std::string missing;
  for (const auto& [id, entry] : catalogue.entries) {
    for (const std::string& text : entry.translations) {
      std::u32string letters;
      ASSERT_TRUE(engine::StringUtils::UTF8ToUTF32(text, letters)) << id;
      for (char32_t letter : letters) {
        // Line breaks and tabs take no glyph.
        if (letter < 0x20) continue;
        if (FT_Get_Char_Index(face, letter) == 0) {
          missing += "\n  U+" + engine::StringUtils::format("%04X", static_cast<unsigned>(letter)) +
                     " in \"" + text + "\"";
        }
      }
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  EXPECT_TRUE(missing.empty()) << "letters the font has no glyph for:" << missing;
}

// The editor's Undo and Redo buttons are not named like a block the shipped
// works' Japanese descriptions quote (「すすむ」 for the move block): a hint
// that tells a child to use a block by its name must not read as pressing a
// button beside the canvas.
TEST(JapaneseCatalogueTest, TheUndoAndRedoButtonsAreNamedLikeNoBlockAHintQuotes) {
  I18N::MO catalogue(
      halcytest::sourceDirectory() + "/Resources/lang/ja.mo", [](int) { return 0; }, 1);
  ASSERT_TRUE(catalogue.loaded);
  const std::string unpacked = halcytest::makeTemporaryFolder("content");
  std::set<std::string> quoted;
  for (const char* archive : {"tutorial", "rules", "samples", "templates"}) {
    const std::string folder = unpacked + archive;
    ASSERT_GT(unzip(halcytest::sourceDirectory() + "/Resources/custom/" + archive + ".zip", folder,
                                {}, 0),
              0)
        << archive;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (entry.path().filename() != "project-ja.json") continue;
      std::ifstream file(entry.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      picojson::value project;
      ASSERT_TRUE(picojson::parse(project, text).empty()) << entry.path();
      const picojson::value& description = project.get("attributes").get("description");
      if (!description.is<std::string>()) continue;
      const std::string& words = description.get<std::string>();
      const std::string open = "「";
      const std::string close = "」";
      for (size_t at = words.find(open); at != std::string::npos; at = words.find(open, at + 1)) {
        const size_t end = words.find(close, at);
        if (end == std::string::npos) break;
        quoted.insert(words.substr(at + open.size(), end - at - open.size()));
      }
    }
  }
  ASSERT_FALSE(quoted.empty()) << "the descriptions quote no block";
  for (const char* button : {"Undo", "Redo"}) {
    const auto entry = catalogue.entries.find(button);
    ASSERT_NE(entry, catalogue.entries.end()) << button;
    ASSERT_FALSE(entry->second.translations.empty()) << button;
    EXPECT_EQ(quoted.count(entry->second.translations[0]), 0u)
        << button << " reads \"" << entry->second.translations[0] << "\", as a hint calls a block";
  }
}

// Texts the tool must find beyond plain tr("...") calls: both texts of a
// choice, table texts marked for later translation, escapes and the note
// names of the resources.
TEST(JapaneseCatalogueTest, TheToolFindsChoicesMarkedTablesAndResourceTexts) {
  const std::vector<std::string> ids = idsOfTheCode();
  const std::set<std::string> found(ids.begin(), ids.end());
  for (const char* id :
       {"Edit reporter block", "Create reporter block", "Launching Album", " 1. Piano", "Invalid parameters",
        "The Code of \"%s1\"", "Use this button \nto flip to the right", "C# (%d1)"}) {
    EXPECT_EQ(found.count(id), 1u) << id;
  }
  // Texts that only appear in comments are not ids.
  EXPECT_EQ(found.count("..."), 0u);
}

}  // namespace
