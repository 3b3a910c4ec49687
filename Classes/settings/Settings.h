// The application's settings.
//
// Stand-in: whether the server has an API address, which the usage-log queue
// asks before storing an entry, the table of project lists, which the
// project service copies, the design size and the user's chosen font, which the
// label functions read; the settings code replaces it with the ones read
// from the configuration files.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/math/Size.h"
#include "settings/SelectorInfo.h"

class Settings {
 public:
  // True when the server connection is on and has an API address.
  static bool hasApiBaseURL();
  // Stand-in setter until the settings are read from their file; "" switches it off.
  static void setApiBaseURL(const std::string& url);

  // The configuration's project lists in their order; until a table is set,
  // the own works list "projects" alone.
  static std::vector<SelectorInfo> refresh();
  static void setSelectors(std::vector<SelectorInfo> selectors);
  // The fixed list of online works, given to projects from the server.
  static SelectorInfo getWorksSelectorInfo();

  // The fixed design size of every screen, 800 × 431 points.
  static engine::Size getDesignSize() { return engine::Size(800.0f, 431.0f); }

  // The user's chosen font: a font file path ending in ".ttf", ".ttc" or
  // ".otf", or a platform font family name; empty for the application font.
  static std::string getFontName();
  static void setFontName(const std::string& name);
  // Whether the parental controls let the user's chosen font be used.
  static bool getAllowChangeFont();
  static void setAllowChangeFont(bool allow);

  // The event, control, variable and built-in names offered at the content
  // level for the role, in table order: the names of every level up to the
  // given one (levels above 998 give every level), then, for a role above 0,
  // the teachers' names.
  static std::vector<std::string> getAllowedNames(int level, int role);
  // Stand-in setter until the level table is read from its file.
  static void setLevelTable(const std::map<int, std::vector<std::string>>& names,
                            const std::vector<std::string>& teacherNames);

  // True when the default server address of the configuration starts with
  // "http". Stand-in setter until the configuration file is read.
  static bool hasDefaultServer();
  static void setDefaultServerURL(const std::string& url);
  // Above 0 when the user chose to use the server; stand-in value, not saved.
  static int getUseCloud();
  static void setUseCloud(int useCloud);
};
