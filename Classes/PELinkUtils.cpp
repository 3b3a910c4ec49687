/*
 * Breaks text into link and plain pieces, tests for e-mail addresses and escapes text for URLs.
 */
#include "PELinkUtils.h"

#include <regex>

#include "PEUrl.h"

std::vector<std::string> splitUrls(const std::string& text) {
  static const std::regex link(R"(https?://[\w!\?/\+\-_~=;\.,\*&@#\$%(\)'[\]]+)");
  std::vector<std::string> pieces;
  auto plainEnd = text.begin();
  for (std::sregex_iterator match(text.begin(), text.end(), link), end; match != end; ++match) {
    auto start = text.begin() + match->position();
    if (start != plainEnd) pieces.emplace_back(plainEnd, start);
    pieces.push_back(match->str());
    plainEnd = start + match->length();
  }
  if (plainEnd != text.end()) pieces.emplace_back(plainEnd, text.end());
  return pieces;
}

bool isEmailAddress(const std::string& text) {
  static const std::regex address(R"((\w|\.|\+|-)+@((\w|-)+)(\.((\w|-)+))+)");
  return std::regex_match(text, address);
}

std::string urlEncode(const std::string& text) { return PEUrl::escape(text); }
