// A message read from a catalogue with its translations: element 0 translates
// the singular, element k is the k-th plural form of the catalogue's language.
#pragma once

#include <string>
#include <vector>

#include "translation/Entry.h"

namespace I18N {

class TranslateEntry : public Entry {
 public:
  TranslateEntry() { typeName = "TranslateEntry"; }

  virtual std::vector<std::string>& getTranslations() { return translations; }
  virtual const std::vector<std::string>& getTranslations() const { return translations; }
  std::string toString() const override;

  std::vector<std::string> translations;
};

}  // namespace I18N
