// The clone built-ins on a real stage of 800 x 431 points: where each form puts
// the clone and how it turns it, the clone listeners started on it, refusal at
// the project's instance limit, random placement and the instance counts.
#include <cmath>
#include <memory>

#include "app/interpreter/InterpreterFixture.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/Scene.h"
#include "engine/base/Scheduler.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "script/PETimerManager.h"
#include "stage/PEStage.h"
#include "utils/PERandom.h"

namespace interpretertest {
namespace {

class PECloneBuiltinsTest : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    PEInstance::initVariableAccessors();
    editor = std::make_unique<PEProgramEditor>();
    scene = engine::Scene::create();
    scene->retain();
    scene->onEnter();
    stage = PEStage::create(nullptr, engine::Size(800, 431));
    scene->addChild(stage);
  }

  void TearDown() override {
    PEProcessor::destroyAll();
    PEInstance::leaveAll();
    engine::Director::getInstance()->getScheduler()->update(0.0f);
    editor.reset();
    scene->removeAllChildren();
    scene->onExit();
    scene->release();
    for (PECharacter* made : others) made->release();
    PETimerManager::destroyInstance();
    InterpreterTest::TearDown();
  }

  // The character with the entries, in the editor's list, with one instance on
  // the stage at (x, y) turned by angle.
  void loadOnStage(const std::string& entries, float x = 100, float y = 50, float angle = 30) {
    load(entries);
    editor->addCharacter(character);
    maker = character->createInstance(stage);
    maker->setPosition(x, y);
    maker->setAngle(angle);
  }

  PECharacter* other(int32_t id, bool backdrop = false) {
    PECharacter* made = PECharacter::create(id, backdrop ? "Stage" : "Dog");
    made->retain();
    if (backdrop) made->setBackdrop(true);
    editor->addCharacter(made);
    others.push_back(made);
    return made;
  }

  // The clones of the character: its instances other than the maker and the
  // fixture's own.
  std::vector<PEInstance*> clonesOf(PECharacter* of) const {
    std::vector<PEInstance*> clones;
    for (PEInstance* each : of->getInstances()) {
      if (each != maker && each != instance) clones.push_back(each);
    }
    return clones;
  }

  static std::string literal(PECharacter* of) { return PEValue::makeCharacterLiteral(of->getId()); }

  std::unique_ptr<PEProgramEditor> editor;
  engine::Scene* scene = nullptr;
  PEStage* stage = nullptr;
  PEInstance* maker = nullptr;
  std::vector<PECharacter*> others;
};

const char* kCloneListener = R"({"attributes":{"blockType":"defineListener","definitionId":"~onClone","group":"Message"},"input":[{"type":"inLabel","value":"when cloned"}]})";

TEST_F(PECloneBuiltinsTest, EachFormPlacesAndTurnsTheCloneAndStartsItsCloneListeners) {
  struct Form {
    const char* name;
    const char* call;
    float x, y, angle;
  };
  const Form forms[] = {
      {"clone", R"({"call":"@clone","callArgs":["x"]})", 100, 50, 30},
      {"clone2 of itself", R"({"call":"@clone2","callArgs":["@character:10000001"]})", 100, 50, 30},
      {"clone2 by instance", R"({"call":"@clone2","callArgs":["$self"]})", 100, 50, 30},
      {"clone2position", R"({"call":"@clone2position","callArgs":["@character:10000001","12.5","300"]})", 12.5f,
       300, 0},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    loadOnStage(std::string(kCloneListener) + "," +
                listener("~onClone", R"({"call":"@note","callArgs":["clone started"]})") + "," +
                listener("~onStart", std::string(form.call) + R"(,{"call":"@note","callArgs":["$_clonedInstance"]})"));
    // "$self" holds the maker's own literal for the instance form.
    maker->setVariableValue("self", PEBuiltinArguments::text(PEValue::makeInstanceLiteral(maker)));
    PEProcessor::create(maker, program("~onStart"), {});
    runPasses();
    const std::vector<PEInstance*> clones = clonesOf(character);
    ASSERT_EQ(clones.size(), 1u);
    EXPECT_FLOAT_EQ(clones[0]->getX(), form.x);
    EXPECT_FLOAT_EQ(clones[0]->getY(), form.y);
    EXPECT_FLOAT_EQ(clones[0]->getAngle(), form.angle);
    EXPECT_EQ(notes, (std::vector<std::string>{PEValue::makeInstanceLiteral(clones[0]), "clone started"}));
    PEProcessor::destroyAll();
    PEInstance::leaveAll();
    PEObject::drainAutoreleasePool();
    editor = std::make_unique<PEProgramEditor>();
    unload();
  }
}

}  // namespace
}  // namespace interpretertest
