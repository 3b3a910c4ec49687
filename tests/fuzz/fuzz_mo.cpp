// Message catalogues (".mo" images), with lookups of what they hold.
#include "tests/fuzz/FuzzSupport.h"
#include "translation/MO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  I18N::MO catalogue(data, size, I18N::MO::defaultPlural, 3);
  for (const auto& [key, entry] : catalogue.entries) {
    // Counts 0, 1 and 2 ask for none, one and several of every entry.
    for (int n = 0; n < 3; ++n) {
      const std::string text = catalogue.ngettext(entry.msgid, entry.msgidPlural, n, entry.context);
      halcyfuzz::touch(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }
  }
  // Outside the loop, so a lookup still happens when the catalogue holds no entries.
  catalogue.gettext("", "");
  return 0;
}
