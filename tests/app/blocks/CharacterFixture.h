// A character with a small library of definitions read from definition entries
// as an include file (built in), as the include files hold them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/blocks/BlockLibrary.h"
#include "blocks/PEBlock.h"
#include "online/PEUser.h"
#include "script/PEListenerManager.h"
#include "script/PEObject.h"
#include "shell/AppDelegate.h"
#include "stage/PECharacter.h"
#include "utils/PEJsonUtils.h"

namespace blocktest {

class CharacterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    character = PECharacter::create(10000001, "Cat");
    character->retain();
    character->loadProgramsFromJson(parseJson(kLibrary), true);
    PEObject::drainAutoreleasePool();
  }

  void TearDown() override {
    character->release();
    PEListenerManager::destroyInstance();
    PEObject::drainAutoreleasePool();
    PEUser* user = AppDelegate::getInstance()->getCurrentUser();
    user->forceRole(0);
  }

  // The program of one program entry given as JSON text.
  PEBlock* read(const std::string& entry) { return character->readProgram(parseJson(entry)); }

  static std::string written(const picojson::value& value) { return value.serialize(); }

  PECharacter* character = nullptr;
};

}  // namespace blocktest
