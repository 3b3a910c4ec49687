// The motion sensor, battery and brightness built-ins: acceleration events
// dispatched to the bridge's listener, the battery and the backlight of a
// folder laid out like the system's root, and the editor's own dimming where
// no backlight can be written, undone at Stop.
#include <sys/stat.h>

#include <filesystem>

#include "app/interpreter/DeviceBuiltinsFixture.h"
#include "engine/base/Director.h"
#include "engine/base/EventAcceleration.h"
#include "engine/base/EventDispatcher.h"
#include "platform/AppUtils.h"
#include "platform/Platform.h"

namespace interpretertest {
namespace {

using Helper = PEProgramHelper;

const std::vector<std::pair<std::string, int>> kFunctions = {
    {"@accelerationX", 0}, {"@accelerationY", 0}, {"@accelerationZ", 0}, {"@tiltAngle", 0},
    {"@tiltScalar", 0},    {"@battery", 0},       {"@orientation", 0},   {"@brightness", 0}};
const std::vector<std::pair<std::string, int>> kActions = {{"@startAccelerometer", 1}, {"@setBrightness", 1}};

// An editor that records its dimming instead of drawing it.
class DimmingEditor : public PEProgramEditor {
 public:
  // Receives the brightness while a program dims, and -1 when the dimming ends.
  void simulateDisplayBrightness(float brightness) override { dimming.push_back(brightness); }
  // Oldest first and never cleared between cases, so checks look at the last entry.
  std::vector<float> dimming;
};

class PESensorBuiltinsTest : public DeviceBuiltinsTest {
 protected:
  void SetUp() override {
    DeviceBuiltinsTest::SetUp();
    sysRoot = halcytest::makeTemporaryFolder("sysroot");
    // Drops the last character of the folder's name so that paths beginning with "/" can be
    // appended directly.
    sysRoot.pop_back();
    platform::AppUtils::setSharedRootForTesting(sysRoot);
  }
  void TearDown() override {
    // The frame timers hold the processors that wait on them.
    PETimerManager::destroyInstance();
    platform::AppUtils::setSharedRootForTesting("");
    DeviceBuiltinsTest::TearDown();
  }

  PEProcessor* run(const std::string& statements) { return runWith(kFunctions, kActions, statements); }

  // One frame: the frame timers wake their processors, then a pass runs.
  void nextFrame() {
    PETimerManager* timers = PETimerManager::getInstance();
    timers->measureFrame(1.0f / 60);
    timers->update();
    runPasses();
  }

  // Dispatching calls the listeners before it returns, so the event can live on the stack and the
  // readings can be checked on the next line. With no listener, nothing changes.
  static void accelerate(double x, double y, double z) {
    engine::Acceleration reading;
    reading.x = x;
    reading.y = y;
    reading.z = z;
    engine::EventAcceleration event(reading);
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
  }

  // Creates the missing parent folders first. The path must begin with "/", as it is appended to
  // the root as it stands.
  void put(const std::string& path, const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(sysRoot + path).parent_path());
    writeFile(sysRoot + path, text);
  }

