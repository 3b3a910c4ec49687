// Parsing, escaping and unescaping are uriparser's; this class keeps the parts.
#include "utils/PEUrl.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <memory>

#include "platform/UriParser.h"
#include "utils/PEPathUtils.h"
#include "utils/PEStringUtils.h"

using platform::uriParser;

namespace {

std::string rangeText(const UriTextRangeA& range) {
  if (range.first == nullptr || range.afterLast == nullptr) return "";
  return std::string(range.first, range.afterLast);
}

constexpr const char* kFileSchemePrefix = "file://";

// "C:" and the like: the first part of an absolute path on a drive.
bool isDriveName(const std::string& part) {
  return part.size() == 2 && part[1] == ':' && std::isalpha(static_cast<unsigned char>(part[0])) != 0;
}

}  // namespace

PEUrl::PEUrl(const std::string& text) : text(text) { parse(); }

void PEUrl::parse() {
  segments.clear();
  params.clear();

  // Without uriparser no URL parses (its parse would answer success on
  // nothing); the loader has told why.
  if (!uriParser().loaded) {
    valid = false;
    return;
  }
  UriUriA uri;
  const char* error = nullptr;
  valid =
      uriParser().uriParseSingleUriExA(&uri, text.data(), text.data() + text.size(), &error) == URI_SUCCESS;
  if (!valid) {
    // File URLs with spaces or non-ASCII names are rejected by the parser but
    // are still handed to us by the desktop.
    if (startsWith(text, kFileSchemePrefix)) parseFileFallback();
    return;
  }
  std::unique_ptr<UriUriA, void (*)(UriUriA*)> owner(&uri, uriParser().uriFreeUriMembersA);

  scheme = rangeText(uri.scheme);
  toLowerCase(scheme);
  host = rangeText(uri.hostText);
  port = rangeText(uri.portText);
  for (const UriPathSegmentA* segment = uri.pathHead; segment != nullptr; segment = segment->next) {
    segments.push_back(rangeText(segment->text));
    path += "/" + segments.back();
  }
  query = rangeText(uri.query);
  fragment = rangeText(uri.fragment);
  parseQuery();
}

void PEUrl::parseFileFallback() {
  valid = true;
  scheme = "file";
  path = text.substr(std::char_traits<char>::length(kFileSchemePrefix));
  segments = split(path, '/', INT_MAX);
}

void PEUrl::parseQuery() {
  for (const std::string& piece : split(query, '&', INT_MAX)) {
    std::vector<std::string> parts = split(piece, '=', INT_MAX);
    if (parts.size() >= 2) params[parts[0]] = parts[1];
  }
}

std::string PEUrl::escape(const std::string& text) {
  if (!uriParser().loaded) return "";
  // Each byte becomes at most three; line breaks are not normalised, so no more.
  std::string buffer(text.size() * 3 + 1, '\0');
  char* out = buffer.data();
  // The escaping routine stops at a NUL byte, so the text goes to it in pieces
  // between NULs, and each NUL is escaped here like any other byte.
  size_t start = 0;
  for (;;) {
    const size_t nul = std::min(text.find('\0', start), text.size());
    out = uriParser().uriEscapeExA(text.data() + start, text.data() + nul, out, URI_TRUE, URI_FALSE);
    if (nul == text.size()) break;
    *out++ = '%';
    *out++ = '0';
    *out++ = '0';
    start = nul + 1;
  }
  buffer.resize(static_cast<size_t>(out - buffer.data()));
  return buffer;
}

std::string PEUrl::escapePathSegment(const std::string& text) {
  // escape() writes a '+' only for a space: a '+' of the text becomes %2B.
  std::string segment;
  for (const char c : escape(text)) {
    if (c == '+') {
      segment += "%20";
    } else {
      segment += c;
    }
  }
  return segment;
}

std::string PEUrl::fileUrlFromPath(const std::string& path) {
  std::string url = kFileSchemePrefix;
  bool first = true;
  // Empty parts (a leading "/", doubled separators) add nothing: the URL's
  // path always starts at the root.
  for (const std::string& part : split(toForwardSlashes(path), '/', INT_MAX)) {
    if (part.empty()) continue;
    url += "/" + (first && isDriveName(part) ? part : escapePathSegment(part));
    first = false;
  }
  return url;
}

std::string PEUrl::unescape(const std::string& text) {
  if (!uriParser().loaded) return "";
  std::string buffer = text;
  const char* end = uriParser().uriUnescapeInPlaceExA(buffer.data(), URI_TRUE, URI_BR_DONT_TOUCH);
  buffer.resize(static_cast<size_t>(end - buffer.data()));
  return buffer;
}
