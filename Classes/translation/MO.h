// One message catalogue in the GNU ".mo" format (revision 0, either byte order).
//
// The reader is always told how many bytes the image has, and refuses the whole
// image when a table or a string would reach past its end, so a truncated or
// damaged file never makes it read outside the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "translation/TranslateEntry.h"

namespace I18N {

// The plural rule of a language: from a count to the index of a plural form.
using PluralSelector = std::function<int(int)>;

class MO {
 public:
  // An empty catalogue with two plural forms and the default rule.
  MO();
  // Reads the file at `path` when it is not empty.
  MO(const std::string& path, PluralSelector pluralSelector, int32_t nplurals);
  // Reads the `size` bytes at `image` when it is not null.
  MO(const void* image, size_t size, PluralSelector pluralSelector, int32_t nplurals);
  virtual ~MO() = default;

  // Reads the whole file and parses it; false when already loaded, the file
  // cannot be opened or holds no byte.
  bool load(const std::string& path);

  // Reads an image; nothing happens once a catalogue is loaded. A rejected image
  // leaves the catalogue empty and not loaded.
  void parse(const void* image, size_t size);

  // The translation, or msgid when the catalogue has none.
  std::string gettext(const std::string& msgid, const std::string& context) const;

  // The plural form for n, or msgid for n 1 and msgidPlural otherwise.
  std::string ngettext(const std::string& msgid, const std::string& msgidPlural, int n,
                       const std::string& context) const;

  // The rule's index for n, clamped to the catalogue's forms.
  int getPluralIndex(int n) const;

  // 1 when n is not 1, else 0.
  static const PluralSelector defaultPlural;

  int32_t nplurals = 2;
  PluralSelector pluralSelector;
  bool loaded = false;
  // The translation of the empty message id; kept, never interpreted.
  std::string header;
  std::unordered_map<std::string, TranslateEntry> entries;
};

}  // namespace I18N
