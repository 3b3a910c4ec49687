// The program editor of the programming scene.
//
// Stand-in: at most one lives at a time behind a process-wide pointer; it keeps
// the character list it finds characters in, the character whose programs are
// open and the project table that names "@project:" values. The programming
// scene code replaces it with the editor itself. Taps on the blocks' delete
// buttons come here; the stand-in does not act on them yet.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "ui/PEButtonDelegate.h"

class PEBlock;
class PECharacter;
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

  // Projects by id, for the names of "@project:" values; not owned.
  std::map<int, PEProjectRef*>& getProjects() { return _projects; }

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

 private:
  void onResume();

  std::vector<PECharacter*> _characters;
  PECharacter* _currentCharacter = nullptr;
  std::map<int, PEProjectRef*> _projects;
  PEProcessor* _breakProcessor = nullptr;
  int _editingState = 0;
};
