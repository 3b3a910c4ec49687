// The server's view of the child's shared works, as "/api/v1/works/mine"
// answers it: an object with "last_updated" and an array "projects" of
// objects whose members are all texts ("id", "view", "like", "liked",
// "remix", "sharedProjectId", "review_status", "review_reason",
// "project_token"). Merging it updates the local projects it names.
//
// A failed request hands over the server's error body, so a body may be
// anything: only an object with an array "projects" and with texts where
// texts belong is merged; every other body changes nothing.
#pragma once

#include <map>
#include <string>
#include <vector>

class PEProjectRef;

class OwnWorksStatus {
 public:
  // A withdrawn work: the share is gone on the server.
  static constexpr int kReviewWithdrawn = 5;
  // The work may not be shared again.
  static constexpr int kReasonShareDisabled = 6;

  struct Outcome {
    // False: the body changed nothing ("not modified").
    bool modified = false;
    // The length of "projects".
    int listed = 0;
    // The reply's "last_updated", sent with the next request.
    bool hasLastUpdated = false;
    std::string lastUpdated;
    // The tracked projects the reply updated, each once, in reply order.
    std::vector<PEProjectRef*> updated;
  };

  // Applies the body to the tracked projects (by project id); elements
  // without a text "id", or naming a project not tracked, are skipped.
  static Outcome merge(const std::string& body, const std::map<int, PEProjectRef*>& tracked);
};
