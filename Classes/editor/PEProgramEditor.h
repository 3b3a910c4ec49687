// The program editor of the programming scene.
//
// Stand-in: at most one lives at a time behind a process-wide pointer; it keeps
// the character list it finds characters in, the character whose programs are
// open and the project table that names "@project:" values. The programming
// scene code replaces it with the editor itself. Taps on the blocks' delete
// buttons come here; the stand-in does not act on them yet.
#pragma once

#include <picojson.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/PEButtonDelegate.h"

class PEBlock;
class PECharacter;
class PEDialogHelper;
class PEInstance;
class PEStage;
class PEPoseImage;
class PEProcessor;
class PEProjectRef;

class PEProgramEditor : public PEButtonDelegate {
 public:
  // The editor that exists, or null.
  static PEProgramEditor* getInstance();

  // Becomes the editor; pose ids of the opened project count from 10,000,001.
  PEProgramEditor();
  // Forgets the pointer and empties the block size caches.
  ~PEProgramEditor();
  PEProgramEditor(const PEProgramEditor&) = delete;
  PEProgramEditor& operator=(const PEProgramEditor&) = delete;

  // A delete button of a block (its user data) was tapped.
  void onButtonTapped(PEButton* button) override;

  // The character list holds one reference on each character.
  void addCharacter(PECharacter* character);
  const std::vector<PECharacter*>& getCharacters() const { return _characters; }
  // The character of that id in the list, or null.
  PECharacter* findCharacter(int32_t id) const;

  PECharacter* getCurrentCharacter() const { return _currentCharacter; }
  void setCurrentCharacter(PECharacter* character) { _currentCharacter = character; }

  // A pose editor changed a pose of the character; imageUnchanged tells that no
  // new image was written. The stand-in keeps a record of each call.
  struct CharacterChange {
    PECharacter* character;
    PEPoseImage* pose;
    bool imageUnchanged;
  };
  void onCharacterChanged(PECharacter* character, PEPoseImage* pose, bool imageUnchanged) {
    _characterChanges.push_back({character, pose, imageUnchanged});
  }
  const std::vector<CharacterChange>& getCharacterChanges() const { return _characterChanges; }

  // Projects by id, for the names of "@project:" values; not owned.
  std::map<int, PEProjectRef*>& getProjects() { return _projects; }

  // The project's cap on live instances ("maxInstances"), 100 unless set.
  int32_t maxInstances = 100;
  // The z order last given to an instance brought to the front.
  int32_t getTopZOrder() const { return _topZOrder; }
  // Stores and answers the new top z order.
  int32_t setTopZOrder(int32_t z);

  // Tells the child that no more instances of the character can be made.
  // Stand-in: logs and records the character id of every alert shown.
  void showTooManyInstancesAlert(PECharacter* character);
  const std::vector<int32_t>& getTooManyInstancesAlerts() const { return _tooManyInstancesAlerts; }

  // How programs are running: stopped, started with Play, a tapped block, or an
  // event's listeners started while stopped.
  enum RunMode { RUN_STOPPED = 0, RUN_PLAY = 1, RUN_TAPPED_BLOCK = 2, RUN_EVENT_LISTENERS = 3 };
  int runMode = RUN_STOPPED;

  // 1 while the scripts area is open; the stage ignores touches then.
  int32_t layoutMode = 0;
  // The project options "lock" (no edits by hand) and "gridSize" (0: no grid).
  bool lock = false;
  int32_t gridSize = 0;
  // The open project's folder; balloons and pen pictures may show files in it.
  std::string projectFolder;

  // Stand-in: records the tutorial steps reported, oldest first.
  void completeTutorialStep(int32_t step) { _completedTutorialSteps.push_back(step); }
  const std::vector<int32_t>& getCompletedTutorialSteps() const { return _completedTutorialSteps; }
  // Runs the instance's listener programs for the event, beginning a run when
  // none is going on. Stand-in: records the instance and the event.
  void startInstanceListeners(PEInstance* instance, const std::string& event) {
    _startedInstanceListeners.emplace_back(instance, event);
  }
  const std::vector<std::pair<PEInstance*, std::string>>& getStartedInstanceListeners() const {
    return _startedInstanceListeners;
  }

  // The breakpoint handler the editor installs on blocks: holds the processor
  // (one at a time; a second break is refused) until it resumes.
  bool onBreak(PEProcessor* processor, PEBlock* block);
  // The processor held at a breakpoint, or null.
  PEProcessor* getBreakProcessor() const { return _breakProcessor; }
  // The Stop button: every live processor ends at the next pass.
  void pressStop();
  // The Step button: the processor at the breakpoint runs to its next statement.
  void pressStep();
  // 0 closed, 1 the code area of a character is open, 2 closing.
  int getEditingState() const { return _editingState; }
  void setEditingState(int state) { _editingState = state; }

  // The lesson result, 0 to 3 stars. A higher count than the recorded one is
  // kept (any count for a teacher); 1 or more stars show the result dialog.
  // Stand-in: the dialog's text is recorded instead of shown.
  void setStar(int star);
  int getStar() const { return _star; }
  bool teacher = false;
  const std::vector<std::string>& getStarDialogs() const { return _starDialogs; }

