/*
 * Checks that the kind, text, number, truth and JSON payload of a PEValue agree however it was
 * set, and that a value lets go of what it held: reference targets, counted message names, shared
 * text and options. Many tests set or copy over a used value, since leftovers of the former
 * content are what could show. Freed values are handed out again from a free list, so a test that
 * needs one particular object retains it, drains the pool and releases it last. Tests that reach
 * PEListenerManager destroy its instance at their end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "ValueNotation.h"
#include "script/PEListenerManager.h"
#include "script/PEValue.h"

namespace {

using valuenotation::describe;
using valuenotation::make;
using valuenotation::parseJsonExactly;

// Draining after each test frees the autoreleased values, and freed objects are handed out again,
// so a pointer must not be used past a drain unless the test retained it.
class PEValueTest : public ::testing::Test {
 protected:
  void TearDown() override { PEObject::drainAutoreleasePool(); }
};

// number is what the start of the text reads as, also when valid is false: "12abc" reads as 12 but
// is not a number as a whole.
struct TextReading {
  const char* text;
  double number;  // NaN for "nan"
  bool valid;
  bool truth;
};

// Space before a number is accepted, space after it is not. The empty text counts as the number 0
// and is false, while " " and "false" are not numbers and so are true. The number
// 2.220446049250313e-16 read from a text is still false, and 3e-16 is true. nan counts as a number
// but is false.
TEST_F(PEValueTest, TextIsReadAsNumberByWholeTextRule) {
  const double inf = std::numeric_limits<double>::infinity();
  // The last literal is written in two pieces because a hex escape takes in the hex digits that
  // follow it, so the 1 would otherwise become part of the escape.
  const TextReading cases[] = {
      {"", 0, true, false},
      {" 42", 42, true, true},
      {"42 ", 42, false, true},
      {"12abc", 12, false, true},
      {"abc", 0, false, true},
      {"0", 0, true, false},
      {"0.0", 0, true, false},
      {"-0", 0, true, false},
      {"false", 0, false, true},
      {"0x1A", 26, true, true},
      {"0X1a", 26, true, true},
      {"1e3", 1000, true, true},
      {"nan", NAN, true, false},
      {"NaN", NAN, true, false},
      {"inf", inf, true, true},
      {"-Infinity", -inf, true, true},
      {" ", 0, false, true},
      {"1e-400", 0, true, false},
      {"2.220446049250313e-16", 2.220446049250313e-16, true, false},
      {"3e-16", 3e-16, true, true},
      {"1,5", 1, false, true},
      // What each first character may begin: space of any kind, a sign, a
      // point, a digit, "inf" or "nan"; anything else reads as no number.
      {"\t7", 7, true, true},
      {"\n-3", -3, true, true},
      {"\v\f\r1", 1, true, true},
      {"+5", 5, true, true},
      {".5", 0.5, true, true},
      {"iNf", inf, true, true},
      {"Nothing", 0, false, true},
      {"e5", 0, false, true},
      {"#1", 0, false, true},
      {"\xe3\x81\x82" "1", 0, false, true},
  };
  for (const TextReading& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    PEValue* value = PEValue::create();
    value->setText(c.text);
    EXPECT_EQ(value->getKind(), PEValueKind::TEXT);
    EXPECT_EQ(value->getText(), c.text);
    if (std::isnan(c.number)) {
      EXPECT_TRUE(std::isnan(value->getNumber()));
    } else {
      EXPECT_DOUBLE_EQ(value->getNumber(), c.number);
    }
    EXPECT_EQ(value->isNumber(), c.valid);
    EXPECT_EQ(value->toBool(), c.truth);
    EXPECT_EQ(value->getJson(), picojson::value(std::string(c.text)));
  }
}

TEST_F(PEValueTest, TextWithEmbeddedNulIsNotAWholeNumber) {
  PEValue* value = PEValue::create();
  // The length is given because a literal alone would end at the NUL. A C number parser stops
  // there too, so the place where it stopped has to be compared with the size of the text, not
  // taken for its end.
  value->setText(std::string("5\0x", 3));
  EXPECT_FALSE(value->isNumber());
  EXPECT_EQ(value->getNumber(), 5);
}

struct NumberText {
  double x;
  bool precise;
  const char* text;
};

TEST_F(PEValueTest, NumbersAreShownInSixDecimalOrPreciseForm) {
  const NumberText cases[] = {
      {3, false, "3"},
      {2.5, false, "2.5"},
      {1e-7, false, "0"},
      {-1e-7, false, "-0"},
      {-0.0, false, "-0"},
      {-0.0, true, "-0"},
      {1.0 / 3, false, "0.333333"},
      {1.0 / 3, true, "0.3333333333333333"},
      {2.0 / 3, false, "0.666667"},
      {2.0 / 3, true, "0.6666666666666666"},
      {0.1 + 0.2, false, "0.3"},
      {0.1 + 0.2, true, "0.3"},
      {1e20, true, "100000000000000000000"},
      {1e20, false, "100000000000000000000"},
      {9007199254740991, true, "9007199254740991"},
      {-123456.5, true, "-123456.5"},
      {1e-7, true, "0.0000001"},
      {1e-17, true, "0"},
      {100, false, "100"},
  };
  for (const NumberText& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << (c.precise ? " precise" : ""));
    PEValue* value = PEValue::create();
    value->setNumber(c.x, c.precise);
    EXPECT_EQ(value->getKind(), PEValueKind::NUMBER);
    EXPECT_EQ(value->getText(), c.text);
    // The number is kept in full; rounding affects the text alone. This comparison takes -0.0 and
    // 0 as equal, so it is the text that proves the sign.
    EXPECT_EQ(value->getNumber(), c.x);
    EXPECT_TRUE(value->isNumber());
    EXPECT_EQ(value->getJson(), picojson::value(c.x));
  }
}

// 1e300 has 301 digits before the point and the largest double 309, so a text buffer of modest
// fixed size would cut them. Reading the text back with strtod would show a cut as a different
// number.
TEST_F(PEValueTest, VeryLargeNumbersKeepEveryDigitSoTheTextReadsBack) {
  for (bool precise : {false, true}) {
    for (double x : {1e300, -1.7976931348623157e308}) {
      PEValue* value = PEValue::create();
      value->setNumber(x, precise);
      EXPECT_EQ(std::strtod(value->getText().c_str(), nullptr), x) << value->getText();
    }
  }
}

// A refused number must not clear the old content first: the text "keep" has to survive nan and
// both infinities in either form.
TEST_F(PEValueTest, NonFiniteNumbersLeaveTheValueUnchanged) {
  for (double bad : {NAN, INFINITY, -INFINITY}) {
    for (bool precise : {false, true}) {
      PEValue* value = make("t:keep");
      value->setNumber(bad, precise);
      EXPECT_EQ(describe(value), "t:keep");
    }
  }
}

// As a number value 2.220446049250313e-16 is already true, while a text with the same number is
// false, so the two kinds do not share one comparison. A value without content is false.
TEST_F(PEValueTest, TruthOfNumbersUsesTheSmallestStep) {
  const struct {
    double x;
    bool truth;
  } cases[] = {{0, false}, {-0.0, false}, {2.220446049250313e-16, true}, {1e-16, false}, {-1, true}};
  for (const auto& c : cases) {
    PEValue* value = PEValue::create();
    value->setNumber(c.x);
    EXPECT_EQ(value->toBool(), c.truth) << c.x;
  }
  EXPECT_FALSE(PEValue::create()->toBool());
}

// A JSON string becomes a text, a JSON number a number, and null the empty text, which reads as 0.
// The cases that stay JSON payloads are true whatever they hold, even false and [].
TEST_F(PEValueTest, JsonPayloadsBecomeTextsNumbersOrJsonValues) {
  const struct {
    const char* json;
    const char* described;
    bool number;
    bool truth;
  } cases[] = {
      {"\"5\"", "t:5", true, true},
      {"5", "n:5", true, true},
      {"null", "t:", true, false},
      {"[1,\"a\"]", "j:[1,\"a\"]", false, true},
      {"{\"b\":[],\"a\":{}}", "j:{\"a\":{},\"b\":[]}", false, true},
      {"false", "j:false", false, true},
      {"[]", "j:[]", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    PEValue* value = make(std::string("j:") + c.json);
    EXPECT_EQ(describe(value), c.described);
    EXPECT_EQ(value->isNumber(), c.number);
    EXPECT_EQ(value->toBool(), c.truth);
  }
  // A JSON null becomes the empty text, whose payload is the empty string.
  EXPECT_EQ(make("j:null")->getJson(), picojson::value(std::string()));
}

// The argument can be the value's own storage. Clearing that storage before reading the argument
// would lose the content.
TEST_F(PEValueTest, SettingOwnPayloadOrTextIsSafe) {
  PEValue* json = make("j:[1,[2]]");
  json->setJson(json->getJson());
  EXPECT_EQ(describe(json), "j:[1,[2]]");
  PEValue* text = make("t:hello");
  text->setText(text->getText());
  EXPECT_EQ(describe(text), "t:hello");
}

TEST_F(PEValueTest, ContainerTextFollowsInPlaceChangesWhereverItIsRead) {
  // The text of an array or object is written when it is read, so every reader
  // (copies, references, comparisons, the payload set anew) sees the latest one.
  PEValue* list = make("j:[1]");
  // getJson hands out the stored payload, so it can be edited in place. updateTextFromJson goes
  // after each edit to make the text follow the payload.
  list->getJson().get<picojson::array>().push_back(picojson::value(2.0));
  list->updateTextFromJson();
  PEValue* copy = list->clone();
  PEValue* referrer = PEValue::create();
  referrer->setReference(list);
  EXPECT_EQ(referrer->getText(), "[1,2]");
  EXPECT_EQ(copy->getText(), "[1,2]");
  EXPECT_TRUE(PEValue::equals(copy, make("j:[1,2]")));
  // copy was cloned before this with a payload of its own, so it keeps [1,2] while list goes back
  // to [1].
  list->getJson().get<picojson::array>().pop_back();
  list->updateTextFromJson();
  EXPECT_EQ(describe(list), "j:[1]");
  EXPECT_EQ(copy->getText(), "[1,2]");
  list->setText("plain");
  EXPECT_EQ(describe(list), "t:plain");
  list->setJson(copy->getJson());
  list->setNumber(3);
  EXPECT_EQ(describe(list), "n:3");
}

// Unlike make with j:, this parser turns the scalars inside into strings: 1 and true both become
// "1" and null becomes "". At the top level 2.5 becomes the text "2.5", not a number.
TEST_F(PEValueTest, JsonTextGoesThroughTheScalarToTextParser) {
  PEValue* value = PEValue::create();
  value->setJsonText("[1,true,null]");
  EXPECT_EQ(describe(value), "j:[\"1\",\"1\",\"\"]");
  value->setJsonText("2.5");
  EXPECT_EQ(describe(value), "t:2.5");
}

// On a select input setText takes a label. The text becomes the value of that option while the
// payload keeps the label, so the choice can still be told. The option's @color: prefix does not
// make the value a literal. A label without an option, such as Blue, is stored as written.
TEST_F(PEValueTest, SelectValueStoresOptionValueForItsLabel) {
  PEValue* value = PEValue::create();
  value->setInputType(PEInputType::SELECT);
  value->setOptions({{"Red", picojson::value(std::string("@color:ff0000"))}});
  value->setText("Red");
  EXPECT_EQ(value->getText(), "@color:ff0000");
  EXPECT_EQ(value->getJson(), picojson::value(std::string("Red")));
  EXPECT_EQ(value->getLiteralKind(), PELiteralKind::NONE);
  value->setText("Blue");
  EXPECT_EQ(value->getText(), "Blue");
}

TEST_F(PEValueTest, OptionsThatAreNotStringsShowAsJsonOrNothing) {
  PEValue* value = PEValue::create();
  value->setInputType(PEInputType::SELECT);
  value->setOptions({{"a", picojson::value(std::string("x"))},
                     {"b", parseJsonExactly("[1]")},
                     {"c", picojson::value(std::string("z"))}});
  // The array option leaves an empty line, which keeps the lines in step with the three options.
  // Picked by its label, it still shows as JSON.
  EXPECT_EQ(value->getOptionLines(), "x\n\nz");
  value->setText("b");
  EXPECT_EQ(value->getText(), "[1]");
  value->setOptions(value->getOptions());
  EXPECT_EQ(value->getOptions().size(), 3u);
}

TEST_F(PEValueTest, OptionLinesSetFirstLineThroughOldOptionsThenReplaceThem) {
  PEValue* value = PEValue::create();
  value->setInputType(PEInputType::SELECT);
  value->setOptions({{"a", picojson::value(std::string("old"))}});
  // The first line is set as text while the old options are still in place, so "a" becomes "old".
  // Then the lines become the new options, and the repeated b counts once, leaving two.
  value->setOptionLines("a\nb\nb");
  EXPECT_EQ(value->getText(), "old");
  EXPECT_EQ(value->getOptions().size(), 2u);
  EXPECT_EQ(value->getOptionLines(), "a\nb");
  // An empty string still makes one option, whose line is empty.
  value->setOptionLines("");
  EXPECT_EQ(value->getOptions().size(), 1u);
  EXPECT_EQ(value->getOptionLines(), "");
}

TEST_F(PEValueTest, ReferenceReadsThroughToItsTarget) {
  PEValue* target = make("t:5");
  PEValue* reference = PEValue::create();
  reference->setReference(target);
  // One count is the target's own, which the pool will give back; the other is held by the
  // reference.
  EXPECT_EQ(target->getRefCount(), 2);
  EXPECT_EQ(reference->getKind(), PEValueKind::REFERENCE);
  EXPECT_EQ(reference->getText(), "5");
  EXPECT_EQ(reference->getNumber(), 5);
  EXPECT_TRUE(reference->toBool());
  // A reference counts as a container even though the text it stands for does not.
  EXPECT_TRUE(reference->isContainer());
  EXPECT_FALSE(target->isContainer());
  EXPECT_EQ(reference->resolve(), target);

  PEValue* chain = PEValue::create();
  chain->setReference(reference);
  EXPECT_EQ(chain->resolve(), target);

  // Setting the reference to something else gives its target back.
  reference->setText("x");
  EXPECT_EQ(target->getRefCount(), 1);
}

// A copy over a value that stood for another lets go of that one, whatever
// the copy brings: a number (copied field by field), a text, a reference to
// another value, or a reference to the same one, which stays held once.
TEST_F(PEValueTest, ACopyOverAReferenceLetsGoOfItsTarget) {
  PEValue* target = make("t:5");
  PEValue* other = make("t:6");
  const struct {
    const char* name;
    std::function<PEValue*()> make;
    // Counts right after the copy. For a reference to the same value that is 3: the target's own,
    // the source's and the copy's. A count of 4 would mean that the old reference was not given
    // back, and 2 that the new one was not retained.
    int targetCount;
    int otherCount;
    const char* reads;
  } sources[] = {
      {"a number", [] { return make("n:3"); }, 1, 1, "3"},
      {"a text", [] { return make("t:abc"); }, 1, 1, "abc"},
      {"a reference to another value", [&other] {
         PEValue* reference = PEValue::create();
         reference->setReference(other);
         return reference;
       }, 1, 3, "6"},
      {"a reference to the same value", [&target] {
         PEValue* reference = PEValue::create();
         reference->setReference(target);
         return reference;
       }, 3, 1, "5"},
  };
  for (const auto& source : sources) {
    SCOPED_TRACE(source.name);
    PEValue* to = PEValue::create();
    to->setReference(target);
    ASSERT_EQ(target->getRefCount(), 2);
    PEValue* from = source.make();
    ASSERT_TRUE(to->copyValueFrom(from));
    EXPECT_EQ(target->getRefCount(), source.targetCount);
    EXPECT_EQ(other->getRefCount(), source.otherCount);
    EXPECT_EQ(to->getText(), source.reads);
    // Let the copy and the source go of what they hold, for the next case.
    to->setText("");
    from->setText("");
    ASSERT_EQ(target->getRefCount(), 1);
    ASSERT_EQ(other->getRefCount(), 1);
  }
}

TEST_F(PEValueTest, ReferenceLoopsAreRefused) {
  PEValue* a = make("t:a");
  PEValue* b = PEValue::create();
  b->setReference(a);
  // b already stands for a, so accepting this would make resolve run in a circle. The refused call
  // leaves the text of a as it was, and so do a reference to itself and one to null.
  a->setReference(b);
  EXPECT_EQ(describe(a), "t:a");
  a->setReference(a);
  EXPECT_EQ(describe(a), "t:a");
  a->setReference(nullptr);
  EXPECT_EQ(describe(a), "t:a");
}

TEST_F(PEValueTest, ContainersAreArraysObjectsAndReferences) {
  EXPECT_TRUE(make("j:[]")->isContainer());
  EXPECT_TRUE(make("j:{}")->isContainer());
  EXPECT_FALSE(make("j:true")->isContainer());
  EXPECT_FALSE(make("t:[]")->isContainer());
}

TEST_F(PEValueTest, CloneCopiesTheValueAndInputTypeButNotStaleOptions) {
  PEValue* select = PEValue::create();
  select->setInputType(PEInputType::SELECT);
  select->setOptionLines("x\ny");
  select->setPlaceholder("pick");
  PEValue* selectClone = select->clone();
  EXPECT_EQ(selectClone->getOptions().size(), 2u);
  EXPECT_EQ(selectClone->getPlaceholder(), "pick");
  EXPECT_EQ(selectClone->getInputType(), PEInputType::SELECT);

  // The pooled object of a former select value comes back with no options.
  select->retain();
  PEObject::drainAutoreleasePool();
  PEValue* text = make("t:5");
  select->release();
  PEValue* textClone = text->clone();
  EXPECT_EQ(textClone, select);
  EXPECT_TRUE(textClone->getOptions().empty());
  EXPECT_EQ(textClone->getInputType(), PEInputType::TEXT);
  EXPECT_EQ(describe(textClone), "t:5");
  EXPECT_TRUE(textClone->isNumber());
}

TEST_F(PEValueTest, AValueBackFromItsFreeListKeepsNothingOfItsFormerUse) {
  PEValue* target = make("t:held");
  target->retain();
  PEValue* former = PEValue::create();
  former->setInputType(PEInputType::SELECT);
  former->setOptionLines("@a\nb");
  former->setPlaceholder("pick");
  former->setReference(target);
  // The value is held over the drain so that its release comes last, after those of the other
  // pooled values.
  former->retain();
  PEObject::drainAutoreleasePool();
  former->release();
  // The most recently freed object is the next one handed out.
  PEValue* fresh = PEValue::create();
  ASSERT_EQ(fresh, former);
  EXPECT_EQ(describe(fresh), "none");
  EXPECT_EQ(fresh->getKind(), PEValueKind::NONE);
  EXPECT_EQ(fresh->getLiteralKind(), PELiteralKind::NONE);
  EXPECT_EQ(fresh->getInputType(), PEInputType::TEXT);
  EXPECT_TRUE(fresh->getOptions().empty());
  EXPECT_EQ(fresh->getPlaceholder(), "");
  EXPECT_EQ(fresh->getReference(), nullptr);
  // Going back to the free list gave up the former reference, which leaves the test's own count.
  EXPECT_EQ(target->getRefCount(), 1);
  EXPECT_EQ(fresh->getText(), "");
  EXPECT_FALSE(fresh->isNumber());
  target->release();
}

// A change made to a stamped value, and whether the value still holds what
// was stamped after it.
struct StampChange {
  const char* change;
  void (*apply)(PEValue*);
  bool holds;
};

// A stamp remembers the number and whether it is shown precisely, and it matches by content, so
// setting the same number again still holds. The precise form changes the text from 0.123457 to
// 0.1234567, so it counts as a change.
TEST_F(PEValueTest, ANumberStampTellsWhetherTheValueStillHoldsTheSameNumber) {
  PEValue* value = PEValue::create();
  PEValue::NumberStamp stamp;
  value->setText("5");
  EXPECT_FALSE(value->stampNumber(stamp)) << "a text that reads as a number is no number value";
  value->setNumber(0.1234567, false);
  ASSERT_TRUE(value->stampNumber(stamp));
  const StampChange cases[] = {
      {"nothing", [](PEValue*) {}, true},
      {"the same number again", [](PEValue* v) { v->setNumber(0.1234567, false); }, true},
      {"its text read", [](PEValue* v) { (void)v->getText(); }, true},
      {"another number", [](PEValue* v) { v->setNumber(2, false); }, false},
      {"the same number shown precisely", [](PEValue* v) { v->setNumber(0.1234567, true); }, false},
      {"the text of the number", [](PEValue* v) { v->setText("0.123457"); }, false},
      {"a list", [](PEValue* v) { v->setJsonText("[1]"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    value->setNumber(0.1234567, false);
    c.apply(value);
    EXPECT_EQ(value->holdsNumber(stamp), c.holds);
  }
  // 0 and -0 are written differently, so they are different numbers here.
  value->setNumber(0, false);
  ASSERT_TRUE(value->stampNumber(stamp));
  // A plain == calls 0 and -0 equal, so the check has to look at the sign as well.
  value->setNumber(-0.0, false);
  EXPECT_FALSE(value->holdsNumber(stamp));
}

// A stamp keeps hold of the shared storage, so the text can be taken from it after the value has
// moved on. holdsText asks something else: whether the value still has that storage as its
// content.
TEST_F(PEValueTest, ATextStampHoldsTheTextReadWhateverTheValueBecomes) {
  const std::string read = "abcdefghijklmnopqrstuvwxyz";
  PEValue* value = PEValue::create();
  PEValue::TextStamp stamp;
  value->setText(read);
  EXPECT_FALSE(value->stampText(stamp)) << "a text of its own is not in shared storage";
  value->setNumber(3, false);
  EXPECT_FALSE(value->stampText(stamp));
  const StampChange cases[] = {
      {"nothing", [](PEValue*) {}, true},
      {"its text read", [](PEValue* v) { (void)v->getText(); }, true},
      {"a longer text joined from it", [](PEValue* v) { (void)v->joinText("!"); }, true},
      {"another text", [](PEValue* v) { v->setText("other"); }, false},
      {"a number", [](PEValue* v) { v->setNumber(1, false); }, false},
      {"emptied", [](PEValue* v) { v->clearContent(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    value->setText(read);
    // This call is needed for its effect too: stamping fails just after setText, as checked above,
    // and succeeds once isLongPlainText has been asked.
    ASSERT_TRUE(value->isLongPlainText());
    ASSERT_TRUE(value->stampText(stamp));
    c.apply(value);
    EXPECT_EQ(value->holdsText(stamp), c.holds);
    // A copy taken from the stamp holds the text as it was read, also once
    // the value no longer holds the storage.
    PEValue* copy = PEValue::create();
    copy->setNumber(5, false);
    // copy was a number, so taking the stamp has to replace its kind and its number reading along
    // with the text.
    copy->takeStampedText(stamp);
    EXPECT_EQ(copy->getKind(), PEValueKind::TEXT);
    EXPECT_EQ(copy->getText(), read);
    EXPECT_FALSE(copy->isNumber());
    value->setText("x");
    EXPECT_EQ(copy->getText(), read) << "the copy holds the storage on its own";
  }
  // A stamp let go of leaves the value's text as it is.
  value->setText(read);
  ASSERT_TRUE(value->isLongPlainText());
  ASSERT_TRUE(value->stampText(stamp));
  PEValue::releaseStamp(stamp);
  EXPECT_TRUE(value->holdsText(stamp));
  EXPECT_EQ(value->getText(), read);
}

TEST_F(PEValueTest, CopyFromNullOrFromOwnReferrerChangesNothing) {
  PEValue* value = make("t:a");
  EXPECT_FALSE(value->copyFrom(nullptr));
  PEValue* referrer = PEValue::create();
  // Copying from its own referrer could make the value stand for itself, so the call reports
  // success and changes nothing.
  referrer->setReference(value);
  EXPECT_TRUE(value->copyFrom(referrer));
  EXPECT_EQ(describe(value), "t:a");
  value->assign(make("n:3"));
  EXPECT_EQ(describe(value), "n:3");
}

TEST_F(PEValueTest, MessageNamesAreCountedWhileValuesHoldThem) {
  PEListenerManager* registry = PEListenerManager::getInstance();
  PEValue* plain = PEValue::create();
  plain->setInputType(PEInputType::MESSAGE);
  plain->setText("hello");
  // The plain name hello stays listed after the value that used it is emptied. @go below behaves
  // differently: it goes once the last value holding it lets go.
  plain->setText("");
  EXPECT_EQ(registry->getMessageNames(), std::vector<std::string>{"hello"});

  PEValue* literal = PEValue::create();
  literal->setInputType(PEInputType::MESSAGE);
  literal->setText("@go");
  EXPECT_TRUE(registry->hasMessageName("@go"));
  // The clone counts as a second holder, which is why @go outlives the emptied original.
  PEValue* copy = literal->clone();
  literal->setText("");
  EXPECT_TRUE(registry->hasMessageName("@go"));
  // Going back to the free list counts the copy's use down too.
  ASSERT_EQ(copy->getRefCount(), 1);
  PEObject::drainAutoreleasePool();
  EXPECT_FALSE(registry->hasMessageName("@go"));
  // hello is still listed here, so the instance is destroyed to give later tests an empty
  // registry.
  PEListenerManager::destroyInstance();
}

// A copy over a value that counted a message name lets go of that name: the
// names offered are those values hold, whatever the copy's source holds.
TEST_F(PEValueTest, ACopyOverAMessageLetsGoOfTheNameItHeld) {
  using Names = std::vector<std::string>;
  const struct {
    const char* what;
    std::function<void(PEValue*)> make;
    // The names listed once the copy is done. A text input that reads @b adds nothing, because its
    // name is not counted, so copying it over the message @a leaves the list empty.
    Names afterCopy;
  } sources[] = {
      {"another message", [](PEValue* v) {
         v->setInputType(PEInputType::MESSAGE);
         v->setText("@b");
       }, Names{"@b"}},
      {"the same message", [](PEValue* v) {
         v->setInputType(PEInputType::MESSAGE);
         v->setText("@a");
       }, Names{"@a"}},
      {"a text naming a message", [](PEValue* v) { v->setText("@b"); }, Names{}},
      {"a number", [](PEValue* v) { v->setNumber(3); }, Names{}},
  };
  PEListenerManager* registry = PEListenerManager::getInstance();
  for (const auto& source : sources) {
    SCOPED_TRACE(source.what);
    PEValue* target = PEValue::create();
    target->setInputType(PEInputType::MESSAGE);
    target->setText("@a");
    PEValue* from = PEValue::create();
    source.make(from);
    ASSERT_TRUE(target->copyFrom(from));
    EXPECT_EQ(registry->getMessageNames(), source.afterCopy);
    // Each holder lets go once: nothing is counted after both.
    from->clearContent();
    EXPECT_EQ(registry->getMessageNames(), source.afterCopy);
    target->clearContent();
    EXPECT_EQ(registry->getMessageNames(), Names{});
    PEObject::drainAutoreleasePool();
  }
  PEListenerManager::destroyInstance();
}

TEST_F(PEValueTest, OtherInputTypesCountNoMessageNames) {
  PEValue* value = make("t:@go");
  value->setText("x");
  EXPECT_TRUE(PEListenerManager::getInstance()->getMessageNames().empty());
  PEListenerManager::destroyInstance();
}

TEST_F(PEValueTest, InputTypeTablesNameAllFifteenBothWays) {
  ASSERT_EQ(PEValue::inputTypeNames.size(), 15u);
  ASSERT_EQ(PEValue::inputTypeCodes.size(), 15u);
  EXPECT_EQ(PEValue::inputTypeNames.at(1), "text");
  EXPECT_EQ(PEValue::inputTypeNames.at(9), "select");
  EXPECT_EQ(PEValue::inputTypeCodes.at("block"), 14);
  // Together with the equal sizes this shows that the tables are inverses: a name shared by two
  // codes would map back to one of them and fail for the other.
  for (const auto& [code, name] : PEValue::inputTypeNames) EXPECT_EQ(PEValue::inputTypeCodes.at(name), code);
}

// -2.9 gives -2, where rounding down would give -3. Casting nan or a double outside the int range
// is undefined in C++, so 1e12 and nan have to be caught before a cast.
TEST_F(PEValueTest, IntTruncatesTowardZeroAndSaturates) {
  EXPECT_EQ(make("n:-2.9")->getInt(), -2);
  EXPECT_EQ(make("n:2.9")->getInt(), 2);
  EXPECT_EQ(make("n:1e12")->getInt(), 2147483647);
  EXPECT_EQ(make("t:nan")->getInt(), 0);
}

// 3 is written without decimals, but 1e20, though whole, is beyond a 64-bit integer and gets 16
// decimals like 1.5. Object members are looked up under this form, so changing it would stop
// stored keys from being found.
TEST_F(PEValueTest, NumberKeysAndSerializationForms) {
  EXPECT_EQ(PEValue::formatNumberKey(3), "3");
  EXPECT_EQ(PEValue::formatNumberKey(1.5), "1.5000000000000000");
  EXPECT_EQ(PEValue::formatNumberKey(1e20), "100000000000000000000.0000000000000000");
  picojson::value json = parseJsonExactly("{\"a\":[1,{}],\"b\":\"x\"}");
  EXPECT_EQ(PEValue::serializeJson(json, 0), "{\"a\":[1,{}],\"b\":\"x\"}");
  EXPECT_EQ(PEValue::serializeJson(json, 1), json.serialize(true));
  // The second argument sets how deep the text is indented. With 2 the element gets 4 spaces and
  // the closing bracket 2; with 0 everything is on one line.
  EXPECT_EQ(PEValue::serializeJson(parseJsonExactly("[1]"), 2), "[\n    1\n  ]");
}

// A number set over a used value must leave no trace of the old one. The telling case is a number
// already read as text: its written text has to be dropped, or getText would still return "3".
TEST_F(PEValueTest, ANumberSetOverAnyValueReadsAsOneSetOnAFreshValue) {
  const struct {
    const char* name;
    void (*before)(PEValue*);
  } cases[] = {
      {"a number", [](PEValue* value) { value->setNumber(7.25); }},
      {"a precise number", [](PEValue* value) { value->setNumber(0.1 + 0.2, true); }},
      {"a number read as text", [](PEValue* value) {
         value->setNumber(3);
         (void)value->getText();
       }},
      {"a text", [](PEValue* value) { value->setText("abc"); }},
      {"an array", [](PEValue* value) { value->setJsonText("[1,2]"); }},
  };
  for (const auto& c : cases) {
    for (const bool precise : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (precise ? ", precise" : ""));
      PEValue* fresh = PEValue::create();
      fresh->setNumber(1.0 / 3.0, precise);
      PEValue* value = PEValue::create();
      c.before(value);
      value->setNumber(1.0 / 3.0, precise);
      EXPECT_EQ(value->getKind(), PEValueKind::NUMBER);
      EXPECT_EQ(value->getText(), fresh->getText());
      EXPECT_EQ(value->getJson().serialize(), fresh->getJson().serialize());
      EXPECT_TRUE(value->isNumber());
      EXPECT_FALSE(value->isContainer());
    }
  }
}

}  // namespace

namespace {

// Every field a reader can see, written out so that two values compare as texts.
std::string everythingRead(PEValue* value) {
  PEValue::NumberStamp stamp;
  // A value that is no number gives no stamp, and then the fields of stamp are not read below.
  const bool stamped = value->stampNumber(stamp);
  std::string options;
  for (const auto& [label, option] : value->getOptions()) options += label + "=" + option.serialize() + ";";
  // C++ leaves the order of these calls open, so the result must not depend on whether text,
  // payload or number is read first.
  return "kind " + std::to_string(static_cast<int>(value->getKind())) + ", literal " +
         std::to_string(static_cast<int>(value->getLiteralKind())) + ", input " +
         std::to_string(static_cast<int>(value->getInputType())) + ", placeholder '" + value->getPlaceholder() +
         "', options '" + options + "', reference " + (value->getReference() ? "some" : "none") + ", text '" +
         value->getText() + "', number " + std::to_string(value->getNumber()) + (value->isNumber() ? " valid" : "") +
         ", json " + value->getJson().serialize() + (value->getJson().is<double>() ? " (number)" : "") +
         ", truth " + (value->toBool() ? "1" : "0") + ", container " + (value->isContainer() ? "1" : "0") +
         ", long " + (value->isLongPlainText() ? "1" : "0") + ", stamp " +
         (stamped ? std::to_string(stamp.number) + (stamp.precise ? "p" : "") : "none") + ", int " +
         std::to_string(value->getInt());
}

}  // namespace

// createNumber has to match create followed by setNumber for a recycled object too, whatever it
// was used for. setNumber refuses nan and the infinities, so for these both ways have to end in a
// value without content.
TEST_F(PEValueTest, ANumberMadeAtOnceReadsAsOneMadeThenSetWhateverTheValueWasBefore) {
  PEValue* target = make("t:held");
  target->retain();
  // What the value taken from the free list was used for before.
  const struct {
    const char* name;
    std::function<void(PEValue*)> use;
  } formerUses[] = {
      {"nothing", [](PEValue*) {}},
      {"a number read as text", [](PEValue* v) {
         v->setNumber(12.5, true);
         (void)v->getText();
       }},
      {"a long text", [](PEValue* v) {
         // Past the shareable size, so that asking isLongPlainText puts the text into shared
         // storage, which then has to be given back.
         v->setText(std::string(PEValue::kShareableTextBytes + 3, 'x'));
         (void)v->isLongPlainText();
       }},
      {"an object", [](PEValue* v) { v->setJsonText("{\"a\":[1,2]}"); }},
      {"a select input", [](PEValue* v) {
         v->setInputType(PEInputType::SELECT);
         v->setOptionLines("@a\nb");
         v->setPlaceholder("pick");
       }},
      {"a message", [](PEValue* v) {
         v->setInputType(PEInputType::MESSAGE);
         v->setText("@go");
       }},
      {"a reference", [target](PEValue* v) { v->setReference(target); }},
      // Numbers that hold more than their number go back the long way.
      {"a number in a select input", [](PEValue* v) {
         v->setInputType(PEInputType::SELECT);
         v->setOptionLines("@a\nb");
         v->setNumber(4);
       }},
      {"a number with a placeholder", [](PEValue* v) {
         v->setPlaceholder("how many");
         v->setNumber(2);
       }},
      {"a truth payload", [](PEValue* v) { v->setJson(picojson::value(true)); }},
      // Values that hold nothing to let go of go back the short way too,
      // whatever their kind.
      {"a short text", [](PEValue* v) { v->setText("abc"); }},
      {"a text longer than its string holds", [](PEValue* v) { v->setText(std::string(40, 'y')); }},
      {"a text read as JSON", [](PEValue* v) {
         v->setText("abc");
         (void)v->getJson();
       }},
      {"a text emptied", [](PEValue* v) {
         v->setText("@pose:2");
         v->clearContent();
       }},
      {"a none value with a placeholder", [](PEValue* v) { v->setPlaceholder("name"); }},
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double numbers[] = {0, -0.0, 1.0 / 3.0, -7, 1e21, 3e-9, std::nan(""), inf, -inf};
  for (const auto& former : formerUses) {
    for (const double x : numbers) {
      for (const bool precise : {false, true}) {
        SCOPED_TRACE(std::string(former.name) + ", " + std::to_string(x) + (precise ? ", precise" : ""));
        PEValue* used = PEValue::create();
        former.use(used);
        // Retained over the drain and released last, this object is the one createNumber takes
        // next; the assert below stops the test if it is not.
        used->retain();
        PEObject::drainAutoreleasePool();
        used->release();
        // The most recently freed value is the next one handed out.
        PEValue* atOnce = PEValue::createNumber(x, precise);
        ASSERT_EQ(atOnce, used);
        PEValue* oldWay = PEValue::create();
        oldWay->setNumber(x, precise);
        EXPECT_EQ(everythingRead(atOnce), everythingRead(oldWay));
        EXPECT_EQ(atOnce->getAutoreleaseCount(), 1);
        EXPECT_EQ(atOnce->getRefCount(), 1);
        PEObject::drainAutoreleasePool();
      }
    }
  }
  // The rounds that set a reference gave their counts back, so the test's own is left. The message
  // rounds likewise leave no @go in the registry.
  EXPECT_EQ(target->getRefCount(), 1);
  target->release();
  EXPECT_TRUE(PEListenerManager::getInstance()->getMessageNames().empty());
  PEListenerManager::destroyInstance();
}

// A copy reads as its source whatever either held before: the numbers whose
// text is not written yet are copied field by field, everything else the
// general way, and both must agree.
TEST_F(PEValueTest, ACopyReadsAsItsSourceWhateverTheCopyHeldBefore) {
  const std::string longText(PEValue::kShareableTextBytes + 5, 'z');
  const struct {
    const char* name;
    std::function<void(PEValue*)> make;
  } sources[] = {
      {"a number", [](PEValue* v) { v->setNumber(-2.5); }},
      {"a precise number", [](PEValue* v) { v->setNumber(0.1 + 0.2, true); }},
      {"a number made at once", [](PEValue* v) { v->assign(PEValue::createNumber(1e21)); }},
      {"a number read as text", [](PEValue* v) {
         v->setNumber(42);
         (void)v->getText();
       }},
      {"a number with a placeholder", [](PEValue* v) {
         v->setPlaceholder("how many");
         v->setNumber(3);
       }},
      {"a text that reads as a number", [](PEValue* v) { v->setText("17"); }},
      {"a truth payload", [](PEValue* v) { v->setJson(picojson::value(true)); }},
      {"a list", [](PEValue* v) { v->setJsonText("[1,2]"); }},
      {"a shared long text", [&longText](PEValue* v) {
         v->setText(longText);
         (void)v->isLongPlainText();
         // The value takes over the joined text, which ends in ! here and in ? for the copies, so
         // a leftover of the copy's old text would show.
         v->assign(v->joinText("!"));
       }},
      {"none", [](PEValue*) {}},
  };
  const struct {
    const char* name;
    std::function<void(PEValue*)> use;
  } copies[] = {
      {"a fresh value", [](PEValue*) {}},
      {"a number", [](PEValue* v) { v->setNumber(8); }},
      {"a number read as text", [](PEValue* v) {
         v->setNumber(9.75, true);
         (void)v->getText();
       }},
      {"a short text", [](PEValue* v) { v->setText("abc"); }},
      {"a shared long text", [&longText](PEValue* v) {
         v->setText(longText);
         (void)v->isLongPlainText();
         v->assign(v->joinText("?"));
       }},
      {"an object", [](PEValue* v) { v->setJsonText("{\"a\":1}"); }},
      {"a placeholder", [](PEValue* v) { v->setPlaceholder("name"); }},
  };
  for (const auto& source : sources) {
    for (const auto& copy : copies) {
      SCOPED_TRACE(std::string(source.name) + " over " + copy.name);
      PEValue* from = PEValue::create();
      source.make(from);
      PEValue* to = PEValue::create();
      copy.use(to);
      ASSERT_TRUE(to->copyValueFrom(from));
      // The comparison includes the placeholder, so copying a plain number over the value whose
      // placeholder is "name" has to clear that too.
      EXPECT_EQ(everythingRead(to), everythingRead(from));
      // Reading the copy wrote nothing back into the source.
      PEValue* again = PEValue::create();
      source.make(again);
      // from has already been read by the copy and by the comparison above, and still has to read
      // like a source built anew.
      EXPECT_EQ(everythingRead(from), everythingRead(again));
    }
  }
}
