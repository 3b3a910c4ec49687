/*
 * Checks the key that makeKey forms from a message id and a context, and the exact text toString
 * gives for plain, translated and deferred entries.
 */
#include <gtest/gtest.h>

#include <string>

#include "translation/NoopEntry.h"
#include "translation/TranslateEntry.h"

namespace {

TEST(EntryTest, KeyJoinsContextAndMessageId) {
  EXPECT_EQ(I18N::makeKey("Open", ""), "Open");
  // The escape stops before the O, which is no hex digit, so a single byte 4 separates the parts.
  // An empty context adds no separator.
  EXPECT_EQ(I18N::makeKey("Open", "menu"), "menu\x04Open");
}

TEST(EntryTest, DescriptionOfASingleTranslation) {
  I18N::TranslateEntry entry;
  entry.msgid = "Hello";
  entry.translations = {"Hi"};
  EXPECT_EQ(entry.toString(), "[TranslateEntry]\n\t Singular:\t\t Hello\n\t Translation:\t Hi");
}

TEST(EntryTest, DescriptionOfSeveralTranslations) {
  I18N::TranslateEntry entry;
  entry.msgid = "file";
  entry.msgidPlural = "files";  // shown only for deferred entries
  entry.context = "menu";
  // Two translations are listed with their index, while a single one is shown without.
  entry.translations = {"A", "B"};
  EXPECT_EQ(entry.toString(),
            "[TranslateEntry]\n\t Singular:\t\t file\n\t Context:\t\t menu"
            "\n\t Translation[0]: A\n\t Translation[1]: B");
}

TEST(EntryTest, DescriptionOfADeferredEntry) {
  I18N::NoopEntry entry;
  entry.plural = true;
  entry.msgid = "file";
  entry.msgidPlural = "files";
  entry.domain = "default";
  EXPECT_EQ(entry.toString(),
            "[NoopEntry]\n\t Singular:\t\t file\n\t Plural:\t\t files\n\t Domain:\t\t default");
  EXPECT_EQ(I18N::Entry().toString(), "[Entry]");
}

}  // namespace
