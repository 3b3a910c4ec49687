/*
 * Checks how a compiled message catalogue is read, refused and queried, both from files and from
 * byte images in memory. The fixture compiles a .po file anew for each of its tests, while the
 * plain tests build small images by hand so that single words can be damaged or unusual strings
 * laid out. An image goes in through a constructor, `parse` or `load`; the tests then look at
 * `loaded`, `header` and `entries`, or ask through `gettext` and `ngettext`. Two rules run through
 * the tests: a refused image leaves nothing behind, and a lookup without a usable translation
 * answers with the caller's own text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "CatalogueImage.h"
#include "support/TestEnvironment.h"
#include "translation/MO.h"

namespace {

using halcytest::ByteOrder;
using halcytest::Bytes;
using I18N::MO;

const int kAlwaysFirst = 0;
// The default is the two-form rule, so a test about plurals needs no rule of its own. Tests on the
// compiled file pass a rule that answers 0 and a count of 1, as its texts have a single form.
MO fromImage(const Bytes& image, I18N::PluralSelector rule = MO::defaultPlural, int32_t nplurals = 2) {
  return MO(image.data(), image.size(), std::move(rule), nplurals);
}

// One question and its answer. An empty context means none was given. Where `expected` equals
// `msgid`, the catalogue has no entry under that context: "Save" asked in "toolbar" must not
// borrow the translation of the "Save" without context.
struct Lookup {
  const char* msgid;
  const char* context;
  const char* expected;
};

// What the catalogue compiled from tests/data/i18n/messages.po answers.
const Lookup kPoLookups[] = {
    {"Save", "", "\xE4\xBF\x9D\xE5\xAD\x98"},
    {"Open", "menu", "\xE9\x96\x8B\xE3\x81\x8F"},
    {"Open", "", "\xE3\x82\xAA\xE3\x83\xBC\xE3\x83\x97\xE3\x83\xB3"},
    {"%d1 of %d2", "", "%d2 \xE4\xB8\xAD %d1"},
    {"Missing", "", "Missing"},
    {"Save", "toolbar", "Save"},
};

class CompiledCatalogueTest : public ::testing::Test {
 protected:
  // The folder has to exist before the compile step, which writes into it. The other members
  // follow from it, so each test works on its own copy of the catalogue.
  void SetUp() override {
    folder_ = halcytest::makeTemporaryFolder("catalogue");
    po_ = halcytest::testDataDirectory() + "i18n/messages.po";
    path_ = halcytest::compileCatalogue(po_, folder_);
  }

  void expectLookups(const MO& catalogue) {
    // An ASSERT in a helper leaves the helper only; the calling test goes on after it.
    ASSERT_TRUE(catalogue.loaded);
    for (const Lookup& l : kPoLookups) {
      EXPECT_EQ(catalogue.gettext(l.msgid, l.context), l.expected) << l.msgid << " / " << l.context;
    }
    // With a rule that answers 0 for each number, 5 apples read form 0, the one form there is. A
    // rule that answered 1 would be clamped back to 0 by the count of 1.
    EXPECT_EQ(catalogue.ngettext("apple", "apples", 5, ""), "\xE3\x82\x8A\xE3\x82\x93\xE3\x81\x94");
    EXPECT_NE(catalogue.header.find("Language: ja"), std::string::npos);
  }

  std::string folder_, po_, path_;
};

TEST_F(CompiledCatalogueTest, LoadsAFileFromMsgfmt) {
  MO catalogue(
      path_, [](int) { return kAlwaysFirst; }, 1);
  expectLookups(catalogue);
}

TEST_F(CompiledCatalogueTest, SwappedTwinGivesIdenticalLookups) {
  Bytes little = halcytest::readFile(path_);
  Bytes big = halcytest::swapByteOrder(little);
  // Guards the test against proving nothing: if the swapper returned its input unchanged, both
  // catalogues would be read from the same bytes and agree trivially.
  ASSERT_NE(big, little);
  MO fromLittle = fromImage(
      little, [](int) { return kAlwaysFirst; }, 1);
  MO fromBig = fromImage(
      big, [](int) { return kAlwaysFirst; }, 1);
  expectLookups(fromBig);
  EXPECT_EQ(fromBig.header, fromLittle.header);
  // With equal sizes, finding each key of one map in the other is enough to show that the key sets
  // are the same.
  ASSERT_EQ(fromBig.entries.size(), fromLittle.entries.size());
  for (const auto& [key, entry] : fromLittle.entries) {
    ASSERT_TRUE(fromBig.entries.contains(key)) << key;
    EXPECT_EQ(fromBig.entries.at(key).translations, entry.translations);
  }
}

// The swapper itself is checked against msgfmt's own big-endian output.
TEST_F(CompiledCatalogueTest, SwapperAgreesWithMsgfmt) {
  // Without this check a mistake made alike in the swapper and in the reader would cancel out, and
  // the test of the swapped twin would still pass.
  std::string bigPath = halcytest::compileCatalogue(po_, folder_, "--endianness=big");
  EXPECT_EQ(halcytest::swapByteOrder(halcytest::readFile(path_)), halcytest::readFile(bigPath));
}

TEST_F(CompiledCatalogueTest, EveryTruncationIsRefusedWithoutReadingPastTheEnd) {
  Bytes whole = halcytest::readFile(path_);
  // Size 0 is included, so an image too short for even its first word is covered. The cut one byte
  // short of the whole is still parsed, to exercise the read at the very end, but nothing is
  // expected of it.
  for (size_t size = 0; size < whole.size(); ++size) {
    // A buffer of exactly `size` bytes: reading beyond it is caught by the
    // address sanitizer where it runs, and by the refusal everywhere.
    Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    cut.shrink_to_fit();
    MO catalogue = fromImage(cut);
    // The last string's closing NUL is not needed; everything before it is.
    if (size + 1 == whole.size()) continue;
    EXPECT_FALSE(catalogue.loaded) << size;
    EXPECT_TRUE(catalogue.entries.empty()) << size;
    EXPECT_EQ(catalogue.header, "") << size;
  }
}

TEST_F(CompiledCatalogueTest, TruncatedFileIsRefused) {
  Bytes whole = halcytest::readFile(path_);
  // 40 bytes keep the fixed 28-byte header and stop inside the tables that follow, so the counts
  // read from the header promise more than the file holds.
  halcytest::writeFile(folder_ + "cut.mo", Bytes(whole.begin(), whole.begin() + 40));
  MO catalogue(folder_ + "cut.mo", nullptr, 2);
  EXPECT_FALSE(catalogue.loaded);
  EXPECT_EQ(catalogue.gettext("Save", ""), "Save");
}

TEST(MOTest, DescriptorsPointingOutsideAreRefused) {
  // One valid pair, so the refusal of a copy comes from the single word changed in it. Words at 8,
  // 12 and 16 belong to the header; those at 28 and 32 describe the first source string.
  Bytes image = halcytest::buildCatalogue({{"Save", "S"}});
  struct Damage {
    size_t offset;
    uint32_t word;
  };
  const Damage damages[] = {
      {8, 0xFFFFFFFF},   // N far beyond the tables
      {12, 0xFFFFFFF8},  // source table at the top of the address range
      {16, 0x7FFFFFFF},  // translation table beyond the end
      {28, 0xFFFFFFFF},  // source length: offset + length overflows 32 bits
      {32, 0xFFFFFFF0},  // source offset beyond the end
      {40, 1000},        // translation length beyond the end
  };
  // Take the source length 0xFFFFFFFF: added to the offset in 32 bits it wraps round to offset -
  // 1, which would look as if it lay inside the image. A bounds check must therefore not add the
  // two in 32 bits.
  for (const Damage& d : damages) {
    Bytes damaged = image;
    halcytest::putWord(damaged, d.offset, d.word);
    MO catalogue = fromImage(damaged);
    EXPECT_FALSE(catalogue.loaded) << d.offset;
    EXPECT_TRUE(catalogue.entries.empty()) << d.offset;
  }
}

TEST(MOTest, BadMagicOrRevisionLeavesTheCatalogueEmpty) {
  Bytes revision = halcytest::buildCatalogue({{"Save", "S"}});
  // The revision is the second word of the image, right after the magic number. Each of the two
  // images has one of them damaged and is otherwise valid.
  halcytest::putWord(revision, 4, 1);
  Bytes magic = halcytest::buildCatalogue({{"Save", "S"}});
  halcytest::putWord(magic, 0, 0x12345678);
  for (const Bytes& image : {revision, magic}) {
    MO catalogue = fromImage(image);
    EXPECT_FALSE(catalogue.loaded);
    EXPECT_EQ(catalogue.gettext("Save", ""), "Save");
  }
  // A refused image leaves room for another.
  MO catalogue = fromImage(magic);
  Bytes good = halcytest::buildCatalogue({{"Save", "S"}});
  // Parsing again works here only because the first image was refused; once a catalogue is loaded,
  // further images are ignored.
  catalogue.parse(good.data(), good.size());
  EXPECT_TRUE(catalogue.loaded);
  EXPECT_EQ(catalogue.gettext("Save", ""), "S");
}

// Source strings are [context 0x04] msgid [NUL plural]; translations split at NUL.
TEST(MOTest, ReadsContextsPluralsAndHeaderInEitherByteOrder) {
  using namespace std::string_literals;
  // The `s` suffix keeps the NULs inside the strings; a plain literal would end at the first one.
  // The pairs cover a header with text after its NUL, a plural with two forms, a context, a
  // translation with a closing NUL, and a second empty source.
  const halcytest::Pairs pairs = {
      {"", "Header: x\n\0ignored"s}, {"file\0files"s, "A\0B"s},   {"menu\x04Open", "Oeffnen"},
      {"trailing", "T\0"s},          {"", "second empty source"},
  };
  for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
    MO catalogue = fromImage(halcytest::buildCatalogue(pairs, order));
    ASSERT_TRUE(catalogue.loaded);
    EXPECT_EQ(catalogue.header, "Header: x\n");

    // The key stops at the NUL of the source string: "file\0files" is filed under "file", and the
    // plural is kept in the entry only. A context stays part of the key, with its 0x04 separator.
    const I18N::TranslateEntry& plural = catalogue.entries.at("file");
    EXPECT_EQ(plural.msgid, "file");
    EXPECT_EQ(plural.msgidPlural, "files");
    EXPECT_EQ(plural.translations, (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(plural.isPlural());

    const I18N::TranslateEntry& withContext = catalogue.entries.at("menu\x04Open");
    EXPECT_EQ(withContext.context, "menu");
    EXPECT_EQ(withContext.msgid, "Open");
    EXPECT_EQ(catalogue.gettext("Open", "menu"), "Oeffnen");
    EXPECT_EQ(catalogue.gettext("Open", ""), "Open");

    // The closing NUL ends "T" and does not begin another form, so there is one translation and
    // not a second, empty one.
    EXPECT_EQ(catalogue.entries.at("trailing").translations, std::vector<std::string>{"T"});
    // An empty source once the header is set is an ordinary entry.
    EXPECT_EQ(catalogue.gettext("", ""), "second empty source");
  }
}

// No entries is a valid state. Only `loaded` tells such a catalogue from a refused one, which has
// no entries and no header either.
TEST(MOTest, EmptyCatalogueIsLoaded) {
  MO catalogue = fromImage(halcytest::buildCatalogue({}));
  EXPECT_TRUE(catalogue.loaded);
  EXPECT_TRUE(catalogue.entries.empty());
  EXPECT_EQ(catalogue.header, "");
}

TEST(MOTest, LaterPairWinsAndEmptyTranslationIsKept) {
  MO catalogue = fromImage(halcytest::buildCatalogue({{"Save", "first"}, {"Save", "second"}, {"Blank", ""}}));
  EXPECT_EQ(catalogue.gettext("Save", ""), "second");
  // An entry with an empty translation answers with the empty text; the fallback to the id is for
  // entries that are not there.
  EXPECT_EQ(catalogue.gettext("Blank", ""), "");
}

// The second image is valid, so it is ignored because the catalogue is already loaded and not
// because it was refused.
TEST(MOTest, ALoadedCatalogueReadsNoOtherImage) {
  MO catalogue = fromImage(halcytest::buildCatalogue({{"Save", "S"}}));
  Bytes other = halcytest::buildCatalogue({{"Save", "other"}});
  catalogue.parse(other.data(), other.size());
  EXPECT_EQ(catalogue.gettext("Save", ""), "S");
}

TEST(MOTest, PluralIndexIsClamped) {
  struct Case {
    int ruleResult;
    int32_t nplurals;
    int expected;
  };
  // The result is held within 0 to nplurals - 1: rule result 5 with 2 forms gives 1, and -3 gives
  // 0. A count of zero or less gives 0 whatever the rule says. INT32_MIN is there because
  // subtracting 1 from it would overflow.
  const Case cases[] = {{5, 2, 1}, {-3, 2, 0}, {1, 2, 1}, {3, 0, 0}, {3, -4, 0}, {7, INT32_MIN, 0}};
  for (const Case& c : cases) {
    MO catalogue(
        nullptr, 0, [&](int) { return c.ruleResult; }, c.nplurals);
    EXPECT_EQ(catalogue.getPluralIndex(2), c.expected) << c.ruleResult << " " << c.nplurals;
  }
}

TEST(MOTest, PluralLookupFallsBackToTheCallersForms) {
  using namespace std::string_literals;
  // "file" has both forms; "one" has a plural id but a single translation. The default rule picks
  // form 0 for 1 and form 1 for other numbers, 0 included, so "cat" with 0 answers "cats".
  MO catalogue = fromImage(halcytest::buildCatalogue({{"file\0files"s, "A\0B"s}, {"one\0ones"s, "E"}}));
  EXPECT_EQ(catalogue.ngettext("file", "files", 1, ""), "A");
  EXPECT_EQ(catalogue.ngettext("file", "files", 2, ""), "B");
  // A single translation: form 1 for n 2 is missing, so the plural id answers.
  EXPECT_EQ(catalogue.ngettext("one", "ones", 2, ""), "ones");
  EXPECT_EQ(catalogue.ngettext("one", "ones", 1, ""), "E");
  EXPECT_EQ(catalogue.ngettext("cat", "cats", 1, ""), "cat");
  EXPECT_EQ(catalogue.ngettext("cat", "cats", 0, ""), "cats");
}

TEST(MOTest, TranslationsReadingOtherArgumentsFallBackToTheId) {
  using namespace std::string_literals;
  // A translation may use fewer arguments than its id or put them in another order, but may not
  // read an argument the id does not name, nor read one as another type. "%s2" for "%s1" and
  // "%ls1" for "%s1" are both turned down.
  MO catalogue = fromImage(halcytest::buildCatalogue({
      {"Hello %s1", "Bonjour %s2"},
      {"Name %s1", "Nom %ls1"},
      {"%d1 of %d2", "%d2 sur %d1"},
      {"%d1 file\0%d1 files"s, "un fichier\0%d1 fichiers"s},
      {"%d1 cat\0%d1 cats"s, "%d1 chat\0%s1 chats"s},
  }));
  // An unfit placeholder costs the entry its translation, not the catalogue its load.
  ASSERT_TRUE(catalogue.loaded);
  EXPECT_EQ(catalogue.gettext("Hello %s1", ""), "Hello %s1");
  EXPECT_EQ(catalogue.gettext("Name %s1", ""), "Name %s1");
  EXPECT_EQ(catalogue.gettext("%d1 of %d2", ""), "%d2 sur %d1");
  EXPECT_EQ(catalogue.ngettext("%d1 file", "%d1 files", 1, ""), "un fichier");
  // The first form, "%d1 chat", would fit by itself, but the second reads "%s1". One unfit form
  // sets aside the whole entry, so the singular falls back as well.
  EXPECT_EQ(catalogue.ngettext("%d1 cat", "%d1 cats", 1, ""), "%d1 cat");
  EXPECT_EQ(catalogue.ngettext("%d1 cat", "%d1 cats", 3, ""), "%d1 cats");
}

TEST(MOTest, RuleIsCalledAlsoForMissingKeys) {
  int calls = 0;
  // The comma expression counts the call and then answers form 0. Exactly one call is expected,
  // though there is no entry to choose a form from.
  MO catalogue(
      nullptr, 0, [&](int) { return ++calls, 0; }, 1);
  catalogue.ngettext("cat", "cats", 3, "");
  EXPECT_EQ(calls, 1);
}

TEST(MOTest, EmptyRuleUsesTheDefault) {
  // A null rule is replaced, so choosing a form never calls an empty one. 0 takes the plural form,
  // like 7.
  MO catalogue(nullptr, 0, nullptr, 2);
  EXPECT_EQ(catalogue.getPluralIndex(1), 0);
  EXPECT_EQ(catalogue.getPluralIndex(0), 1);
  EXPECT_EQ(catalogue.getPluralIndex(7), 1);
}

TEST(MOTest, LoadReportsFilesItCannotUse) {
  std::string folder = halcytest::makeTemporaryFolder("load");
  halcytest::writeFile(folder + "empty.mo", {});
  MO catalogue;
  // An empty path, a missing file and a file of zero bytes each give false and leave the catalogue
  // free for the good file loaded afterwards.
  EXPECT_FALSE(catalogue.load(""));
  EXPECT_FALSE(catalogue.load(folder + "missing.mo"));
  EXPECT_FALSE(catalogue.load(folder + "empty.mo"));
  halcytest::writeFile(folder + "good.mo", halcytest::buildCatalogue({{"Save", "S"}}));
  EXPECT_TRUE(catalogue.load(folder + "good.mo"));
  // The same good file gives false the second time: a loaded catalogue takes no other, and what it
  // holds stays as it was.
  EXPECT_FALSE(catalogue.load(folder + "good.mo"));
  EXPECT_EQ(catalogue.gettext("Save", ""), "S");
}

}  // namespace