  std::string sysRoot;
};

TEST_F(PESensorBuiltinsTest, ReadingsStayZeroUntilEventsArriveAndTiltFollowsTheRawReading) {
  run(noteCall("@accelerationX") + "," + call("@startAccelerometer", R"("0.1")") + "," + noteCall("@accelerationX"));
  EXPECT_EQ(notes, (std::vector<std::string>{"0", "0"}));
  EXPECT_TRUE(editor->isAccelerometerRunning());

  accelerate(-1, 0, 0.5);
  // Each event adds a tenth of the new reading to nine tenths of the old: -1 gives -0.1 from rest.
  // After the next event, whose x is 0, x is -0.09.
  EXPECT_FLOAT_EQ(editor->getAcceleration().x, -0.1f);
  EXPECT_FLOAT_EQ(editor->getAcceleration().z, 0.05f);
  EXPECT_FLOAT_EQ(editor->getTiltAngle(), 180);
  // Only x and y count: with z at 0.5 included, the magnitude would be about 1.12.
  EXPECT_FLOAT_EQ(editor->getTiltMagnitude(), 1);
  accelerate(0, -1, 0);
  EXPECT_FLOAT_EQ(editor->getAcceleration().x, -0.09f);
  EXPECT_FLOAT_EQ(editor->getAcceleration().y, -0.1f);
  // Straight down is 270, not -90.
  EXPECT_FLOAT_EQ(editor->getTiltAngle(), 270);
  unload();

  run(noteCall("@tiltAngle") + "," + noteCall("@tiltScalar") + "," + noteCall("@accelerationY"));
  // The readings live in the editor, so a newly loaded program still sees those of the earlier
  // events.
  EXPECT_EQ(notes, (std::vector<std::string>{"270", "1", "-0.1"}));

  // Stop: the filtered readings go back to 0, the tilt stays.
  editor->stopSensors();
  EXPECT_FALSE(editor->isAccelerometerRunning());
  EXPECT_FLOAT_EQ(editor->getAcceleration().y, 0);
  accelerate(1, 1, 1);
  EXPECT_FLOAT_EQ(editor->getAcceleration().x, 0) << "no listener after Stop";
}

TEST_F(PESensorBuiltinsTest, ASecondStartIsBusyAndTiltStartsTheSensor) {
  // Asking for the tilt already starts the sensor, so the explicit start finds it running and logs
  // that it is busy.
  run(noteCall("@tiltAngle") + "," + call("@startAccelerometer", R"("0.5")"));
  EXPECT_TRUE(editor->isAccelerometerRunning());
  EXPECT_NE(logText().find("Accelerometer is busy"), std::string::npos);
  // The listener is registered once: one event filters once.
  accelerate(1, 0, 0);
  // A second registration would filter the event twice and give 0.19.
  EXPECT_FLOAT_EQ(editor->getAcceleration().x, 0.1f);
}

TEST_F(PESensorBuiltinsTest, BatteryComesFromTheFirstPowerSupplyAndOrientationIsZero) {
  run(noteCall("@battery") + "," + noteCall("@orientation"));
  // With no power supply in the folder the battery answers -1, which cannot be mistaken for an
  // empty one.
  EXPECT_EQ(notes, (std::vector<std::string>{"-1", "0"}));
  unload();
  // The mains adapter has no energy files and is passed over; the battery gives 25000 / 50000 =
  // 0.5.
  put("/sys/class/power_supply/AC/type", "Mains\n");
  put("/sys/class/power_supply/BAT0/type", "Battery\n");
  put("/sys/class/power_supply/BAT0/energy_now", "25000\n");
  put("/sys/class/power_supply/BAT0/energy_full", "50000\n");
  run(noteCall("@battery"));
  EXPECT_EQ(notes, std::vector<std::string>{"0.5"});
}

TEST_F(PESensorBuiltinsTest, WithoutABacklightProgramsDimTheEditorUntilStop) {
  // The fixture's editor is replaced by one that records its dimming.
  stage.reset();
  editor.reset();
  auto dimming = std::make_unique<DimmingEditor>();
  dimming->dialogHelper = host.get();
  stage = std::make_unique<halcytest::StageStandIn>();
  // The temporary root holds no backlight folder, which is what sends "@setBrightness" to the
  // editor's dimming.
  ASSERT_FALSE(platform::canSetBrightness());
  // Values outside 0 to 1 are clamped: "2" is stored as 1 and "-1" as 0.
  const struct {
    const char* set;
    float stored;
  } cases[] = {{"0.4", 0.4f}, {"2", 1.0f}, {"-1", 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    PEProcessor* processor = run(noteCall("@brightness") + "," + call("@setBrightness", quoted(c.set)) + "," +
                                 noteCall("@brightness"));
    // "@setBrightness" waits one frame.
    EXPECT_TRUE(processor->isWaiting());
    // The second note is written only after this frame, since the script waits behind
    // "@setBrightness".
    nextFrame();
    ASSERT_EQ(notes.size(), 2u);
    // Full brightness again in every case, because the stop at the end of the previous one
    // restored it.
    EXPECT_EQ(notes[0], "1");
    EXPECT_FLOAT_EQ(std::stof(notes[1]), c.stored);
    ASSERT_FALSE(dimming->dimming.empty());
    EXPECT_FLOAT_EQ(dimming->dimming.back(), c.stored);
    dimming->stopSensors();
    EXPECT_FLOAT_EQ(dimming->dimming.back(), -1) << "Stop undims";
    EXPECT_FALSE(dimming->isBrightnessChanged());
    unload();
  }
  stage.reset();
  dimming.reset();
  // The member gets a plain editor again before the fixture's teardown runs.
  editor = std::make_unique<PEProgramEditor>();
}

TEST_F(PESensorBuiltinsTest, AWritableBacklightIsSetAndGivenBackAtStop) {
  put("/sys/class/backlight/panel/max_brightness", "200\n");
  put("/sys/class/backlight/panel/brightness", "150\n");
  ASSERT_TRUE(platform::canSetBrightness());
  run(call("@setBrightness", R"("0.5")") + "," + noteCall("@brightness"));
  // Half of the maximum 200 is 100. The file is checked before the next frame, so the write does
  // not wait for it.
  EXPECT_EQ(readFile(sysRoot + "/sys/class/backlight/panel/brightness"), "100");
  nextFrame();
  EXPECT_EQ(notes, std::vector<std::string>{"0.5"});
  editor->stopSensors();
  // Stop writes back the level found before the program changed it, not the maximum.
  EXPECT_EQ(readFile(sysRoot + "/sys/class/backlight/panel/brightness"), "150");
}

}  // namespace
}  // namespace interpretertest
