/*
 * Appends the domain to the base entry's text unless it is empty.
 */
#include "translation/NoopEntry.h"

namespace I18N {

std::string NoopEntry::toString() const {
  std::string text = Entry::toString();
  if (!domain.empty()) text += "\n\t Domain:\t\t " + domain;
  return text;
}

}  // namespace I18N
