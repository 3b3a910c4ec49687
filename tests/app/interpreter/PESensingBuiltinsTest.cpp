// Stage sensing on a real stage of 800 x 431 points: edge masks, the hit
// built-ins and their variables, the drawing order, whether an instance runs
// other scripts, and the moves that keep instances on or wrap them around it.
#include "app/interpreter/StageInterpreterFixture.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "stage/PEPoseImage.h"

namespace interpretertest {
namespace {

class PESensingBuiltinsTest : public StageInterpreterTest {
 protected:
  // The cat with one pose of the size, and an idle processor on the maker at (x, y).
  PEProcessor* setUpCat(float width, float height, float x, float y) {
    load(listener("~onStart", R"({"call":"@wait"})") + "," + listener("~onTap", R"({"call":"@wait"})"));
    givePose(character, width, height);
    editor->addCharacter(character);
    maker = character->createInstance(stage);
    maker->setPosition(x, y);
    return PEProcessor::create(maker, program("~onStart"), {});
  }

  static void givePose(PECharacter* of, float width, float height) {
    PEPoseImage* pose = PEPoseImage::create("", of->getId() * 10 + 1, "pose1", true);
    pose->size = engine::Size(width, height);
    pose->quality = 1.0f;
    of->setPoseImage(pose);
  }

