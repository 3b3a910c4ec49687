/*
 * Takes the backup service's JSON replies apart and turns their values into addresses and folder
 * names. Each reader checks presence and type before it touches a value, and reports a mismatch
 * through its return value: false, null or an empty string. findPresignedPost narrows a whole
 * reply down to the object that readPresignedPost then reads. The methods share no state, so they
 * can be called in any order.
 */
#include "shell/PEUserBackupReply.h"

#include "online/PEHttpAddress.h"

bool PEUserBackupReply::readPresignedPost(const picojson::object& post, PresignedPost& result) {
  const auto url = post.find("url");
  const auto fields = post.find("fields");
  if (url == post.end() || fields == post.end() || !url->second.is<std::string>() ||
      !fields->second.is<picojson::object>()) {
    return false;
  }
  // Filled aside and moved out at the end: one field that is no string fails the whole post, and
  // the caller's result then stays as it was.
  PresignedPost read;
  read.url = url->second.get<std::string>();
  // picojson's object is an ordered map: its order is the byte order of the names.
  for (const auto& [name, value] : fields->second.get<picojson::object>()) {
    if (!value.is<std::string>()) return false;
    read.fields.emplace_back(name, value.get<std::string>());
  }
  result = std::move(read);
  return true;
}

const picojson::object* PEUserBackupReply::findPresignedPost(const picojson::value& body) {
  if (!body.is<picojson::object>()) return nullptr;
  const picojson::object& reply = body.get<picojson::object>();
  const auto post = reply.find("presigned_post");
  if (post == reply.end() || !post->second.is<picojson::object>()) return nullptr;
  return &post->second.get<picojson::object>();
}

bool PEUserBackupReply::readLookup(const picojson::value& body, std::string& url, std::string& nickname) {
  if (!body.is<picojson::object>()) return false;
  const picojson::object& reply = body.get<picojson::object>();
  const auto address = reply.find("url");
  const auto name = reply.find("nickname");
  if (address == reply.end() || name == reply.end() || !address->second.is<std::string>() ||
      !name->second.is<std::string>()) {
    return false;
  }
  // Written only after both fields passed, so a failed lookup changes neither output.
  url = address->second.get<std::string>();
  nickname = name->second.get<std::string>();
  return true;
}

// An empty "error" text and a missing one look the same to the caller.
std::string PEUserBackupReply::readError(const picojson::value& body) {
  if (!body.is<picojson::object>()) return "";
  const picojson::object& reply = body.get<picojson::object>();
  const auto error = reply.find("error");
  return error != reply.end() && error->second.is<std::string>() ? error->second.get<std::string>() : "";
}

std::string PEUserBackupReply::encodePathSegment(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    // char may be signed; without the cast a byte above 0x7F could turn negative and index outside
    // kHex.
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                       byte == '-' || byte == '.' || byte == '_' || byte == '~';
    if (plain) {
      encoded += c;
    } else {
      encoded += '%';
      // High half first, then the low one: byte 0xC3 gives "%C3", and a blank, 0x20, gives "%20".
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0xF];
    }
  }
  return encoded;
}

// The base loses its trailing slashes because the path brings its own: a base ending in "/v1/" and
// the path "/a" end in "/v1/a". An address not starting with "/" is left as it is, and both kinds
// go through the same check at the end.
std::string PEUserBackupReply::resolveAddress(const std::string& apiBaseUrl, const std::string& url) {
  std::string address = url;
  if (!url.empty() && url.front() == '/') {
    std::string base = apiBaseUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    address = base + url;
  }
  return isPermittedHttpAddress(address) ? address : "";
}

// A std::string can hold a zero byte, but a C path ends there, so such a name would reach the file
// system shortened.
bool PEUserBackupReply::isUsableNickname(const std::string& nickname) {
  return !nickname.empty() && nickname != "." && nickname != ".." && nickname.find('/') == std::string::npos &&
         nickname.find('\0') == std::string::npos;
}
