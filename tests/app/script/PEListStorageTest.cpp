// A list that ends leaves its short texts and its element storage for the
// lists made next: those read exactly what was appended to them, however the
// kept texts read before, and what no list takes is given back by halves.
#include <gtest/gtest.h>

#include <string>

#include "script/PEListStorage.h"
#include "script/PEValue.h"

namespace {

class PEListStorageTest : public ::testing::Test {
 protected:
  void SetUp() override { PEListStorage::giveBackAll(); }
  void TearDown() override {
    PEObject::drainAutoreleasePool();
    PEListStorage::giveBackAll();
  }

  // A list value holding the elements, held by the caller.
  static PEValue* list(const picojson::array& elements) {
    PEValue* value = PEValue::create();
    value->retain();
    value->setJson(picojson::value(elements));
    return value;
  }

  // Appends as the list built-in does.
  static void append(picojson::array& elements, const picojson::value& element) {
    picojson::value copy = PEListStorage::copyElement(element);
    PEListStorage::reserveOneMore(elements);
    elements.push_back(std::move(copy));
  }

  // Lets go of a list value made by `list` and drains, as the end of a pass does.
  static void end(PEValue* value) {
    value->release();
    PEObject::drainAutoreleasePool();
  }

  static PEValue* reserved(size_t capacity) {
    PEValue* value = list({});
    value->getJson().get<picojson::array>().reserve(capacity);
    return value;
  }

  static size_t trimStretch() {
    for (int i = 0; i < PEListStorage::kTrimsPerGiveBack; ++i) PEListStorage::trim();
    return PEListStorage::keptTextCount();
  }
};

const std::string kLongText(40, 'x');

TEST_F(PEListStorageTest, AnEndedListLeavesItsShortTextsAndItsStorageForTheNextOne) {
  PEValue* ended = list({picojson::value("Fizz"), picojson::value(3.0), picojson::value(kLongText),
                         picojson::value("FizzBuzz"), picojson::value(picojson::array{picojson::value("in")})});
  ended->getJson().get<picojson::array>().reserve(64);
  end(ended);
  // The number and the nested list's text are not kept; the long text is
  // kept by its storage's bytes.
  EXPECT_EQ(PEListStorage::keptTextCount(), 2u);
  EXPECT_GE(PEListStorage::keptLongTextBytes(), kLongText.size());
  EXPECT_EQ(PEListStorage::keptElementCapacity(), 64u);

  picojson::array next;
  for (const char* text : {"Buzz", "a", "FizzBuzz!"}) append(next, picojson::value(text));
  append(next, picojson::value(kLongText));
  append(next, picojson::value(7.0));
  EXPECT_EQ(picojson::value(next).serialize(), "[\"Buzz\",\"a\",\"FizzBuzz!\",\"" + kLongText + "\",7]");
  EXPECT_EQ(next.capacity(), 64u) << "the list grew into the kept storage";
  EXPECT_EQ(PEListStorage::keptTextCount(), 0u);
  EXPECT_EQ(PEListStorage::keptLongTextBytes(), 0u);
  EXPECT_EQ(PEListStorage::keptElementCapacity(), 0u);
  // The texts are the list's own: changing one leaves the others.
  next[0].get<std::string>() = "changed";
  EXPECT_EQ(next[1].get<std::string>(), "a");
}

TEST_F(PEListStorageTest, LongerTextsAreKeptUpToTheirBoundAndTakenOnlyWhenTheirStorageHoldsTheText) {
  const std::string shorter(20, 's');
  const std::string longer(200, 'l');
  end(list({picojson::value(shorter)}));
  const size_t kept = PEListStorage::keptLongTextBytes();
  ASSERT_GE(kept, shorter.size());
  picojson::array next;
  // Too long for the kept storage: a new text, and the kept one stays.
  append(next, picojson::value(longer));
  EXPECT_EQ(PEListStorage::keptLongTextBytes(), kept);
  append(next, picojson::value(std::string(18, 't')));
  EXPECT_EQ(PEListStorage::keptLongTextBytes(), 0u);
  EXPECT_EQ(picojson::value(next).serialize(), "[\"" + longer + "\",\"" + std::string(18, 't') + "\"]");

  // A list of more than the bound keeps texts only up to it, and a stretch
  // of drains with nothing taken halves them.
  const std::string big(64 * 1024, 'b');
  end(list(picojson::array(2 * PEListStorage::kLongTextBytes / big.size(), picojson::value(big))));
  EXPECT_LE(PEListStorage::keptLongTextBytes(), PEListStorage::kLongTextBytes);
  EXPECT_GT(PEListStorage::keptLongTextBytes(), PEListStorage::kLongTextBytes / 2);
  const size_t full = PEListStorage::keptLongTextBytes();
  trimStretch();
  EXPECT_LE(PEListStorage::keptLongTextBytes(), full / 2 + big.capacity());
}

TEST_F(PEListStorageTest, AListOfItsOwnCopiesIsAppendedToItselfAsItWas) {
  PEValue* value = list({picojson::value("a"), picojson::value("b")});
  PEValue* ended = list({picojson::value("kept")});
  ended->getJson().get<picojson::array>().reserve(16);
  end(ended);
  picojson::array& elements = value->getJson().get<picojson::array>();
  append(elements, value->getJson());
  EXPECT_EQ(value->getJson().serialize(), "[\"a\",\"b\",[\"a\",\"b\"]]");
  value->release();
}

TEST_F(PEListStorageTest, WhatNoListTakesDuringAStretchOfDrainsIsHalved) {
  PEValue* ended = list(picojson::array(6, picojson::value("t")));
  ended->getJson().get<picojson::array>().reserve(32);
  end(ended);
  ASSERT_EQ(PEListStorage::keptTextCount(), 6u);
  picojson::array taking;
  taking.reserve(4);
  append(taking, picojson::value("u"));
  // Taken from since the last count: everything stays a stretch longer.
  EXPECT_EQ(trimStretch(), 5u);
  EXPECT_EQ(PEListStorage::keptElementCapacity(), 32u);
  EXPECT_EQ(trimStretch(), 2u);
  EXPECT_EQ(PEListStorage::keptElementCapacity(), 0u);
  EXPECT_EQ(trimStretch(), 1u);
  EXPECT_EQ(trimStretch(), 0u);
}

TEST_F(PEListStorageTest, KeepingStopsAtTheCapacitiesAndALargerStorageReplacesASmallerOne) {
  // Too long a list to keep the storage of.
  end(list(picojson::array(PEListStorage::kTextCapacity + 5, picojson::value("t"))));
  EXPECT_EQ(PEListStorage::keptTextCount(), PEListStorage::kTextCapacity);
  EXPECT_EQ(PEListStorage::keptElementCapacity(), 0u);
  end(reserved(8));
  EXPECT_EQ(PEListStorage::keptElementCapacity(), 8u);
  end(reserved(4));
  EXPECT_EQ(PEListStorage::keptElementCapacity(), 8u);
  end(reserved(PEListStorage::kElementCapacity + 1));
  EXPECT_EQ(PEListStorage::keptElementCapacity(), 8u);
  end(reserved(PEListStorage::kElementCapacity));
  EXPECT_EQ(PEListStorage::keptElementCapacity(), PEListStorage::kElementCapacity);
}

}  // namespace
