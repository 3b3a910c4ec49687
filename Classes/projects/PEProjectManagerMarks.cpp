// The marks a teacher sets on a project from its settings dialog, the lock and
// "edited by the teacher", kept in the project file and in the list entry so
// the lists show them unopened; and peeling, which lifts the lesson limits of
// a course project for good.
#include "engine/platform/FileUtils.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "utils/PEJsonUtils.h"

namespace {

// Every "hideLevel" and "invisibleOnPalet" below the object becomes "0" and
// every "showblocks" an empty list, in objects and in the objects of arrays.
void resetLessonLimits(picojson::object& object) {
  for (auto& [key, value] : object) {
    if (key == "hideLevel" || key == "invisibleOnPalet") {
      value = picojson::value("0");
    } else if (key == "showblocks") {
      value = picojson::value(picojson::array());
    } else if (value.is<picojson::object>()) {
      resetLessonLimits(value.get<picojson::object>());
    } else if (value.is<picojson::array>()) {
      for (picojson::value& element : value.get<picojson::array>()) {
        if (element.is<picojson::object>()) resetLessonLimits(element.get<picojson::object>());
      }
    }
  }
}

}  // namespace

bool PEProjectManager::setProjectMark(PEProjectRef* project, bool PEProjectRef::*flag, const char* key,
                                      bool state, const ResultCallback& callback) {
  if (project->*flag != state) {
    project->*flag = state;
    setProjectAttribute(project->id, key, state ? "1" : "0");
    // The list keeps only set marks: a cleared one is no key at all.
    updateProjectsJson(project->id, project->getSelectorName(), [key, state](picojson::object& entry) {
      if (state) {
        entry[key] = picojson::value("1");
      } else {
        entry.erase(key);
      }
      return true;
    });
  }
  if (callback) callback(OK);
  return true;
}

bool PEProjectManager::lockProject(PEProjectRef* project, bool locked, ResultCallback callback) {
  return setProjectMark(project, &PEProjectRef::lock, "lock", locked, callback);
}

bool PEProjectManager::setTeacherEditedProject(PEProjectRef* project, bool edited, ResultCallback callback) {
  return setProjectMark(project, &PEProjectRef::hasTeacherEdited, "hasTeacherEdited", edited, callback);
}

std::string PEProjectManager::peelProjectJson(const std::string& text,
                                              const std::vector<std::string>& allowedNames) {
  bool complete = false;
  picojson::value document = parseJson(text, &complete);
  // A file read only in part is left alone: writing it back would cut it short.
  if (!complete || !document.is<picojson::object>()) return "";
  picojson::object& root = document.get<picojson::object>();
  auto attributes = root.find("attributes");
  if (attributes == root.end() || !attributes->second.is<picojson::object>()) return "";
  resetLessonLimits(root);
  picojson::object& members = attributes->second.get<picojson::object>();
  members["cameraEnabled"] = picojson::value("1");
  members["recorderEnabled"] = picojson::value("1");
  picojson::array names;
  for (const std::string& name : allowedNames) names.emplace_back(name);
  members["showblocks"] = picojson::value(names);
  return document.serialize();
}

bool PEProjectManager::peelProject(PEProjectRef* project, ResultCallback callback) {
  AppDelegate* app = AppDelegate::getInstance();
  const std::string path =
      app->getProjectJsonPath(app->getProjectFolder(project->id, currentSelectorName()));
  engine::FileUtils* files = engine::FileUtils::getInstance();
  const std::string text = files->isFileExist(path) ? files->getStringFromFile(path) : std::string();
  PEUser* user = app->getCurrentUser();
  const int level = user != nullptr ? user->getLessonNo() : 1;
  const int role = user != nullptr ? user->getRole() : 0;
  const std::string peeled = peelProjectJson(text, Settings::getAllowedNames(level, role));
  if (!peeled.empty()) platform::writeFile(path, peeled);
  if (callback) callback(OK);
  return true;
}
