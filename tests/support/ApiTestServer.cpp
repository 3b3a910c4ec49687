/*
 * Serves an imitation of the API on two loopback origins and keeps the requests it gets, so that a
 * test can check what a client sent and choose what comes back. A request goes from the library's
 * thread to handle(), which parses and journals it, then to answer(), which takes a matching
 * script or a default reply, then to send(), which writes that reply with its delays, cuts or 304.
 * The defaults read and change one shared ApiState, so a work or backup stored by one request
 * shows in later ones. One mutex guards the journal, scripts, state and stop flag, and is free
 * while a reply is held back. stop() has to wake held replies before it joins the threads; the
 * destructor calls it too.
 */
#include "support/ApiTestServer.h"

#include <httplib.h>
#include <zlib.h>

#include <cstdlib>
#include <ctime>

#include "support/ApiRecordSigner.h"

#include <algorithm>
#include <cstring>
#include <cctype>
#include <regex>
#include <stdexcept>

namespace halcytest {
namespace {

using namespace std::chrono_literals;

// How long a held request waits at most for the server to stop.
constexpr auto kLongestHold = 60s;

// The smallest zip archive: only its end record.
const std::string kEmptyZip = std::string("PK\x05\x06", 4) + std::string(18, '\0');
// Only the eight signature bytes, with no image data after them: enough to be recognised as a PNG
// by its start, not enough to be decoded.
const std::string kPngSignature = std::string("\x89PNG\r\n\x1a\n", 8);

std::string lowered(std::string text) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // a plain char above 0x7F can be.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string trimmed(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t");
  // Text of blanks alone has to leave here: the substr below relies on a first and a last
  // character that are not blank.
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// The names "X-Cookiez" carries, in its order.
constexpr const char* kCookieNames[] = {"app", "device", "app_ver", "build", "model_name", "os", "os_ver", "api_token"};

// The server library hands header values over percent-decoded, so an "&"
// inside a value cannot be told from a separator by itself: the value is cut
// only before the names the header carries. A "+" stands for a space.
std::map<std::string, std::string> cookiePairs(const std::string& value) {
  // Offsets where a known name begins. "app=a&b&device=d" gives 0 and 8, so "app" keeps the value
  // "a&b": the first "&" is followed by no known name and does not cut.
  std::vector<size_t> starts;
  for (const char* name : kCookieNames) {
    const std::string first = std::string(name) + "=";
    const std::string later = "&" + first;
    // The first name has no "&" before it, so it is looked for at offset 0 alone. The "=" in the
    // search text keeps "app" from matching "app_ver" and "os" from matching "os_ver".
    if (value.compare(0, first.size(), first) == 0) starts.push_back(0);
    for (size_t at = value.find(later); at != std::string::npos; at = value.find(later, at + 1)) {
      starts.push_back(at + 1);
    }
  }
  // The offsets were gathered name by name, in the order of the table. The loop below takes the
  // next offset as the end of a value, so they must be in the order of the text.
  std::sort(starts.begin(), starts.end());
  std::map<std::string, std::string> pairs;
  for (size_t i = 0; i < starts.size(); ++i) {
    // A pair ends one character before the next start, which leaves out the "&"; the last pair
    // runs to the end of the value.
    const size_t end = i + 1 < starts.size() ? starts[i + 1] - 1 : value.size();
    const std::string pair = value.substr(starts[i], end - starts[i]);
    // An "=" is sure to be found, since each start was recorded only where a name and its "="
    // stand. When a name comes twice, the later value replaces the earlier one.
    const size_t equals = pair.find('=');
    std::string text = pair.substr(equals + 1);
    std::replace(text.begin(), text.end(), '+', ' ');
    pairs[pair.substr(0, equals)] = text;
  }
  return pairs;
}

// A parameter of a header value such as `form-data; name="a"; filename="b"`.
std::string headerParameter(const std::string& value, const std::string& name) {
  // Walks the pieces between semicolons; a piece without "=", such as the leading "form-data", is
  // passed over. Only the piece's own name is lowered, so callers must pass `name` in lower case.
  size_t start = 0;
  while (start < value.size()) {
    size_t end = value.find(';', start);
    // A quoted value may hold semicolons.
    size_t quote = value.find('"', start);
    // A quote that opens before the next semicolon moves the end to the first semicolon after the
    // closing quote, so `name="a;b"` stays one piece. With no closing quote, the piece takes the
    // rest of the value.
    if (quote != std::string::npos && quote < end) {
      const size_t closing = value.find('"', quote + 1);
      end = value.find(';', closing == std::string::npos ? value.size() : closing);
    }
    if (end == std::string::npos) end = value.size();
    const std::string piece = trimmed(value.substr(start, end - start));
    const size_t equals = piece.find('=');
    if (equals != std::string::npos && lowered(trimmed(piece.substr(0, equals))) == name) {
      std::string text = trimmed(piece.substr(equals + 1));
      // The quotes are taken off only as a pair; the size check keeps a lone quote mark from
      // counting as both the opening and the closing one.
      if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
      return text;
    }
    start = end + 1;
  }
  return {};
}

// Gives the text as a JSON string with its quotes and escapes, for replies that are put together
// by hand.
std::string jsonText(const std::string& text) { return picojson::value(text).serialize(); }

ApiReply emptyObject() { return ApiReply::json("{}"); }

// A path segment percent-decoded ("+" stays itself).
std::string decodeSegment(const std::string& segment) {
  std::string decoded;
  for (size_t at = 0; at < segment.size(); ++at) {
    // Both digits must be there and be hexadecimal, or the "%" is copied as it is: "%41" becomes
    // "A", while "%4" and "%zz" stay unchanged. The skip of two below, with the loop's own step,
    // passes the whole escape.
    if (segment[at] == '%' && at + 2 < segment.size() &&
        std::isxdigit(static_cast<unsigned char>(segment[at + 1])) &&
        std::isxdigit(static_cast<unsigned char>(segment[at + 2]))) {
      decoded += static_cast<char>(std::strtol(segment.substr(at + 1, 2).c_str(), nullptr, 16));
      at += 2;
    } else {
      decoded += segment[at];
    }
  }
  return decoded;
}

// The archive of a backup, by the last segment of "/backups/<passcode>".
ApiReply backupArchive(const ApiState& state, const std::string& path) {
  // The path must begin with "/backups/", and the caller must hold the mutex, because the state is
  // read here without locking. A backup that is known but has no archive yet, as after a presigned
  // request, answers 404 like an unknown passcode.
  const auto found = state.backups.find(decodeSegment(path.substr(std::strlen("/backups/"))));
  if (found == state.backups.end() || found->second.archive.empty()) {
    return ApiReply::bytes("not found", "text/plain", 404);
  }
  return ApiReply::bytes(found->second.archive, "application/octet-stream");
}

// Our own percent-encoding of a path segment, as the application sends it.
std::string encodeSegment(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Letters, digits and these four marks are the characters a URI never needs to escape. The
    // rest, "/" included, is escaped, so the passcode stays one path segment: "a/b" becomes
    // "a%2Fb".
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0xF];
    }
  }
  return encoded;
}

// A parameter of a query text, percent-decoded ("+" as a space); empty when absent.
std::string queryValue(const std::string& query, const std::string& name) {
  size_t start = 0;
  // Compares the name as it was sent and decodes only the value. The match is tied to the start of
  // a pair and includes the "=", so "page" does not find "per_page=5". The first match wins, and a
  // parameter with an empty value looks the same as an absent one.
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string pair = query.substr(start, end - start);
    if (pair.compare(0, name.size() + 1, name + "=") == 0) {
      std::string decoded;
      for (size_t at = name.size() + 1; at < pair.size(); ++at) {
        if (pair[at] == '%' && at + 2 < pair.size() && std::isxdigit(static_cast<unsigned char>(pair[at + 1])) &&
            std::isxdigit(static_cast<unsigned char>(pair[at + 2]))) {
          decoded += static_cast<char>(std::strtol(pair.substr(at + 1, 2).c_str(), nullptr, 16));
          at += 2;
        } else {
          decoded += pair[at] == '+' ? ' ' : pair[at];
        }
      }
      return decoded;
    }
    // After the last pair this becomes one more than the query's size, which ends the loop.
    start = end + 1;
  }
  return "";
}

