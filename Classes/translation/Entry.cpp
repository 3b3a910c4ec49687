/*
 * Builds a message's lookup key, and a multi-line description that omits empty fields and, unless
 * the entry is flagged plural, the plural id.
 */
#include "translation/Entry.h"

namespace I18N {

std::string makeKey(const std::string& msgid, const std::string& context) {
  if (context.empty()) return msgid;
  return context + '\x04' + msgid;
}

std::string Entry::toString() const {
  std::string text = "[" + typeName + "]";
  if (!msgid.empty()) text += "\n\t Singular:\t\t " + msgid;
  if (plural && !msgidPlural.empty()) text += "\n\t Plural:\t\t " + msgidPlural;
  if (!context.empty()) text += "\n\t Context:\t\t " + context;
  return text;
}

}  // namespace I18N
