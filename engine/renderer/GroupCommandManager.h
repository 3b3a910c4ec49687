#pragma once

#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Renderer;

// Hands out render-queue ids to group commands. Queues are never destroyed;
// ids given back are handed out again, last returned first.
class GroupCommandManager : public Ref {
 public:
  explicit GroupCommandManager(Renderer* renderer);

  // Marks the main queue 0 in use; kept for completeness, the renderer does
  // not need it because new ids start at 1.
  bool init();
  int acquireGroupId();
  void releaseGroupId(int groupId);

 private:
  Renderer* _renderer;
  std::unordered_map<int, bool> _groupMapping;
  std::vector<int> _unusedIds;
};

}  // namespace engine
