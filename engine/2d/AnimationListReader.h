// Reads an animation property list, already turned into values, into plain
// records: the sheets to load, the layout, and each animation's entries by
// sprite-frame name. The list comes from outside, so a value of the wrong
// kind is never read as the kind it does not hold: a description or entry
// lacking what it needs is left out, a list whose properties lack theirs
// gives no animation at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace engine {

class AnimationListReader {
 public:
  struct Entry {
    std::string spriteFrame;
    float delayUnits = 1.0f;
    ValueMap userInfo;
  };

  struct Description {
    std::string name;
    std::vector<Entry> entries;
    float delayPerUnit = 0.0f;
    uint32_t loops = 1;
    bool restoreOriginalFrame = false;
  };

  struct Contents {
    // False when the list has no animations, or properties without a format or sheets.
    bool readable = false;
    int format = 1;
    std::vector<std::string> spriteSheets;
    // Only for formats 1 and 2.
    std::vector<Description> animations;
  };

  static Contents read(const ValueMap& dictionary);
  // Frame names and one delay; every entry lasts one unit.
  static std::vector<Description> readFormat1(const ValueMap& animations);
  // Entries with their own units and notifications, loops and the restore flag.
  static std::vector<Description> readFormat2(const ValueMap& animations);
};

}  // namespace engine
