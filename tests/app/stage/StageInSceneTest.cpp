// Characters as children make them on the stage of the real programming
// scene. Hit events: a project opened from its file, Play pressed, and the
// characters' own "when hit", "while touching" and "when parted" scripts
// counting what they hear while one of them walks into the other. The
// characters' poses are drawn ones (off-centre anchor, quality 2), loaded
// pictures (large and shown small), the shipped cat's, scaled and rotated
// ones, and clones made while the program runs; some stand overlapping before
// Play. The wheel: turned over a character through the window, it scales it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/editor/EditorSceneFixture.h"
#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "engine/2d/Sprite.h"
#include "engine/physics/PhysicsBody.h"
#include "interpreter/PEProcessor.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEStage.h"
#include "utils/PEJsonUtils.h"

namespace stagetest {
namespace {

using editortest::EditorProject;
using editortest::program;
using engine::Vec2;

constexpr int32_t kWalkerId = 10000002;
constexpr int32_t kStanderId = 10000003;

// A pose as the project file keeps it, and the picture written for it.
struct Pose {
  int width = 40;
  int height = 40;
  float quality = 1;
  float anchorX = 0.5f;
  float anchorY = 0.5f;
  // The shipped cat's picture instead of a plain one.
  bool shippedCat = false;
};

// One character with one instance.
struct Figure {
  Pose pose;
  Vec2 at;
  float scale = 0;  // 0: as the pose's quality gives it
  // Blocks of its "when started" script, before the walk; "" for none.
  std::string before;
  // Steps of 5 points it walks (to the right, or to the left for a negative
  // count) once started; 0 stands still.
  int steps = 0;
};

Figure standing(const Pose& pose, const Vec2& at, float scale = 0, const std::string& before = "") {
  return Figure{pose, at, scale, before, 0};
}
Figure walkingFrom(const Pose& pose, const Vec2& at, int steps, float scale = 0,
                   const std::string& before = "") {
  return Figure{pose, at, scale, before, steps};
}

// The shipped library's blocks.
std::string adding(const std::string& variable) {
  return R"({"call":"@addToVariable","callArgs":["$)" + variable + R"(","1"]})";
}
std::string walking(int steps) {
  const std::string turn = steps < 0 ? R"({"call":"@setVariable","callArgs":["$angle","180"]},)" : "";
  return turn + R"({"call":"~for","callArgs":[")" + std::to_string(std::abs(steps)) +
         R"("],"children":[{"call":"@forwardN","callArgs":["5"]},{"call":"@sleep","callArgs":["0"]}]})";
}
std::string tilting(int degrees) {
  return R"({"call":"setRotation","callArgs":[")" + std::to_string(degrees) + R"("]})";
}

// The scripts every character of these projects has: it counts the hit
// events it hears and notes where it stood at each "when hit".
std::vector<std::string> listeningPrograms() {
  return {program("~onHitEnter", adding("enter") + R"(,{"call":"@setVariable","callArgs":["$enterX","$x"]})"),
          program("~onHitStay", adding("stay")), program("~onHitExit", adding("exit"))};
}

class StageInSceneTest : public editortest::ShippedLibrarySceneTest {
 protected:
  // The shipped "New work" template's cat: its picture file and pose entry.
  void findShippedCat() {
    if (!shippedCatPicture.empty()) return;
    installShippedLists("projects");
    const std::string folder = AppDelegate::getInstance()->getProjectFolder(10000300, "projects");
    picojson::value document;
    ASSERT_EQ(picojson::parse(document, EditorProject::readText(folder + "/project.json")), "");
    const picojson::value& cat = document.get("characters").get(0);
    ASSERT_EQ(cat.get("attributes").get("name").to_str(), "Cat");
    shippedCatPose = cat.get("images").get(0);
    shippedCatPicture = folder + "/characters/" + shippedCatPose.get("id").to_str() + "/image.png";
    ASSERT_TRUE(std::filesystem::exists(shippedCatPicture)) << shippedCatPicture;
  }

