// The application's settings.
//
// Stand-in: only whether the server has an API address, which the usage-log
// queue asks before storing an entry; the settings code replaces it.
#pragma once

#include <string>

class Settings {
 public:
  // True when the server connection is on and has an API address.
  static bool hasApiBaseURL();
  // Stand-in setter until the settings are read from their file; "" switches it off.
  static void setApiBaseURL(const std::string& url);
};
