// Kill trials: the real executable started on a profile of a player and a few
// works (one of many blocks and pictures), a saving action driven through its
// window, the process killed with SIGKILL at a seeded moment inside the
// action, then the files checked and the executable started again on the same
// folders. Each action first runs once to its end on a copy of the same
// profile: that run gives the new content a file may hold and the moments at
// which the action writes, and the kills fall at those moments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/kill/DataState.h"

namespace killtest {

struct TrialResult {
  std::string action;
  uint64_t seed = 0;
  // From the click that begins the action to the kill.
  int killedAfterMs = 0;
  // The files the action changed before the kill came.
  int changesBeforeKill = 0;
  // What was lost or damaged (leftovers included, which are no loss).
  std::vector<Finding> findings;
  // A driving step that did not work: the trial tells nothing.
  std::string harnessFault;
  // The start on what the kill left, and opening every touched work, failed.
  std::string startFault;

  bool lostSomething() const;
  // One line for the log: "kill-trial action=... seed=... ...".
  std::string line() const;
};

class KillTrials {
 public:
  // Every action the trials know, in their order.
  static const std::vector<std::string>& actions();

  // Builds the profile once, on a display of its own, below the folder.
  explicit KillTrials(const std::string& scratch);
  ~KillTrials();
  KillTrials(const KillTrials&) = delete;
  KillTrials& operator=(const KillTrials&) = delete;

  // Why the display or the profile could not be made; empty when they were.
  const std::string& setupFault() const;

  // The action run to its end on a fresh copy of the profile; empty when it
  // did, else what went wrong. Needed once before any kill of the action.
  std::string reference(const std::string& action);
  // The action on a fresh copy of the profile, killed at a moment the seed
  // picks among those its reference run wrote at.
  TrialResult kill(const std::string& action, uint64_t seed);

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace killtest
