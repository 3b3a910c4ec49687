// The stage fixture with what the project-file tests share: the writing user's
// role, the mock clock, compact texts and a library of definitions.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "StageFixture.h"
#include "app/blocks/BlockLibrary.h"
#include "online/PEUser.h"
#include "shell/AppDelegate.h"
#include "utils/PEJsonUtils.h"
#include "utils/PETimeUtils.h"

namespace stagetest {

class ProjectJsonTest : public StageTest {
 protected:
  void TearDown() override {
    setRole(0);
    setMockTime("");
    StageTest::TearDown();
  }

  static void setRole(int32_t role) { AppDelegate::getInstance()->getCurrentUser()->forceRole(role); }
  static std::string text(const picojson::value& value) { return value.serialize(); }
  // The value as the project loader receives it: every scalar a text.
  static picojson::value parsed(const std::string& json) { return parseJson(json); }
  static void loadLibrary(PECharacter* character) { character->loadProgramsFromJson(parseJson(blocktest::kLibrary), true); }
};

}  // namespace stagetest
