/*
 * Checks the list and dictionary built-ins by calling them by name through the fixture and
 * comparing values in their short written form. Built-ins that only read go through expectResults,
 * which also checks that the arguments stay as written. Those that change a container go through
 * expectChanges, which expects no result and reads the change back from the argument itself. Tests
 * that follow one value over several calls, such as references, growing lists and the length
 * limit, keep the PEValue pointer and use call directly. The shuffle test seeds the random
 * generator first, so that its draws can be repeated.
 */
#include <string>

#include "BuiltinFixture.h"
#include "utils/PERandom.h"

namespace {

using valuenotation::describe;

class PEArrayBuiltinsTest : public BuiltinTest {
 protected:
  // Built-ins that change a container: no result, and the argument at
  // `changed` (from 1) as written afterwards, text included.
  struct ChangeCase {
    const char* name;
    std::vector<std::string> args;
    // expectChanges subtracts one before indexing, so this must lie between 1 and the number of
    // arguments; 0 would wrap around to a huge index.
    size_t changed;
    const char* after;
  };
  // Each case gets fresh arguments. The vector handed to call is a copy, but its pointers are the
  // same, so a change made by the built-in shows in args afterwards.
  void expectChanges(std::initializer_list<ChangeCase> cases) {
    for (const ChangeCase& c : cases) {
      // describeCall prints only the name and the arguments, so the result field can stay empty.
      SCOPED_TRACE(describeCall({c.name, c.args, ""}));
      std::vector<PEValue*> args = makeAll(c.args);
      EXPECT_EQ(call(c.name, args), nullptr);
      EXPECT_EQ(describe(args[c.changed - 1]), c.after);
    }
  }
};

TEST_F(PEArrayBuiltinsTest, MakingArraysAndDictionaries) {
  expectResults({
      {"@array", {}, "j:[]"},
      {"@array", {"n:1", "t:a", "j:[2]", "none", "null"}, "j:[1,\"a\",[2],null,null]"},
      {"@dictionary", {"t:a", "n:1", "t:b"}, "j:{\"a\":1}"},
      {"@dictionary", {"t:a", "n:1", "t:a", "n:2"}, "j:{\"a\":2}"},
      {"@dictionary", {"n:1.5", "j:{\"x\":1}"}, "j:{\"1.5\":{\"x\":1}}"},
      {"@dictionary", {}, "j:{}"},
      {"@array2dictionary", {"j:[\"a\",1,\"b\",2]"}, "j:{\"a\":1,\"b\":2}"},
      {"@array2dictionary", {"j:[[\"x\",1],[\"y\",2]]"}, "j:{\"x\":1,\"y\":2}"},
      {"@array2dictionary", {"j:[3,\"z\"]"}, "j:{\"3\":\"z\"}"},
      {"@array2dictionary", {"j:[0.5,\"h\",\"a\",1,\"lone\"]"}, "j:{\"0.5\":\"h\",\"a\":1}"},
      {"@array2dictionary",
       {"j:[{\"a\":{\"p\":1}},{\"a\":{\"q\":2},\"b\":3}]"},
       "j:{\"a\":{\"p\":1,\"q\":2},\"b\":3}"},
      // Not a key: skipped with the element after it; a pair with no key alone.
      {"@array2dictionary",
       {"j:[null,\"v\",\"k\",1,[true,2],[1,2,3],\"gone\",\"x\",\"y\"]"},
       "j:{\"k\":1,\"x\":\"y\"}"},
      {"@array2dictionary", {"j:[\"a\",1,\"a\",2]"}, "j:{\"a\":2}"},
      {"@array2dictionary", {"t:[\"a\",1]"}, "j:{}"},
      {"@array2dictionary", {"j:{\"a\":1}"}, "j:{}"},
      {"@array2dictionary", {}, "j:{}"},
  });
}

// A position is cut to a whole number, so 1.9 reads index 1. A text gives its leading number, so
// "2nd" reads index 2 and "x" reads index 0. An array as key is a path, one step per element:
// [0,"name"] takes the first element and then its "name". On a dictionary the number 2 looks up
// the key "2".
TEST_F(PEArrayBuiltinsTest, ReadingAlongKeyPaths) {
  expectResults({
      {"@getValueForKey", {"j:[1,2,3]", "n:5"}, "null"},
      {"@getValueForKey", {"j:[1,2,3]", "n:-1"}, "null"},
      {"@getValueForKey", {"j:[1,2,3]", "n:1.9"}, "n:2"},
      {"@getValueForKey", {"j:[1,2,3]", "t:2nd"}, "n:3"},
      {"@getValueForKey", {"j:[1,2,3]", "t:x"}, "n:1"},
      {"@getValueForKey", {"j:[{\"name\":\"Tom\"},{}]", "j:[0,\"name\"]"}, "t:Tom"},
      {"@getValueForKey", {"j:{\"a\":[5,6]}", "j:[\"a\",1]"}, "n:6"},
      {"@getValueForKey", {"j:{\"2\":\"two\"}", "n:2"}, "t:two"},
      {"@getValueForKey", {"j:{\"a\":1}", "t:b"}, "null"},
      {"@getValueForKey", {"j:{\"a\":{\"b\":true}}", "t:a"}, "j:{\"b\":true}"},
      {"@getValueForKey", {"t:abc", "n:0"}, "null"},
      {"@getValueForKey", {"null", "n:0"}, "null"},
  });
}

// Text that merely looks like JSON is not a container. Keys come out in byte order, so "B" stands
// before "a", and the values follow the order of their keys, not the order in which they were
// written.
TEST_F(PEArrayBuiltinsTest, InspectingKindsAndCounts) {
  expectResults({
      {"@isArray", {"j:[]"}, "n:1"},
      {"@isArray", {"j:{}"}, "n:0"},
      {"@isArray", {"t:[1]"}, "n:0"},
      {"@isDictionary", {"j:{}"}, "n:1"},
      {"@isDictionary", {}, "n:0"},
      {"@countItems", {"j:[1,[2,3]]"}, "n:2"},
      {"@countItems", {"j:{\"a\":1,\"b\":2}"}, "n:2"},
      {"@countItems", {"j:{}"}, "n:0"},
      {"@countItems", {"t:abc"}, "n:0"},
      {"@countItems", {"n:5"}, "n:0"},
      {"@keyArrayOfDictionary", {"j:{\"b\":1,\"a\":[2],\"B\":3}"}, "j:[\"B\",\"a\",\"b\"]"},
      {"@keyArrayOfDictionary", {"j:[1]"}, "j:[]"},
      {"@valueArrayOfDictionary", {"j:{\"b\":1,\"a\":[2],\"B\":3}"}, "j:[3,[2],1]"},
      {"@valueArrayOfDictionary", {"t:x"}, "j:[]"},
  });
}

// Numbers are written with at most six decimals, so 0.0000001 becomes 0. The prefix "@tag:" is
// removed from an element while "@qrcode:" stays. Nested containers are written as JSON, and a
// missing separator joins the elements directly.
TEST_F(PEArrayBuiltinsTest, JoiningElementsIntoAText) {
  expectResults({
      {"@joinArray", {"j:[1,2.5]", "t:,"}, "t:1,2.5"},
      {"@joinArray", {"j:[1,2.5]", "t:"}, "t:12.5"},
      {"@joinArray", {"j:[0.0000001,0.333333333]", "t:/"}, "t:0/0.333333"},
      {"@joinArray", {"j:[\"@tag:red\",\"@qrcode:x\",\"a@b\"]", "t:-"}, "t:red-@qrcode:x-a@b"},
      {"@joinArray", {"j:[null,true,[1,\"a\"],{\"k\":2}]", "t: "}, "t:null true [1,\"a\"] {\"k\":2}"},
      {"@joinArray", {"j:[]", "t:,"}, "t:"},
      {"@joinArray", {"t:abc", "t:,"}, "t:"},
      {"@joinArray", {"j:[\"1\",\"2\"]"}, "t:12"},
  });
}

// Setting past the end fills the gap with nulls: index 4 of an empty list makes five elements. A
// negative index, or 1048576, changes nothing. @pushBackArray takes the value first and the list
// second, so with the two swapped the list in first place stays as it was.
TEST_F(PEArrayBuiltinsTest, ChangingContainersInPlace) {
  expectChanges({
      {"@setValueForKey", {"j:[]", "n:4", "t:v"}, 1, "j:[null,null,null,null,\"v\"]"},
      {"@setValueForKey", {"j:[1,2]", "n:0", "j:{\"a\":1}"}, 1, "j:[{\"a\":1},2]"},
      {"@setValueForKey", {"j:{\"a\":{}}", "j:[\"a\",\"b\"]", "n:3"}, 1, "j:{\"a\":{\"b\":3}}"},
      // Intermediate containers are never made.
      {"@setValueForKey", {"j:{}", "j:[\"a\",\"b\"]", "n:3"}, 1, "j:{}"},
      {"@setValueForKey", {"j:[1]", "n:-1", "n:3"}, 1, "j:[1]"},
      {"@setValueForKey", {"j:[1]", "n:1048576", "n:3"}, 1, "j:[1]"},
      {"@setValueForKey", {"t:abc", "n:0", "n:3"}, 1, "t:abc"},
      {"@setValueForKey", {"j:{\"a\":1}", "t:b"}, 1, "j:{\"a\":1,\"b\":null}"},
      {"@pushBackArray", {"n:3", "j:[1,2]"}, 2, "j:[1,2,3]"},
      {"@pushBackArray", {"n:-0.125", "j:[\"a\"]"}, 2, "j:[\"a\",-0.125]"},
      {"@pushBackArray", {"t:4", "j:[]"}, 2, "j:[\"4\"]"},
      {"@pushBackArray", {"j:{\"a\":1}", "j:[]"}, 2, "j:[{\"a\":1}]"},
      {"@pushBackArray", {"j:[1,2]", "n:3"}, 1, "j:[1,2]"},
      {"@pushBackArray", {"j:[1,2]", "t:x"}, 2, "t:x"},
      {"@popBackArray", {"j:[1,2]"}, 1, "j:[1]"},
      {"@popBackArray", {"j:[]"}, 1, "j:[]"},
      {"@popBackArray", {"t:ab"}, 1, "t:ab"},
      {"@shuffleArray", {"j:[7]"}, 1, "j:[7]"},
      {"@shuffleArray", {"j:{\"a\":1,\"b\":2}"}, 1, "j:{\"a\":1,\"b\":2}"},
  });
}

TEST_F(PEArrayBuiltinsTest, MissingContainersChangeNothing) {
  for (const char* name :
       {"@setValueForKey", "@pushBackArray", "@popBackArray", "@shuffleArray", "@sortArray"}) {
    SCOPED_TRACE(name);
    // No arguments at all and slots that are null are two different inputs; neither may crash or
    // give a result.
    EXPECT_EQ(call(name, {}), nullptr);
    EXPECT_EQ(call(name, {nullptr, nullptr, nullptr}), nullptr);
  }
  // The empty value that stands for missing arguments is still empty.
  EXPECT_EQ(describe(call("@add", {})), "t:");
  EXPECT_EQ(describe(call("@isArray", {})), "n:0");
}

// Integer strings turn into numbers before ordering, so "10" and "9" sort as 9, 10 rather than as
// text. Numbers come before strings in ascending order. Strings compare by bytes, which puts "B"
// before "a" and the accented letter, two bytes above ASCII, last. An order word other than asc or
// desc still converts but leaves the positions alone, and the empty string becomes 0.
TEST_F(PEArrayBuiltinsTest, Sorting) {
  expectChanges({
      {"@sortArray", {"j:[\"10\",\"9\",\"b\",\"a\",1.5]", "t:asc"}, 1, "j:[1.5,9,10,\"a\",\"b\"]"},
      {"@sortArray", {"j:[\"10\",\"9\",\"b\",\"a\",1.5]", "t:desc"}, 1, "j:[\"b\",\"a\",10,9,1.5]"},
      // Whatever the order, integer strings become numbers.
      {"@sortArray", {"j:[\"3\",\" -2\",\"+4\",\"\",\"b\"]", "t:up"}, 1, "j:[3,-2,4,0,\"b\"]"},
      // Decimal points and exponents keep a string a string.
      {"@sortArray", {"j:[\"2.5\",\"1e3\",\"0x10\",1]", "t:asc"}, 1, "j:[1,\"0x10\",\"1e3\",\"2.5\"]"},
      {"@sortArray",
       {"j:[\"ab\",\"a\",\"B\",\"\\u00e9\"]", "t:asc"},
       1,
       "j:[\"B\",\"a\",\"ab\",\"\xC3\xA9\"]"},
      {"@sortArray",
       {"j:[{\"a\":1},null,[2],true,\"s\",0]", "t:asc"},
       1,
       "j:[0,\"s\",[2],null,true,{\"a\":1}]"},
      {"@sortArray", {"j:[2,1]", "t:desc"}, 1, "j:[2,1]"},
      {"@sortArray", {"t:b a", "t:asc"}, 1, "t:b a"},
  });
}

// The order here is a selectable option whose key is "desc" and whose label is different. The
// label is no order word and would leave [1,3,2] as it is, so the descending result shows that the
// key decides.
TEST_F(PEArrayBuiltinsTest, SortOrderMayComeFromTheJsonPayload) {
  PEValue* order = PEValue::create();
  order->setInputType(PEInputType::SELECT);
  order->setOptions({{"desc", picojson::value("Largest first")}});
  order->setText("desc");
  PEValue* numbers = make("j:[1,3,2]");
  EXPECT_EQ(call("@sortArray", {numbers, order}), nullptr);
  EXPECT_EQ(describe(numbers), "j:[3,2,1]");
}

TEST_F(PEArrayBuiltinsTest, ChangesReachTheVariableAReferenceStandsFor) {
  PEVariable* list = PEVariable::create("list", 1002);
  list->setJsonText("[]");
  list->setJson(picojson::value(picojson::array()));
  PEVariable* parameter = PEVariable::create("items", 1003);
  // From here on, calls given the parameter must act on the list behind it. The list goes from []
  // to ["a"], then ["a",2], then ["b",2].
  parameter->setReference(list);
  call("@pushBackArray", {make("t:a"), parameter});
  call("@pushBackArray", {make("n:2"), parameter});
  call("@setValueForKey", {parameter, make("n:0"), make("t:b")});
  EXPECT_EQ(describe(list), "j:[\"b\",2]");
  // A variable standing for a number appends the number it stands for.
  PEVariable* count = PEVariable::create("count", 1003);
  count->setReference(make("n:5"));
  call("@pushBackArray", {count, parameter});
  EXPECT_EQ(describe(list), "j:[\"b\",2,5]");
  call("@popBackArray", {parameter});
  call("@popBackArray", {parameter});
  EXPECT_EQ(list->getText(), "[\"b\"]");
  // The change must go through the reference, not replace it with a list of its own.
  EXPECT_EQ(parameter->getKind(), PEValueKind::REFERENCE);
  EXPECT_EQ(describe(call("@countItems", {parameter})), "n:1");
}

// Fractions are cut towards zero, so -0.5 still names the first element while -1 names none. A
// huge number such as 1e300 gives null instead of wrapping to some valid index.
TEST_F(PEArrayBuiltinsTest, ReadingAListByANumberPosition) {
  expectResults({
      {"@getValueForKey", {"j:[4,5,6]", "n:0"}, "n:4"},
      {"@getValueForKey", {"j:[4,5,6]", "n:2.99"}, "n:6"},
      {"@getValueForKey", {"j:[4,5,6]", "n:-0.5"}, "n:4"},
      {"@getValueForKey", {"j:[4,5,6]", "n:-1"}, "null"},
      {"@getValueForKey", {"j:[4,5,6]", "n:3"}, "null"},
      {"@getValueForKey", {"j:[4,5,6]", "n:1e300"}, "null"},
      {"@getValueForKey", {"j:[4,5,6]", "t:1"}, "n:5"},
      // A missing position reads as empty, which names the first.
      {"@getValueForKey", {"j:[4,5,6]", "null"}, "n:4"},
      {"@getValueForKey", {"j:[4,5,6]"}, "n:4"},
      {"@getValueForKey", {"null", "n:0"}, "null"},
      {"@getValueForKey", {"t:[4,5,6]", "n:0"}, "null"},
      {"@getValueForKey", {"n:4", "n:0"}, "null"},
      {"@getValueForKey", {"j:[\"a\",[1],{\"b\":2},true]", "n:0"}, "t:a"},
      {"@getValueForKey", {"j:[\"a\",[1],{\"b\":2},true]", "n:1"}, "j:[1]"},
      {"@getValueForKey", {"j:[\"a\",[1],{\"b\":2},true]", "n:2"}, "j:{\"b\":2}"},
      {"@getValueForKey", {"j:[\"a\",[1],{\"b\":2},true]", "n:3"}, "j:true"},
      {"@getValueForKey", {"j:{\"0\":7}", "n:0"}, "n:7"},
  });
  // Read through values standing for the list and the position, as
  // variables lent to the call are.
  PEValue* list = make("j:[4,5,6]");
  PEValue* position = make("n:1");
  PEValue* listReference = PEValue::create();
  listReference->setReference(list);
  PEValue* positionReference = PEValue::create();
  positionReference->setReference(position);
  EXPECT_EQ(describe(call("@getValueForKey", {listReference, positionReference})), "n:5");
  // The last position a path may name bounds a longer list too.
  PEValue* longList = PEValue::create();
  // With 1048577 elements the last index is 1048576. That element exists but lies beyond what a
  // path may name, so reading it gives null, while index 1048575 still reads.
  longList->setJson(picojson::value(picojson::array(1048577, picojson::value(1.0))));
  EXPECT_EQ(describe(call("@getValueForKey", {longList, make("n:1048575")})), "n:1");
  EXPECT_EQ(describe(call("@getValueForKey", {longList, make("n:1048576")})), "null");
}

// A value carries both a text and a JSON payload. The text is read after each change because one
// kept from before the change would be out of date.
TEST_F(PEArrayBuiltinsTest, AListChangedInPlaceReadsAsItsNewTextAndPayload) {
  PEValue* list = make("j:[]");
  EXPECT_EQ(list->getText(), "[]");
  call("@pushBackArray", {make("n:1"), list});
  EXPECT_EQ(list->getText(), "[1]");
  call("@pushBackArray", {make("t:a"), list});
  EXPECT_EQ(list->getText(), "[1,\"a\"]");
  call("@popBackArray", {list});
  EXPECT_EQ(list->getText(), "[1]");
  call("@setValueForKey", {list, make("n:0"), make("n:2")});
  EXPECT_EQ(list->getText(), "[2]");
  PEValue* map = make("j:{}");
  call("@setValueForKey", {map, make("t:k"), make("n:3")});
  EXPECT_EQ(map->getText(), "{\"k\":3}");
  EXPECT_EQ(describe(call("@countItems", {map})), "n:1");
}

// The list is both the value and the target, so its content has to be taken before it grows. [1]
// becomes [1,[1]], and then [1,[1],[1,[1]]].
TEST_F(PEArrayBuiltinsTest, PushingAnArrayIntoItselfAppendsItsFormerSelf) {
  PEValue* list = make("j:[1]");
  call("@pushBackArray", {list, list});
  call("@pushBackArray", {list, list});
  EXPECT_EQ(describe(list), "j:[1,[1],[1,[1]]]");
}

TEST_F(PEArrayBuiltinsTest, AppendingStopsAtTheLengthLimit) {
  PEValue* list = PEValue::create();
  list->setJson(picojson::value(picojson::array(1048575, picojson::value(0.0))));
  call("@pushBackArray", {make("n:1"), list});
  // An assertion that stops the test, since the next line reads the last element. One push fills
  // the list to 1048576 elements, and the second push below is dropped without a result.
  ASSERT_EQ(list->getJson().get<picojson::array>().size(), 1048576u);
  EXPECT_EQ(list->getJson().get<picojson::array>().back().get<double>(), 1);
  call("@pushBackArray", {make("n:2"), list});
  EXPECT_EQ(list->getJson().get<picojson::array>().size(), 1048576u);
}

TEST_F(PEArrayBuiltinsTest, ShufflingDrawsOncePerPositionFromTheSharedGenerator) {
  // The same seed gives the same order; a one-element array draws nothing, so
  // the draws after it are those the seed starts with.
  auto shuffled = [this](unsigned seed, bool oneFirst) {
    seedRandom(seed);
    if (oneFirst) call("@shuffleArray", {make("j:[7]")});
    PEValue* list = make("j:[1,2,3,4,5,6,7,8]");
    call("@shuffleArray", {list});
    return list->getText();
  };
  std::string once = shuffled(42, false);
  EXPECT_EQ(shuffled(42, true), once);
  // Guards against a shuffle that does nothing, which would also give equal texts for equal seeds.
  EXPECT_NE(once, "[1,2,3,4,5,6,7,8]");
  PEValue* list = make("j:[1,2,3,4,5,6,7,8]");
  call("@shuffleArray", {list});
  // Sorting the shuffled list back to 1 to 8 shows that no element was lost or doubled.
  call("@sortArray", {list, make("t:asc")});
  EXPECT_EQ(list->getText(), "[1,2,3,4,5,6,7,8]");
}

}  // namespace
