// Reading the project file into the editor: the options of "attributes", the
// hint movies, the backdrop and the other characters. Every scalar arrives as
// a text (parseJson), so a boolean option is set exactly by "1" and a member
// of the wrong JSON type counts as missing.
#include <algorithm>

#include "editor/PEProgramEditor.h"
#include "engine/platform/FileUtils.h"
#include "online/PEUser.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "shell/AppDelegate.h"
#include "stage/PECharacter.h"
#include "stage/PECharacterLoader.h"
#include "stage/PEInstance.h"
#include "stage/PEProjectJsonFields.h"
#include "stage/PEStage.h"
#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"
#include "utils/PENumberUtils.h"
#include "utils/PEStringUtils.h"
#include "utils/PETextLimits.h"

namespace {

// Lives at namespace scope because loadProject passes it on by reference in place of a missing
// object.
const picojson::value kEmptyObject{picojson::object()};

// The option's text, or null when it is missing or not a scalar.
const std::string* option(const picojson::value& attributes, const char* key) {
  return projectJsonText(attributes, key);
}

// A missing option leaves the field as it was, so defaults set earlier survive. A text that is
// there but is not "1", such as "0" or "true", clears the flag.
void readFlag(const picojson::value& attributes, const char* key, bool* field) {
  if (const std::string* text = option(attributes, key)) *field = *text == "1";
}

void readInteger(const picojson::value& attributes, const char* key, int32_t* field) {
  if (const std::string* text = option(attributes, key)) *field = toInt(*text, 10);
}

void readText(const picojson::value& attributes, const char* key, std::string* field) {
  if (const std::string* text = option(attributes, key)) *field = *text;
}

PEUser* currentUser() { return AppDelegate::getInstance()->getCurrentUser(); }

}  // namespace

// Letting go gives back one reference instead of deleting, so whoever hands an object to such a
// holder must retain it first, as the include character and the backdrop are below.
void PEProgramEditor::ObjectReleaser::operator()(PECharacter* character) const {
  if (character) character->release();
}

void PEProgramEditor::ObjectReleaser::operator()(PEInstance* instance) const {
  if (instance) instance->release();
}

// Has to run before loadProject: the attributes need projectFolder for the includes and override
// the flags set here. With null only currentProject changes, and the folders keep their old
// values.
void PEProgramEditor::setProjectFolders(PEProjectRef* project) {
  currentProject = project;
  if (project == nullptr) return;
  AppDelegate* app = AppDelegate::getInstance();
  projectFolder = app->getProjectFolder(project->id, project->getSelectorName());
  setHelperFolders(projectFolder, project);
  projectJsonPath = app->getProjectJsonPath(projectFolder);
  charactersFolder = projectFolder + "/characters/";
  backgroundsFolder = projectFolder + "/backgrounds/";
  soundsFolder = projectFolder + "/sounds/";
  const PEProjectSelectorType type = project->getSelectorInfo().type;
  // Only a starting value: a "canScrap" of "0" in the file can still withdraw it, except for a
  // shared project id.
  canScrap = type == SAMPLE || type == COLLABORATION;
  lock = project->lock;
  disableAllowRemix = project->disableAllowRemix;
  disableShare = project->disableShare;
}