  static PEValue* call(PEProcessor* processor, const std::string& name, const std::vector<std::string>& texts = {}) {
    std::vector<PEValue*> args;
    for (const std::string& text : texts) args.push_back(PEBuiltinArguments::text(text));
    return PEProcessor::getBuiltinTable().at(name)(processor, name, args, nullptr);
  }
  static std::string callText(PEProcessor* processor, const std::string& name,
                              const std::vector<std::string>& texts = {}) {
    PEValue* answer = call(processor, name, texts);
    return answer ? answer->getText() : "<none>";
  }
};

TEST_F(PESensingBuiltinsTest, EdgeMasksCountEdgesOnTheBorderAsInside) {
  struct Place {
    float x, y;
    int outside, fully;
  };
  // The pose is 40 x 20 around its centre.
  const Place places[] = {{20, 10, 0, 0},     {780, 421, 0, 0},  {10, 215, 1, 0},   {-20, 215, 1, 0},
                          {-21, 215, 1, 1},   {821, 442, 10, 10}, {400, -11, 4, 4}, {790, 425, 10, 0}};
  PEProcessor* processor = setUpCat(40, 20, 0, 0);
  ASSERT_NE(processor, nullptr);
  for (const Place& p : places) {
    SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
    maker->setPosition(p.x, p.y);
    EXPECT_EQ(call(processor, "@isOutSideOfStage")->getNumber(), p.outside);
    EXPECT_EQ(call(processor, "@isFullyOutSideOfStage")->getNumber(), p.fully);
  }
  EXPECT_EQ(call(processor, "@screenRight")->getNumber(), 800);
  EXPECT_EQ(call(processor, "@screenTop")->getNumber(), 431);
  EXPECT_EQ(call(processor, "@screenLeft")->getNumber(), 0);
  // The drawn extent follows the position.
  maker->setPosition(100, 50);
  EXPECT_FLOAT_EQ(call(processor, "@characterLeft")->getNumber(), 80);
  EXPECT_FLOAT_EQ(call(processor, "@characterRight")->getNumber(), 120);
  EXPECT_FLOAT_EQ(call(processor, "@characterBottom")->getNumber(), 40);
  EXPECT_FLOAT_EQ(call(processor, "@characterTop")->getNumber(), 60);
}

TEST_F(PESensingBuiltinsTest, HitOnPositionWithComparesStoredBoundsAndNeverFindsTheCaller) {
  PEProcessor* processor = setUpCat(40, 20, 100, 100);
  ASSERT_NE(processor, nullptr);
  PEInstance* neighbour = character->createInstance(stage);
  neighbour->setPosition(200, 100);
  const std::string cat = PEValue::makeCharacterLiteral(character->getId());
  const std::string found = PEValue::makeInstanceLiteral(neighbour);
  // Touching edges count: at x 160 the right edge meets the neighbour's left.
  EXPECT_EQ(callText(processor, "@hitOnPositionWith", {"160", "100", cat}), found);
  EXPECT_EQ(processor->getVariable("hitInstance")->getText(), found);
  EXPECT_EQ(processor->getVariable("hitInstances")->getText(), "[\"" + found + "\"]");
  // The instance was not moved by the test.
  EXPECT_EQ(maker->getX(), 100.0f);
  EXPECT_EQ(callText(processor, "@hitOnPositionWith", {"159.5", "100", cat}), "");
  EXPECT_EQ(processor->getVariable("hitInstance")->getText(), "");
  // Only the caller stands there: it never finds itself.
  EXPECT_EQ(callText(processor, "@hitOnPositionWith", {"100", "100", cat}), "");
  // Anything but a character literal changes no variable.
  processor->getVariable("hitInstance")->setText("kept");
  for (const char* target : {"cat", "@character:5", "@tag:x"}) {
    EXPECT_EQ(callText(processor, "@hitOnPositionWith", {"200", "100", target}), "");
  }
  EXPECT_EQ(processor->getVariable("hitInstance")->getText(), "kept");
}

TEST_F(PESensingBuiltinsTest, HitWithNamesAnInstanceInTheContactSetAndMissesKeepTheVariables) {
  PEProcessor* processor = setUpCat(40, 20, 100, 100);
  ASSERT_NE(processor, nullptr);
  PEInstance* other = character->createInstance(stage);
  PEInstance* gone = character->createInstance(stage);
  const std::string goneLiteral = PEValue::makeInstanceLiteral(gone);
  gone->leave();
  processor->getVariable("hitInstance")->setText("kept");
  processor->getVariable("hitInstances")->setText("kept too");
  const std::string otherLiteral = PEValue::makeInstanceLiteral(other);
  for (const std::string& target : {std::string("hello"), std::string("@character:5"), goneLiteral, otherLiteral}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(callText(processor, "@hitWith", {target}), "");
    EXPECT_EQ(processor->getVariable("hitInstance")->getText(), "kept");
    EXPECT_EQ(processor->getVariable("hitInstances")->getText(), "kept too");
  }
  // An instance in the contact set is named without a shape test.
  maker->contactSet.insert(other);
  EXPECT_EQ(callText(processor, "@hitWith", {otherLiteral}), otherLiteral);
  EXPECT_EQ(processor->getVariable("hitInstance")->getText(), otherLiteral);
  EXPECT_EQ(processor->getVariable("hitInstances")->getText(), "[\"" + otherLiteral + "\"]");
  maker->contactSet.clear();
  // A known character nobody touches: the variables say nothing is hit.
  EXPECT_EQ(callText(processor, "@hitWith", {PEValue::makeCharacterLiteral(character->getId())}), "");
  EXPECT_EQ(processor->getVariable("hitInstance")->getText(), "");
  EXPECT_EQ(processor->getVariable("hitInstances")->getText(), "[]");
  EXPECT_EQ(callText(processor, "@hitWithSomething"), "");
}

TEST_F(PESensingBuiltinsTest, BringToFrontLeavesTheLastCallerOnTopAndIsInactiveSeesOtherScripts) {
  PEProcessor* first = setUpCat(40, 20, 100, 100);
  PEInstance* second = character->createInstance(stage);
  PEProcessor* secondProcessor = PEProcessor::create(second, program("~onStart"), {});
  ASSERT_NE(secondProcessor, nullptr);
  call(first, "@bringToFront");
  call(secondProcessor, "@bringToFront");
  EXPECT_GT(second->getZ(), maker->getZ());
  call(first, "@bringToFront");
  EXPECT_GT(maker->getZ(), second->getZ());
  EXPECT_EQ(call(first, "@isInactive")->getNumber(), 1);
  // A waiting script of the same instance counts; one of another instance does not.
  runPasses(1);
  PEProcessor::create(maker, program("~onTap"), {});
  EXPECT_EQ(call(first, "@isInactive")->getNumber(), 0);
  EXPECT_EQ(call(secondProcessor, "@isInactive")->getNumber(), 1);
  EXPECT_EQ(callText(first, "@selfInstance"), PEValue::makeInstanceLiteral(maker));
}

TEST_F(PESensingBuiltinsTest, MoveToInsideStageAndWarpStageOnLargeAndHalfOutsideInstances) {
  struct Move {
    const char* name;
    float width, height, x, y;
    float expectedX, expectedY;
  };
  const Move moves[] = {
      // Larger than the stage: the left and bottom edges win.
      {"@moveToInsideStage", 1000, 500, 400, 215, 500, 250},
      {"@moveToInsideStage", 40, 20, -10, 425, 20, 421},
      {"@moveToInsideStage", 40, 20, 400, 215, 400, 215},
      // Half outside stays; wholly outside comes in at the opposite edge.
      {"@warpStage", 40, 20, -10, 215, -10, 215},
      {"@warpStage", 40, 20, -25, 215, 820, 215},
      {"@warpStage", 40, 20, 825, 215, -20, 215},
      {"@warpStage", 40, 20, 400, 445, 400, -10},
      {"@warpStage", 40, 20, 400, -15, 400, 441},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(std::string(m.name) + " from " + std::to_string(m.x) + ", " + std::to_string(m.y));
    PEProcessor* processor = setUpCat(m.width, m.height, m.x, m.y);
    ASSERT_NE(processor, nullptr);
    EXPECT_EQ(call(processor, m.name), nullptr);
    EXPECT_FLOAT_EQ(maker->getX(), m.expectedX);
    EXPECT_FLOAT_EQ(maker->getY(), m.expectedY);
    PEProcessor::destroyAll();
    PEInstance::leaveAll();
    PEObject::drainAutoreleasePool();
    editor = std::make_unique<PEProgramEditor>();
    unload();
  }
}

TEST_F(PESensingBuiltinsTest, TouchPointAndRunModeQueries) {
  PEProcessor* processor = setUpCat(40, 20, 100, 50);
  ASSERT_NE(processor, nullptr);
  // Before any touch the point is the origin.
  EXPECT_EQ(callText(processor, "@touchX"), "0");
  EXPECT_EQ(callText(processor, "@gotToTouchPoint", {"112"}), "1");
  EXPECT_EQ(callText(processor, "@gotToTouchPoint", {"111"}), "0");
  stage->lastTouchLocation = engine::Vec2(103, 54);
  EXPECT_EQ(callText(processor, "@touchX"), "103");
  EXPECT_EQ(callText(processor, "@touchY"), "54");
  // The distance is 5: nearer than it counts, equal does not, the sign plays no part.
  for (auto [distance, expected] : {std::pair{"5.01", "1"}, std::pair{"5", "0"}, std::pair{"-6", "1"},
                                    std::pair{"0", "0"}}) {
    EXPECT_EQ(callText(processor, "@gotToTouchPoint", {distance}), expected) << distance;
  }
  for (auto [mode, expected] : {std::pair{PEProgramEditor::RUN_STOPPED, "0"}, std::pair{PEProgramEditor::RUN_PLAY, "1"},
                                std::pair{PEProgramEditor::RUN_TAPPED_BLOCK, "0"},
                                std::pair{PEProgramEditor::RUN_EVENT_LISTENERS, "0"}}) {
    editor->runMode = mode;
    EXPECT_EQ(callText(processor, "@isStarted"), expected) << mode;
  }
}

}  // namespace
}  // namespace interpretertest
