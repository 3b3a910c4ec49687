#include "utils/PETextLimits.h"

#include <vector>

#include "engine/base/StringUtils.h"

std::string cutToCharacters(const std::string& text, size_t count) {
  return engine::StringUtils::utf8Prefix(text, count);
}

void cutTextsInJson(picojson::value& value, size_t count) {
  // Walked with a list of its own: a value nested deeply enough to be parsed
  // is never too deep to be cut.
  std::vector<picojson::value*> pending{&value};
  while (!pending.empty()) {
    picojson::value* next = pending.back();
    pending.pop_back();
    if (next->is<std::string>()) {
      std::string& text = next->get<std::string>();
      if (text.size() > count) text = cutToCharacters(text, count);
    } else if (next->is<picojson::array>()) {
      for (picojson::value& element : next->get<picojson::array>()) pending.push_back(&element);
    } else if (next->is<picojson::object>()) {
      for (auto& member : next->get<picojson::object>()) pending.push_back(&member.second);
    }
  }
}
