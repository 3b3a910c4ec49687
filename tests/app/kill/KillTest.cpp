// A kill at any moment of a save loses nothing: the real executable, driven
// through its window on a display of its own, killed with SIGKILL at a seeded
// moment while it saves, and started again on the same folders. Every file is
// its old or its new content, every listed work is whole and opens, and the
// start and the player still work.
//
// Each test runs its actions' reference run and a seeded kill or two of each.
// HALCY_KILL_TRIALS (kills per action), HALCY_KILL_SEED (the first seed) and
// HALCY_KILL_ACTIONS (a comma-separated choice of this test's actions) make
// the same tests run many more (tools/kill-test.sh); every trial prints one
// line beginning with "kill-trial".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/kill/KillTrials.h"
#include "support/TestEnvironment.h"

namespace {

long fromEnvironment(const char* name, long otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtol(value, nullptr, 10) : otherwise;
}

// The test's actions the environment keeps (all of them without a choice).
std::vector<std::string> chosen(const std::vector<std::string>& actions) {
  const char* named = std::getenv("HALCY_KILL_ACTIONS");
  if (named == nullptr || *named == '\0') return actions;
  std::vector<std::string> kept;
  std::stringstream list(named);
  for (std::string name; std::getline(list, name, ',');) {
    for (const std::string& action : actions) {
      if (action == name) kept.push_back(action);
    }
  }
  return kept;
}

// Each action with its kills (HALCY_KILL_TRIALS, when set, for every action).
void runTrials(const std::vector<std::pair<std::string, long>>& actions) {
  std::vector<std::string> names;
  for (const auto& [name, kills] : actions) names.push_back(name);
  const std::vector<std::string> kept = chosen(names);
  if (kept.empty()) return;
  killtest::KillTrials trials(halcytest::makeTemporaryFolder("kill"));
  ASSERT_EQ(trials.setupFault(), "") << "the profile could not be made";
  const long firstSeed = fromEnvironment("HALCY_KILL_SEED", 1);
  for (const auto& [action, ownKills] : actions) {
    if (std::find(kept.begin(), kept.end(), action) == kept.end()) continue;
    const long kills = fromEnvironment("HALCY_KILL_TRIALS", ownKills);
    const std::string reference = trials.reference(action);
    ASSERT_EQ(reference, "") << action << " does not run to its end";
    for (long i = 0; i < kills; ++i) {
      const uint64_t seed = static_cast<uint64_t>(firstSeed + i) * 1000003u + std::hash<std::string>{}(action) % 1000;
      const killtest::TrialResult result = trials.kill(action, seed);
      std::cout << result.line() << std::endl;
      EXPECT_EQ(result.harnessFault, "") << action << " seed " << seed;
      EXPECT_EQ(result.startFault, "") << action << " seed " << seed;
      EXPECT_FALSE(result.lostSomething()) << "lost: " << result.line();
    }
  }
}

// A copy and a removal write many files, each a place to be killed at: two
// kills each.
TEST(KillTest, MyStuffOperationsLoseNothing) { runTrials({{"rename", 1}, {"remix", 2}, {"remove", 2}}); }

TEST(KillTest, EditorSavesLoseNothing) { runTrials({{"leave-editor", 1}, {"pose", 1}}); }

TEST(KillTest, SettingsAndPlayersLoseNothing) { runTrials({{"settings", 1}, {"limits", 1}, {"new-player", 1}}); }

}  // namespace