  // The character's object of the project file, with its picture written.
  std::string character(int32_t id, const std::string& name, const Figure& figure,
                        const std::vector<std::string>& extra, const std::string& attributes = "") {
    const std::string root = EditorProject::folder() + "/";
    const int32_t poseId = id + 100;
    const std::string picture = root + "characters/" + std::to_string(poseId) + "/image.png";
    picojson::object pose;
    if (figure.pose.shippedCat) {
      findShippedCat();
      pose = shippedCatPose.get<picojson::object>();
      std::filesystem::create_directories(picture.substr(0, picture.rfind('/')));
      std::filesystem::copy_file(shippedCatPicture, picture,
                                 std::filesystem::copy_options::overwrite_existing);
    } else {
      EditorProject::writePng(picture, figure.pose.width, figure.pose.height, engine::Color3B(200, 60, 60));
      pose["name"] = picojson::value("");
      pose["sizeX"] = picojson::value(static_cast<double>(figure.pose.width));
      pose["sizeY"] = picojson::value(static_cast<double>(figure.pose.height));
      pose["anchorX"] = picojson::value(static_cast<double>(figure.pose.anchorX));
      pose["anchorY"] = picojson::value(static_cast<double>(figure.pose.anchorY));
      pose["scale"] = picojson::value(1.0);
      if (figure.pose.quality != 1)
        pose["quality"] = picojson::value(static_cast<double>(figure.pose.quality));
    }
    pose["id"] = picojson::value(static_cast<double>(poseId));
    std::vector<std::string> programs = listeningPrograms();
    std::string start = figure.before;
    if (figure.steps != 0) start += (start.empty() ? "" : ",") + walking(figure.steps);
    if (!start.empty()) programs.push_back(program("~onStart", start));
    programs.insert(programs.end(), extra.begin(), extra.end());
    std::string list;
    for (const std::string& each : programs) list += (list.empty() ? "" : ",") + each;
    std::string instance =
        R"({"x":)" + std::to_string(figure.at.x) + R"(,"y":)" + std::to_string(figure.at.y) + R"(,"z":1)";
    if (figure.scale > 0) instance += R"(,"scale":)" + std::to_string(figure.scale);
    instance += "}";
    return R"({"attributes":{"id":")" + std::to_string(id) + R"(","name":")" + name + R"(")" +
           (attributes.empty() ? "" : "," + attributes) + R"(},"images":[)" +
           picojson::value(pose).serialize() + R"(],"sounds":[],"programs":[)" + list + R"(],"instances":[)" +
           instance + "]}";
  }

  // Writes the project of a walker and a stander and opens it; the stander's
  // character takes the extra attributes.
  void openPair(const Figure& walker, const Figure& stander,
                const std::vector<std::string>& standerExtra = {},
                const std::string& standerAttributes = "") {
    const std::string root = EditorProject::folder() + "/";
    std::filesystem::remove_all(root);
    EditorProject::writePng(root + "backgrounds/10000001.png", 80, 43, engine::Color3B(40, 120, 40));
    const std::string characters = character(kWalkerId, "Walker", walker, {}) + "," +
                                   character(kStanderId, "Stander", stander, standerExtra, standerAttributes);
    if (HasFatalFailure()) return;
    EditorProject::writeText(
        root + "project.json",
        R"({"attributes":{"include":["default"]},"background":{"attributes":{"id":"1","name":""},)"
        R"("images":[{"id":10000001,"name":"","sizeX":80,"sizeY":43,"anchorX":0.5,"anchorY":0.5,"scale":1}],)"
        R"("sounds":[],"programs":[],"instances":[{"x":0,"y":0,"z":0}]},"characters":[)" +
            characters + "]}");
    closeScene();
    openScene();
    walkerCharacter = editor->findCharacter(kWalkerId);
    standerCharacter = editor->findCharacter(kStanderId);
    ASSERT_NE(walkerCharacter, nullptr);
    ASSERT_NE(standerCharacter, nullptr);
  }

  // Play through the scene's button, then frames until every script ended
  // (the hit listeners run a few frames behind the last step).
  void playToTheEnd() {
    ASSERT_TRUE(editor->onButtonTappedStartProgram());
    for (int i = 0; i < 600; ++i) {
      frame();
      if (i > 20 && PEProcessor::getLiveProcessors().empty()) break;
    }
    frames(3);
  }

