// The translation of an English user-interface text.
#pragma once

#include <string>

#include "translation/I18nUtils.h"

// The registry's translation of `msgid` in `domain`, or msgid itself.
std::string tr(const std::string& msgid, const std::string& domain = I18N::defaultDomain);

// Marks a text of a table that is translated where it is shown, with tr(), so
// the tools that list the texts to translate find it. Answers the text.
constexpr const char* N_(const char* msgid) { return msgid; }
