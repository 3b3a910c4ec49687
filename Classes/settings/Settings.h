// The application's settings.
//
// Stand-in: whether the server has an API address, which the usage-log queue
// asks before storing an entry, and the table of project lists, which the
// project service copies; the settings code replaces it with the ones read
// from the configuration files.
#pragma once

#include <string>
#include <vector>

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
};
