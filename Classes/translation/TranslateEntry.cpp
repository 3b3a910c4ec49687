/*
 * Lists the translations below the base entry's text, one entry each.
 */
#include "translation/TranslateEntry.h"

namespace I18N {

std::string TranslateEntry::toString() const {
  std::string text = Entry::toString();
  size_t count = translations.size();
  for (size_t i = 0; i < count; ++i) {
    text += "\n\t Translation";
    // With two or more, each shows its index, from [0].
    if (count >= 2) text += "[" + std::to_string(i) + "]";
    text += ":";
    if (count == 1) text += "\t";
    text += " " + translations[i];
  }
  return text;
}

}  // namespace I18N
