/*
 * Creates the "C" locale on first use, once even if threads race.
 */
#include "engine/base/ScopedClassicLocale.h"

namespace engine {

locale_t classicLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace engine
