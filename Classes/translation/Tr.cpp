/*
 * Forwards each lookup to the one instance I18nUtils hands out.
 */
#include "translation/Tr.h"

std::string tr(const std::string& msgid, const std::string& domain) {
  return I18N::I18nUtils::getInstance()->gettext(msgid, domain);
}
