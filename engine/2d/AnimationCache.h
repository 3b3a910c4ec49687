// The process-wide store of named frame animations, filled one by one or
// from animation property lists. A list names sprite sheets to load and
// describes each animation by sprite-frame names and timings, in one of two
// layouts: format 1 (frame names and one delay) and format 2 (entries with
// their own units and notifications, loops and the restore flag).
#pragma once

#include <string>
#include <unordered_map>

#include "engine/2d/AnimationListReader.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace engine {

class Animation;

class AnimationCache : public Ref {
 public:
  // Made on first use; kept until destroyInstance, which the director's reset calls.
  static AnimationCache* getInstance();
  static void destroyInstance();

  ~AnimationCache() override;

  bool init() { return true; }

  // Replaces (and releases) an animation stored under the same name.
  void addAnimation(Animation* animation, const std::string& name);
  void removeAnimation(const std::string& name);
  // Shared, not copied; null for a name never added.
  Animation* getAnimation(const std::string& name) const;

  void addAnimationsWithFile(const std::string& plist);
  // Sheet names are resolved next to plist.
  void addAnimationsWithDictionary(const ValueMap& dictionary, const std::string& plist);

 private:
  AnimationCache() = default;

  // Each takes the "animations" dictionary. Descriptions whose keys are
  // missing or of the wrong kind are skipped.
  void parseFormat1(const ValueMap& animations);
  void parseFormat2(const ValueMap& animations);
  // Adds the animation of the entries whose frames the sprite frame cache
  // knows; one with none of them only when keepEmpty.
  void addDescribed(const AnimationListReader::Description& description, bool keepEmpty);

  std::unordered_map<std::string, Animation*> _animations;  // each retained
};

}  // namespace engine
