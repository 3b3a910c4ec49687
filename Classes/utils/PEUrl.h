// A URL taken apart once, at construction. Nothing is unescaped: every member
// holds the characters as they stand in the text.
#pragma once

#include <map>
#include <string>
#include <vector>

class PEUrl {
 public:
  explicit PEUrl(const std::string& text);
  virtual ~PEUrl() = default;

  // Percent-encoding: everything but letters, digits and "-._~" becomes %XX,
  // spaces become "+", line breaks are encoded like any other byte.
  static std::string escape(const std::string& text);
  // The same for one path segment: spaces become "%20", so nothing of the
  // text can start another segment, a query or a fragment.
  static std::string escapePathSegment(const std::string& text);
  // The "file" URL of a path: "file://" and every part of the path escaped
  // as one segment, so that a "#", "?", "%" or space of a file name stays
  // part of the name. Backslashes separate parts too, and a drive name
  // ("C:") stays as it is. Whoever hands the application a file (launch
  // arguments, dropped files) makes its URL here, so that every way in reads
  // the same.
  static std::string fileUrlFromPath(const std::string& path);

  // Decodes %XX and reads "+" as a space; line breaks are left as they are.
  static std::string unescape(const std::string& text);

  std::string text;
  bool valid = false;
  std::string scheme;  // lower-cased; "" for a relative reference
  std::string host;    // as written; an IPv6 literal without its brackets
  std::string port;
  std::string path;  // every segment preceded by "/"
  std::string query;
  std::string fragment;
  std::vector<std::string> segments;
  std::map<std::string, std::string> params;  // name-value pairs of the query

 private:
  void parse();
  void parseFileFallback();
  void parseQuery();
};
