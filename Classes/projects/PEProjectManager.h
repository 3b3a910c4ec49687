// The projects of the local database.
//
// Stand-in: only the id ranges that project literals need; the projects code
// replaces it. Own projects have ids between 20000000 and 30000000, shared works
// ids above 30000000.
#pragma once

class PEProjectManager {
 public:
  static bool isMyProjectId(int id) { return id > 20000000 && id < 30000000; }
  static bool isSharedWorkId(int id) { return id > 30000000; }
};
