// The process-wide registry of message catalogues, one per translation domain,
// and the gettext family of lookups over it. Without a catalogue every lookup
// answers with the English message id, so the application runs unchanged in
// English. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "translation/MO.h"
#include "translation/NoopEntry.h"

namespace I18N {

inline const std::string defaultDomain = "default";

class I18nUtils {
 public:
  static I18nUtils* getInstance();
  static void destroyInstance();
  virtual ~I18nUtils() = default;

  // Install a catalogue as the domain's, replacing the previous one whole, even
  // when the new image or file is refused. An empty domain means "default".
  void addMO(const void* image, size_t size, PluralSelector pluralSelector, int32_t nplurals,
             const std::string& domain);
  void addMOFile(const std::string& path, PluralSelector pluralSelector, int32_t nplurals,
                 const std::string& domain);
  void addMO(const MO& catalogue, const std::string& domain);

  // The domain's catalogue, made empty on first use. An empty domain means "default".
  MO& getMO(const std::string& domain);

  // These take the domain exactly as given.
  void removeMO(const std::string& domain);
  void removeAllMO();
  bool hasDomain(const std::string& domain) const;

  std::string gettext(const std::string& msgid, const std::string& domain) const;
  std::string pgettext(const std::string& msgid, const std::string& context, const std::string& domain) const;
  std::string ngettext(const std::string& msgid, const std::string& msgidPlural, int n,
                       const std::string& domain) const;
  std::string npgettext(const std::string& msgid, const std::string& msgidPlural, int n,
                        const std::string& context, const std::string& domain) const;

  // Deferred entries: record a plural message now, translate it later.
  NoopEntry ngettextNoop(const std::string& msgid, const std::string& msgidPlural,
                         const std::string& domain) const;
  NoopEntry npgettextNoop(const std::string& msgid, const std::string& msgidPlural,
                          const std::string& context, const std::string& domain) const;
  // Translates in the entry's own domain when it has one, else in `domain`.
  std::string translate(const NoopEntry& entry, int n, const std::string& domain) const;

 private:
  I18nUtils() = default;
  const MO* find(const std::string& domain) const;

  std::unordered_map<std::string, MO> catalogues_;
};

}  // namespace I18N
