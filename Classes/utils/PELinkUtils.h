// Links and e-mail addresses in texts.
#pragma once

#include <string>
#include <vector>

// The text cut into plain pieces and http(s) links, in order; empty plain
// pieces are left out, so an empty text gives none.
std::vector<std::string> splitUrls(const std::string& text);

// True when the whole text looks like an e-mail address.
bool isEmailAddress(const std::string& text);

// Percent-encoding for query values (spaces as '+').
std::string urlEncode(const std::string& text);
