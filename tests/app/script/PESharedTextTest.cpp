// Long texts joined at their end share their storage: every value made along
// the way still reads its own text, copies and assignments see what a copy
// would, and texts with literal marks or short ones are joined as before.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "script/PEValue.h"
#include "script/PEVariable.h"

namespace {

// The tests hold their values as bare pointers and release only what they retained themselves.
// Draining the pool after each test drops the pool's own holds, so no value may be carried from
// one test into another.
class PESharedTextTest : public ::testing::Test {
 protected:
  void TearDown() override { PEObject::drainAutoreleasePool(); }

  // A text set here is not in shared storage yet. Tests that need it there call isLongPlainText
  // first, which is why that call stands before so many joins.
  static PEValue* text(const std::string& content) {
    PEValue* value = PEValue::create();
    value->setText(content);
    return value;
  }
};

// Exactly as long as a text must be to qualify, so taking a single byte away, as the first test
// does, drops it below the bound.
const std::string kLong(PEValue::kShareableTextBytes, 'a');

TEST_F(PESharedTextTest, OnlyLongTextsWithoutLiteralMarksAreJoinedInPlace) {
  const struct {
    const char* name;
    std::string content;
    bool plain;
  } cases[] = {
      {"long", kLong, true},
      {"one byte short", kLong.substr(1), false},
      {"with an @ at the end", kLong + "@", false},
      {"with an @ in front", "@" + kLong, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PEValue* value = text(c.content);
    // This question is more than a read: a text that qualifies is also put into shared storage by
    // it. That is why the content is compared again right after.
    EXPECT_EQ(value->isLongPlainText(), c.plain);
    EXPECT_EQ(value->getText(), c.content) << "asking leaves the text as it was";
  }
  PEValue* number = PEValue::create();
  number->setNumber(1);
  EXPECT_FALSE(number->isLongPlainText());
}

TEST_F(PESharedTextTest, EveryValueAlongAChainOfJoinsKeepsItsOwnText) {
  PEValue* head = text(kLong);
  ASSERT_TRUE(head->isLongPlainText());
  PEValue* first = head->joinText("b");
  // Continues the storage where the previous join ended: head covers the bytes of kLong, first one
  // byte more, second two more. Each value must stop at its own length, though further bytes
  // follow.
  PEValue* second = first->joinText("c");
  // Joined to the head a second time: the storage already holds more.
  PEValue* other = head->joinText("d");
  // The readings wait until all three joins are done, so that a join writing over another value's
  // bytes would show. Had d landed right behind head's bytes, first would now end in d instead of
  // b.
  EXPECT_EQ(head->getText(), kLong);
  EXPECT_EQ(first->getText(), kLong + "b");
  EXPECT_EQ(second->getText(), kLong + "bc");
  EXPECT_EQ(other->getText(), kLong + "d");
  EXPECT_EQ(other->joinText("e")->getText(), kLong + "de");
  EXPECT_EQ(second->getJson().get<std::string>(), kLong + "bc");
  EXPECT_EQ(second->getKind(), PEValueKind::TEXT);
  EXPECT_FALSE(second->isNumber());
  EXPECT_TRUE(second->toBool());
}

TEST_F(PESharedTextTest, AJoinedTextOfDigitsReadsAsItsNumber) {
  const std::string digits(PEValue::kShareableTextBytes, '1');
  PEValue* head = text("0." + digits);
  ASSERT_TRUE(head->isLongPlainText());
  PEValue* joined = head->joinText("9");
  EXPECT_TRUE(joined->isNumber());
  // The tolerance swallows the final 9, which sits far behind the decimal point, so this line only
  // shows that the head's digits are read. The x joined below shows that the tail counts too.
  EXPECT_NEAR(joined->getNumber(), 0.1111111, 1e-6);
  EXPECT_FALSE(head->joinText("x")->isNumber());
}

// The test appends digits to head before the join. value is what getNumber must give even where
// number is false; it is 0 there because neither of those heads starts with anything numeric.
struct JoinedReading {
  const char* head;
  bool number;
  double value;
};

TEST_F(PESharedTextTest, AJoinedTextReadsAsANumberByItsWholeTextWhateverItBeginsWith) {
  const std::string digits(PEValue::kShareableTextBytes, '1');
  const JoinedReading cases[] = {
      {" -0.", true, -0.1111111},
      {"\t+0.", true, 0.1111111},
      {".", true, 0.1111111},
      {"a0.", false, 0},
      {"x", false, 0},
  };
  for (const JoinedReading& c : cases) {
    SCOPED_TRACE(c.head);
    PEValue* head = text(c.head + digits);
    ASSERT_TRUE(head->isLongPlainText());
    PEValue* joined = head->joinText("9");
    EXPECT_EQ(joined->isNumber(), c.number);
    EXPECT_NEAR(joined->getNumber(), c.value, 1e-6);
    EXPECT_EQ(joined->getText(), c.head + digits + "9");
  }
}

TEST_F(PESharedTextTest, CopiesAndAssignmentsShareTheTextAndChangeAlone) {
  PEValue* head = text(kLong);
  ASSERT_TRUE(head->isLongPlainText());
  PEValue* joined = head->joinText("b");
  PEValue* copy = joined->clone();
  PEVariable* variable = PEVariable::create("s", 0);
  // shareTextOf can refuse, so its answer has to be checked before the variable is relied on to
  // hold the text.
  ASSERT_TRUE(variable->shareTextOf(joined));
  EXPECT_EQ(copy->getText(), kLong + "b");
  EXPECT_EQ(variable->getText(), kLong + "b");
  // A change of one holder is its own.
  copy->setText("x");
  EXPECT_EQ(joined->getText(), kLong + "b");
  EXPECT_EQ(variable->getText(), kLong + "b");
  // The variable, at the end of the storage, joins in place; the others stay.
  PEValue* longer = variable->joinText("c");
  EXPECT_EQ(longer->getText(), kLong + "bc");
  EXPECT_EQ(joined->getText(), kLong + "b");
  EXPECT_EQ(head->getText(), kLong);
  // copy was set to the short text x above, so it holds nothing that could be shared any more.
  EXPECT_FALSE(variable->shareTextOf(copy)) << "a text of its own is not shared";
  EXPECT_FALSE(variable->shareTextOf(variable));
}

TEST_F(PESharedTextTest, AFreshJoinedTextMovesIntoAVariable) {
  PEValue* head = text(kLong);
  ASSERT_TRUE(head->isLongPlainText());
  PEValue* joined = head->joinText("b");
  joined->retain();  // as an argument list holds it
  PEVariable* variable = PEVariable::create("s", 0);
  // The source has two holds here, the pool's and the one just taken, and its text is moved all
  // the same. Every holder of the source reads an empty text afterwards, so this call fits only a
  // value whose text is no longer needed.
  ASSERT_TRUE(variable->takeTextFrom(joined));
  EXPECT_EQ(variable->getText(), kLong + "b");
  EXPECT_EQ(joined->getText(), "") << "the source is left empty";
  joined->release();
}

TEST_F(PESharedTextTest, AVariableJoinedOntoAndStoredAgainRoundAfterRoundLeavesOtherHoldersAlone) {
  PEVariable* variable = PEVariable::create("s", 0);
  variable->setText(kLong);
  ASSERT_TRUE(variable->isLongPlainText());
  PEValue* before = variable->clone();
  std::string expected = kLong;
  for (const char* tail : {"a", "b", "c"}) {
    PEValue* joined = variable->joinText(tail);
    joined->retain();  // as an argument list holds it
    // The variable gives up its old text for the longer one built on it, so the next round joins
    // onto this result: kLong plus a, then ab, then abc.
    ASSERT_TRUE(variable->takeTextFrom(joined)) << tail;
    joined->release();
    expected += tail;
    EXPECT_EQ(variable->getText(), expected);
    EXPECT_EQ(before->getText(), kLong) << "a copy taken before keeps its text";
  }
}

TEST_F(PESharedTextTest, AMessageInputCountsItsNameAndSoGetsACopy) {
  PEValue* head = text(kLong);
  ASSERT_TRUE(head->isLongPlainText());
  PEValue* message = PEValue::create();
  message->setInputType(PEInputType::MESSAGE);
  // head qualifies for sharing, as asserted above, so the refusal comes from the receiving side
  // and its input type.
  EXPECT_FALSE(message->shareTextOf(head));
}

// A value standing for another, as a variable lent to a call does.
PEValue* standingFor(PEValue* target) {
  PEValue* reference = PEValue::create();
  reference->setReference(target);
  return reference;
}

TEST_F(PESharedTextTest, AShortTailIsJoinedAtOnceOnlyWhereTheJoinWouldAppendInPlace) {
  const std::string kAt = kLong + "@";
  const struct {
    const char* name;
    std::string head;
    // Whether the head is put into shared storage first, as its first join does.
    bool shared;
    // kShortTailBytes is the longest tail accepted and one byte more is refused. An empty tail is
    // accepted too and gives the head's text.
    std::string tail;
    bool atOnce;
  } cases[] = {
      {"a letter", kLong, true, "b", true},
      {"nothing", kLong, true, "", true},
      {"the longest short tail", kLong, true, std::string(PEValue::kShortTailBytes, 'b'), true},
      {"a longer tail", kLong, true, std::string(PEValue::kShortTailBytes + 1, 'b'), false},
      {"a tail with a literal mark", kLong, true, "@b", false},
      {"a head not yet shared", kLong, false, "b", false},
      {"a short head", "abc", true, "b", false},
      {"a head with a literal mark", kAt, true, "b", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PEValue* head = text(c.head);
    // Called for its effect, with the answer dropped: the short head and the one with a mark are
    // asked as well, but do not qualify and must be refused below.
    if (c.shared) head->isLongPlainText();
    // The second argument limits the length of the joined text and is high enough here that head
    // and tail alone decide. Null means that nothing was joined.
    PEValue* joined = head->joinShortTail(text(c.tail), 1000000);
    EXPECT_EQ(joined != nullptr, c.atOnce);
    if (joined == nullptr) {
      EXPECT_EQ(head->getText(), c.head) << "the head is left alone";
      continue;
    }
    EXPECT_EQ(joined->getText(), c.head + c.tail);
    EXPECT_EQ(joined->getKind(), PEValueKind::TEXT);
    EXPECT_EQ(joined->getLiteralKind(), PELiteralKind::NONE);
    // One hold with one autorelease pending: the result belongs to the pool alone, so a caller
    // that wants to keep it must retain it.
    EXPECT_EQ(joined->getRefCount(), 1);
    EXPECT_EQ(joined->getAutoreleaseCount(), 1);
    EXPECT_EQ(head->getText(), c.head) << "the head keeps its own text";
    EXPECT_EQ(joined->getJson().get<std::string>(), c.head + c.tail);
  }
}

TEST_F(PESharedTextTest, AShortTailJoinsThroughValuesStandingForHeadAndTail) {
  PEValue* head = text(kLong);
  ASSERT_TRUE(head->isLongPlainText());
  PEValue* joined = standingFor(head)->joinShortTail(standingFor(text("b")), 1000000);
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(joined->getText(), kLong + "b");
  EXPECT_EQ(head->joinShortTail(PEValue::createNumber(5), 1000000), nullptr) << "a number is written first";
  // joined is already one byte longer than kLong and c would make it two, while the limit allows
  // only the length of kLong.
  EXPECT_EQ(joined->joinShortTail(text("c"), kLong.size()), nullptr) << "past the limit";
}

TEST_F(PESharedTextTest, AShortTailJoinedAtOnceReadsAsTheNumberTheWholeTextReadsAs) {
  const struct {
    std::string head;
    std::string tail;
    bool number;
    double value;
  } cases[] = {
      {"1234567890123456", "7", true, 12345678901234567.0},
      // A text that is no number reads as the number its longest prefix reads as.
      {"1234567890123456", "x", false, 1234567890123456.0},
      {"x234567890123456", "7", false, 0},
      {" 234567890123456", "7", true, 2345678901234567.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head + c.tail);
    PEValue* head = text(c.head);
    ASSERT_TRUE(head->isLongPlainText());
    PEValue* atOnce = head->joinShortTail(text(c.tail), 1000000);
    ASSERT_NE(atOnce, nullptr);
    EXPECT_EQ(atOnce->isNumber(), c.number);
    // Exact comparison works even for 12345678901234567, which lies above 2^53 and fits no double:
    // the literal in the table and the text both round to 12345678901234568.
    EXPECT_EQ(atOnce->getNumber(), c.value);
    // The same text set in one piece serves as the yardstick, so joining at once may not change
    // how a text reads.
    PEValue* general = text(c.head + c.tail);
    EXPECT_EQ(atOnce->isNumber(), general->isNumber());
    EXPECT_EQ(atOnce->getNumber(), general->getNumber());
  }
}

TEST_F(PESharedTextTest, AVariableTakingBackItsOwnStorageRoundAfterRoundReadsItsNewTextEverywhere) {
  PEVariable* variable = PEVariable::create("s", 0);
  variable->setText(kLong);
  ASSERT_TRUE(variable->isLongPlainText());
  std::string expected = kLong;
  std::vector<std::pair<PEValue*, std::string>> earlier;
  for (const char* tail : {"a", "b", "1", "c"}) {
    SCOPED_TRACE(tail);
    // A copy taken before this round, as a read of the variable makes.
    earlier.emplace_back(variable->clone(), expected);
    // The payload is read before the round: the longer text must not read
    // as the one written for the shorter.
    EXPECT_EQ(variable->getJson().get<std::string>(), expected);
    PEValue* joined = variable->joinShortTail(text(tail), 1000000);
    ASSERT_NE(joined, nullptr);
    joined->retain();  // as an argument list holds it
    ASSERT_TRUE(variable->takeTextFrom(joined));
    EXPECT_EQ(joined->getText(), "") << "the source is left empty";
    EXPECT_FALSE(joined->isNumber());
    joined->release();
    expected += tail;
    EXPECT_EQ(variable->getText(), expected);
    // The payload read before the join belonged to the shorter text, so taking over the longer one
    // must not leave it in use.
    EXPECT_EQ(variable->getJson().get<std::string>(), expected);
    EXPECT_FALSE(variable->isNumber());
    for (const auto& [copy, text] : earlier) EXPECT_EQ(copy->getText(), text) << "an earlier copy keeps its text";
  }
  // A change of the variable leaves the copies alone, and theirs the variable.
  variable->setText("x");
  for (const auto& [copy, text] : earlier) EXPECT_EQ(copy->getText(), text);
  earlier.front().first->setText("y");
  EXPECT_EQ(variable->getText(), "x");
  // The last copy was taken before c was joined, so it reads kLong plus ab1, one byte less than
  // expected.
  EXPECT_EQ(earlier.back().first->getText(), expected.substr(0, expected.size() - 1));
}

}  // namespace
