#include "projects/PEProjectRef.h"

namespace {

// The stand-in knows one language only, the current one.
const std::string kCurrentLanguage;

}  // namespace

PEProjectRef* PEProjectRef::create(int id, const std::string& name) {
  PEProjectRef* project = new PEProjectRef(id, name);
  project->autorelease();
  return project;
}

PEProjectRef::PEProjectRef(int projectId, const std::string& name) : id(projectId) {
  _names[kCurrentLanguage] = name;
}

const std::string& PEProjectRef::getName(const std::string& lang) {
  return _names[lang.empty() ? kCurrentLanguage : lang];
}