// Every value of a repeated parameter, percent-decoded; `name` as sent
// (brackets still encoded).
std::vector<std::string> queryValues(const std::string& query, const std::string& name) {
  std::vector<std::string> values;
  size_t start = 0;
  while (start < query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string pair = query.substr(start, end - start);
    // Hands over this pair alone; with the whole query, queryValue() would return the first value
    // again for each repeat.
    if (pair.compare(0, name.size() + 1, name + "=") == 0) values.push_back(queryValue(pair, name));
    start = end + 1;
  }
  return values;
}

// Unlike decodeSegment(), this turns "+" into a space: "a+b%21" becomes "a b!". An "&" in the text
// has to arrive encoded, because a plain one ends the value.
std::string percentDecoded(const std::string& text) { return queryValue("v=" + text, "v"); }

// Carries the file's modification text along, so that send() can answer 304 to a client that
// repeats it.
ApiReply fileReply(const ApiState::File& file) {
  ApiReply reply = ApiReply::bytes(file.bytes, file.contentType);
  reply.lastModified = file.lastModified;
  return reply;
}

// Reads the highest byte first and shifts it up, so the bytes 50 4B 01 02 give 0x02014B50. The
// cast to unsigned char stops bytes above 0x7F from filling the upper bits with ones. Callers
// check that the bytes exist, and `size` can be at most 4.
uint32_t littleEndian(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  return value;
}

// The bytes of the entry of a zip archive whose name is `name` (or "./" and
// `name`), stored or deflated; empty when the archive holds none.
std::string zipEntry(const std::string& archive, const std::string& name) {
  constexpr size_t kEndRecord = 22;
  if (archive.size() < kEndRecord) return {};
  // The end record is the way into the archive: it gives the count of entries and the offset of
  // the central directory. The search runs from the back because the record stands at the end,
  // after the entries' data.
  size_t end = archive.rfind(std::string("PK\x05\x06", 4));
  if (end == std::string::npos || end + kEndRecord > archive.size()) return {};
  const uint32_t entries = littleEndian(archive, end + 10, 2);
  size_t at = littleEndian(archive, end + 16, 4);
  for (uint32_t i = 0; i < entries; ++i) {
    // A central directory header has 46 fixed bytes before its name. A wrong signature or a header
    // that runs past the end stops the search with an empty result.
    if (at + 46 > archive.size() || littleEndian(archive, at, 4) != 0x02014b50) return {};
    const uint32_t method = littleEndian(archive, at + 10, 2);
    const uint32_t packed = littleEndian(archive, at + 20, 4);
    const uint32_t size = littleEndian(archive, at + 24, 4);
    const uint32_t nameLength = littleEndian(archive, at + 28, 2);
    const uint32_t extra = littleEndian(archive, at + 30, 2);
    const uint32_t comment = littleEndian(archive, at + 32, 2);
    const uint32_t local = littleEndian(archive, at + 42, 4);
    if (at + 46 + nameLength > archive.size()) return {};
    const std::string entry = archive.substr(at + 46, nameLength);
    // Moves on to the next header before the name is compared, so that the `continue` below goes
    // on from the right place.
    at += 46 + nameLength + extra + comment;
    if (entry != name && entry != "./" + name) continue;
    if (local + 30 > archive.size()) return {};
    // The data starts after the local header's 30 fixed bytes, name and extra field. Those two
    // lengths are read from the local header itself, since its extra field may differ in length
    // from the one in the central directory.
    const size_t data =
        local + 30 + littleEndian(archive, local + 26, 2) + littleEndian(archive, local + 28, 2);
    if (data + packed > archive.size()) return {};
    if (method == 0) return archive.substr(data, packed);
    // Method 0 is stored and 8 is deflated; other methods give an empty result, so a caller cannot
    // tell them from a missing entry.
    if (method != 8) return {};
    // Sized from the central directory, because inflate() below gets one output buffer and one
    // call to fill it.
    std::string out(size, '\0');
    z_stream stream{};
    // Negative window bits tell zlib that the data is raw deflate, without the zlib header and
    // checksum, which is how zip archives hold it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return {};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(archive.data() + data));
    stream.avail_in = packed;
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = size;
    const int inflated = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    // Z_STREAM_END means that the stream reached its end within the given sizes. Any other result
    // is dropped whole rather than returned in part.
    return inflated == Z_STREAM_END ? out : std::string();
  }
  return {};
}

// One page of the works the query asks for, as the works lists answer it, to
// the account `asking` (its likes are marked); only the works it likes when
// `likedOnly`.
ApiReply worksPage(const std::vector<ApiState::Work>& works, const std::string& query,
                   const std::string& asking, bool likedOnly) {
  // A missing or unreadable number becomes 0 and is raised to 1, so a query without "per_page"
  // gets one work per page, and one without "page" gets the first page.
  const int perPage = std::max(1, std::atoi(queryValue(query, "per_page").c_str()));
  const int page = std::max(1, std::atoi(queryValue(query, "page").c_str()));
  const std::string review = queryValue(query, "review_status");
  const std::string nickname = queryValue(query, "nickname");
  const std::string title = queryValue(query, "title");
  const std::string reportToken = queryValue(query, "report_token");
  // The brackets stay encoded here because queryValues() compares names as sent. A single
  // "shared_project_id" joins the same list, so both forms pass through one filter.
  std::vector<std::string> ids = queryValues(query, "shared_project_ids%5B%5D");
  if (!queryValue(query, "shared_project_id").empty()) ids.push_back(queryValue(query, "shared_project_id"));
  const std::vector<std::string> tokens = queryValues(query, "project_tokens%5B%5D");
  const auto contains = [](const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
  };
  // Holds pointers into `works`, so the list must not change until the reply is built; the caller
  // holds the mutex throughout.
  std::vector<const ApiState::Work*> found;
  for (const ApiState::Work& work : works) {
    // The filters add up: a work must pass each one that is set, and an empty one lets everything
    // through. The nickname must be equal, while the title needs only to contain the text. An
    // unknown account likes nothing, so `likedOnly` without one finds no works.
    if (work.withdrawn) continue;
    const bool liked = !asking.empty() && contains(work.likedBy, asking);
    if (likedOnly && !liked) continue;
    if (!review.empty() && work.reviewStatus != std::atoi(review.c_str())) continue;
    if (!nickname.empty() && work.nickname != nickname) continue;
    if (!title.empty() && work.title.find(title) == std::string::npos) continue;
    if (!reportToken.empty() && work.reportToken != reportToken) continue;
    if (!ids.empty() && !contains(ids, std::to_string(work.id))) continue;
    if (!tokens.empty() && !contains(tokens, work.projectToken)) continue;
    found.push_back(&work);
  }
  // Rounds up: 5 works at 2 per page give (5 + 2 - 1) / 2 = 3 pages. An empty result still counts
  // as one page.
  const int total = std::max(1, static_cast<int>((found.size() + static_cast<size_t>(perPage) - 1) / static_cast<size_t>(perPage)));
  picojson::array list;
  // Page 2 at 2 per page covers indexes 2 and 3. A page past the end starts beyond the last work
  // and gives an empty list, not an error.
  for (size_t index = static_cast<size_t>(page - 1) * static_cast<size_t>(perPage);
       index < found.size() && index < static_cast<size_t>(page) * static_cast<size_t>(perPage); ++index) {
    const ApiState::Work& work = *found[index];
    picojson::object item;
    item["id"] = picojson::value(std::to_string(work.id));
    item["title"] = picojson::value(work.title);
    item["name"] = picojson::value(work.title);
    item["author"] = picojson::value(work.nickname);
    item["review_status"] = picojson::value(std::to_string(work.reviewStatus));
    item["view"] = picojson::value(std::to_string(work.views));
    item["like"] = picojson::value(std::to_string(work.likes));
    item["liked"] = picojson::value(!asking.empty() && contains(work.likedBy, asking) ? "1" : "0");
    const std::pair<const char*, const std::string*> optional[] = {
        {"report_token", &work.reportToken}, {"thumbnail", &work.thumbnail}, {"time", &work.time}};
    // Keys without a value are left out rather than sent empty.
    for (const auto& [key, value] : optional) {
      if (!value->empty()) item[key] = picojson::value(*value);
    }
    // A work's own address takes precedence; the project token is sent only when there is no
    // address.
    if (!work.url.empty()) {
      item["url"] = picojson::value(work.url);
    } else if (!work.projectToken.empty()) {
      item["project_token"] = picojson::value(work.projectToken);
    }
    if (work.hidden) item["hidden"] = picojson::value("1");
    if (work.disableShare) item["disable_share"] = picojson::value("1");
    list.emplace_back(item);
  }
  picojson::object reply;
  reply["projects"] = picojson::value(list);
  reply["review_status"] = picojson::value(review);
  reply["current_page"] = picojson::value(std::to_string(page));
  reply["total_pages"] = picojson::value(std::to_string(total));
  return ApiReply::json(picojson::value(reply).serialize());
}

