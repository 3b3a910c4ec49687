// JSON documents as the application reads them: every scalar is a text, so
// readers compare and convert texts and never ask for numbers or booleans.
#pragma once

#include <picojson.h>

#include <string>

// Parses one JSON value (text after it is ignored) and turns every scalar into
// a text: null "", false "0", true "1", numbers as printf's "%.12g". Never
// throws; on a syntax error logs a short excerpt and returns the value as far as
// it was built, with its scalars unconverted (null when nothing was read).
// With `complete`, tells whether the whole value was read.
picojson::value parseJson(const std::string& text, bool* complete = nullptr);

// A member given either as a plain text or as an object of texts per language:
// the plain text, else the one for `languageCode`, else the first text in key
// order, else "".
std::string getLocalizedJsonString(const picojson::value& object, const std::string& key,
                                   const std::string& languageCode);

// The first's members with the second's merged in: objects merge at every depth,
// arrays are concatenated, anything else is taken from the second.
picojson::object mergeJsonObjects(const picojson::object& first, const picojson::object& second);

// The first's elements followed by the second's.
picojson::array concatJsonArrays(const picojson::array& first, const picojson::array& second);

// The first's members and those of the second whose keys the first lacks.
picojson::object unionJsonObjects(const picojson::object& first, const picojson::object& second);

// The member of that kind (a text, an object, an array), or null when it is
// absent or of another kind.
template <class Kind>
const Kind* findJsonMember(const picojson::object& object, const std::string& key) {
  auto found = object.find(key);
  if (found == object.end() || !found->second.is<Kind>()) return nullptr;
  return &found->second.get<Kind>();
}
