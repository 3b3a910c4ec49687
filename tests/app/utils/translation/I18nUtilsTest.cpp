/*
 * Exercises the shared registry of catalogues: installing, replacing, removing and looking up by
 * domain, context and count. The install helper builds an image from pairs and passes it to addMO,
 * after which the lookups go through the registry or tr. A lookup that finds nothing answers with
 * the English text it was given. Tests that expect no catalogue need the default domain to be
 * empty when they start.
 */
#include <gtest/gtest.h>

#include <string>

#include "CatalogueImage.h"
#include "support/TestEnvironment.h"
#include "translation/I18nUtils.h"
#include "translation/Tr.h"

namespace {

using I18N::I18nUtils;
using namespace std::string_literals;

// Asks for the instance on each call, because one test destroys it and a kept reference would not
// follow to the new one.
I18nUtils& registry() { return *I18nUtils::getInstance(); }

void install(const halcytest::Pairs& pairs, const std::string& domain, int32_t nplurals = 2) {
  halcytest::Bytes image = halcytest::buildCatalogue(pairs);
  // No plural rule is passed, so the registry's own applies: 1 takes the first form and 2 the
  // second.
  registry().addMO(image.data(), image.size(), nullptr, nplurals, domain);
}

TEST(I18nUtilsTest, WithoutCatalogueEveryLookupAnswersInEnglish) {
  EXPECT_EQ(registry().gettext("Save", "default"), "Save");
  EXPECT_EQ(registry().pgettext("Open", "menu", "default"), "Open");
  EXPECT_EQ(registry().ngettext("apple", "apples", 1, "default"), "apple");
  EXPECT_EQ(registry().ngettext("apple", "apples", 0, "default"), "apples");
  EXPECT_EQ(registry().npgettext("apple", "apples", 2, "fruit", "default"), "apples");
  EXPECT_EQ(tr("Save"), "Save");
}

TEST(I18nUtilsTest, EmptyDomainInstallsIntoDefaultButLooksUpNothing) {
  install({{"Save", "S"}}, "");
  EXPECT_TRUE(registry().hasDomain("default"));
  EXPECT_FALSE(registry().hasDomain(""));
  // An empty domain means "default" when installing, but in a lookup it is a name that matches no
  // catalogue.
  EXPECT_EQ(registry().gettext("Save", ""), "Save");
  EXPECT_EQ(registry().gettext("Save", "default"), "S");
  EXPECT_EQ(tr("Save"), "S");
  EXPECT_EQ(tr("Save", "other"), "Save");
}

TEST(I18nUtilsTest, InstallingReplacesTheWholeCatalogue) {
  install({{"Save", "S"}, {"Quit", "Q"}}, "default");
  install({{"Save", "S2"}}, "default");
  EXPECT_EQ(tr("Save"), "S2");
  EXPECT_EQ(tr("Quit"), "Quit");

  // Even a refused image replaces the previous catalogue.
  halcytest::Bytes bad = halcytest::buildCatalogue({{"Save", "bad"}});
  // The word at byte 4 is the revision, which buildCatalogue leaves at 0. With 1 the image is
  // refused: the domain exists, but its catalogue is not loaded.
  halcytest::putWord(bad, 4, 1);
  registry().addMO(bad.data(), bad.size(), nullptr, 2, "default");
  EXPECT_TRUE(registry().hasDomain("default"));
  EXPECT_FALSE(registry().getMO("default").loaded);
  EXPECT_EQ(tr("Save"), "Save");
}

TEST(I18nUtilsTest, NullImageOrEmptyPathDoesNothing) {
  install({{"Save", "S"}}, "default");
  registry().addMO(nullptr, 0, nullptr, 2, "default");
  registry().addMOFile("", nullptr, 2, "default");
  EXPECT_EQ(tr("Save"), "S");
  // An empty path is ignored, but a path to a missing file still replaces the catalogue, so "S" is
  // gone afterwards.
  registry().addMOFile(halcytest::temporaryRoot() + "missing.mo", nullptr, 2, "default");
  EXPECT_EQ(tr("Save"), "Save");
}

TEST(I18nUtilsTest, FileCatalogueWithTheApplicationsRule) {
  std::string path = halcytest::makeTemporaryFolder("registry") + "ja.mo";
  // The s suffix keeps the zero byte that joins singular and plural; a plain literal would end at
  // "apple".
  halcytest::writeFile(path, halcytest::buildCatalogue({{"apple\0apples"s, "ringo"}}));
  // The rule picks form 0 for each count, so even 1 and 100 give the same word.
  registry().addMOFile(
      path, [](int) { return 0; }, 1, "default");
  for (int n : {0, 1, 2, 100}) EXPECT_EQ(registry().ngettext("apple", "apples", n, "default"), "ringo");
}

TEST(I18nUtilsTest, ContextsAreSeparate) {
  install({{"menu\x04Open", "M"}}, "default");
  EXPECT_EQ(registry().pgettext("Open", "menu", "default"), "M");
  // The stored key includes the context, so a lookup without one misses it.
  EXPECT_EQ(registry().gettext("Open", "default"), "Open");
}

TEST(I18nUtilsTest, GetMOMakesAnEmptyCatalogue) {
  // Asking for a catalogue creates it, and here too the empty name stands for "default".
  I18N::MO& catalogue = registry().getMO("");
  EXPECT_TRUE(registry().hasDomain("default"));
  EXPECT_FALSE(catalogue.loaded);
  EXPECT_EQ(catalogue.nplurals, 2);
  EXPECT_EQ(catalogue.getPluralIndex(1), 0);
  EXPECT_EQ(catalogue.getPluralIndex(2), 1);
}

TEST(I18nUtilsTest, RemoveAndRemoveAll) {
  install({{"Save", "S"}}, "default");
  install({{"Save", "T"}}, "other");
  // For removal the empty name does not stand for "default", so nothing goes.
  registry().removeMO("");
  EXPECT_TRUE(registry().hasDomain("default"));
  registry().removeMO("default");
  EXPECT_FALSE(registry().hasDomain("default"));
  EXPECT_EQ(registry().gettext("Save", "other"), "T");
  registry().removeAllMO();
  EXPECT_EQ(registry().gettext("Save", "other"), "Save");
}

TEST(I18nUtilsTest, DeferredEntriesTranslateInTheirOwnDomain) {
  install({{"file\0files"s, "A\0B"s}}, "own");
  install({{"file\0files"s, "C\0D"s}}, "argument");
  I18N::NoopEntry withDomain = registry().ngettextNoop("file", "files", "own");
  EXPECT_TRUE(withDomain.isPlural());
  EXPECT_EQ(withDomain.getContext(), "");
  // The entry's own domain wins over the argument: count 2 takes the second form of "own", B and
  // not D.
  EXPECT_EQ(registry().translate(withDomain, 2, "argument"), "B");
  I18N::NoopEntry withoutDomain = registry().ngettextNoop("file", "files", "");
  // Without a domain of its own, the entry uses the argument, and count 1 gives C.
  EXPECT_EQ(registry().translate(withoutDomain, 1, "argument"), "C");
  I18N::NoopEntry withContext = registry().npgettextNoop("file", "files", "ctx", "");
  EXPECT_EQ(withContext.getContext(), "ctx");
  // The catalogue holds the pair without a context, so this lookup misses and count 2 gives the
  // English plural.
  EXPECT_EQ(registry().translate(withContext, 2, "argument"), "files");
}

TEST(I18nUtilsTest, DestroyedRegistryComesBackEmpty) {
  install({{"Save", "S"}}, "default");
  I18nUtils::destroyInstance();
  // The call to registry() makes a new instance, which knows none of the earlier domains.
  EXPECT_FALSE(registry().hasDomain("default"));
  EXPECT_EQ(tr("Save"), "Save");
}

}  // namespace
