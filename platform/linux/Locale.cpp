#include <cstdlib>
#include <string>

#include "platform/Platform.h"

namespace platform {

std::string preferredLanguageCode() {
  // The order gettext consults them in; LANGUAGE may list several languages,
  // the first one is preferred.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string locale(value);
    locale = locale.substr(0, locale.find(':'));
    if (locale.empty()) continue;
    if (locale == "C" || locale.rfind("C.", 0) == 0 || locale == "POSIX") return "en";
    // language[_territory][.codeset][@modifier]
    return locale.substr(0, locale.find_first_of("_.@-"));
  }
  return "en";
}

}  // namespace platform
