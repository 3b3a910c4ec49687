#include "projects/PEProjectRef.h"

#include "shell/AppDelegate.h"

namespace {

std::string languageOrCurrent(const std::string& lang) {
  return lang.empty() ? AppDelegate::getInstance()->getLanguageCode() : lang;
}

}  // namespace

PEProjectRef* PEProjectRef::create(int id, const std::string& name) {
  PEProjectRef* project = new PEProjectRef(id, name);
  project->autorelease();
  return project;
}

PEProjectRef::PEProjectRef(int projectId, const std::string& name) : id(projectId) {
  _names[languageOrCurrent("")] = name;
}

const std::string& PEProjectRef::getName(const std::string& lang) { return _names[languageOrCurrent(lang)]; }

void PEProjectRef::setName(const std::string& name, const std::string& lang) {
  _names[languageOrCurrent(lang)] = name;
}

picojson::value PEProjectRef::getNames() const {
  picojson::object names;
  for (const auto& [lang, name] : _names) names[lang] = picojson::value(name);
  return picojson::value(names);
}

void PEProjectRef::setSelectorInfo(const SelectorInfo& selector) {
  _selector = selector;
  if (selector.type == COLLABORATION) collaboration = true;
}

std::string PEProjectRef::getContentUrlPath() const {
  return "/contents/" + _selector.name + "/" + std::to_string(id);
}

bool PEProjectRef::shouldAdjustShowBlocks() const {
  // 10,000,301 is the blank template: a copy of it is an ordinary new project.
  const bool templateCopy =
      originalProjectId >= 10000300 && originalProjectId <= 10000399 && originalProjectId != 10000301;
  return _selector.type == MINE && templateCopy && !lock;
}