  struct Heard {
    double enter, stay, exit, enterX;
  };
  static Heard heard(PEInstance* instance) {
    return {variable(instance, "enter"), variable(instance, "stay"), variable(instance, "exit"),
            variable(instance, "enterX")};
  }
  static std::string describe(const Heard& h) {
    return "enter " + std::to_string(h.enter) + ", stay " + std::to_string(h.stay) + ", exit " +
           std::to_string(h.exit) + ", entered at x " + std::to_string(h.enterX);
  }

  // Both heard one "when hit" and one "when parted", and "while touching"
  // on the frames between; the walker heard "when hit" within one step of x.
  void expectOneWalkThrough(PEInstance* walker, PEInstance* stander, float contactX) {
    const Heard w = heard(walker);
    const Heard s = heard(stander);
    EXPECT_EQ(w.enter, 1) << "walker: " << describe(w);
    EXPECT_EQ(s.enter, 1) << "stander: " << describe(s);
    EXPECT_EQ(w.exit, 1) << "walker: " << describe(w);
    EXPECT_EQ(s.exit, 1) << "stander: " << describe(s);
    EXPECT_GE(w.stay, 2) << "walker: " << describe(w);
    EXPECT_GE(s.stay, 2) << "stander: " << describe(s);
    if (w.enter >= 1) {
      EXPECT_NEAR(w.enterX, contactX, 5.5) << "walker: " << describe(w);
    }
  }

  PEInstance* walkerInstance() const { return editortest::onlyInstance(walkerCharacter); }
  PEInstance* standerInstance() const { return editortest::onlyInstance(standerCharacter); }

  picojson::value shippedCatPose;
  std::string shippedCatPicture;
  PECharacter* walkerCharacter = nullptr;
  PECharacter* standerCharacter = nullptr;
};

// A walker from the left goes through a stander and out the other side; each
// hears the hit when their pictures meet, touches on the way, and parts.
TEST_F(StageInSceneTest, CharactersOfEveryKindHearTheWalkThrough) {
  // Drawn: a picture at quality 2 (shown at half its pixels) whose anchor is
  // the crosshair the child left off-centre; the hit shape is the picture's box.
  Pose drawn{60, 40, 2, 0.2f, 0.7f};
  // Loaded: a large picture shown at a quarter of its size.
  Pose loaded{320, 240, 1};
  Pose shipped;
  shipped.shippedCat = true;
  Pose plain;
  const struct {
    const char* what;
    Figure walker;
    Figure stander;
    // The walker's x when their boxes meet.
    float contactX;
  } cases[] = {
      // Plain 40 × 40 pictures: they meet 40 points apart.
      {"plain", walkingFrom(plain, {100, 200}, 60), standing(plain, {300, 200}), 260},
      // Drawn: shown 30 × 20, the centre 0.3 × 30 = 9 points right of the anchor.
      {"drawn", walkingFrom(drawn, {100, 200}, 60), standing(drawn, {300, 200}), 270},
      // Loaded, shown 80 × 60: they meet 80 points apart.
      {"loaded", walkingFrom(loaded, {100, 200}, 80, 0.25f), standing(loaded, {330, 200}, 0.25f), 250},
      // The shipped cat's picture at half its size against a plain one: 30 +
      // 20 points apart.
      {"shipped", walkingFrom(shipped, {100, 200}, 60, 0.5f), standing(plain, {300, 200}), 250},
      // Scaled: the walker three times its 20 × 20 picture passes 35 points
      // below the stander's centre, which it touches only at that size.
      {"scaled", walkingFrom(Pose{20, 20}, {100, 165}, 60, 3), standing(Pose{20, 20}, {300, 200}), 260},
      // Rotated: a 100 × 10 walker tilted upright reaches 50 points above its
      // path, the stander's bottom edge is 30 above it.
      {"rotated", walkingFrom(Pose{100, 10}, {100, 170}, 70, 0, tilting(90)),
       standing(Pose{40, 20}, {300, 210}), 275},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    openPair(c.walker, c.stander);
    if (HasFatalFailure()) return;
    playToTheEnd();
    if (HasFatalFailure()) return;
    expectOneWalkThrough(walkerInstance(), standerInstance(), c.contactX);
    editor->onButtonTappedStopProgram();
    frames(2);
  }
}

