// A text recorded for translation later, in the domain it belongs to.
#pragma once

#include <string>

#include "translation/Entry.h"

namespace I18N {

class NoopEntry : public Entry {
 public:
  NoopEntry() { typeName = "NoopEntry"; }

  virtual const std::string& getDomain() const { return domain; }
  std::string toString() const override;

  std::string domain;
};

}  // namespace I18N