// False means that no whole project could be read. A project without a characters array returns
// true before anything is loaded, so no backdrop is set here, and saveProject writes nothing while
// there is none.
bool PEProgramEditor::loadProject(const std::string& path) {
  PELog("loadProject=%s", path.c_str());
  engine::FileUtils* files = engine::FileUtils::getInstance();
  if (!files->isFileExist(path)) {
    PELog("project not found");
    return false;
  }
  const std::string text = files->getStringFromFile(path);
  if (text.empty()) {
    PELog("project is empty");
    return false;
  }
  // A file cut short parses into the part before the cut: it is no project.
  bool complete = false;
  const picojson::value project = parseJson(text, &complete);
  if (!complete || !project.is<picojson::object>()) {
    PELog("project is null");
    return false;
  }
  if (!projectJsonMember(project, "characters").is<picojson::array>()) {
    PELog("project has no character");
    return true;
  }

  // Without an "attributes" object the include character would never be
  // made, while every character reader lends its blocks: read it as empty.
  const picojson::value& attributes = projectJsonMember(project, "attributes");
  // The attributes come first because they make the include character, whose pointer the backdrop
  // and character loaders are given.
  loadProjectAttributes(attributes.is<picojson::object>() ? attributes : kEmptyObject);
  loadProjectMovies(projectJsonMember(project, "movies"));
  loadProjectBackground(projectJsonMember(project, "background"));
  loadProjectCharacters(projectJsonMember(project, "characters"));

  if (!watermark.empty() && stage) stage->setWatermark(watermark);
  // Done last, since the flag comes from the attributes and the state should cover the backdrop
  // and characters just loaded.
  if (resetInstancesOnStop) saveInstanceState();
  return true;
}

void PEProgramEditor::loadProjectAttributes(const picojson::value& attributes) {
  PEUser* user = currentUser();
  // This option and the next go to the user, not the editor. When one is missing, the user's
  // present setting stays.
  if (const std::string* text = option(attributes, "showVAList")) user->setShowVAList(*text == "1");
  if (const std::string* text = option(attributes, "makeLocalVariable")) {
    user->setMakeLocalVariable(*text == "1");
  }

  // "default" is put in first and repeated names are dropped, so ["robot", "default", "robot"]
  // gives default, robot. serializeProject writes "default" out too, and the search keeps it from
  // doubling at the next load.
  includeList.assign(1, "default");
  const picojson::value& includes = projectJsonMember(attributes, "include");
  if (includes.is<picojson::array>()) {
    for (const picojson::value& element : includes.get<picojson::array>()) {
      if (!element.is<std::string>()) continue;
      const std::string& name = element.get<std::string>();
      if (std::find(includeList.begin(), includeList.end(), name) == includeList.end())
        includeList.push_back(name);
    }
  }
  PECharacter* library =
      PECharacter::createFromIncludes(PECharacter::kIncludeId, includeList, projectFolder + "/include/");
  library->retain();
  includeCharacter.reset(library);

  readFlag(attributes, "noThumbnailUpdate", &noThumbnailUpdate);
  readFlag(attributes, "resetInstancesOnStop", &resetInstancesOnStop);
  readInteger(attributes, "tapBlockToPlay", &tapBlockToPlay);
  readInteger(attributes, "cameraEnabled", &cameraEnabled);
  readInteger(attributes, "recorderEnabled", &recorderEnabled);

  const picojson::value& shown = projectJsonMember(attributes, "showblocks");
  if (shown.is<picojson::array>()) {
    // The list is kept whole, entries that are not strings included, because serializeProject
    // writes it back as it is. The two flags save canEditPose and canEditSound from searching it;
    // they are only raised here, so a second load does not clear them.
    showblocks = shown;
    for (const picojson::value& element : shown.get<picojson::array>()) {
      if (!element.is<std::string>()) continue;
      const std::string& name = element.get<std::string>();
      if (name.find("Sound") != std::string::npos) showblocksHasSound = true;
      if (name.find("Pose") != std::string::npos || name.find("pose") != std::string::npos)
        showblocksHasPose = true;
      if (showblocksHasSound && showblocksHasPose) break;
    }
  }

  readInteger(attributes, "gridSize", &gridSize);
  readInteger(attributes, "star", &_star);
  readInteger(attributes, "maxInstances", &maxInstances);
  readText(attributes, "hiddenMessagePrefix", &hiddenMessagePrefix);
  const int projectId = currentProject ? currentProject->id : 0;
  // For a shared project id the file has no say, and the value from setProjectFolders stands.
  if (!PEProjectManager::isSharedProjectId(projectId)) readFlag(attributes, "canScrap", &canScrap);
  readFlag(attributes, "scrapped", &scrapped);
  readFlag(attributes, "disableAllowRemix", &disableAllowRemix);
  readFlag(attributes, "disableShare", &disableShare);
  readFlag(attributes, "hasTeacherEdited", &hasTeacherEdited);
  readText(attributes, "description", &description);
  // The next save writes the shortened text, so what lies beyond the limit is gone from the file
  // then.
  description = cutToCharacters(description, kMaxDescriptionCharacters);
  readText(attributes, "watermark", &watermark);

  // The list's name wins over the file's; the file names only a project the
  // list has no name for in this language.
  if (currentProject && currentProject->getName("").empty()) {
    // Read without readText because it may also be an object with one name per language. A plain
    // string is stored under the empty language; in an object, entries that are not strings are
    // skipped.
    const picojson::value& name = projectJsonMember(attributes, "name");
    if (name.is<std::string>()) {
      currentProject->setName(cutToCharacters(name.get<std::string>(), kMaxTitleCharacters), "");
    } else if (name.is<picojson::object>()) {
      for (const auto& [language, text] : name.get<picojson::object>()) {
        if (text.is<std::string>())
          currentProject->setName(cutToCharacters(text.get<std::string>(), kMaxTitleCharacters), language);
      }
    }
  }

  // The file's value replaces the one from the project reference, in either direction. While it is
  // set, saveProject does not write the project text.
  readFlag(attributes, "lock", &lock);
  if (const std::string* text = option(attributes, "lesson")) {
    // Remembers that the option was there, since its value cannot tell: a lesson of "0" is written
    // back by serializeProject, a missing one is not.
    hasLesson = true;
    if (currentProject) currentProject->lesson = toInt(*text, 10);
  }
  readInteger(attributes, "compatMode", &compatMode);
}

