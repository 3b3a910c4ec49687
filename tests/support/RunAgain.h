// The test process's own executable run again, in a process of its own, for
// the tests a filter names (disabled ones included), as a second start of the
// application on the folders the first one left.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace halcytest {

// Runs the tests `filter` names in a new process of this executable with this
// process's environment, less the variables starting with `dropPrefix` (when
// not empty), plus `extra` ("NAME=value" each); its exit status, -1 when it
// did not exit.
inline int runTestsAgain(const std::string& filter, const std::vector<std::string>& extra,
                         const std::string& dropPrefix = "") {
  std::vector<std::string> arguments = {"/proc/self/exe", "--gtest_also_run_disabled_tests",
                                        "--gtest_filter=" + filter};
  std::vector<std::string> variables;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string variable = *e;
    if (dropPrefix.empty() || variable.rfind(dropPrefix, 0) != 0) variables.push_back(variable);
  }
  variables.insert(variables.end(), extra.begin(), extra.end());
  std::vector<char*> argv, envp;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace halcytest
