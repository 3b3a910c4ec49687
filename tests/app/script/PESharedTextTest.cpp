// Long texts joined at their end share their storage: every value made along
// the way still reads its own text, copies and assignments see what a copy
// would, and texts with literal marks or short ones are joined as before.
#include <gtest/gtest.h>

#include <string>

#include "script/PEValue.h"
#include "script/PEVariable.h"

namespace {

class PESharedTextTest : public ::testing::Test {
 protected:
  void TearDown() override { PEObject::drainAutoreleasePool(); }

  static PEValue* text(const std::string& content) {
    PEValue* value = PEValue::create();
    value->setText(content);
    return value;
  }
};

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
  PEValue* second = first->joinText("c");
  // Joined to the head a second time: the storage already holds more.
  PEValue* other = head->joinText("d");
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
  EXPECT_NEAR(joined->getNumber(), 0.1111111, 1e-6);
  EXPECT_FALSE(head->joinText("x")->isNumber());
}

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
  EXPECT_FALSE(variable->shareTextOf(copy)) << "a text of its own is not shared";
  EXPECT_FALSE(variable->shareTextOf(variable));
}

TEST_F(PESharedTextTest, AFreshJoinedTextMovesIntoAVariable) {
  PEValue* head = text(kLong);
  ASSERT_TRUE(head->isLongPlainText());
  PEValue* joined = head->joinText("b");
  joined->retain();  // as an argument list holds it
  PEVariable* variable = PEVariable::create("s", 0);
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
  EXPECT_FALSE(message->shareTextOf(head));
}

}  // namespace
