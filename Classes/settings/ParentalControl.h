// The limits a parent set for this device on the server, as the last verified
// record gave them. Held in memory only: every start begins without one.
#pragma once

#include <cstdint>
#include <string>

struct ParentalControl {
  // A verified record is applied.
  bool isSet = false;
  // Daily play-time limit in seconds; -1 when not imposed.
  int32_t timeOverInSec = -1;
  // 0 or 1; -1 when not imposed.
  int32_t allowSharing = -1;
  int32_t allowTieUp = -1;
  // The lesson level imposed on the user; -1 when not imposed.
  int32_t level = -1;
  bool allowChangeFont = false;
  // The application id imposed on the user; empty when not imposed.
  std::string appId;
  // The device group the limits belong to, as the settings menu shows it.
  std::string name;

  bool operator==(const ParentalControl& other) const = default;
};
