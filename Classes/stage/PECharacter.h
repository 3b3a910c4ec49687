// One character of a project: a sprite the child programs, the backdrop, or the
// hidden include character that lends its shared definitions and programs to
// every other character of the project.
//
// A character holds one reference on each definition, program, pose and
// id-indexed block; its name indexes and the palette list hold none. Blocks may
// be shared by several characters. Every live character is in one registry, so a
// character can be found by its id. Main thread only.
#pragma once

#include <picojson.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "interpreter/PEPlanValidity.h"
#include "script/PEObject.h"
#include "stage/PEHistoryRecord.h"

struct PENoteRequest;
class PEBlock;
namespace engine {
class Sprite;
}
class PEInstance;
class PEPoseImage;
class PESound;
class PEStage;
class PEValue;
class PEVariable;

// Where the program editor last showed a character's programs.
struct PECharacterEditorState {
  engine::Vec2 paletteScroll;
  engine::Vec2 scroll;
  float scale = 0;
  engine::Rect canvas;
};

class PECharacter : public PEObject {
 public:
  static constexpr int32_t kBackdropId = 1;
  static constexpr int32_t kIncludeId = 0;
  static constexpr int32_t kFirstSpriteId = 10000000;

  // ---- Construction and identity ------------------------------------------------
  // A character in the registry, autoreleased; an empty name is the default name.
  static PECharacter* create(int32_t id, const std::string& name);
  // "Sprite" in the current language, followed by id - 10,000,000 for sprites.
  static std::string defaultSpriteName(int32_t id);
  static std::string defaultBackdropName();
  // The first live character with that id by address, or null.
  static PECharacter* getCharacterById(int32_t id);
  static const std::set<PECharacter*>& getAllCharacters();

  const char* className() const override { return "PECharacter"; }
  int32_t getId() const { return _id; }
  const std::string& getName() const { return _name; }
  void setName(const std::string& name);
  bool isBackdrop() const { return _isBackdrop; }
  // The backdrop always picks its poses by hand.
  void setBackdrop(bool backdrop);

  // A copy with the new id: poses copied, built-in definitions and programs
  // shared, the others copied (programs at the same places, with new ids).
  // Autoreleased.
  PECharacter* duplicate(int32_t newId);
  // Appends the notes and drums the programs play that are not rendered yet.
  void collectNotesToRender(std::vector<PENoteRequest>& out);

  // ---- Include files and loading --------------------------------------------------
  // The include character: the project's include folder, then "include/<name>.json"
  // (or "-ja.json") of the bundle for every name, copied into the user's data folder
  // first. Only plain names are read. Autoreleased.
  static PECharacter* createFromIncludes(int32_t id, const std::vector<std::string>& includeList,
                                         const std::string& includeFolder);
  // The definitions of the array first, then its programs. Built-in blocks get
  // hide level 2 (definitions) or 3 (programs) and no ids.
  void loadProgramsFromJson(const picojson::value& list, bool builtIn);
  // Shares the include character's definitions and programs.
  void addIncludedBlocks(PECharacter* includeCharacter);

  // ---- Definitions --------------------------------------------------------------------
  // With renumber the definition's order follows the highest one here.
  void addDefinition(PEBlock* definition, bool renumber);
  void removeDefinition(PEBlock* definition);
  // The definition of the name; a name without "@" also finds the "@" form, which
  // then carries the name asked for as its call name.
  PEBlock* findDefinition(const std::string& name);
  std::string getDefinitionLabel(const std::string& name);
  PEVariable* findVariable(const std::string& name);
  PEVariable* findVariableDefinition(const std::string& label, int hideLevel) const;
  std::vector<std::string> getVariableNames(int hideLevel) const;
  picojson::value definitionsToJson();
  const std::set<PEBlock*>& getDefinitions() const { return _definitions; }

  // Definitions offered in the palette, by name; unknown names are skipped.
  void setShowBlocks(const picojson::value& names);
  void setShowBlocks(const std::vector<PEBlock*>& blocks);
  const std::vector<PEBlock*>& getShowBlocks() const { return _showBlocks; }

  // ---- Programs, ids and counts ------------------------------------------------------
  // Registers listeners and functions and gives a user program's blocks ids.
  void addProgram(PEBlock* program);
  void removeProgram(PEBlock* program);
  PEBlock* findFunction(const std::string& name);
  // Moves on whenever any character gains or loses a function or a definition,
  // so that what a call block found by name can be kept until then.
  static uint64_t getDefinitionGeneration() { return definitionGeneration; }
  const std::set<PEBlock*>& getPrograms() const { return _programs; }