bool pathMatches(const std::string& pattern, const std::string& path) {
  if (!pattern.empty() && pattern.back() == '*') return path.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
  return pattern == path;
}

}  // namespace

// Names are compared without regard to case, and the first match wins. An empty result can mean an
// absent header or an empty one; headerCount() tells these apart and also shows repeats.
std::string ApiRequest::header(const std::string& name) const {
  const std::string wanted = lowered(name);
  for (const auto& [key, value] : headers) {
    if (lowered(key) == wanted) return value;
  }
  return {};
}

size_t ApiRequest::headerCount(const std::string& name) const {
  const std::string wanted = lowered(name);
  return static_cast<size_t>(std::count_if(headers.begin(), headers.end(),
                                           [&](const auto& pair) { return lowered(pair.first) == wanted; }));
}

// The other two makers start from this one and replace only the content type, which here stays at
// the reply's own default.
ApiReply ApiReply::json(const std::string& text, int status) {
  ApiReply reply;
  reply.status = status;
  reply.body = text;
  return reply;
}

ApiReply ApiReply::html(const std::string& text, int status) {
  ApiReply reply = json(text, status);
  reply.contentType = "text/html; charset=utf-8";
  return reply;
}

ApiReply ApiReply::bytes(const std::string& data, const std::string& contentType, int status) {
  ApiReply reply = json(data, status);
  reply.contentType = contentType;
  return reply;
}

// Cuts the body into its parts, or gives an empty list when there is no boundary or the body
// breaks off or is malformed. Parts read before the break are dropped as well, so a caller does
// not mistake a damaged body for a shorter one.
std::vector<ApiPart> parseMultipartBody(const std::string& contentType, const std::string& body) {
  std::vector<ApiPart> parts;
  const std::string boundary = headerParameter(contentType, "boundary");
  if (boundary.empty()) return parts;
  const std::string delimiter = "--" + boundary;
  size_t at = body.find(delimiter);
  // The body must open with the delimiter; text before the first part is not accepted.
  if (at != 0) return parts;
  for (;;) {
    // At the top of each round `at` stands on a delimiter. What follows it decides: "--" ends the
    // body, a line break opens a part, and anything else makes the body malformed.
    at += delimiter.size();
    if (body.compare(at, 2, "--") == 0) break;  // the closing delimiter
    if (body.compare(at, 2, "\r\n") != 0) return {};
    at += 2;
    const size_t headersEnd = body.find("\r\n\r\n", at);
    if (headersEnd == std::string::npos) return {};
    ApiPart part;
    size_t line = at;
    while (line < headersEnd) {
      size_t lineEnd = body.find("\r\n", line);
      // The last header line has no line break inside the header block, so its end is held to the
      // end of the block.
      if (lineEnd == std::string::npos || lineEnd > headersEnd) lineEnd = headersEnd;
      const std::string text = body.substr(line, lineEnd - line);
      const size_t colon = text.find(':');
      if (colon != std::string::npos) part.headers.emplace_back(text.substr(0, colon), trimmed(text.substr(colon + 1)));
      line = lineEnd + 2;
    }
    for (const auto& [name, value] : part.headers) {
      if (lowered(name) != "content-disposition") continue;
      part.name = headerParameter(value, "name");
      part.fileName = headerParameter(value, "filename");
    }
    // Skips the four bytes of the blank line that closes the headers.
    const size_t contentStart = headersEnd + 4;
    // The line break before a delimiter belongs to the delimiter, so it is part of the search text
    // and stays out of the content. Line breaks within a file's bytes are kept.
    const size_t next = body.find("\r\n" + delimiter, contentStart);
    if (next == std::string::npos) return {};
    part.bytes = body.substr(contentStart, next - contentStart);
    parts.push_back(std::move(part));
    // Steps over that line break to land on the next delimiter, where the loop expects to be.
    at = next + 2;
  }
  return parts;
}

// One origin: an HTTP server on its own thread.
struct ApiTestServer::Listener {
  // The thread runs this server's loop, so it has to be joined before the two are destroyed; a
  // std::thread destroyed while joinable ends the program. stop() does the joining.
  httplib::Server server;
  std::thread thread;
  int port = 0;
};