  // The project a "@project:" literal names: a known id gives the kept
  // reference, a new one is made and kept; null for a text that names none.
  PEProjectRef* findProjectRef(const std::string& literal);
  // Switches to the project. Stand-in: records the request; while one is
  // pending, further requests only log "skip open project".
  void openProject(PEProjectRef* project, PEProcessor* caller);
  const std::vector<PEProjectRef*>& getOpenRequests() const { return _openRequests; }
  // The open project, or null; not owned.
  PEProjectRef* currentProject = nullptr;

  // Opens the dialogs of running programs: the programming scene's base
  // scene. Stand-in: set by whoever hosts the editor; not owned.
  PEDialogHelper* dialogHelper = nullptr;

  // Set once the programs of all characters were taken apart into pieces.
  bool scrapped = false;
  // A movie started from the programming scene is playing / has ever started.
  bool playingMovies = false;
  bool hasPlayedMovies = false;
  // Stand-in: records the tutorials started.
  void startTutorial(int number) { _startedTutorials.push_back(number); }
  const std::vector<int>& getStartedTutorials() const { return _startedTutorials; }

  // Ends every play of every sound of the characters in the list.
  void stopAllSounds();

 private:
  void onResume();

  std::vector<int32_t> _completedTutorialSteps;
  std::vector<std::pair<PEInstance*, std::string>> _startedInstanceListeners;
  std::vector<PECharacter*> _characters;
  PECharacter* _currentCharacter = nullptr;
  std::map<int, PEProjectRef*> _projects;
  int32_t _topZOrder = 0;
  std::vector<int32_t> _tooManyInstancesAlerts;
  std::vector<CharacterChange> _characterChanges;
  PEProcessor* _breakProcessor = nullptr;
  int _editingState = 0;
  int _star = 0;
  std::vector<std::string> _starDialogs;
  // References made by findProjectRef, one reference held on each.
  std::vector<PEProjectRef*> _madeProjects;
  std::vector<PEProjectRef*> _openRequests;
  std::vector<int> _startedTutorials;

  // ---- The project file ----------------------------------------------------------
 public:
  // Takes the folders, the file path and the handle's flags of the project to
  // open; a null project leaves every folder empty.
  void setProjectFolders(PEProjectRef* project);
  // Reads the file into the editor; false when it cannot be opened. A file
  // without a "characters" array opens as an empty project.
  bool loadProject(const std::string& path);
  // The member readers; each takes the member's value (null when absent).
  void loadProjectAttributes(const picojson::value& attributes);
  void loadProjectMovies(const picojson::value& movies);
  void loadProjectBackground(const picojson::value& background);
  void loadProjectCharacters(const picojson::value& characters);
  // The whole project as the file holds it, compact, keys in byte order.
  std::string serializeProject();
  // Writes the project when its text changed since the last write; true when
  // it wrote the file or marked a locked project's handle. A failed write
  // keeps the old file and the old hash, so the next save tries again.
  bool saveProject();
  // The hash that tells an unchanged project text.
  static uint64_t hashProjectText(const std::string& text);
  // Replaces the instance snapshots with copies of the instances on the stage.
  void saveInstanceState();

  // Releases its object when replaced and when the editor goes.
  struct ObjectReleaser {
    void operator()(PECharacter* character) const;
    void operator()(PEInstance* instance) const;
  };
  using HeldCharacter = std::unique_ptr<PECharacter, ObjectReleaser>;
  using HeldInstance = std::unique_ptr<PEInstance, ObjectReleaser>;

  // The project file in use, and where poses, backdrop poses and sounds lie.
  std::string projectJsonPath;
  std::string charactersFolder;
  std::string backgroundsFolder;
  std::string soundsFolder;
  // The stage instances are read onto; not owned.
  PEStage* stage = nullptr;
  // The include libraries' definitions, and the backdrop (null: an empty project).
  HeldCharacter includeCharacter;
  HeldCharacter background;
  std::vector<HeldInstance> instanceSnapshots;
  // Project options.
  std::vector<std::string> includeList;
  std::vector<std::string> movies;
  bool noThumbnailUpdate = false;
  bool resetInstancesOnStop = false;
  int32_t tapBlockToPlay = 0;
  int32_t cameraEnabled = -1;
  int32_t recorderEnabled = -1;
  int32_t compatMode = 0;
  std::string hiddenMessagePrefix = ".";
  std::string description;
  std::string watermark;
  picojson::value showblocks;
  bool showblocksHasSound = false;
  bool showblocksHasPose = false;
  bool canScrap = false;
  bool hasTeacherEdited = false;
  bool disableAllowRemix = false;
  bool disableShare = false;
  bool hasLesson = false;
  // Hashes of the project text at the last write and at open; 0 until set.
  uint64_t savedHash = 0;
  uint64_t openedHash = 0;
  // A save wrote the file during this visit.
  bool savedOnce = false;
};
