// The readers of the backup service's replies and the addresses built from
// them. Everything here comes from outside: a field is taken only with the
// type it must have, and an address is only followed when the request layer
// would send to it anyway, so a reply cannot lead the download elsewhere.
#pragma once

#include <picojson.h>

#include <string>
#include <utility>
#include <vector>

class PEUserBackupReply {
 public:
  // The storage form a light upload's reply names for the full archive.
  struct PresignedPost {
    std::string url;
    // Ascending byte order of the names.
    std::vector<std::pair<std::string, std::string>> fields;
  };

  // The post when "url" is a string and "fields" an object of strings.
  static bool readPresignedPost(const picojson::object& post, PresignedPost& result);
  // The "presigned_post" object of a reply; null when there is none.
  static const picojson::object* findPresignedPost(const picojson::value& body);
  // The lookup reply's archive address and nickname, both strings.
  static bool readLookup(const picojson::value& body, std::string& url, std::string& nickname);
  // The reply's "error" text, or "" when the body is no object with one.
  static std::string readError(const picojson::value& body);

  // Every byte other than letters, digits, "-", ".", "_" and "~" as "%XX".
  static std::string encodePathSegment(const std::string& text);
  // The address to fetch an archive from: a path beginning with "/" is taken
  // on the API base; "" when the result breaks the request layer's rule.
  static std::string resolveAddress(const std::string& apiBaseUrl, const std::string& url);
  // A nickname is a folder name of the users folder: exactly one component.
  static bool isUsableNickname(const std::string& nickname);
};