// Starts both origins and returns once they are up. They use two loopback addresses, so their
// hosts differ as well as their ports, and a client that treats another host differently can be
// tested.
ApiTestServer::ApiTestServer() : api_(std::make_unique<Listener>()), other_(std::make_unique<Listener>()) {
  for (bool other : {false, true}) {
    Listener& listener = other ? *other_ : *api_;
    const char* host = other ? "127.0.0.2" : "127.0.0.1";
    auto onRequest = [this, other](const httplib::Request& request, httplib::Response& response) {
      handle(other, request, response, request.body);
    };
    auto onRequestWithBody = [this, other](const httplib::Request& request, httplib::Response& response,
                                           const httplib::ContentReader& reader) {
      // Read raw, multipart or not, so the journal sees the bytes as sent: the
      // library reads a body as raw bytes only while its type is not
      // multipart, so the type is set aside for the read. The request object
      // is the library's own, not a constant one.
      auto& headers = const_cast<httplib::Headers&>(request.headers);
      std::vector<std::pair<std::string, std::string>> types;
      // The headers are a multimap and may hold the type more than once, so the loop goes on until
      // none is left. Each is kept with its name as sent.
      for (auto it = headers.find("Content-Type"); it != headers.end(); it = headers.find("Content-Type")) {
        types.emplace_back(it->first, it->second);
        headers.erase(it);
      }
      std::string body;
      reader([&body](const char* data, size_t length) {
        body.append(data, length);
        return true;
      });
      // Put back before handle() runs, which needs the type to choose a parser and to journal the
      // headers.
      for (auto& [name, value] : types) headers.emplace(std::move(name), std::move(value));
      handle(other, request, response, std::move(body));
    };
    listener.server.Get(".*", onRequest);
    listener.server.Delete(".*", onRequest);
    listener.server.Post(".*", onRequestWithBody);
    listener.server.Put(".*", onRequestWithBody);
    // 64 shifted left by 20 is 67,108,864 bytes, or 64 MiB, the largest request body that is
    // accepted.
    listener.server.set_payload_max_length(size_t{64} << 20);
    // The system picks a free port, so servers can run side by side; the addresses are known only
    // after this call.
    listener.port = listener.server.bind_to_any_port(host);
    if (listener.port <= 0) throw std::runtime_error(std::string("cannot listen on ") + host);
    // The reference stays good because the Listener lives on the heap under its unique_ptr, and
    // does not move when the loop variable goes out of scope.
    listener.thread = std::thread([&listener] { listener.server.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Waits for the thread to enter its loop. After ten seconds the constructor goes on without an
    // error.
    while (!listener.server.is_running() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(1ms);
    }
    (other ? otherOrigin_ : baseUrl_) = std::string("http://") + host + ":" + std::to_string(listener.port);
  }
}

ApiTestServer::~ApiTestServer() { stop(); }

// Sets the flag and wakes the waiting handlers before it joins, or a reply held by pause() would
// keep the join waiting for up to kLongestHold. The lock is given up first, since the handlers
// need it to finish. A second call does no harm, because threads already joined are passed over.
void ApiTestServer::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (Listener* listener : {api_.get(), other_.get()}) {
    listener->server.stop();
    if (listener->thread.joinable()) listener->thread.join();
  }
}

// Adds a reply that answer() prefers to the defaults, and to scripts added earlier for the same
// request. A positive `times` is the number of requests it serves before it is removed; zero or
// less keeps it in place.
void ApiTestServer::script(const std::string& method, const std::string& path, const ApiReply& reply, int times) {
  std::lock_guard<std::mutex> lock(mutex_);
  scripts_.push_back(Script{false, method, path, reply, times});
}

void ApiTestServer::scriptOther(const std::string& method, const std::string& path, const ApiReply& reply,
                                int times) {
  std::lock_guard<std::mutex> lock(mutex_);
  scripts_.push_back(Script{true, method, path, reply, times});
}

// Returns a copy made under the lock, so the caller can read it while new requests arrive.
std::vector<ApiRequest> ApiTestServer::journal() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return journal_;
}

size_t ApiTestServer::journalSize() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return journal_.size();
}

void ApiTestServer::clearJournal() {
  std::lock_guard<std::mutex> lock(mutex_);
  journal_.clear();
}

// Returns at once when the count is already reached, and false when the limit passes first. A
// request is counted before it is answered, so a test can wait for one whose reply is still held.
// clearJournal() starts the count again from zero.
bool ApiTestServer::waitForJournal(size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return journal_.size() >= count; });
}

// Runs the change under the mutex, so that no default reply sees it half done. The function must
// not call this server's locking methods, such as journal() or script(): the mutex is not
// recursive and the call would deadlock.
void ApiTestServer::changeState(const std::function<void(ApiState&)>& change) {
  std::lock_guard<std::mutex> lock(mutex_);
  change(state_);
}

// True when the whole time went by, false when the server is stopping and the caller should give
// up. The wait releases the mutex, so other requests are served meanwhile.
bool ApiTestServer::pause(std::chrono::milliseconds duration) {
  std::unique_lock<std::mutex> lock(mutex_);
  return !changed_.wait_for(lock, duration, [this] { return stopping_; });
}

// Turns a library request into an ApiRequest, journals it, and only then works out and sends the
// answer. It runs on the library's threads, so several calls can overlap.
void ApiTestServer::handle(bool other, const httplib::Request& request, httplib::Response& response,
                           std::string body) {
  ApiRequest seen;
  seen.origin = other ? otherOrigin_ : baseUrl_;
  seen.method = request.method;
  // The raw target is used because it is still encoded: the journal shows the path as sent, and an
  // encoded "/" does not split a segment when routes are matched.
  const std::string& target = request.target;
  const size_t question = target.find('?');
  seen.path = target.substr(0, question);
  if (question != std::string::npos) seen.query = target.substr(question + 1);
  for (const auto& [name, value] : request.headers) {
    // Added by the server library itself, not sent.
    if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") continue;
    seen.headers.emplace_back(name, value);
    if (lowered(name) == "x-cookiez") {
      seen.hasCookiez = true;
      seen.cookiez = cookiePairs(value);
    }
  }
  seen.body = std::move(body);
  const std::string contentType = seen.header("Content-Type");
  // Compared as a prefix, so that "application/json; charset=utf-8" counts too. picojson returns
  // an error text, and an empty one means success; a body that does not parse leaves `json` as it
  // was, while the raw bytes stay in `body`.
  if (lowered(contentType).rfind("application/json", 0) == 0) {
    picojson::value json;
    if (picojson::parse(json, seen.body).empty()) seen.json = json;
  }
  if (lowered(contentType).rfind("multipart/form-data", 0) == 0) seen.parts = parseMultipartBody(contentType, seen.body);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A copy goes into the journal, since `seen` is still needed for the answer and the journal
    // may be cleared meanwhile.
    journal_.push_back(seen);
  }
  changed_.notify_all();
  // answer() has let go of the mutex when it returns, so a slow or held reply does not block other
  // requests.
  send(seen, answer(other, seen), response);
}

ApiReply ApiTestServer::answer(bool other, const ApiRequest& request) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Goes from the newest script to the oldest, so a later script overrides an earlier one for
    // the same request and gives way to it again once used up.
    for (auto script = scripts_.rbegin(); script != scripts_.rend(); ++script) {
      if (script->other != other || (script->method != "*" && script->method != request.method) ||
          !pathMatches(script->path, request.path)) {
        continue;
      }
      // Copied before the count goes down, because the erase below would destroy the reply along
      // with its script.
      ApiReply reply = script->reply;
      // With 2 left, the first use leaves 1 and the second reaches 0 and removes the script.
      // vector::erase needs a forward iterator; the base of the next reverse iterator points at
      // this same script.
      if (script->remaining > 0 && --script->remaining == 0) scripts_.erase(std::next(script).base());
      return reply;
    }
  }
  return other ? defaultOtherAnswer(request) : defaultApiAnswer(request);
}

void ApiTestServer::send(const ApiRequest& request, const ApiReply& reply, httplib::Response& response) {
  if (reply.noAnswer) {
    // Held until the server stops; the client's time-out ends it first.
    pause(kLongestHold);
    // Reached when the wait is over, by a stop or by its time limit, so that the library has a
    // status to finish with.
    response.status = 503;
    return;
  }
  // Comes before any part of the response is set, so the client sees nothing, not even a status,
  // during the delay.
  if (reply.statusDelay.count() > 0 && !pause(reply.statusDelay)) return;
  for (const auto& [name, value] : reply.headers) response.set_header(name, value);
  if (!reply.lastModified.empty()) {
    response.set_header("Last-Modified", reply.lastModified);
    // The texts are compared as they stand, without reading them as dates, so the client must send
    // back exactly what it got. The 304 goes out with the headers but without the body.
    if (request.header("If-Modified-Since") == reply.lastModified) {
      response.status = 304;
      return;
    }
  }
  response.status = reply.status;
  if (!reply.closeMidBody && reply.pieces <= 1) {
    response.set_content(reply.body, reply.contentType);
    return;
  }
  // These are copies because the library calls the provider after this function has returned, when
  // `reply` may be gone.
  const std::string body = reply.body;
  const bool closeMidBody = reply.closeMidBody;
  const size_t pieces = static_cast<size_t>(std::max(1, reply.pieces));
  const auto gap = reply.pieceGap;
  response.set_content_provider(
      body.size(), reply.contentType,
      [this, body, closeMidBody, pieces, gap](size_t offset, size_t, httplib::DataSink& sink) {
        if (closeMidBody) {
          // The full length was announced above, so a 10-byte body that stops after 5 bytes
          // reaches the client as a broken transfer, not as a short but complete one.
          sink.write(body.data(), body.size() / 2);
          return false;  // the connection closes with the rest unsent
        }
        // Rounded up so that nothing is left over: 10 bytes in 4 pieces go out as 3, 3, 3 and 1.
        // Short bodies may need fewer pieces than asked for: 5 bytes in 4 go out as 2, 2 and 1.
        const size_t piece = (body.size() + pieces - 1) / pieces;
        // No wait comes before the first piece, so the gap falls between pieces only. A stop
        // during a gap ends the transfer.
        if (offset > 0 && !pause(gap)) return false;
        sink.write(body.data() + offset, std::min(piece, body.size() - offset));
        return true;
      });
}