void PEProgramEditor::loadProjectMovies(const picojson::value& list) {
  movies.clear();
  if (list.is<picojson::array>()) {
    for (const picojson::value& element : list.get<picojson::array>()) {
      if (!element.is<std::string>()) continue;
      const std::string& entry = element.get<std::string>();
      // "a.png" becomes "custom/a.png", while an entry starting with "http" stays as it is.
      // serializeProject takes the prefix off again, so it does not pile up over saves.
      movies.push_back(startsWith(entry, "http") ? entry : "custom/" + entry);
    }
    // An empty array ends here too: it means no hints, not the default help.
    return;
  }
  // A lesson template copy without its own hints shows the first lesson's help.
  if (currentUser()->getLessonNo() > 19 || currentProject == nullptr ||
      !currentProject->shouldAdjustShowBlocks())
    return;
  // Every language but Japanese shares the second pair. Once set, the pictures count as the
  // project's own movies, and serializeProject writes them to the file.
  if (AppDelegate::getInstance()->getLanguageCode() == "ja") {
    movies = {"custom/help_0/lesson0-ja-2.png", "custom/help_0/lesson0-ja-3.png"};
  } else {
    movies = {"custom/help_0/lesson0-2.png", "custom/help_0/lesson0-3.png"};
  }
}

// Anything but an object leaves the present backdrop in place.
void PEProgramEditor::loadProjectBackground(const picojson::value& object) {
  if (!object.is<picojson::object>()) return;
  PECharacterLoader loader(includeCharacter.get(), {charactersFolder, backgroundsFolder, soundsFolder}, stage,
                           this);
  PECharacter* backdrop = loader.readBackdrop(object);
  backdrop->retain();
  background.reset(backdrop);
}

void PEProgramEditor::loadProjectCharacters(const picojson::value& list) {
  if (!list.is<picojson::array>()) return;
  PECharacterLoader loader(includeCharacter.get(), {charactersFolder, backgroundsFolder, soundsFolder}, stage,
                           this);
  // Entries are read in file order and whatever their JSON type. Nothing is kept from the call
  // here; the loader was given the editor itself.
  for (const picojson::value& entry : list.get<picojson::array>()) loader.readCharacter(entry);
}
