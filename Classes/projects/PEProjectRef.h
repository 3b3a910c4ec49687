// A handle on one project of a project list: its id, names and the list
// metadata that the list files carry.
//
// Stand-in for the operations on one project (copies, backups, sharing): the
// fields and the naming and selector operations are the real ones.
#pragma once

#include <picojson.h>

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "settings/SelectorInfo.h"

class PEProjectRef : public engine::Ref {
 public:
  // Autoreleased; the name is the project's name in the current language.
  static PEProjectRef* create(int id, const std::string& name);

  // The name in that language; the empty language is the current one. A missing
  // name is created empty.
  const std::string& getName(const std::string& lang);
  void setName(const std::string& name, const std::string& lang);
  // Every language's name: language code to text.
  picojson::value getNames() const;

  // Records the project's list; a COLLABORATION list also marks the project.
  void setSelectorInfo(const SelectorInfo& selector);
  const SelectorInfo& getSelectorInfo() const { return _selector; }
  std::string getSelectorName() const { return _selector.name; }

  // "/contents/" + selector name + "/" + id.
  std::string getContentUrlPath() const;
  // The server work id when there is one, else the local id.
  int getCurrentProjectId() const { return sharedProjectId != 0 ? sharedProjectId : id; }
  // An unlocked copy of a lesson template in the own works, whose palette and
  // hints the editor still adjusts for the lesson.
  bool shouldAdjustShowBlocks() const;

  int id = 0;
  // The project it was copied from; 0 when none.
  int originalProjectId = 0;
  // The id of the project's shared work on the server; 0 when not shared.
  int sharedProjectId = 0;
  int star = 0;
  std::string author;
  std::string author_info;
  int lesson = 0;
  // Blocks of the visible event scripts, counted by the own-works list on
  // first use; 0 when not counted yet.
  int blockCount = 0;
  int view = 0;
  int like = 0;
  bool liked = false;
  int remix = 0;
  int parent_project_id = 0;
  int index = 0;
  bool lock = false;
  // Unix seconds; both 0 means always available.
  int64_t start_at = 0;
  int64_t end_at = 0;
  bool disableAllowRemix = false;
  bool recommended = false;
  bool allowRemix = true;
  bool disableShare = false;
  bool allowPeel = false;
  std::string contestBarcode;
  // -1 when unknown.
  int review_status = -1;
  int review_reason = -1;
  bool hasTeacherEdited = false;
  std::string project_token;
  std::string report_token;
  bool collaboration = false;
  std::string assignmentId;
  std::string submissionId;
  std::string submissionState;
  std::string submissionUrl;
  std::string badge;
  std::string bgm;
  bool editable = false;
  bool copyable = false;
  bool restorable = false;
  bool hasSavedata = false;
  // Created new; the first save clears it.
  bool isNew = false;
  // A work the server lists as hidden: leaving it returns to the home scene.
  bool hidden = false;
  // The list to return to when the project closes; empty means its own list.
  std::string returnSelectorName;
  // The project service can restore the project's original files.
  bool canRestore = false;

 private:
  PEProjectRef(int projectId, const std::string& name);

  std::map<std::string, std::string> _names;
  SelectorInfo _selector;
};
