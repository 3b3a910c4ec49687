// Child processes started with exactly the environment a test gives them.
#pragma once

#include <spawn.h>

#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace halcytest {

// Starts the command with exactly that environment (and the file actions,
// when given); its id, or -1.
inline pid_t spawnProcess(std::vector<std::string> command, std::vector<std::string> environment,
                          const posix_spawn_file_actions_t* actions = nullptr) {
  std::vector<char*> argv;
  for (std::string& a : command) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& v : environment) envp.push_back(v.data());
  envp.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], actions, nullptr, argv.data(), envp.data()) != 0) return -1;
  return child;
}

// This process's environment without the variables named by the test.
inline std::vector<std::string> environmentWithout(const std::function<bool(const std::string&)>& dropped) {
  std::vector<std::string> kept;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (!dropped(entry.substr(0, entry.find('=')))) kept.push_back(entry);
  }
  return kept;
}

}  // namespace halcytest
