// Every operator with a shortcut for numbers, over every kind of operand it
// may be given: numbers, texts that read as numbers, other texts, truth
// values, lists and dictionaries, the empty value and a missing slot. The
// shortcuts must give exactly what the general operations give.
#include <functional>
#include <string>
#include <vector>

#include "BuiltinFixture.h"
#include "interpreter/PEArgumentReadingBuiltins.h"
#include "script/PEVariable.h"

namespace {

using valuenotation::describe;

// The operands, in the order of the rows and columns of the tables below.
const std::vector<std::string> kOperands = {
    "n:3", "n:-2.5", "n:0", "t:4", "t:7.5", "t:abc", "t:", "t:3abc",
    "j:true", "j:false", "j:[1,2]", "j:{\"a\":1}", "none", "null",
};

// The expected results of one operator over all pairs of operands. Rows and columns follow the
// order of kOperands, so adding, removing or moving an operand there means changing every row and
// column here, and kNot with them. With fourteen operands a table holds 196 results.
struct OperatorTable {
  // Also the key under which the operator is looked up in the fixture's table of built-ins, so it
  // has to match the registered name exactly, with its "@".
  const char* name;
  // Row: the first operand; column: the second.
  std::vector<std::vector<std::string>> results;
};

// Texts that read wholly as numbers count as numbers in arithmetic: 3 + "4" is 7. Other operands
// make @add join texts, except that two lists are joined, two dictionaries are merged, and other
// pairs of truth values, lists and dictionaries give null. @mult repeats a left operand that is no
// number by the whole part of the right one, so "abc" times 7.5 is seven copies, while a negative
// count gives null. @mod cuts both sides to whole numbers first: 7.5 and 4 become 7 and 4, leaving
// 3. A zero divisor gives null.
const std::vector<OperatorTable> kTables = {
    {"@add",
     {
         /* n:3 */ {"n:6", "n:0.5", "n:3", "n:7", "n:10.5", "t:3abc", "n:3", "t:33abc", "t:3true", "t:3false", "t:3[1,2]", "t:3{\"a\":1}", "n:3", "n:3"},
         /* n:-2.5 */ {"n:0.5", "n:-5", "n:-2.5", "n:1.5", "n:5", "t:-2.5abc", "n:-2.5", "t:-2.53abc", "t:-2.5true", "t:-2.5false", "t:-2.5[1,2]", "t:-2.5{\"a\":1}", "n:-2.5", "n:-2.5"},
         /* n:0 */ {"n:3", "n:-2.5", "n:0", "n:4", "n:7.5", "t:0abc", "n:0", "t:03abc", "t:0true", "t:0false", "t:0[1,2]", "t:0{\"a\":1}", "n:0", "n:0"},
         /* t:4 */ {"n:7", "n:1.5", "n:4", "n:8", "n:11.5", "t:4abc", "n:4", "t:43abc", "t:4true", "t:4false", "t:4[1,2]", "t:4{\"a\":1}", "n:4", "n:4"},
         /* t:7.5 */ {"n:10.5", "n:5", "n:7.5", "n:11.5", "n:15", "t:7.5abc", "n:7.5", "t:7.53abc", "t:7.5true", "t:7.5false", "t:7.5[1,2]", "t:7.5{\"a\":1}", "n:7.5", "n:7.5"},
         /* t:abc */ {"t:abc3", "t:abc-2.5", "t:abc0", "t:abc4", "t:abc7.5", "t:abcabc", "t:abc", "t:abc3abc", "t:abctrue", "t:abcfalse", "t:abc[1,2]", "t:abc{\"a\":1}", "t:abc", "t:abc"},
         /* t: */ {"n:3", "n:-2.5", "n:0", "n:4", "n:7.5", "t:abc", "n:0", "t:3abc", "t:true", "t:false", "t:[1,2]", "t:{\"a\":1}", "n:0", "n:0"},
         /* t:3abc */ {"t:3abc3", "t:3abc-2.5", "t:3abc0", "t:3abc4", "t:3abc7.5", "t:3abcabc", "t:3abc", "t:3abc3abc", "t:3abctrue", "t:3abcfalse", "t:3abc[1,2]", "t:3abc{\"a\":1}", "t:3abc", "t:3abc"},
         /* j:true */ {"t:true3", "t:true-2.5", "t:true0", "t:true4", "t:true7.5", "t:trueabc", "t:true", "t:true3abc", "null", "null", "null", "null", "t:true", "t:true"},
         /* j:false */ {"t:false3", "t:false-2.5", "t:false0", "t:false4", "t:false7.5", "t:falseabc", "t:false", "t:false3abc", "null", "null", "null", "null", "t:false", "t:false"},
         /* j:[1,2] */ {"t:[1,2]3", "t:[1,2]-2.5", "t:[1,2]0", "t:[1,2]4", "t:[1,2]7.5", "t:[1,2]abc", "t:[1,2]", "t:[1,2]3abc", "null", "null", "j:[1,2,1,2]", "null", "t:[1,2]", "t:[1,2]"},
         /* j:{"a":1} */ {"t:{\"a\":1}3", "t:{\"a\":1}-2.5", "t:{\"a\":1}0", "t:{\"a\":1}4", "t:{\"a\":1}7.5", "t:{\"a\":1}abc", "t:{\"a\":1}", "t:{\"a\":1}3abc", "null", "null", "null", "j:{\"a\":1}", "t:{\"a\":1}", "t:{\"a\":1}"},
         /* none */ {"n:3", "n:-2.5", "n:0", "n:4", "n:7.5", "t:abc", "n:0", "t:3abc", "t:true", "t:false", "t:[1,2]", "t:{\"a\":1}", "t:", "t:"},
         /* null */ {"n:3", "n:-2.5", "n:0", "n:4", "n:7.5", "t:abc", "n:0", "t:3abc", "t:true", "t:false", "t:[1,2]", "t:{\"a\":1}", "t:", "t:"},
     }},
    {"@sub",
     {
         /* n:3 */ {"n:0", "n:5.5", "n:3", "n:-1", "n:-4.5", "null", "n:3", "null", "null", "null", "null", "null", "n:3", "n:3"},
         /* n:-2.5 */ {"n:-5.5", "n:0", "n:-2.5", "n:-6.5", "n:-10", "null", "n:-2.5", "null", "null", "null", "null", "null", "n:-2.5", "n:-2.5"},
         /* n:0 */ {"n:-3", "n:2.5", "n:0", "n:-4", "n:-7.5", "null", "n:0", "null", "null", "null", "null", "null", "n:0", "n:0"},
         /* t:4 */ {"n:1", "n:6.5", "n:4", "n:0", "n:-3.5", "null", "n:4", "null", "null", "null", "null", "null", "n:4", "n:4"},
         /* t:7.5 */ {"n:4.5", "n:10", "n:7.5", "n:3.5", "n:0", "null", "n:7.5", "null", "null", "null", "null", "null", "n:7.5", "n:7.5"},
         /* t:abc */ {"null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* t: */ {"n:-3", "n:2.5", "n:0", "n:-4", "n:-7.5", "null", "n:0", "null", "null", "null", "null", "null", "n:0", "n:0"},
         /* t:3abc */ {"null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* j:true */ {"null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* j:false */ {"null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* j:[1,2] */ {"null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "j:[]", "null", "null", "null"},
         /* j:{"a":1} */ {"null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* none */ {"n:-3", "n:2.5", "n:0", "n:-4", "n:-7.5", "null", "n:0", "null", "null", "null", "null", "null", "null", "null"},
         /* null */ {"n:-3", "n:2.5", "n:0", "n:-4", "n:-7.5", "null", "n:0", "null", "null", "null", "null", "null", "null", "null"},
     }},
    {"@mult",
     {
         /* n:3 */ {"n:9", "n:-7.5", "n:0", "n:12", "n:22.5", "null", "n:0", "null", "null", "null", "null", "null", "n:0", "n:0"},
         /* n:-2.5 */ {"n:-7.5", "n:6.25", "n:-0", "n:-10", "n:-18.75", "null", "n:-0", "null", "null", "null", "null", "null", "n:-0", "n:-0"},
         /* n:0 */ {"n:0", "n:-0", "n:0", "n:0", "n:0", "null", "n:0", "null", "null", "null", "null", "null", "n:0", "n:0"},
         /* t:4 */ {"n:12", "n:-10", "n:0", "n:16", "n:30", "null", "n:0", "null", "null", "null", "null", "null", "n:0", "n:0"},
         /* t:7.5 */ {"n:22.5", "n:-18.75", "n:0", "n:30", "n:56.25", "null", "n:0", "null", "null", "null", "null", "null", "n:0", "n:0"},
         /* t:abc */ {"t:abcabcabc", "null", "none", "t:abcabcabcabc", "t:abcabcabcabcabcabcabc", "null", "none", "null", "null", "null", "null", "null", "null", "null"},
         /* t: */ {"n:0", "n:-0", "n:0", "n:0", "n:0", "null", "n:0", "null", "null", "null", "null", "null", "n:0", "n:0"},
         /* t:3abc */ {"t:3abc3abc3abc", "null", "none", "t:3abc3abc3abc3abc", "t:3abc3abc3abc3abc3abc3abc3abc", "null", "none", "null", "null", "null", "null", "null", "null", "null"},
         /* j:true */ {"t:truetruetrue", "null", "none", "t:truetruetruetrue", "t:truetruetruetruetruetruetrue", "null", "none", "null", "null", "null", "null", "null", "null", "null"},
         /* j:false */ {"t:falsefalsefalse", "null", "none", "t:falsefalsefalsefalse", "t:falsefalsefalsefalsefalsefalsefalse", "null", "none", "null", "null", "null", "null", "null", "null", "null"},
         /* j:[1,2] */ {"t:[1,2][1,2][1,2]", "null", "none", "t:[1,2][1,2][1,2][1,2]", "t:[1,2][1,2][1,2][1,2][1,2][1,2][1,2]", "null", "none", "null", "null", "null", "null", "null", "null", "null"},
         /* j:{"a":1} */ {"t:{\"a\":1}{\"a\":1}{\"a\":1}", "null", "none", "t:{\"a\":1}{\"a\":1}{\"a\":1}{\"a\":1}", "t:{\"a\":1}{\"a\":1}{\"a\":1}{\"a\":1}{\"a\":1}{\"a\":1}{\"a\":1}", "null", "none", "null", "null", "null", "null", "null", "null", "null"},
         /* none */ {"n:0", "n:-0", "n:0", "n:0", "n:0", "null", "n:0", "null", "null", "null", "null", "null", "null", "null"},
         /* null */ {"n:0", "n:-0", "n:0", "n:0", "n:0", "null", "n:0", "null", "null", "null", "null", "null", "null", "null"},
     }},
    {"@div",
     {
         /* n:3 */ {"n:1", "n:-1.2", "null", "n:0.75", "n:0.4", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* n:-2.5 */ {"n:-0.833333", "n:1", "null", "n:-0.625", "n:-0.333333", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* n:0 */ {"n:0", "n:-0", "null", "n:0", "n:0", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* t:4 */ {"n:1.333333", "n:-1.6", "null", "n:1", "n:0.533333", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* t:7.5 */ {"n:2.5", "n:-3", "null", "n:1.875", "n:1", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* t:abc */ {"null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* t: */ {"n:0", "n:-0", "null", "n:0", "n:0", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* t:3abc */ {"null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* j:true */ {"null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* j:false */ {"null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* j:[1,2] */ {"null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* j:{"a":1} */ {"null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* none */ {"null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* null */ {"null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
     }},
    {"@mod",
     {
         /* n:3 */ {"n:0", "n:1", "null", "n:3", "n:3", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* n:-2.5 */ {"n:-2", "n:0", "null", "n:-2", "n:-2", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* n:0 */ {"n:0", "n:0", "null", "n:0", "n:0", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* t:4 */ {"n:1", "n:0", "null", "n:0", "n:4", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* t:7.5 */ {"n:1", "n:1", "null", "n:3", "n:0", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* t:abc */ {"null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* t: */ {"n:0", "n:0", "null", "n:0", "n:0", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* t:3abc */ {"null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* j:true */ {"null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* j:false */ {"null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* j:[1,2] */ {"null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* j:{"a":1} */ {"null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* none */ {"null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
         /* null */ {"null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null", "null"},
     }},
    {"@eq",
     {
         /* n:3 */ {"n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* n:-2.5 */ {"n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* n:0 */ {"n:0", "n:0", "n:1", "n:0", "n:0", "n:1", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* t:4 */ {"n:0", "n:0", "n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* t:7.5 */ {"n:0", "n:0", "n:0", "n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* t:abc */ {"n:0", "n:0", "n:1", "n:0", "n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* t: */ {"n:0", "n:0", "n:1", "n:0", "n:0", "n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* t:3abc */ {"n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* j:true */ {"n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* j:false */ {"n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:1", "n:0", "n:0", "n:0", "n:0"},
         /* j:[1,2] */ {"n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:1", "n:0", "n:0", "n:0"},
         /* j:{"a":1} */ {"n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:1", "n:0", "n:0"},
         /* none */ {"n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:1", "n:1"},
         /* null */ {"n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:1", "n:1"},
     }},
    {"@ne",
     {
         /* n:3 */ {"n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* n:-2.5 */ {"n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* n:0 */ {"n:1", "n:1", "n:0", "n:1", "n:1", "n:0", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* t:4 */ {"n:1", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* t:7.5 */ {"n:1", "n:1", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* t:abc */ {"n:1", "n:1", "n:0", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* t: */ {"n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* t:3abc */ {"n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* j:true */ {"n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* j:false */ {"n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1"},
         /* j:[1,2] */ {"n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1"},
         /* j:{"a":1} */ {"n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:0", "n:1", "n:1"},
         /* none */ {"n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:0", "n:0"},
         /* null */ {"n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:0", "n:0"},
     }},
    {"@lt",
     {
         /* n:3 */ {"n:0", "n:0", "n:0", "n:1", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* n:-2.5 */ {"n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* n:0 */ {"n:1", "n:0", "n:0", "n:1", "n:1", "n:0", "n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* t:4 */ {"n:0", "n:0", "n:0", "n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* t:7.5 */ {"n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* t:abc */ {"n:1", "n:0", "n:0", "n:1", "n:1", "n:0", "n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* t: */ {"n:1", "n:0", "n:0", "n:1", "n:1", "n:0", "n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* t:3abc */ {"n:0", "n:0", "n:0", "n:1", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* j:true */ {"n:1", "n:0", "n:0", "n:1", "n:1", "n:0", "n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* j:false */ {"n:1", "n:0", "n:0", "n:1", "n:1", "n:0", "n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* j:[1,2] */ {"n:1", "n:0", "n:0", "n:1", "n:1", "n:0", "n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* j:{"a":1} */ {"n:1", "n:0", "n:0", "n:1", "n:1", "n:0", "n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* none */ {"n:1", "n:0", "n:0", "n:1", "n:1", "n:0", "n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* null */ {"n:1", "n:0", "n:0", "n:1", "n:1", "n:0", "n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
     }},
    {"@gt",
     {
         /* n:3 */ {"n:0", "n:1", "n:1", "n:0", "n:0", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* n:-2.5 */ {"n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* n:0 */ {"n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* t:4 */ {"n:1", "n:1", "n:1", "n:0", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* t:7.5 */ {"n:1", "n:1", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* t:abc */ {"n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* t: */ {"n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* t:3abc */ {"n:0", "n:1", "n:1", "n:0", "n:0", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* j:true */ {"n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* j:false */ {"n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* j:[1,2] */ {"n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* j:{"a":1} */ {"n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* none */ {"n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* null */ {"n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
     }},
    {"@lte",
     {
         /* n:3 */ {"n:1", "n:0", "n:0", "n:1", "n:1", "n:0", "n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* n:-2.5 */ {"n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* n:0 */ {"n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* t:4 */ {"n:0", "n:0", "n:0", "n:1", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* t:7.5 */ {"n:0", "n:0", "n:0", "n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* t:abc */ {"n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* t: */ {"n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* t:3abc */ {"n:1", "n:0", "n:0", "n:1", "n:1", "n:0", "n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* j:true */ {"n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* j:false */ {"n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* j:[1,2] */ {"n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* j:{"a":1} */ {"n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* none */ {"n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* null */ {"n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
     }},
    {"@gte",
     {
         /* n:3 */ {"n:1", "n:1", "n:1", "n:0", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* n:-2.5 */ {"n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* n:0 */ {"n:0", "n:1", "n:1", "n:0", "n:0", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* t:4 */ {"n:1", "n:1", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* t:7.5 */ {"n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* t:abc */ {"n:0", "n:1", "n:1", "n:0", "n:0", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* t: */ {"n:0", "n:1", "n:1", "n:0", "n:0", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* t:3abc */ {"n:1", "n:1", "n:1", "n:0", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* j:true */ {"n:0", "n:1", "n:1", "n:0", "n:0", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* j:false */ {"n:0", "n:1", "n:1", "n:0", "n:0", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* j:[1,2] */ {"n:0", "n:1", "n:1", "n:0", "n:0", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* j:{"a":1} */ {"n:0", "n:1", "n:1", "n:0", "n:0", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* none */ {"n:0", "n:1", "n:1", "n:0", "n:0", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* null */ {"n:0", "n:1", "n:1", "n:0", "n:0", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
     }},
    {"@and",
     {
         /* n:3 */ {"n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:0", "n:0"},
         /* n:-2.5 */ {"n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:0", "n:0"},
         /* n:0 */ {"n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* t:4 */ {"n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:0", "n:0"},
         /* t:7.5 */ {"n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:0", "n:0"},
         /* t:abc */ {"n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:0", "n:0"},
         /* t: */ {"n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* t:3abc */ {"n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:0", "n:0"},
         /* j:true */ {"n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:0", "n:0"},
         /* j:false */ {"n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:0", "n:0"},
         /* j:[1,2] */ {"n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:0", "n:0"},
         /* j:{"a":1} */ {"n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:0", "n:0"},
         /* none */ {"n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
         /* null */ {"n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0", "n:0"},
     }},
    {"@or",
     {
         /* n:3 */ {"n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* n:-2.5 */ {"n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* n:0 */ {"n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:0", "n:0"},
         /* t:4 */ {"n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* t:7.5 */ {"n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* t:abc */ {"n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* t: */ {"n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:0", "n:0"},
         /* t:3abc */ {"n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* j:true */ {"n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* j:false */ {"n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* j:[1,2] */ {"n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* j:{"a":1} */ {"n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1", "n:1"},
         /* none */ {"n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:0", "n:0"},
         /* null */ {"n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:0", "n:1", "n:1", "n:1", "n:1", "n:1", "n:0", "n:0"},
     }},
};

// "@not" of each operand, in their order.
const std::vector<std::string> kNot = {"n:0", "n:0", "n:1", "n:0", "n:0", "n:0", "n:1", "n:0", "n:0", "n:0", "n:0", "n:0", "n:1", "n:1"};

// Adds to the built-in fixture what the operand tables need: operands wrapped in references, and a
// check of results that are handed over rather than autoreleased. The inherited member named table
// is the set of registered built-ins; some tests below use the same name for a loop variable of
// type OperatorTable, which hides the member inside that loop.
class PEOperandKindsTest : public BuiltinTest {
 protected:
  // A value standing for the operand, as a variable lent to a call does.
  PEValue* standingFor(const std::string& written) {
    PEValue* target = make(written);
    // A missing slot has no value that a reference could stand for, so it stays missing. The
    // "null" row and column therefore pass the same null pointer in both modes.
    if (target == nullptr) return nullptr;
    PEValue* reference = PEValue::create();
    // The operator gets a value of the reference kind and has to follow it to the target. A
    // shortcut that looked only at the kind of the outer value would miss that a number lies
    // behind it.
    reference->setReference(target);
    return reference;
  }

  // What `compute` gives over every pair of operands, as given and as stood
  // for, is the operation's result, held by the caller alone and owed nothing
  // by the autorelease set. A pair with a missing operand is left out when
  // `everyOperandThere`.
  void expectHandedOver(const OperatorTable& operation,
                        const std::function<PEValue*(std::vector<PEValue*>&)>& compute, bool everyOperandThere) {
    // Covers 14 by 14 pairs, each as given and as stood for, which makes 392 rounds per operation.
    // Where missing operands are left out, the 27 pairs that contain "null" drop away and 338
    // rounds remain.
    for (size_t row = 0; row < kOperands.size(); ++row) {
      for (size_t column = 0; column < kOperands.size(); ++column) {
        for (const bool stoodFor : {false, true}) {
          // The ampersand marks a reference in the failure text, as in @add(&n:3, &t:4), so a
          // failure that occurs only behind references can be told from one in the operation
          // itself.
          SCOPED_TRACE(std::string(operation.name) + "(" + (stoodFor ? "&" : "") + kOperands[row] + ", " +
                       (stoodFor ? "&" : "") + kOperands[column] + ")");
          // The vector type is spelled out in the first branch because a bare braced list cannot
          // be an operand of the conditional operator. Operands are made anew in each round, so no
          // computation sees a value that an earlier one has touched.
          std::vector<PEValue*> args =
              stoodFor ? std::vector<PEValue*>{standingFor(kOperands[row]), standingFor(kOperands[column])}
                       : makeAll({kOperands[row], kOperands[column]});
          // Operations that take their two operands directly are not called with a null pointer.
          // An operand already made for a skipped pair needs no release here, because the
          // autorelease set holds it until the drain after the loops.
          if (everyOperandThere && (args[0] == nullptr || args[1] == nullptr)) continue;
          PEValue* result = compute(args);
          // Compared as written text, so the sign of zero counts: -2.5 times 0 has to give "n:-0",
          // not "n:0". Quotients are written to six decimals, so -2.5 divided by 3 is expected as
          // -0.833333. The text has to be taken before the release below, after which the value
          // may be reused.
          EXPECT_EQ(describe(result), operation.results[row][column]);
          // A null result is a valid outcome, already compared as "null" above. There is no object
          // behind it whose ownership could be checked or released.
          if (result == nullptr) continue;
          // Exactly one reference, and it belongs to this loop. A higher count would keep the
          // value alive after the release below, and the leak check in TearDown would report it.
          EXPECT_EQ(result->getRefCount(), 1);
          // A value still waiting in the autorelease set would be released once more by the drain,
          // after its only reference has already been given up here. This is where handed-over
          // results differ from those of call, which expects one pending autorelease on each
          // result.
          EXPECT_FALSE(PEObject::isAutoreleasePending(result));
          // Gives up the reference that came with the result. The drain does not do this, since
          // the set knows nothing of the value.
          result->release();
        }
      }
    }
    // Results are gone by now; this frees the operands and references made in the loops, so that
    // those of one operation do not pile up on top of the next one's.
    PEObject::drainAutoreleasePool();
  }
};

// Goes through the ordinary functions with plain operands, the base that the other tests compare
// against by using the same tables. Comparisons by size read an operand as its leading number, and
// as 0 if it has none: "3abc" counts as 3, while "abc", true, a list and the empty value count as
// 0. So -2.5 is less than each of those, and 0 is both at most and at least each of them except
// "3abc".
TEST_F(PEOperandKindsTest, EveryOperatorOverEveryKindOfOperand) {
  for (const OperatorTable& table : kTables) {
    // The shape is asserted before anything is indexed: a missing row or cell would otherwise be
    // read beyond the end of its vector. The other tests index the tables by the same fourteen
    // positions and rely on this shape.
    ASSERT_EQ(table.results.size(), kOperands.size()) << table.name;
    for (size_t row = 0; row < kOperands.size(); ++row) {
      ASSERT_EQ(table.results[row].size(), kOperands.size()) << table.name;
      // Equality is stricter than the comparisons by size. 0 equals "abc" and the empty text, and
      // 3 equals "3abc", but "abc" does not equal the empty text, and the empty value equals only
      // itself and a missing slot. So the empty value is at most 0 and at least 0 without being
      // equal to it.
      for (size_t column = 0; column < kOperands.size(); ++column) {
        // A list with one case, so that each cell gets its own trace line. Besides the result this
        // checks that both operands read the same after the call as before, and, through call,
        // that a result has one reference and one pending autorelease.
        expectResults({{table.name, {kOperands[row], kOperands[column]}, table.results[row][column]}});
      }
    }
    // Each cell leaves its operands and its result in the autorelease set. Draining per table
    // keeps the set to the values of 196 calls instead of letting it grow over all the operators.
    PEObject::drainAutoreleasePool();
  }
}

// The same tables serve here, since an operand behind a reference must behave like the operand
// itself. For instance, @sub of references to [1,2] and [1,2] still gives an empty list, and @add
// of references to "4" and 3 still gives the number 7.
TEST_F(PEOperandKindsTest, OperandsReadThroughAValueStandingForThemGiveTheSame) {
  for (const OperatorTable& table : kTables) {
    for (size_t row = 0; row < kOperands.size(); ++row) {
      for (size_t column = 0; column < kOperands.size(); ++column) {
        SCOPED_TRACE(std::string(table.name) + "(&" + kOperands[row] + ", &" + kOperands[column] + ")");
        // Uses call directly because the operands are references built in code, which the written
        // cases of expectResults do not provide. The result still belongs to the autorelease set
        // and is freed by the drain below.
        EXPECT_EQ(describe(call(table.name, {standingFor(kOperands[row]), standingFor(kOperands[column])})),
                  table.results[row][column]);
      }
    }
    PEObject::drainAutoreleasePool();
  }
}

// Only 0, the empty text, the empty value and a missing slot count as untrue, so these four give 1
// and the rest give 0. That includes j:false, which counts as true here just as it does in the
// @and and @or tables. "abc" also counts as true, although comparisons by size read it as 0.
TEST_F(PEOperandKindsTest, NotOfEveryKindOfOperand) {
  // kNot is a separate list with no column structure, so its length has to be checked before it is
  // indexed by operand.
  ASSERT_EQ(kNot.size(), kOperands.size());
  for (size_t i = 0; i < kOperands.size(); ++i) {
    expectResults({{"@not", {kOperands[i]}, kNot[i]}});
    SCOPED_TRACE("@not(&" + kOperands[i] + ")");
    // The traced line above names the reference form; expectResults has already traced and checked
    // the plain form of the same operand.
    EXPECT_EQ(describe(call("@not", {standingFor(kOperands[i])})), kNot[i]);
  }
}

// An argument list that is too short has to read like one with an empty value in the open place.
// So @add of 3 alone gives 3, @sub of 3 alone gives 3, @mult of 3 alone gives 0 and @div of 3
// alone gives null, each taken from the "none" column.
TEST_F(PEOperandKindsTest, AnOperatorGivenOneOperandReadsTheOtherAsEmpty) {
  for (const OperatorTable& table : kTables) {
    // "none" is the second-to-last operand: what a missing slot reads as.
    const size_t none = kOperands.size() - 2;
    for (size_t row = 0; row < kOperands.size(); ++row) {
      SCOPED_TRACE(std::string(table.name) + "(" + kOperands[row] + ")");
      // Here the vector itself has one element, unlike the "null" operand, where the slot exists
      // and holds a null pointer. An operator therefore has to look at the number of arguments
      // before it reads the second.
      EXPECT_EQ(run(table.name, {kOperands[row]}), table.results[row][none]);
    }
    SCOPED_TRACE(std::string(table.name) + "()");
    // Both operands are missing, so the cell where the "none" row and column meet applies: the
    // empty text for @add, null for @sub, and 1 for @eq.
    EXPECT_EQ(run(table.name, {}), table.results[none][none]);
    PEObject::drainAutoreleasePool();
  }
}

// A fused plan calls an operator's second function where it has one, which
// hands its result over instead of autoreleasing it: the same result, over
// every operand as given and as stood for, held by the caller alone and owed
// nothing by the autorelease set.
TEST_F(PEOperandKindsTest, TheFunctionAPlanCallsGivesTheSameResultHandedOver) {
  // A copy, because kTables is constant and one more operation is added to the end.
  std::vector<OperatorTable> tables = kTables;
  // "@not" as a table of one column: its second operand is never read.
  OperatorTable negation{"@not", {}};
  // Each result of @not is repeated over a whole row, fourteen times, so expectHandedOver can use
  // its usual row and column. The function is given a second operand too, and a result that
  // changed with it would differ from its row.
  for (const std::string& result : kNot) negation.results.push_back(std::vector<std::string>(kOperands.size(), result));
  tables.push_back(negation);
  for (const OperatorTable& operation : tables) {
    // Two lookups in sequence: the registered entry leads to its plain function pointer, and that
    // pointer leads to the function that hands its result over. The member table is meant here,
    // which is why the loop variable has another name.
    const PEBuiltinFunction::Pointer handing =
        PEArgumentReadingBuiltins::findHanding(PEArgumentReadingBuiltins::findFusable(table[operation.name]));
    // Stops the test, as the pointer is called right afterwards. A null here means that the
    // operator has no handing function under the pointer that was registered for it.
    ASSERT_NE(handing, nullptr) << operation.name;
    // The final false keeps missing operands in, so this function has to cope with null slots just
    // like the ordinary one. Processor and frame are passed as null, as the fixture does for
    // ordinary calls.
    expectHandedOver(
        operation,
        [&](std::vector<PEValue*>& args) { return handing(nullptr, operation.name, args, nullptr); }, false);
  }
}

// An operator of two operands has a third function, which a plan of
// operators computes with from its leaves as they lie: the same result as the
// handing one, over every operand there as given and as stood for, held by
// the caller alone and owed nothing by the autorelease set.
TEST_F(PEOperandKindsTest, TheFunctionOfTwoOperandsGivesTheSameResultHandedOver) {
  // Goes over kTables alone, without the added @not, because a function of two operands exists
  // only for operators that take two.
  for (const OperatorTable& operation : kTables) {
    // Found from the same registered pointer as the handing function, but called with two values
    // instead of an argument vector, a name, a processor and a frame. That leaves it no way to see
    // a shorter argument list.
    const PEArgumentReadingBuiltins::Operands operands =
        PEArgumentReadingBuiltins::findOperands(PEArgumentReadingBuiltins::findFusable(table[operation.name]));
    // The lambda below copies this pointer and calls it in each round, so a missing function has
    // to end the test before that.
    ASSERT_NE(operands, nullptr) << operation.name;
    // A plan's leaves always give a value.
    expectHandedOver(
        operation, [operands](std::vector<PEValue*>& args) { return operands(args[0], args[1]); }, true);
  }
}

// Operators without such a function, and any entry that is no noted
// function (a probe), have none: a plan calls them the ordinary way.
TEST_F(PEOperandKindsTest, OnlyNotedOperatorsHandTheirResultsOver) {
  // These names are registered and can be found, yet they have neither of the two extra functions.
  // If one of them gains such a function, it has to move out of this list and needs a table of
  // expected results above.
  for (const char* name : {"@cat", "@min", "@round", "@sqrt", "@bitwiseAnd"}) {
    SCOPED_TRACE(name);
    const PEBuiltinFunction::Pointer fusable = PEArgumentReadingBuiltins::findFusable(table[name]);
    // Shows that the pointer itself was found. Without this, the two null results below could just
    // as well come from a failed first lookup.
    EXPECT_NE(fusable, nullptr);
    EXPECT_EQ(PEArgumentReadingBuiltins::findHanding(fusable), nullptr);
    EXPECT_EQ(PEArgumentReadingBuiltins::findOperands(fusable), nullptr);
  }
  // An operator of one operand hands its result over but has no function of
  // two.
  EXPECT_EQ(PEArgumentReadingBuiltins::findOperands(PEArgumentReadingBuiltins::findFusable(table["@not"])), nullptr);
  // An entry that was never registered with the built-ins. It is only looked up here and never
  // called, so its body does not matter beyond having the right signature.
  const PEBuiltinFunction probe = [](PEProcessor*, const std::string&, std::vector<PEValue*>&,
                                     PEProcessorStackState*) -> PEValue* { return nullptr; };
  // Whatever findFusable gives for the probe, the lookups that follow have to accept it and answer
  // null, since that answer is what sends a plan to the ordinary call.
  EXPECT_EQ(PEArgumentReadingBuiltins::findHanding(PEArgumentReadingBuiltins::findFusable(probe)), nullptr);
  EXPECT_EQ(PEArgumentReadingBuiltins::findOperands(PEArgumentReadingBuiltins::findFusable(probe)), nullptr);
}

}  // namespace
