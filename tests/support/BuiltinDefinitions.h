// Definitions of built-in calls for test programs, as include files hold them.
#pragma once

#include <string>

namespace halcytest {

// A definition of the built-in with that many value inputs: a reporter when
// `function`, else a statement.
inline std::string builtinDefinition(const std::string& name, int inputs, bool function) {
  std::string entry = R"({"attributes":{"blockType":")" + std::string(function ? "defineFunction" : "defineAction") +
                      R"(","definitionId":")" + name + R"(","group":"Device"},"input":[{"type":"inLabel","value":")" +
                      name.substr(1) + "\"}";
  for (int i = 0; i < inputs; ++i) {
    entry += R"(,{"type":"inValue","value":"a)" + std::to_string(i) + R"(","default":""})";
  }
  return entry + "]}";
}

}  // namespace halcytest