// The first matching row wins, so "/works/mine" must stay above "/works/[a-z_]+", which would
// match it too. The pattern text also serves as the key that defaultApiAnswer() compares, so a
// change here must be made there as well. The last column is a concrete path that fits the
// pattern; patterns with an optional app part appear twice, to show both forms.
const std::vector<ApiTestServer::Route>& ApiTestServer::apiRoutes() {
  static const std::vector<Route> routes = {
      {"POST", "/api/v1/users/sign_up", "/api/v1/users/sign_up"},
      {"POST", "/api/v1/users/sign_in", "/api/v1/users/sign_in"},
      {"POST", "/api/v1/users/sign_out", "/api/v1/users/sign_out"},
      {"POST", "/api/v1/users/withdraw", "/api/v1/users/withdraw"},
      {"POST", "/api/v1/users/report", "/api/v1/users/report"},
      {"GET", "/api/v1/users/perishable_token", "/api/v1/users/perishable_token"},
      {"GET", "/api/v1/users/inquiry_token", "/api/v1/users/inquiry_token"},
      {"POST", "/api/v1/parental_controls/device", "/api/v1/parental_controls/device"},
      {"POST", "/api/v1/parental_controls/mine", "/api/v1/parental_controls/mine"},
      {"POST", "/api/v1/logs/create", "/api/v1/logs/create"},
      {"GET", "/api/v1/google_classroom_course_works", "/api/v1/google_classroom_course_works"},
      {"POST", "/api/v1/google_classroom_course_works/[^/]+/turn_in/[^/]+",
       "/api/v1/google_classroom_course_works/cw1/turn_in/s1"},
      {"POST", "/api/v1/google_classroom_course_works/[^/]+/reclaim/[^/]+",
       "/api/v1/google_classroom_course_works/cw1/reclaim/s1"},
      {"GET", "/api/v1/works/mine", "/api/v1/works/mine"},
      {"GET", "/api/v1(/apps/[^/]+)?/works/deliver/[^/]+", "/api/v1/works/deliver/wt1"},
      {"GET", "/api/v1(/apps/[^/]+)?/works/deliver/[^/]+", "/api/v1/apps/at1/works/deliver/wt1"},
      {"GET", "/api/v1(/apps/[^/]+)?/works", "/api/v1/works"},
      {"GET", "/api/v1(/apps/[^/]+)?/works", "/api/v1/apps/at1/works"},
      {"GET", "/api/v1(/apps/[^/]+)?/works/[a-z_]+", "/api/v1/works/favorites"},
      {"GET", "/api/v1(/apps/[^/]+)?/works/[a-z_]+", "/api/v1/apps/at1/works/featured"},
      {"POST", "/api/v1/works/share/[0-9]+", "/api/v1/works/share/20000001"},
      {"POST", "/api/v1/apps/[^/]+/works/share", "/api/v1/apps/at1/works/share"},
      {"POST", "/api/v1/works/unshare/[0-9]+", "/api/v1/works/unshare/30000101"},
      {"POST", "/api/v1/works/view/[0-9]+", "/api/v1/works/view/30000101"},
      {"POST", "/api/v1/works/like/[0-9]+", "/api/v1/works/like/30000101"},
      {"POST", "/api/v1/works/remix/[0-9]+", "/api/v1/works/remix/30000101"},
      {"POST", "/api/v1/contests/cancel/[^/]+", "/api/v1/contests/cancel/4900000000001"},
      {"GET", "/api/v1/contests/[^/]+", "/api/v1/contests/4900000000001"},
      {"POST", "/api/v1/contests/[^/]+", "/api/v1/contests/4900000000001"},
      {"GET", "/api/v1/products/barcode", "/api/v1/products/barcode"},
      {"POST", "/api/v1/products/barcode", "/api/v1/products/barcode"},
      {"POST", "/api/v1(/apps/[^/]+)?/attachments/attach", "/api/v1/attachments/attach"},
      {"POST", "/api/v1(/apps/[^/]+)?/attachments/attach", "/api/v1/apps/at1/attachments/attach"},
      {"GET", "/api/v1/attachments", "/api/v1/attachments"},
      {"GET", "/attachments/[0-9]+/[^/]+", "/attachments/0/a.png"},
      {"POST", "/api/v1/arduino/mini_board", "/api/v1/arduino/mini_board"},
      {"GET", "/user_google_classroom_courses/[^/]+/auth", "/user_google_classroom_courses/pt1/auth"},
      {"GET", "/home/how_to_link_with_google_classroom", "/home/how_to_link_with_google_classroom"},
      {"GET", "/pictures/.+", "/pictures/1.png"},
      {"GET", "/archives/.+", "/archives/1.zip"},
      {"POST", "/api/v1/users/backup", "/api/v1/users/backup"},
      {"GET", "/api/v1/users/backup/[^/]+", "/api/v1/users/backup/p1"},
      {"GET", "/backups/[^/]+", "/backups/p1"},
  };
  return routes;
}

