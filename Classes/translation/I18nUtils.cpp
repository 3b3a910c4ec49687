/*
 * Keeps one catalogue per domain in a single shared registry and answers text lookups from it. The
 * installing calls build an MO and end in one common insert. The gettext calls narrow down to
 * pgettext or npgettext, which search through find and fall back to the message ids when the
 * domain has no catalogue. Deferred entries carry their texts and domain until translate hands
 * them to npgettext.
 */
#include "translation/I18nUtils.h"

namespace I18N {
namespace {

I18nUtils* instance = nullptr;

const std::string& orDefault(const std::string& domain) { return domain.empty() ? defaultDomain : domain; }

}  // namespace

I18nUtils* I18nUtils::getInstance() {
  if (instance == nullptr) instance = new I18nUtils();
  return instance;
}

void I18nUtils::destroyInstance() {
  delete instance;
  // Clearing the pointer lets the next getInstance build a new, empty registry instead of
  // returning the deleted one.
  instance = nullptr;
}

void I18nUtils::addMO(const void* image, size_t size, PluralSelector pluralSelector, int32_t nplurals,
                      const std::string& domain) {
  // A null image leaves the domain's present catalogue in place, whereas a refused one still
  // yields an empty MO that replaces it.
  if (image == nullptr) return;
  addMO(MO(image, size, std::move(pluralSelector), nplurals), domain);
}

void I18nUtils::addMOFile(const std::string& path, PluralSelector pluralSelector, int32_t nplurals,
                          const std::string& domain) {
  if (path.empty()) return;
  addMO(MO(path, std::move(pluralSelector), nplurals), domain);
}

void I18nUtils::addMO(const MO& catalogue, const std::string& domain) {
  catalogues_.insert_or_assign(orDefault(domain), catalogue);
}

// The subscript inserts an empty catalogue for an unknown domain, so hasDomain reports it from
// then on. The reference stays valid until that domain is removed or the registry destroyed.
MO& I18nUtils::getMO(const std::string& domain) { return catalogues_[orDefault(domain)]; }

void I18nUtils::removeMO(const std::string& domain) { catalogues_.erase(domain); }

void I18nUtils::removeAllMO() { catalogues_.clear(); }

bool I18nUtils::hasDomain(const std::string& domain) const { return catalogues_.contains(domain); }

const MO* I18nUtils::find(const std::string& domain) const {
  auto found = catalogues_.find(domain);
  return found == catalogues_.end() ? nullptr : &found->second;
}

std::string I18nUtils::gettext(const std::string& msgid, const std::string& domain) const {
  return pgettext(msgid, "", domain);
}

std::string I18nUtils::pgettext(const std::string& msgid, const std::string& context,
                                const std::string& domain) const {
  const MO* catalogue = find(domain);
  return catalogue != nullptr ? catalogue->gettext(msgid, context) : msgid;
}

std::string I18nUtils::ngettext(const std::string& msgid, const std::string& msgidPlural, int n,
                                const std::string& domain) const {
  return npgettext(msgid, msgidPlural, n, "", domain);
}

std::string I18nUtils::npgettext(const std::string& msgid, const std::string& msgidPlural, int n,
                                 const std::string& context, const std::string& domain) const {
  const MO* catalogue = find(domain);
  if (catalogue != nullptr) return catalogue->ngettext(msgid, msgidPlural, n, context);
  // Without a catalogue the English rule applies: 1 gives msgid, while 0, 2 or -1 give
  // msgidPlural.
  return n == 1 ? msgid : msgidPlural;
}

NoopEntry I18nUtils::ngettextNoop(const std::string& msgid, const std::string& msgidPlural,
                                  const std::string& domain) const {
  return npgettextNoop(msgid, msgidPlural, "", domain);
}

NoopEntry I18nUtils::npgettextNoop(const std::string& msgid, const std::string& msgidPlural,
                                   const std::string& context, const std::string& domain) const {
  // No catalogue is consulted here, so an entry can be made before its domain is installed.
  NoopEntry entry;
  entry.plural = true;
  entry.msgid = msgid;
  entry.msgidPlural = msgidPlural;
  entry.context = context;
  entry.domain = domain;
  return entry;
}

std::string I18nUtils::translate(const NoopEntry& entry, int n, const std::string& domain) const {
  const std::string& target = entry.getDomain().empty() ? domain : entry.getDomain();
  return npgettext(entry.getMsgid(), entry.getMsgidPlural(), n, entry.getContext(), target);
}

}  // namespace I18N
