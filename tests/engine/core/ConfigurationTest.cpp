/*
 * Checks what the configuration knows before and after it gathers facts from the graphics device,
 * and how the director uses stored settings when it is created. A fake device description is
 * installed as the current backend device, and gatherGPUInfo() then copies its answers into keys
 * and flags. The configuration, the device and the director are all singletons, so the fixture
 * clears them between tests. Order matters within a test: the device has to be installed before
 * gathering, and settings stored before the director is first asked for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/base/Configuration.h"
#include "engine/base/Director.h"
#include "engine/renderer/backend/DeviceInfo.h"
#include "support/RecordingDevice.h"

namespace engine {
namespace {

// A device description whose answers the test chooses.
class FakeDeviceInfo : public backend::DeviceInfo {
 public:
  // DeviceLimitsAndTexts expects these same numbers, so a change here has to be made there too.
  FakeDeviceInfo() {
    _maxAttributes = 16;
    _maxTextureSize = 8192;
    _maxTextureUnits = 32;
    _maxSamplesAllowed = 4;
  }
  bool init() override { return true; }
  const char* getVendor() const override { return "Vendor"; }
  const char* getRenderer() const override { return "Renderer"; }
  const char* getVersion() const override { return "3.3"; }
  // The pointer leads into the string member, so it holds only while this object lives and the
  // text isn't changed.
  const char* getExtension() const override { return extensions.c_str(); }
  // With supported = 8, only bit 3 is set, so feature 3 is answered with true and the others with
  // false. The shift needs a feature number from 0 to 31.
  bool supportsFeature(int32_t feature) const override { return (supported >> feature) & 1; }

  void setMaxTextureSize(int32_t size) { _maxTextureSize = size; }

  std::string extensions = "GL_ARB_one GL_EXT_two";
  unsigned supported = 0;  // bit n answers feature n
};

// The recording backend, with a device description of our own.
class DescribedDevice : public halcytest::RecordingDevice {
 public:
  // The raw pointer has to be taken before the move, which leaves the unique_ptr empty. The
  // parameter hides the member of the same name, hence this->info.
  explicit DescribedDevice(std::unique_ptr<FakeDeviceInfo> info) {
    this->info = info.get();
    _deviceInfo = std::move(info);
  }
  // Not an owner: _deviceInfo holds the object, and this pointer keeps the fake's own type at hand
  // for the tests.
  FakeDeviceInfo* info;
};

class ConfigurationTest : public ::testing::Test {
 protected:
  // The director reads the stored settings when it is made: one left by an
  // earlier test of the process goes first, and so does the one a test made.
  void SetUp() override { endDirector(); }
  // The director is ended first, while the configuration and the device still exist.
  void TearDown() override {
    endDirector();
    Configuration::destroyInstance();
    backend::Device::destroyInstance();
  }

  // Asks for an existing director only, since getInstance() would create one just to end it. end()
  // is followed by one pass of the main loop, as the two calls belong together.
  static void endDirector() {
    if (Director* director = Director::existingInstance()) {
      director->end();
      director->mainLoop();
    }
  }

  static Configuration* config() { return Configuration::getInstance(); }

  // Makes a device whose set bits in supported name its features, and returns its description so a
  // test can alter it later. The pointer is borrowed from the device and must not be deleted.
  // Nothing reaches the configuration until gatherGPUInfo() is called.
  static FakeDeviceInfo* installDevice(unsigned supported) {
    auto* device = new DescribedDevice(std::make_unique<FakeDeviceInfo>());
    device->info->supported = supported;
    backend::Device::setInstance(device);
    return device->info;
  }
};

TEST_F(ConfigurationTest, BeforeTheDeviceIsKnownOnlyTheEngineKeysExist) {
  std::string info = config()->getInfo();
  // rfind() with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(info.rfind("\n{\n", 0), 0u);
  EXPECT_EQ(info.substr(info.size() - 2), "}\n");
  for (const char* line :
       {"\tengine.version: engine-4.0\n", "\tengine.compiled_with_profiler: false\n",
        "\tengine.compiled_with_gl_state_cache: true\n", "\tengine.build_type: RELEASE\n"}) {
    EXPECT_NE(info.find(line), std::string::npos) << line;
  }
  // Each key's line begins with one tab, so counting tabs counts keys.
  EXPECT_EQ(std::count(info.begin(), info.end(), '\t'), 4) << "the four keys and nothing else";
  EXPECT_FALSE(config()->supportsNPOT());
  EXPECT_FALSE(config()->supportsPVRTC());
  EXPECT_FALSE(config()->supportsOESPackedDepthStencil());
  // This one is true even without a device, unlike the other support flags checked here.
  EXPECT_TRUE(config()->supportsMapBuffer());
  EXPECT_EQ(config()->getMaxSupportDirLightInShader(), 1);
  EXPECT_EQ(config()->getAnimate3DQuality(), 1);
  EXPECT_EQ(config()->getMaxTextureSize(), 0) << "no device installed";
}

TEST_F(ConfigurationTest, GetValueReturnsTheCallersDefaultItself) {
  Value sixty(60);
  const Value& fps = config()->getValue("engine.fps", sixty);
  // Addresses are compared, not values: a missing key gives back the caller's own object. The
  // default must therefore live as long as the returned reference is used.
  EXPECT_EQ(&fps, &sixty);
  EXPECT_EQ(&config()->getValue("missing"), &Value::Null);
  config()->setValue("engine.fps", Value(30));
  EXPECT_EQ(config()->getValue("engine.fps", sixty).asInt(), 30);
  EXPECT_EQ(config()->getValue("engine.version").asString(), "engine-4.0");
}

TEST_F(ConfigurationTest, ExtensionSearch) {
  EXPECT_TRUE(config()->checkForGLExtension("")) << "also while the extension text is empty";
  // The extension text is empty until the device's facts are gathered, so the same name is refused
  // here and found below.
  EXPECT_FALSE(config()->checkForGLExtension("GL_ARB_one"));
  installDevice(0);
  config()->gatherGPUInfo();
  EXPECT_TRUE(config()->checkForGLExtension("GL_ARB_one"));
  // The search is for a plain substring: "EXT_tw" is found inside "GL_EXT_two", so a name that is
  // part of a longer one also matches.
  EXPECT_TRUE(config()->checkForGLExtension("EXT_tw"));
  EXPECT_FALSE(config()->checkForGLExtension("GL_EXT_three"));
}

TEST_F(ConfigurationTest, GatheringStoresEveryFactAndFeature) {
  // The position in this list is the feature number, and flags below follows the same order.
  const char* featureKeys[] = {"supports_ETC1",
                               "supports_S3TC",
                               "supports_ATITC",
                               "supports_PVRTC",
                               "supports_BGRA8888",
                               "supports_discard_framebuffer",
                               "supports_OES_packed_depth_stencil",
                               "supports_vertex_array_object",
                               "supports_OES_map_buffer",
                               "supports_OES_depth24"};
  for (int feature = 0; feature < 10; ++feature) {
    SCOPED_TRACE(feature);
    // Switches on exactly one feature per round. In round 3 the mask is 8, so "supports_PVRTC"
    // must be true and the other nine keys false; a key wired to the wrong feature fails in two
    // places.
    installDevice(1u << feature);
    config()->gatherGPUInfo();
    for (int key = 0; key < 10; ++key) {
      EXPECT_EQ(config()->getValue(featureKeys[key]).asBool(), key == feature) << featureKeys[key];
    }
    bool flags[] = {config()->supportsETC(),
                    config()->supportsS3TC(),
                    config()->supportsATITC(),
                    config()->supportsPVRTC(),
                    config()->supportsBGRA8888(),
                    config()->supportsDiscardFramebuffer(),
                    config()->supportsOESPackedDepthStencil(),
                    config()->supportsShareableVAO(),
                    true,  // the map-buffer flag is only seen through its key
                    config()->supportsOESDepth24()};
    for (int flag = 0; flag < 10; ++flag) {
      if (flag != 8) {
        EXPECT_EQ(flags[flag], flag == feature) << flag;
      }
    }
    // Stays true in all ten rounds, also where feature 8 is off, so it can't stand in for the
    // "supports_OES_map_buffer" key.
    EXPECT_TRUE(config()->supportsMapBuffer());
    // The next round gathers into a new configuration, so no flag can carry over.
    Configuration::destroyInstance();
  }
}

TEST_F(ConfigurationTest, DeviceLimitsAndTexts) {
  FakeDeviceInfo* info = installDevice(0);
  config()->gatherGPUInfo();
  // The device reports no features at all, so this support doesn't depend on a feature bit.
  EXPECT_TRUE(config()->supportsNPOT());
  EXPECT_TRUE(config()->getValue("supports_NPOT").asBool());
  EXPECT_EQ(config()->getValue("vendor").asString(), "Vendor");
  EXPECT_EQ(config()->getValue("renderer").asString(), "Renderer");
  EXPECT_EQ(config()->getValue("version").asString(), "3.3");
  EXPECT_EQ(config()->getValue("max_texture_size").getType(), Value::Type::INTEGER);
  EXPECT_EQ(config()->getValue("max_texture_size").asInt(), 8192);
  EXPECT_EQ(config()->getValue("max_vertex_attributes").asInt(), 16);
  EXPECT_EQ(config()->getValue("max_texture_units").asInt(), 32);
  EXPECT_EQ(config()->getValue("max_samples_allowed").asInt(), 4);
  EXPECT_EQ(config()->getMaxTextureUnits(), 32);
  EXPECT_EQ(config()->getMaxVertexAttributes(), 16);

  // The getters ask the device every time; the map keeps what was gathered.
  info->setMaxTextureSize(2048);
  EXPECT_EQ(config()->getMaxTextureSize(), 2048);
  EXPECT_EQ(config()->getValue("max_texture_size").asInt(), 8192);
}

TEST_F(ConfigurationTest, TheDirectorStartsWithTheStoredSettings) {
  // Stored as text, but the director needs a number: "30" has to convert to 30 and give an
  // interval of 1/30 second.
  config()->setValue("engine.fps", Value("30"));
  config()->setValue("engine.display_fps", Value(true));
  config()->setValue("engine.gl.projection", Value("2d"));
  Director* director = Director::getInstance();
  EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 30.0f);
  EXPECT_TRUE(director->isDisplayStats());
  EXPECT_EQ(director->getProjection(), Director::Projection::_2D);
}

TEST_F(ConfigurationTest, TheDirectorDefaultsToSixtyFramesWithoutStatistics) {
  // No settings are stored, so the checks below show the director's fallbacks: 60 frames per
  // second, no statistics and the 3D projection.
  Director* director = Director::getInstance();
  EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 60.0f);
  EXPECT_FALSE(director->isDisplayStats());
  EXPECT_EQ(director->getProjection(), Director::Projection::_3D);
}

TEST_F(ConfigurationTest, AnUnknownProjectionNameKeepsTheDirectorsDefault) {
  // Names are matched with their case: "2d" is accepted in the test above, while "2D" is unknown
  // and leaves the projection at 3D.
  config()->setValue("engine.gl.projection", Value("2D"));
  EXPECT_EQ(Director::getInstance()->getProjection(), Director::Projection::_3D);
}

}  // namespace
}  // namespace engine