ApiReply ApiTestServer::defaultApiAnswer(const ApiRequest& request) {
  const Route* route = nullptr;
  for (const Route& candidate : apiRoutes()) {
    // The whole path must match, not a part of it. A known path with the wrong method finds no row
    // and gets the same 404 as an unknown path.
    if (candidate.method == request.method && std::regex_match(request.path, std::regex(candidate.pattern))) {
      route = &candidate;
      break;
    }
  }
  if (route == nullptr) return ApiReply::json(R"({"error":"not found"})", 404);
  const std::string& pattern = route->pattern;
  // Held until the reply is built, so each request changes the state as one step. Nothing below
  // may call a method of this class that locks again.
  std::lock_guard<std::mutex> lock(mutex_);
  ApiState& state = state_;

  const picojson::value none;
  // A body that is missing, not JSON or not an object is replaced by a null value, so the lookups
  // below find no keys and need no check of their own.
  const picojson::value& body = request.json.is<picojson::object>() ? request.json : none;
  const auto text = [&](const char* key) {
    // A number or other value that is not a string counts as absent.
    return body.contains(key) && body.get(key).is<std::string>() ? body.get(key).get<std::string>() : "";
  };
  const auto cookie = [&](const char* name) {
    auto found = request.cookiez.find(name);
    return found != request.cookiez.end() ? found->second : std::string();
  };
  // A mask set in the state comes before the application's own. If both are negative, the replies
  // carry neither signed record.
  const int mask = state.signingMask >= 0 ? state.signingMask : bundleRecordMask();
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  // The record of the requesting device, when a parent set limits.
  const auto addParentalRecord = [&](picojson::object& reply) {
    // Nothing is added without limits, a mask or a device to sign for. A zero start or end stands
    // for the default window, from one minute ago to one hour ahead, which is in force when the
    // client reads it.
    if (state.parentalValues.empty() || mask < 0 || !request.cookiez.count("device")) return;
    reply["parental_control"] = picojson::value(signParentalControl(
        state.parentalValues, cookie("device"), state.parentalFrom != 0 ? state.parentalFrom : now - 60,
        state.parentalUntil != 0 ? state.parentalUntil : now + 3600, static_cast<unsigned char>(mask)));
  };

  if (pattern == "/api/v1/users/sign_up" || pattern == "/api/v1/users/sign_in") {
    const std::string sentId = text("username");
    ApiState::User* user = nullptr;
    if (pattern == "/api/v1/users/sign_up") {
      const std::string number = std::to_string(state.users.size() + 1);
      ApiState::User account;
      account.username = "user" + number;
      account.nickname = text("nickname");
      account.reportToken = "report-token-" + number;
      account.backupToken = "backup-token-" + number;
      account.nicknameInfo = "No." + number;
      state.users.push_back(std::move(account));
      // Taken after the push_back, which may move the accounts to new memory and leave older
      // pointers dangling.
      user = &state.users.back();
    } else {
      for (ApiState::User& known : state.users) {
        if (known.username == sentId && !sentId.empty()) user = &known;
      }
      // Leaves before `signedIn` changes, so a failed sign-in keeps the earlier account.
      if (user == nullptr) return ApiReply::json(R"({"error":"unknown user"})", 422);
    }
    // One account for the whole server, not one per device: later shares, likes and lists are made
    // in the name of whoever signed in last.
    state.signedIn = user->username;
    // The order sets who wins: the account's classroom values replace server settings of the same
    // name, and the fields set after them replace both.
    picojson::object reply = state.serverConfig;
    for (const auto& [name, value] : user->classroom) reply[name] = value;
    reply["username"] = picojson::value(user->username);
    reply["report_token"] = picojson::value(user->reportToken);
    reply["backup_token"] = picojson::value(user->backupToken);
    if (!user->nicknameInfo.empty()) reply["nickname_info"] = picojson::value(user->nicknameInfo);
    // An absent or unreadable time gives 0, so each notice with a positive "updated_at" is sent.
    // The comparison is strict: a client that names the time of its newest notice does not get
    // that one again. Notices without the field are left out.
    const int64_t lastNoticed = std::atoll(text("last_noticed").c_str());
    picojson::array notices;
    for (const picojson::object& notice : state.notices) {
      auto updated = notice.find("updated_at");
      if (updated != notice.end() && std::atoll(updated->second.to_str().c_str()) > lastNoticed) {
        notices.emplace_back(notice);
      }
    }
    if (!notices.empty()) reply["notices"] = picojson::value(notices);
    if (user->teacher && mask >= 0) {
      reply["teacher"] = picojson::value(
          signTeacherGrant(cookie("app"), cookie("device"), sentId, now - 60, now + 3600, static_cast<unsigned char>(mask)));
    }
    addParentalRecord(reply);
    if (!user->projects.empty()) reply["projects"] = picojson::value(user->projects);
    ApiReply answer = ApiReply::json(picojson::value(reply).serialize());
    answer.headers = {{"X-API-TOKEN", state.apiToken}, {"X-APP-TOKEN", state.appToken}};
    return answer;
  }
  if (pattern == "/api/v1/users/withdraw") {
    const std::string id = text("username");
    // remove_if moves the accounts that stay to the front and returns where the rest begin. The
    // name is noted only if an account was found, while an unknown one still gets the same empty
    // reply.
    const auto gone = std::remove_if(state.users.begin(), state.users.end(),
                                     [&](const ApiState::User& user) { return user.username == id; });
    if (gone != state.users.end()) state.withdrawn.push_back(id);
    state.users.erase(gone, state.users.end());
    return emptyObject();
  }
  // The three requests share one reply: the server settings under "app" when there are any, the
  // limits for the device, and a fresh app token in the headers.
  if (pattern.rfind("/api/v1/parental_controls/", 0) == 0 || pattern == "/api/v1/logs/create") {
    if (pattern == "/api/v1/parental_controls/device") {
      state.devices.emplace_back(text("device_registration_code"), text("device_registration_name"));
    }
    // Entries are added one by one, so the received logs form a single list across requests.
    if (pattern == "/api/v1/logs/create" && body.contains("logs") && body.get("logs").is<picojson::array>()) {
      for (const picojson::value& entry : body.get("logs").get<picojson::array>()) state.receivedLogs.push_back(entry);
    }
    picojson::object reply;
    if (!state.serverConfig.empty()) reply["app"] = picojson::value(state.serverConfig);
    addParentalRecord(reply);
    ApiReply answer = ApiReply::json(picojson::value(reply).serialize());
    answer.headers = {{"X-APP-TOKEN", state.appToken}};
    return answer;
  }
  if (pattern == "/api/v1/users/perishable_token") {
    picojson::object reply{{"perishable_token", picojson::value(state.perishableToken)}};
    if (!state.hasGoogleAuthToken.empty()) reply["has_google_auth_token"] = picojson::value(state.hasGoogleAuthToken);
    return ApiReply::json(picojson::value(reply).serialize());
  }
  if (pattern == "/api/v1/users/inquiry_token") {
    state.inquiryUsernames.push_back(queryValue(request.query, "username"));
    return ApiReply::json(picojson::value(picojson::object{{"inquiry_token", picojson::value(state.inquiryToken)}}).serialize());
  }
  if (pattern == "/api/v1/google_classroom_course_works/[^/]+/turn_in/[^/]+" ||
      pattern == "/api/v1/google_classroom_course_works/[^/]+/reclaim/[^/]+") {
    const bool turnIn = pattern.find("/turn_in/") != std::string::npos;
    const std::string prefix = "/api/v1/google_classroom_course_works/";
    // For "cw1/turn_in/s1" the text before the first slash is the work and the text after the last
    // is the submission. Both must belong to the same entry, or the answer is 404.
    const std::string rest = request.path.substr(prefix.size());
    const std::string workId = percentDecoded(rest.substr(0, rest.find('/')));
    const std::string submissionId = percentDecoded(rest.substr(rest.rfind('/') + 1));
    for (ApiState::CourseWork& work : state.courseWorks) {
      if (work.id != workId || work.submissionId != submissionId) continue;
      // Turning in twice is refused before anything changes. A reclaimed submission has another
      // state and can be turned in again.
      if (turnIn && work.submissionState == "TURNED_IN") return ApiReply::json(R"({"error":"turned in already"})", 422);
      work.submissionState = turnIn ? "TURNED_IN" : "RECLAIMED_BY_STUDENT";
      picojson::object reply{{"submission_state", picojson::value(work.submissionState)}};
      bool presign = false;
      for (const ApiPart& part : request.parts) presign = presign || (part.name == "presign" && part.bytes == "1");
      // The upload form is given only for a turn-in that asked for it, and points to the second
      // origin, where the file itself goes.
      if (turnIn && presign) {
        reply["presigned_post"] = picojson::value(picojson::object{
            {"url", picojson::value(otherOrigin_ + state.presignedPath)}, {"fields", picojson::value(state.presignedFields)}});
      }
      return ApiReply::json(picojson::value(reply).serialize());
    }
    return ApiReply::json(R"({"error":"not found"})", 404);
  }
  if (pattern == "/api/v1/google_classroom_course_works") {
    picojson::array list;
    for (const ApiState::CourseWork& work : state.courseWorks) {
      picojson::object item;
      item["id"] = picojson::value(work.id);
      item["submission_id"] = picojson::value(work.submissionId);
      item["submission_state"] = picojson::value(work.submissionState);
      item["selector"] = picojson::value(work.selector);
      item["project_id"] = picojson::value(work.projectId);
      item["title"] = picojson::value(work.title);
      if (!work.description.empty()) item["description"] = picojson::value(work.description);
      if (!work.submissionUrl.empty()) item["submission_url"] = picojson::value(work.submissionUrl);
      list.emplace_back(item);
    }
    return ApiReply::json(picojson::value(list).serialize());
  }
  if (pattern.find("/works/deliver/") != std::string::npos) {
    const std::string token = percentDecoded(request.path.substr(request.path.rfind('/') + 1));
    for (const ApiState::Work& work : state.works) {
      // A work without a token is passed over, so an empty token cannot match it. An unknown token
      // still gets an archive with status 200, though one without entries.
      if (work.projectToken.empty() || work.projectToken != token) continue;
      ApiReply reply = ApiReply::bytes(work.archive.empty() ? kEmptyZip : work.archive, "application/zip");
      reply.lastModified = work.archiveLastModified;
      return reply;
    }
    return ApiReply::bytes(kEmptyZip, "application/zip");
  }
  if (pattern == "/pictures/.+" || pattern == "/archives/.+") {
    auto found = state.apiFiles.find(request.path);
    if (found != state.apiFiles.end()) return fileReply(found->second);
    return pattern == "/pictures/.+" ? ApiReply::bytes(kPngSignature, "image/png")
                                     : ApiReply::bytes(kEmptyZip, "application/zip");
  }
  if (pattern == "/api/v1/works/mine") return ApiReply::json("[]");
  if (pattern == "/api/v1(/apps/[^/]+)?/works" || pattern == "/api/v1(/apps/[^/]+)?/works/[a-z_]+") {
    // Only a path that ends in "/favorites" limits the list to liked works; other list names give
    // the same works as the plain list.
    const bool favorites =
        request.path.size() >= 10 && request.path.compare(request.path.size() - 10, 10, "/favorites") == 0;
    return worksPage(state.works, request.query, state.signedIn, favorites);
  }
  if (pattern.find("/works/share") != std::string::npos) {
    std::map<std::string, std::string> parts;
    // A part name sent twice keeps its last value. Reading an absent name with [] adds it with
    // empty text, which is why "project_id" is tested by count() below before it is read.
    for (const ApiPart& part : request.parts) parts[part.name] = part.bytes;
    const std::string& sentToken = parts["project_token"];
    const bool presign = parts["presign"] == "1";
    // A work shared again keeps its id.
    ApiState::Work* work = nullptr;
    for (ApiState::Work& known : state.works) {
      // An empty token must not match, or a first share would take over a work that has no token.
      if (!sentToken.empty() && known.projectToken == sentToken) work = &known;
    }
    if (work == nullptr) {
      const int id = state.nextWorkId++;
      state.works.push_back(ApiState::Work::of(id, "", "", "work-token-" + std::to_string(id)));
      // Fetched after the push_back, since growing the list may move the works.
      work = &state.works.back();
    }
    // Sharing again brings back a work that was withdrawn, with its id and token unchanged.
    work->withdrawn = false;
    // The device's own id of the project: the field, or the address's end.
    const std::string local =
        parts.count("project_id") ? parts["project_id"] : request.path.substr(request.path.rfind('/') + 1);
    work->projectId = std::atoi(local.c_str());
    work->title = parts["project_name"];
    for (const ApiState::User& user : state.users) {
      if (user.username != state.signedIn) continue;
      work->nickname = user.nickname;
      work->reportToken = user.reportToken;
    }
    // The counter goes up with each share, so a work shared later carries a larger time.
    work->time = std::to_string(state.nextWorkTime++);
    // The package as sent is what the work delivers, and its picture the
    // work's picture (a presigned share sends the package itself elsewhere).
    if (!presign && !parts["project"].empty()) work->archive = parts["project"];
    work->thumbnail = "/pictures/works/" + std::to_string(work->id) + ".png";
    // Read from the package in this request, even for a presigned share. Without a picture nothing
    // is stored, and the thumbnail's address falls back to an earlier picture or the bare
    // signature.
    const std::string picture = zipEntry(parts["project"], "thumbnail.png");
    if (!picture.empty()) state.apiFiles[work->thumbnail] = ApiState::File{picture, "image/png", ""};
    picojson::object reply = {{"id", picojson::value(std::to_string(work->id))},
                              {"project_token", picojson::value(work->projectToken)}};
    if (presign) {
      reply["presigned_post"] = picojson::value(picojson::object{
          {"url", picojson::value(otherOrigin_ + state.presignedPath)}, {"fields", picojson::value(state.presignedFields)}});
    }
    return ApiReply::json(picojson::value(reply).serialize());
  }
  if (pattern == "/api/v1/works/unshare/[0-9]+") {
    // The device names its own project: the work is the one of the token it
    // sends, or else the one shared from that project. A work the server
    // does not hold is not there to withdraw.
    const int local = std::atoi(request.path.substr(request.path.rfind('/') + 1).c_str());
    std::string sentToken;
    for (const ApiPart& part : request.parts) {
      if (part.name == "project_token") sentToken = part.bytes;
    }
    for (ApiState::Work& known : state.works) {
      // A token that was sent decides alone, and the project number counts only without one. Works
      // are marked rather than erased, so a later share can find them by token.
      if (sentToken.empty() ? known.projectId == local : known.projectToken == sentToken)
        known.withdrawn = true;
    }
    return emptyObject();
  }
  // Share and unshare were answered above, so only view, like and remix come this far.
  if (pattern.rfind("/api/v1/works/", 0) == 0 && request.method == "POST") {
    // View, like and remix address a work by its id; an id the server does
    // not know is counted as a new work.
    const int id = std::atoi(request.path.substr(request.path.rfind('/') + 1).c_str());
    ApiState::Work* work = nullptr;
    for (ApiState::Work& known : state.works) {
      if (known.id == id) work = &known;
    }
    if (work == nullptr) {
      state.works.push_back(ApiState::Work::of(id, "", "", ""));
      work = &state.works.back();
    }
    // The count goes up before it is written, so the first view of a new work answers "1".
    if (pattern == "/api/v1/works/view/[0-9]+") return ApiReply::json(R"({"view":")" + std::to_string(++work->views) + "\"}");
    if (pattern == "/api/v1/works/remix/[0-9]+") {
      return ApiReply::json(R"({"remix":")" + std::to_string(++work->remixes) + "\"}");
    }
    // Only the text "1" is a like; any other value, or none, takes one back, and the count stops
    // at zero.
    const bool like = text("count") == "1";
    work->likes = std::max(0, work->likes + (like ? 1 : -1));
    // The account's like, once: the favorites list and the "liked" mark.
    auto& likers = work->likedBy;
    // Removing the account first and adding it after keeps it in the list at most once, however
    // often it likes the work.
    likers.erase(std::remove(likers.begin(), likers.end(), state.signedIn), likers.end());
    if (like && !state.signedIn.empty()) likers.push_back(state.signedIn);
    return ApiReply::json(R"({"like":")" + std::to_string(work->likes) + R"(","liked":")" +
                          (like ? "1" : "0") + "\"}");
  }
  if (pattern == "/api/v1/contests/[^/]+" || pattern == "/api/v1/contests/cancel/[^/]+") {
    const std::string barcode = percentDecoded(request.path.substr(request.path.rfind('/') + 1));
    ApiState::Contest* contest = nullptr;
    for (ApiState::Contest& known : state.contests) {
      if (known.barcode == barcode) contest = &known;
    }
    if (contest == nullptr) return ApiReply::json(R"({"error":"not found"})", 404);
    if (request.method == "GET") {
      // The title may hold quotes or other marks that would break JSON put together by hand, so
      // both values go through jsonText().
      return ApiReply::json(R"({"id":)" + jsonText(contest->barcode) + R"(,"title":)" + jsonText(contest->title) + "}");
    }
    std::map<std::string, std::string> parts;
    for (const ApiPart& part : request.parts) parts[part.name] = part.bytes;
    const std::string project = parts["original_project_id"];
    if (pattern == "/api/v1/contests/cancel/[^/]+") {
      // Cancelling an entry that was never made changes nothing and gets the same reply.
      contest->entries.erase(project);
      return emptyObject();
    }
    // Entries are kept by project, so sending the same project again replaces its earlier entry.
    contest->entries[project] = parts;
    picojson::object reply{{"barcode", picojson::value(contest->barcode)}};
    if (parts["presign"] == "1") {
      reply["presigned_post"] = picojson::value(picojson::object{
          {"url", picojson::value(otherOrigin_ + state.presignedPath)}, {"fields", picojson::value(state.presignedFields)}});
    }
    return ApiReply::json(picojson::value(reply).serialize());
  }
  if (pattern == "/api/v1/products/barcode") {
    if (request.method == "POST") {
      const std::string barcode = text("ean13");
      // The whole body is kept as the product, so it must be a JSON object. A product already
      // stored under the same code is replaced.
      state.products[barcode] = body.get<picojson::object>();
      return ApiReply::json(picojson::value(state.products[barcode]).serialize());
    }
    auto found = state.products.find(queryValue(request.query, "ean13"));
    if (found == state.products.end()) return ApiReply::json(R"({"error":"not found"})", 404);
    return ApiReply::json(picojson::value(found->second).serialize());
  }
  if (pattern == "/api/v1(/apps/[^/]+)?/attachments/attach") {
    ApiState::Attachment attachment;
    bool presign = false;
    for (const ApiPart& part : request.parts) {
      if (part.name == "name") attachment.name = part.bytes;
      if (part.name == "current_project_id") attachment.currentProjectId = part.bytes;
      if (part.name == "presign") presign = part.bytes == "1";
      if (part.name == "file") {
        attachment.fileName = part.fileName;
        attachment.bytes = part.bytes;
      }
    }
    // The address needs a last segment, because its route does not match an empty file name.
    if (attachment.fileName.empty()) attachment.fileName = "file";
    attachment.nickname = state.users.empty() ? "" : state.users.back().username;
    // The number is the attachment's place in the list, taken before it is added: the first gets
    // 0. The download route reads this number back.
    const std::string url = "/attachments/" + std::to_string(state.attachments.size()) + "/" + attachment.fileName;
    state.attachments.push_back(attachment);
    picojson::object reply{{"url", picojson::value(url)}};
    if (presign) {
      reply["presigned_post"] = picojson::value(picojson::object{
          {"url", picojson::value(otherOrigin_ + "/presigned")}, {"fields", picojson::value(state.presignedFields)}});
    }
    return ApiReply::json(picojson::value(reply).serialize());
  }
  if (pattern == "/api/v1/attachments") {
    const std::string user = queryValue(request.query, "user");
    const std::string name = queryValue(request.query, "name");
    picojson::array list;
    // Runs from the newest to the oldest and stops at the first match, so the list holds one item
    // at most. Testing before counting down keeps the unsigned index right: with 2 attachments it
    // takes 1 and 0, and with none the loop does not start.
    for (size_t index = state.attachments.size(); index-- > 0;) {
      const ApiState::Attachment& attachment = state.attachments[index];
      if ((!user.empty() && attachment.nickname != user) || (!name.empty() && attachment.name != name)) continue;
      list.emplace_back(picojson::object{
          {"name", picojson::value(attachment.name)},
          {"url", picojson::value("/attachments/" + std::to_string(index) + "/" + attachment.fileName)}});
      break;
    }
    return ApiReply::json(picojson::value(list).serialize());
  }
  if (pattern == "/attachments/[0-9]+/[^/]+") {
    // atoll stops at the slash after the number, so "/attachments/3/a.png" gives 3. The file name
    // in the address is not compared.
    const size_t index = static_cast<size_t>(std::atoll(request.path.c_str() + std::strlen("/attachments/")));
    if (index >= state.attachments.size()) return ApiReply::bytes("not found", "text/plain", 404);
    return ApiReply::bytes(state.attachments[index].bytes, "application/octet-stream");
  }
  if (pattern == "/api/v1/users/backup") {
    std::map<std::string, std::string> parts;
    for (const ApiPart& part : request.parts) parts[part.name] = part.bytes;
    picojson::object reply;
    const std::string passcode = parts["token"];
    // Without a passcode nothing is stored, and the reply is an empty object.
    if (passcode.empty()) return ApiReply::json(picojson::value(reply).serialize());
    // Creates the backup or reuses the one with this passcode, so a second backup replaces the
    // parts of the first.
    ApiState::Backup& backup = state.backups[passcode];
    backup.parts = parts;
    if (parts["presign"] == "1") {
      // A copy, so that the key of this backup does not stay in the shared fields. The client
      // sends the key along with its upload to the second origin, and this ties the archive to the
      // passcode. Until then an earlier archive stays.
      picojson::object fields = state.backupPresignedFields;
      fields["key"] = picojson::value("backups/" + passcode);
      reply["presigned_post"] = picojson::value(picojson::object{
          {"url", picojson::value(otherOrigin_ + state.backupPresignedPath)}, {"fields", picojson::value(fields)}});
    } else {
      backup.archive = parts["file"];
    }
    return ApiReply::json(picojson::value(reply).serialize());
  }
  if (pattern == "/api/v1/users/backup/[^/]+") {
    // decodeSegment() is used because a "+" in a passcode must stay a "+"; percentDecoded() would
    // make it a space.
    const std::string passcode = decodeSegment(request.path.substr(std::strlen("/api/v1/users/backup/")));
    const auto found = state.backups.find(passcode);
    if (found == state.backups.end()) return ApiReply::json(R"({"error":"unknown passcode"})", 404);
    // Encoded again for the new address, so that a passcode with a slash or a space still fits the
    // one segment that the download route expects.
    const std::string path = "/backups/" + encodeSegment(passcode);
    // Either form leads to the same archive, because both origins answer "/backups/".
    picojson::object reply{{"url", picojson::value(state.backupUrlRelative ? path : otherOrigin_ + path)},
                           {"nickname", picojson::value(found->second.nickname)}};
    return ApiReply::json(picojson::value(reply).serialize());
  }
  if (pattern == "/backups/[^/]+") return backupArchive(state, request.path);
  if (pattern == "/api/v1/arduino/mini_board") return ApiReply::json(state.boardBuildReply);
  if (pattern.rfind("/user_google_classroom_courses/", 0) == 0 || pattern.rfind("/home/", 0) == 0) {
    return ApiReply::html("<!DOCTYPE html><html><body><p>Google Classroom</p></body></html>");
  }
  // Sign-out and report have no branch above and end here, as does a route that is added to the
  // table alone.
  return emptyObject();
}

