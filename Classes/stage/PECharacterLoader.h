// Builds the characters of an opened project from their objects in the project
// file, in the order the readers depend on: a character's definitions must be
// read before its palette list names them, and its instances come last, once
// its poses exist. The backdrop is always id 1 with the translated "Backdrop"
// as its name and keeps exactly one instance. Main thread only.
#pragma once

#include <picojson.h>

#include <string>

class PECharacter;
class PEProgramEditor;
class PEStage;

// Where a project keeps the files of its poses, its backdrop poses and its
// sounds; each ends with '/'.
struct PECharacterFolders {
  std::string poses;
  std::string backdrop;
  std::string sounds;
};

class PECharacterLoader {
 public:
  // The include character lends its blocks to every character read; the editor
  // (may be null) receives the characters in its list and keeps the z order of
  // new instances above every one read.
  PECharacterLoader(PECharacter* includeCharacter, PECharacterFolders folders, PEStage* stage,
                    PEProgramEditor* editor);

  // One element of "characters": the new character (autoreleased, and held by
  // the editor's list), or null when the element has no "attributes" object
  // with an "id" text.
  PECharacter* readCharacter(const picojson::value& entry);
  // The "background" object: the backdrop character with one instance.
  PECharacter* readBackdrop(const picojson::value& object);

 private:
  void lendIncludedBlocks(PECharacter* character);
  // The steps both kinds of character share: block limits and programs.
  void readBlocks(PECharacter* character, const picojson::value& object);
  void join(PECharacter* character);

  PECharacter* _includeCharacter;
  PECharacterFolders _folders;
  PEStage* _stage;
  PEProgramEditor* _editor;
};
