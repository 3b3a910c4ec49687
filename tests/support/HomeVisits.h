// The home menu opens the tutorial on a child's first visit and the
// recommendations on later ones when the child wants them. Tests that need
// the plain menu mark the child as one who has been there before and asked
// the recommendations to stay closed.
#pragma once

#include "online/PEUser.h"

namespace halcytest {

inline void markHomeVisited(PEUser* user) {
  if (user == nullptr) return;
  if (user->getHomeAccessCount() < 1) user->addHomeAccessCount(1);
  user->setAutoPopupRecommend(false);
}

}  // namespace halcytest
