#include "utils/PEJsonUtils.h"

#include <cstdio>
#include <stdexcept>

#include "utils/PELog.h"
#include "utils/PEStringUtils.h"

namespace {

// Documents may hold tokens and other private values, so a failure names the
// line and shows only this many characters of what follows the fault.
constexpr int kExcerptCharacters = 16;

std::string numberText(double number) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.12g", number);
  return text;
}

// Depth first and in place: only scalars are replaced; containers are not copied.
void convertScalars(picojson::value& value) {
  if (value.is<picojson::null>()) {
    value = picojson::value(std::string());
  } else if (value.is<bool>()) {
    value = picojson::value(std::string(value.get<bool>() ? "1" : "0"));
  } else if (value.is<double>()) {
    value = picojson::value(numberText(value.get<double>()));
  } else if (value.is<picojson::array>()) {
    for (picojson::value& element : value.get<picojson::array>()) convertScalars(element);
  } else if (value.is<picojson::object>()) {
    for (auto& member : value.get<picojson::object>()) convertScalars(member.second);
  }
}

// picojson's message is "syntax error at line N near: " and the rest of the line.
std::string shortenError(const std::string& error) {
  static const std::string kNear = "near: ";
  size_t near = error.find(kNear);
  if (near == std::string::npos) return error;
  size_t rest = near + kNear.size();
  return error.substr(0, rest) + utf8Substring(error.substr(rest), 0, kExcerptCharacters);
}

const std::string* firstString(const picojson::object& object) {
  for (const auto& member : object) {
    if (member.second.is<std::string>()) return &member.second.get<std::string>();
  }
  return nullptr;
}

}  // namespace

picojson::value parseJson(const std::string& text, bool* complete) {
  picojson::value value;
  std::string error;
  try {
    error = picojson::parse(value, text);
  } catch (const std::overflow_error&) {
    // A number beyond the range of a double.
    error = "number out of range";
  }
  if (complete != nullptr) *complete = error.empty();
  if (!error.empty()) {
    PELog("parseJson failed: %s", shortenError(error).c_str());
    return value;
  }
  convertScalars(value);
  return value;
}

std::string getLocalizedJsonString(const picojson::value& object, const std::string& key,
                                   const std::string& languageCode) {
  if (!object.is<picojson::object>()) return "";
  const picojson::object& members = object.get<picojson::object>();
  auto found = members.find(key);
  if (found == members.end()) return "";
  const picojson::value& member = found->second;
  if (member.is<std::string>()) return member.get<std::string>();
  if (!member.is<picojson::object>()) return "";

  const picojson::object& languages = member.get<picojson::object>();
  auto language = languages.find(languageCode);
  // A language entry that is not a text counts as absent.
  if (language != languages.end() && language->second.is<std::string>()) {
    return language->second.get<std::string>();
  }
  const std::string* fallback = firstString(languages);
  return fallback != nullptr ? *fallback : "";
}

picojson::object mergeJsonObjects(const picojson::object& first, const picojson::object& second) {
  picojson::object result = first;
  for (const auto& [key, value] : second) {
    auto found = result.find(key);
    if (found == result.end()) {
      result.emplace(key, value);
    } else if (found->second.is<picojson::object>() && value.is<picojson::object>()) {
      found->second = picojson::value(
          mergeJsonObjects(found->second.get<picojson::object>(), value.get<picojson::object>()));
    } else if (found->second.is<picojson::array>() && value.is<picojson::array>()) {
      found->second = picojson::value(
          concatJsonArrays(found->second.get<picojson::array>(), value.get<picojson::array>()));
    } else {
      found->second = value;
    }
  }
  return result;
}

picojson::array concatJsonArrays(const picojson::array& first, const picojson::array& second) {
  picojson::array result = first;
  result.insert(result.end(), second.begin(), second.end());
  return result;
}

picojson::object unionJsonObjects(const picojson::object& first, const picojson::object& second) {
  picojson::object result = first;
  // insert keeps an existing member, so the first's values win.
  result.insert(second.begin(), second.end());
  return result;
}
