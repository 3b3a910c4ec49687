// Program text for the tests of loops and conditions: calls, blocks with a
// condition and a body, and the operators their conditions use.
#pragma once

#include <string>

namespace interpretertest {

// The operators the conditions use.
inline const std::string kConditionOperators = R"json(
{"attributes":{"blockType":"defineFunction","definitionId":"@add","group":"Operator"},"input":[{"type":"inValue","value":"a"},{"type":"inLabel","value":"+"},{"type":"inValue","value":"b"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@mod","group":"Operator"},"input":[{"type":"inValue","value":"a"},{"type":"inLabel","value":"mod"},{"type":"inValue","value":"b"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@eq","group":"Operator"},"input":[{"type":"inValue","value":"a"},{"type":"inLabel","value":"="},{"type":"inValue","value":"b"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@lt","group":"Operator"},"input":[{"type":"inValue","value":"a"},{"type":"inLabel","value":"<"},{"type":"inValue","value":"b"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@not","group":"Operator"},"input":[{"type":"inLabel","value":"not"},{"type":"inValue","value":"a"}]}
)json";

inline std::string call(const std::string& name, const std::string& args) {
  return R"({"call":")" + name + R"(","callArgs":[)" + args + "]}";
}

// A block with a condition (or a count) and a body, and an else chain when
// one is given.
inline std::string control(const std::string& name, const std::string& condition, const std::string& body,
                           const std::string& otherwise = "") {
  return R"({"call":")" + name + R"(","callArgs":[)" + condition + R"(],"children":[)" + body + "]" +
         (otherwise.empty() ? "" : R"(,"else":[)" + otherwise + "]") + "}";
}

// Whether "$i" divides by the number.
inline std::string divides(const std::string& by) {
  return call("@eq", call("@mod", R"("$i",")" + by + "\"") + R"(,"0")");
}

}  // namespace interpretertest