  void assignBlockId(PEBlock* block);
  void releaseBlockId(PEBlock* block);
  PEBlock* getBlockById(int64_t id) const;
  const std::unordered_map<int64_t, PEBlock*>& getBlocksById() const { return _blocksById; }
  int32_t getLastBlockId() const { return _lastBlockId; }

  // Everything (all) or only what did not come from include files.
  void clearDefinitionsAndPrograms(bool all);

  // The most uses allowed per block name, from a JSON object of decimal texts.
  void setMaxBlocks(const picojson::value& limits);
  picojson::value maxBlocksToJson() const;
  const std::map<std::string, int32_t>& getMaxBlocks() const { return _maxBlocks; }
  const std::map<std::string, int32_t>& getBlockCounts() const { return _blockCounts; }
  void addBlockCountsRecursivly(PEBlock* program);
  void removeBlockCountsRecursivly(PEBlock* program);
  void incrementBlockCount(const std::string& name);
  // At most one entry: the label of a definition used more often than allowed,
  // with its maximum.
  std::map<std::string, int32_t> findExceededMaxBlocks();

  // Statistics over the programs whose hide level is at most `level`.
  int32_t countSteps(int level) const;
  int32_t countBlocks(int level) const;
  int32_t countListeners(int level) const;
  bool exceedsMaxBlocks(int level, int max) const;

  // Aligns the programs the user sees in one column from the top-left corner;
  // answers the canvas they need (its height is where a further one would start).
  engine::Rect rearrangePrograms();
  // Breaks every separable student program into single blocks laid out in rows
  // of two below its first block; answers how many pieces there are.
  uint32_t scrapPrograms();
  // What takes the place of a block taken out of an argument slot, or null.
  PEBlock* createSlotPlaceholder(PEBlock* block);

  int32_t getHitEnterListenerCount() const { return _hitEnterListenerCount; }
  int32_t getHitStayListenerCount() const { return _hitStayListenerCount; }
  int32_t getHitExitListenerCount() const { return _hitExitListenerCount; }

  // ---- Reading programs and definitions -------------------------------------------------
  PEBlock* readDefinition(const picojson::value& entry);
  PEBlock* readProgram(const picojson::value& entry);
  PEBlock* readChain(const picojson::value& value, bool nested);
  PEBlock* readBlock(const picojson::value& object, bool nested);
  // Arguments from written order into display order.
  static picojson::array reorderArguments(const PEBlock* definition, const picojson::array& args);
  // A value for an argument slot, prepared like the slot's template value.
  static PEValue* createArgumentValue(const std::string& text, const PEValue* templateValue);

  // ---- Poses -----------------------------------------------------------------------------
  // Replaces the pose of the same id in place, else appends; retains it.
  void setPoseImage(PEPoseImage* pose);
  void removeAllPoseImages();
  PEPoseImage* getPoseImageById(int32_t id) const;
  const std::vector<PEPoseImage*>& getPoseImages() const { return _poses; }
  bool hasSeveralPoseImages() const;
  // Takes the pose out of the list; instances showing it move off it.
  void removePoseImage(PEPoseImage* pose);
  // The first pose's icon fitted into width × height, or a white rectangle of that
  // size without poses; tagged with the character id, local z order 100.
  engine::Sprite* createIconSprite(float width, float height) const;

  // ---- Sounds ----------------------------------------------------------------------------
  // Replaces the sound of the same id in place, else appends; retains it.
  void setSound(PESound* sound);
  void removeAllSounds();
  PESound* getSoundById(int32_t id) const;
  // The sound at that position, null outside the list.
  PESound* getSoundAt(int32_t index) const;
  const std::vector<PESound*>& getSounds() const { return _sounds; }
  bool hasPlayableSound() const;
  void removeSound(PESound* sound);
  // Preloads each sound the programs name, once, in id order.
  void preloadSounds();

  // ---- Instances ------------------------------------------------------------------------
  // A new instance on the stage, or null when the instance cap is reached.
  PEInstance* createInstance(PEStage* stage);
  // Holds the instance once; null is ignored.
  void addInstance(PEInstance* instance);
  void removeInstance(PEInstance* instance);
  // Every instance leaves the stage, in address order.
  void leaveAllInstances();
  const std::set<PEInstance*>& getInstances() const { return _instances; }