// Characters standing on each other when Play is pressed hear the hit at once,
// touch while they stay, and part when one walks off. A character tilted by
// an earlier run stands upright again at Play, and is hit as it is drawn.
TEST_F(StageInSceneTest, OverlappingBeforePlayAndTiltedByAnEarlierRun) {
  openPair(walkingFrom(Pose{}, {280, 200}, 20, 0, R"({"call":"@sleep","callArgs":["0.3"]})"),
           standing(Pose{}, {300, 200}));
  if (HasFatalFailure()) return;
  playToTheEnd();
  if (HasFatalFailure()) return;
  const Heard w = heard(walkerInstance());
  const Heard s = heard(standerInstance());
  EXPECT_EQ(w.enter, 1) << describe(w);
  EXPECT_EQ(s.enter, 1) << describe(s);
  EXPECT_NEAR(w.enterX, 280, 0.5) << "heard before it walked";
  EXPECT_GE(w.stay, 10) << describe(w);
  EXPECT_EQ(w.exit, 1) << describe(w);
  EXPECT_EQ(s.exit, 1) << describe(s);
  editor->onButtonTappedStopProgram();
  frames(2);

  // A tall, thin stander tilted on its side by a tapped "tilt to" is upright
  // again when Play starts: a walker passing 35 points above its centre
  // touches the top of it, which it would miss if the stander still lay on
  // its side.
  openPair(walkingFrom(Pose{20, 20}, {100, 235}, 60), standing(Pose{10, 80}, {300, 200}));
  if (HasFatalFailure()) return;
  standerInstance()->setRotation(90);
  frames(2);
  playToTheEnd();
  if (HasFatalFailure()) return;
  EXPECT_EQ(standerInstance()->getRotation(), 0);
  expectOneWalkThrough(walkerInstance(), standerInstance(), 285);
}

// A tap on a character runs its "when tapped" script, a run of its own that
// ends by itself; Play afterwards starts a new run, in which two characters
// standing on each other hear the hit again and touch while they stay.
TEST_F(StageInSceneTest, PlayAfterATappedRunHearsTheOverlapAgain) {
  openPair(standing(Pose{}, {280, 200}), standing(Pose{}, {300, 200}),
           {program("~onTap", R"({"call":"@sleep","callArgs":["0"]})")});
  if (HasFatalFailure()) return;
  editor->startInstanceListeners(standerInstance(), "~onTap");
  ASSERT_NE(editor->runMode, PEProgramEditor::RUN_STOPPED);
  for (int i = 0; i < 120 && editor->runMode != PEProgramEditor::RUN_STOPPED; ++i) frame();
  ASSERT_EQ(editor->runMode, PEProgramEditor::RUN_STOPPED) << "the tapped run does not end";
  frames(3);
  const Heard walkerBefore = heard(walkerInstance());
  const Heard standerBefore = heard(standerInstance());

  ASSERT_TRUE(editor->onButtonTappedStartProgram());
  frames(30);
  const Heard w = heard(walkerInstance());
  const Heard s = heard(standerInstance());
  EXPECT_EQ(w.enter, walkerBefore.enter + 1) << describe(w);
  EXPECT_EQ(s.enter, standerBefore.enter + 1) << describe(s);
  EXPECT_GE(w.stay, walkerBefore.stay + 20) << describe(w);
  EXPECT_GE(s.stay, standerBefore.stay + 20) << describe(s);
  EXPECT_EQ(walkerInstance()->hitInstances(nullptr), std::vector<PEInstance*>{standerInstance()});
}

