// Gettext catalogues made by tests, for the translated texts of a screen.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace halcytest {

// A gettext catalogue image (revision 0, no hash table) of the pairs.
inline std::string moCatalogue(std::vector<std::pair<std::string, std::string>> pairs) {
  std::sort(pairs.begin(), pairs.end());
  const auto n = static_cast<uint32_t>(pairs.size());
  std::string strings;
  std::vector<uint32_t> words = {0x950412de, 0, n, 28, 28 + 8 * n, 0, 28 + 16 * n};
  const uint32_t base = 28 + 16 * n;
  std::vector<uint32_t> originals;
  std::vector<uint32_t> translations;
  for (const auto& [id, text] : pairs) {
    originals.push_back(static_cast<uint32_t>(id.size()));
    originals.push_back(base + static_cast<uint32_t>(strings.size()));
    strings += id + '\0';
  }
  for (const auto& [id, text] : pairs) {
    translations.push_back(static_cast<uint32_t>(text.size()));
    translations.push_back(base + static_cast<uint32_t>(strings.size()));
    strings += text + '\0';
  }
  words.insert(words.end(), originals.begin(), originals.end());
  words.insert(words.end(), translations.begin(), translations.end());
  std::string image(reinterpret_cast<const char*>(words.data()), words.size() * 4);
  return image + strings;
}

}  // namespace halcytest
