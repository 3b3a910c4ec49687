// A character definition of the running project.
//
// Stand-in: only the name that literal expansion reads; the characters and
// stage code replaces it with the full definition.
#pragma once

#include <string>

#include "script/PEObject.h"

class PECharacter : public PEObject {
 public:
  static PECharacter* create(const std::string& name);

  const char* className() const override { return "PECharacter"; }
  const std::string& getName() const { return _name; }

 private:
  explicit PECharacter(std::string name) : _name(std::move(name)) {}

  std::string _name;
};