// A clone made while the program runs walks out of the one it was made
// from, into another character and out of it: the clone and that character
// hear the hit; the one it was made from hears none, only their parting.
TEST_F(StageInSceneTest, AClonesWalk) {
  const std::string cloneWalks = program("~onClone", walking(-60));
  openPair(standing(Pose{}, {150, 200}),
           standing(Pose{}, {400, 200}, 0, R"({"call":"@clone2","callArgs":["@character:10000003"]})"),
           {cloneWalks});
  if (HasFatalFailure()) return;
  playToTheEnd();
  if (HasFatalFailure()) return;
  ASSERT_EQ(standerCharacter->getInstances().size(), 2u);
  PEInstance* clone = nullptr;
  PEInstance* original = nullptr;
  for (PEInstance* instance : standerCharacter->getInstances()) {
    (instance->getX() < 300 ? clone : original) = instance;
  }
  ASSERT_NE(clone, nullptr);
  ASSERT_NE(original, nullptr);
  const Heard c = heard(clone);
  const Heard o = heard(original);
  const Heard w = heard(walkerInstance());
  EXPECT_EQ(w.enter, 1) << "walker: " << describe(w);
  EXPECT_EQ(c.enter, 1) << "clone: " << describe(c);
  EXPECT_EQ(o.enter, 0) << "original: " << describe(o);
  EXPECT_EQ(o.exit, 1) << "original: " << describe(o);
  EXPECT_EQ(c.exit, 2) << "clone: parted from the one it was made from and from the walker; " << describe(c);
  EXPECT_EQ(w.exit, 1) << "walker: " << describe(w);
  EXPECT_GE(w.stay, 2) << "walker: " << describe(w);
}

// The wheel turned with the pointer over a character while editing scales it
// by a half a notch, both ways: the shipped cat of a new work, a loaded
// picture; not one whose scaling by hand is off, nor with the pointer beside
// the character.
TEST_F(StageInSceneTest, TheWheelOverACharacterScalesIt) {
  // One notch towards the child (the window library's offset -1) grows it.
  const auto turn = [&](PEInstance* instance, const Vec2& offset, double notches) {
    const engine::Rect box = instance->getSprite()->getBoundingBox();
    const Vec2 centre(box.getMidX(), box.getMidY());
    mouseTo(instance->getSprite()->getParent()->convertToWorldSpace(centre + offset));
    view->onGLFWMouseScrollCallback(view->getWindow(), 0, -notches);
    frame();
  };
  openShippedProject(10000300, "projects", true);
  ASSERT_NE(editor, nullptr);
  PECharacter* cat = editor->findCharacter(10000304);
  ASSERT_NE(cat, nullptr);
  PEInstance* shipped = editortest::onlyInstance(cat);
  ASSERT_NE(shipped, nullptr);
  ASSERT_FLOAT_EQ(shipped->getScaleX(), 1);
  turn(shipped, Vec2::ZERO, 1);
  EXPECT_FLOAT_EQ(shipped->getScaleX(), 1.5f);
  EXPECT_FLOAT_EQ(shipped->getScaleY(), 1.5f);
  turn(shipped, Vec2::ZERO, -2);
  EXPECT_FLOAT_EQ(shipped->getScaleX(), 0.5f);
  // Beside the cat, 40 points right of its half-size picture's edge.
  turn(shipped, Vec2(70, 0), 1);
  EXPECT_FLOAT_EQ(shipped->getScaleX(), 0.5f) << "the wheel beside the cat";

  // A loaded picture, high on the stage, and a character whose scaling by
  // hand is off, low on it.
  openPair(standing(Pose{320, 240}, {150, 330}, 0.25f), standing(Pose{}, {600, 80}), {},
           R"("manualScale":"0")");
  if (HasFatalFailure()) return;
  turn(walkerInstance(), Vec2::ZERO, 1);
  EXPECT_FLOAT_EQ(walkerInstance()->getScaleX(), 0.75f);
  EXPECT_FLOAT_EQ(walkerInstance()->getScaleY(), 0.75f);
  turn(standerInstance(), Vec2::ZERO, 1);
  EXPECT_FLOAT_EQ(standerInstance()->getScaleX(), 1);
}

}  // namespace
}  // namespace stagetest