  // ---- Project file --------------------------------------------------------------------
  // The character's object of the project file. Only a student's writes carry
  // time stamps; a stamp still 0 then takes the current time and keeps it. With
  // dropEntriesWithoutFiles, poses without an image and sounds without a
  // playable file are left out.
  picojson::value writeJson(bool dropEntriesWithoutFiles);
  // The settings of an "attributes" object; "name" and "id" are the loader's.
  void readAttributesJson(const picojson::value& attributes);
  // Poses from an "images" array, each in folderRoot + id (backdrop poses in
  // folderRoot itself); an entry replaces the pose of the same id in place.
  void readPoseImagesJson(const std::string& folderRoot, const picojson::value& images, bool backdrop);
  // Sounds from a "sounds" array, each in folderRoot + id; replaced by id as poses are.
  void readSoundsJson(const std::string& folderRoot, const picojson::value& sounds);
  // The character's name, followed by "-" and id - 10,000,000 for a project's own poses.
  std::string getAutoPoseName(int32_t poseId) const;

  // ---- Other fields --------------------------------------------------------------------
  std::string tag;
  bool noManualMove = false;
  bool noSpriteFrame = false;
  bool invisibleOnPalet = false;
  bool manualPose = false;
  int32_t manualScale = 1;
  bool enableCallCounts = false;
  engine::Vec2 listPosition;
  int64_t updatedAt = 0;
  std::vector<int32_t> pickableCharacters;

  // ---- Editing history ----------------------------------------------------------------
  // The changes made to the scripts by hand, for undo and redo; never saved.
  // `historyIndex` is the record undo would revert (-1: none), `historyEnd` one
  // past the last record redo may replay.
  std::vector<PEHistoryRecord> history;
  int historyIndex = -1;
  int historyEnd = 0;
  // redo false: appends an emptied record after the current one, dropping what
  // could have been redone. redo true: advances to the next record to replay,
  // null when there is none. The pointer lives until the next push.
  PEHistoryRecord* pushHistory(bool redo);
  // The record undo would revert, or null.
  PEHistoryRecord* getCurrentHistory();

  PECharacterEditorState* getEditorState() const { return _editorState.get(); }
  void setEditorState(PECharacterEditorState* state) { _editorState.reset(state); }

 private:
  PECharacter(int32_t id, const std::string& name);
  ~PECharacter() override;

  // The block of the name, else (for a name without "@") that of "@" + name,
  // which then carries the name as its call name.
  static PEBlock* findByName(const std::unordered_map<std::string, PEBlock*>& index, const std::string& name);
  // Argument slots of a copied definition filled from written arguments.
  void applyArguments(PEBlock* block, const std::string& call, picojson::array args);
  // An argument block from one "callArgs" element, or null.
  PEBlock* readArgument(const picojson::value& element, const PEValue* templateValue);
  void loadIncludeFile(const std::string& path);
  void registerListener(PEBlock* program);
  void changeBlockCounts(PEBlock* program, int delta);

  int32_t _id;
  std::string _name;
  bool _isBackdrop = false;
  int32_t _hitEnterListenerCount = 0;
  int32_t _hitStayListenerCount = 0;
  int32_t _hitExitListenerCount = 0;
  std::set<PEBlock*> _definitions;
  std::set<PEBlock*> _programs;
  std::unordered_map<std::string, PEBlock*> _definitionsByName;
  std::unordered_map<std::string, PEBlock*> _functionsByName;
  static inline uint64_t definitionGeneration = 1;
  // Every change of a function or a definition, of any character: what a
  // call block found by name, and a plan made of such calls, is found again.
  static void definitionsChanged() {
    ++definitionGeneration;
    PEPlanValidity::changed();
  }
  std::vector<PEBlock*> _showBlocks;
  std::set<std::string> _functionNamesRead;
  std::vector<PEPoseImage*> _poses;
  std::vector<PESound*> _sounds;
  std::set<PEInstance*> _instances;
  std::unique_ptr<PECharacterEditorState> _editorState;
  std::unordered_map<int64_t, PEBlock*> _blocksById;
  int32_t _lastBlockId = 0;
  std::map<std::string, int32_t> _maxBlocks;
  std::map<std::string, int32_t> _blockCounts;
};