ApiReply ApiTestServer::defaultOtherAnswer(const ApiRequest& request) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A backup's full archive lands on the passcode its "key" names.
    if (request.method == "POST" && request.path == state_.backupPresignedPath) {
      std::map<std::string, std::string> parts;
      for (const ApiPart& part : request.parts) parts[part.name] = part.bytes;
      const std::string prefix = "backups/";
      const std::string& key = parts["key"];
      // Without the expected prefix there is no passcode to store under, so the upload is refused
      // and the state stays as it was.
      if (key.rfind(prefix, 0) != 0) return ApiReply::bytes("no key", "text/plain", 400);
      state_.backups[key.substr(prefix.size())].archive = parts["file"];
    }
    if (request.method == "GET" && request.path.rfind("/backups/", 0) == 0) return backupArchive(state_, request.path);
  }
  // Presigned uploads are accepted without a body, as storage services do.
  if (request.method == "POST" || request.method == "PUT") return ApiReply::bytes("", "text/plain", 204);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = state_.otherFiles.find(request.path);
    if (found != state_.otherFiles.end()) return fileReply(found->second);
  }
  if (request.path.rfind("/pictures/", 0) == 0) return ApiReply::bytes(kPngSignature, "image/png");
  if (request.path.rfind("/archives/", 0) == 0) return ApiReply::bytes(kEmptyZip, "application/zip");
  return ApiReply::bytes("not found", "text/plain", 404);
}

}  // namespace halcytest
