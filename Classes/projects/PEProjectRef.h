// A handle on one project of a project list: its id, names, the list it
// belongs to and the metadata that the list files carry. It holds no program
// content; the editor reads that from the project's folder.
//
// Created with `create` on the main thread only: the reference count is not
// atomic and the handle goes into the main thread's per-frame pool. Workers
// use `createOwned` and hand the handle over with their completion.
#pragma once

#include <picojson.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/base/Ref.h"
#include "settings/SelectorInfo.h"

class PEProjectRef : public engine::Ref {
 public:
  // Autoreleased; the name is kept under the current language's code.
  static PEProjectRef* create(int id, const std::string& name);
  // For worker threads, whose handles the main thread's pool must never see:
  // the caller owns the one reference. The name is kept under `lang`.
  static PEProjectRef* createOwned(int id, const std::string& name, const std::string& lang);

  // The name in that language; the empty language is the current one. A missing
  // name is created empty.
  const std::string& getName(const std::string& lang);
  void setName(const std::string& name, const std::string& lang);
  // Every language's name: language code to text.
  picojson::value getNamesJson() const;
  picojson::value getNames() const { return getNamesJson(); }

  // Records the project's list; a COLLABORATION list also marks the project.
  // Null leaves the list and the mark as they are. The handle keeps its own
  // copy of the list's record: the service rebuilds its records when the
  // configuration changes, and some lists are made up on the spot.
  void setSelector(const SelectorInfo* info);
  void setSelectorInfo(const SelectorInfo& info) { setSelector(&info); }
  // The list's record; an empty one when the handle has none.
  const SelectorInfo& getSelectorInfo() const;
  // Empty when the handle has no list.
  const std::string& getSelectorName() const;
  void setReturnSelectorName(const std::string& name) { returnSelectorName = name; }
  // The list to return to when the editor closes: the one set, else its own.
  const std::string& getReturnSelectorName() const;

  // The server work id: the id of a server work, else the shared work's id.
  int getServerId() const;
  // The server id when there is one, else the local id.
  int getServerOrLocalId() const;
  int getCurrentProjectId() const { return getServerOrLocalId(); }
  // "/contents/" + list name + "/" + id.
  std::string getContentsPath() const;
  std::string getContentUrlPath() const { return getContentsPath(); }

  // The label of the review state on the project's tile; empty for a
  // project never shared nor entered in a contest.
  std::string getReviewStatusText() const;
  bool hasContestBarcode() const { return !contestBarcode.empty(); }
  bool isReviewRejected() const { return reviewStatus == 2; }
  bool isReviewHeld() const { return reviewStatus == 4; }
  bool isShared() const { return reviewStatus != 5 && reviewStatus != -1; }
  bool hasReviewStatus() const { return reviewStatus != -1; }
  bool canUpdateShare() const;
  // Within the window, both bounds included; no window is always. A now of
  // 0 is the current time.
  bool isAvailableAt(int64_t now) const;
  bool isAssignment() const { return !assignmentId.empty(); }
  bool canTurnIn() const;
  bool isTurnedIn() const;
  bool isReturned() const;
  // An unlocked copy of a lesson template in the own works, whose palette and
  // hints the editor still adjusts for the lesson.
  bool isTemplateCopy() const;
  bool shouldAdjustShowBlocks() const { return isTemplateCopy(); }

  int id = 0;
  // The project it was copied from; 0 when none.
  int originalProjectId = 0;
  // Language code to name.
  std::map<std::string, std::string> names;
  std::string author;
  std::string authorInfo;
  // The author's user token.
  std::string reportToken;
  std::string projectToken;
  // The id of the project's shared work on the server; 0 when not shared.
  int sharedProjectId = 0;
  int star = 0;
  int lesson = 0;
  // Blocks of the visible event scripts, counted by the own-works list on
  // first use; 0 when not counted yet.
  int blockCount = 0;
  bool editable = false;
  // The configuration has an own works list, so copies have a home.
  bool canRemix = false;
  bool restorable = false;
  // A copy made only to be tried: leaving the editor without saving removes
  // it; saving clears the mark.
  bool discardIfUnsaved = false;
  bool hasSavedata = false;
  // Created new; the first save clears it.
  bool isNew = false;
  bool lock = false;
  // A work the server lists as hidden: leaving it returns to the home scene.
  bool hidden = false;
  // -1 when the entry has none.
  int index = -1;
  // Unix seconds; both 0 means always available.
  int64_t startAt = 0;
  int64_t endAt = 0;
  int viewCount = 0;
  int likeCount = 0;
  bool liked = false;
  int remixCount = 0;
  int parentProjectId = 0;
  // -1 when unknown.
  int reviewStatus = -1;
  int reviewReason = -1;
  bool allowRemix = false;
  bool disableAllowRemix = false;
  bool disableShare = false;
  bool allowPeel = false;
  std::string contestBarcode;
  bool hasTeacherEdited = false;
  bool recommended = false;
  std::string badge;
  std::string bgm;
  std::string assignmentId;
  std::string submissionId;
  std::string submissionState;
  std::string submissionUrl;
  // The second step of an upload started; a failed completion rolls back.
  bool uploadPending = false;
  // The list the project belongs to; none until set.
  std::optional<SelectorInfo> selector;
  // The list to return to when the project closes; empty means its own list.
  std::string returnSelectorName;
  bool collaboration = false;
  // The project service can restore the project's original files.
  bool canRestore = false;

 private:
  PEProjectRef(int projectId, const std::string& name, const std::string& lang);
};
