// Values written as short texts, so tables of cases read like the behaviour they
// check: "none", "n:5" (a number), "t:abc" (a text), "j:[1,2]" (JSON), and "null"
// for no value at all.
#pragma once

#include <picojson.h>

#include <cstdlib>
#include <string>

#include "script/PEValue.h"

namespace valuenotation {

inline picojson::value parseJsonExactly(const std::string& text) {
  picojson::value json;
  std::string error = picojson::parse(json, text);
  if (!error.empty()) std::abort();
  return json;
}

inline PEValue* make(const std::string& written) {
  PEValue* value = PEValue::create();
  std::string payload = written.size() > 2 ? written.substr(2) : std::string();
  if (written.starts_with("n:")) value->setNumber(std::strtod(payload.c_str(), nullptr));
  if (written.starts_with("t:")) value->setText(payload);
  if (written.starts_with("j:")) value->setJson(parseJsonExactly(payload));
  return value;
}

inline std::string describe(const PEValue* value) {
  if (!value) return "null";
  value = value->resolve();
  switch (value->getKind()) {
    case PEValueKind::NONE:
      return "none";
    case PEValueKind::NUMBER:
      return "n:" + value->getText();
    case PEValueKind::TEXT:
      return "t:" + value->getText();
    case PEValueKind::JSON:
      return "j:" + value->getText();
    default:
      return "?";
  }
}

}  // namespace valuenotation
