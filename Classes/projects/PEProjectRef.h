// A handle on a project of the local database.
//
// Stand-in: the id, the shared work id and the names that project literals
// need; the projects code replaces it.
#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"

class PEProjectRef : public engine::Ref {
 public:
  // Autoreleased; the name is the project's name in the current language.
  static PEProjectRef* create(int id, const std::string& name);

  // The name in that language; the empty language is the current one. A missing
  // name is created empty.
  const std::string& getName(const std::string& lang);

  // The project's local id.
  int id = 0;
  // The id of the project's shared work on the server; 0 when not shared.
  int sharedProjectId = 0;

 private:
  PEProjectRef(int projectId, const std::string& name);

  std::map<std::string, std::string> _names;
};
