// A note or drum that must be rendered before a run: the instrument or drum
// name, the note (-1 for a drum) and its length in seconds (0 for a drum).
#pragma once

#include <string>

struct PENoteRequest {
  std::string name;
  float note = -1;
  float seconds = 0;

  bool operator==(const PENoteRequest& other) const {
    return name == other.name && note == other.note && seconds == other.seconds;
  }
};
