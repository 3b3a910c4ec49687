// Reading the header bytes of a reply as the network client received them.
#pragma once

#include <cstddef>
#include <map>
#include <string>

// The header lines of every response on the way (redirects included, status
// lines among them) as a map from the upper-cased name to the value. Lines end
// at each LF; a line without a colon is skipped; the name is what stands before
// the first colon, the value all after it; both are trimmed of white space, CR
// and ideographic spaces. A later line of the same name replaces an earlier
// one, so the final response's value wins.
std::map<std::string, std::string> parseHttpHeaderLines(const char* bytes, size_t length);
