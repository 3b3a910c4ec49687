/*
 * Loads property lists from temporary files into the configuration and checks which keys change
 * and whether the "config_file_loaded" event is sent. A file counts only if its metadata gives
 * format 1; its data then fills in missing keys but doesn't replace present ones. The fixture
 * counts the events through a listener on the director's dispatcher, which outlives each
 * configuration. The configuration is a singleton, so it is destroyed wherever a fresh set of keys
 * is needed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/base/Configuration.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "support/TestEnvironment.h"

namespace engine {
namespace {

// Both arguments are inserted as raw XML: format is a whole element, so a test can vary its type
// as well as its value, and data is a run of key and value pairs.
std::string propertyList(const std::string& format, const std::string& data) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\"><dict>\n"
         "<key>metadata</key><dict><key>format</key>" +
         format + "</dict>\n<key>data</key><dict>" + data + "</dict>\n</dict></plist>\n";
}

class ConfigurationFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // The dispatcher belongs to the director, which this fixture doesn't end, so its enabled state
    // is set here and not taken over from an earlier test.
    dispatcher->setEnabled(true);
    listener =
        dispatcher->addCustomEventListener("config_file_loaded", [this](EventCustom*) { ++loadedEvents; });
  }
  void TearDown() override {
    // The listener counts into this fixture: it goes with it, so a later
    // test's load in the same process never reaches a freed one.
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    // Keys loaded by one test would otherwise count as present in the next and be kept.
    Configuration::destroyInstance();
  }

  // Each call makes its own folder. The temporary stream closes at the end of its statement, so
  // the contents are on disk before the path is returned.
  std::string writeFile(const std::string& contents) {
    std::string path = halcytest::makeTemporaryFolder("config") + "config.plist";
    std::ofstream(path) << contents;
    return path;
  }

  static Configuration* config() { return Configuration::getInstance(); }

  int loadedEvents = 0;
  EventListenerCustom* listener = nullptr;
};

TEST_F(ConfigurationFileTest, NewKeysAreAddedAndPresentKeysKept) {
  config()->loadConfigFile(
      writeFile(propertyList("<integer>1</integer>",
                             "<key>engine.version</key><string>replaced?</string>"
                             "<key>engine.fps</key><integer>30</integer>"
                             "<key>engine.3d.max_point_light_in_shader</key><integer>4</integer>")));
  EXPECT_EQ(loadedEvents, 1);
  // The key existed before the load, so the file's "replaced?" is ignored.
  EXPECT_EQ(config()->getValue("engine.version").asString(), "engine-4.0");
  EXPECT_EQ(config()->getValue("engine.fps").asInt(), 30);
  EXPECT_EQ(config()->getMaxSupportPointLightInShader(), 4);
  // The file sets only the point light limit; the directional one stays at its default of 1.
  EXPECT_EQ(config()->getMaxSupportDirLightInShader(), 1);
  // The integers the file leaves out are stored under their keys.
  for (const char* key : {"engine.3d.max_dir_light_in_shader", "engine.3d.max_spot_light_in_shader",
                          "engine.3d.animate_quality"}) {
    EXPECT_EQ(config()->getValue(key).getType(), Value::Type::INTEGER) << key;
    EXPECT_EQ(config()->getValue(key).asInt(), 1) << key;
  }
  EXPECT_EQ(config()->getValue("engine.3d.max_point_light_in_shader").asInt(), 4);
}

TEST_F(ConfigurationFileTest, OtherFormatsAndBrokenFilesChangeNothing) {
  const std::string data = "<key>engine.fps</key><integer>30</integer>";
  std::string files[] = {
      propertyList("<integer>2</integer>", data),
      propertyList("<string>1</string>", data),  // "1" converts to 1 and is accepted
      "<plist version=\"1.0\"><dict><key>data</key><dict>" + data + "</dict></dict></plist>",
      "not a property list",
  };
  // Matches files by index; both lists and the loop's bound of 4 have to change together.
  bool accepted[] = {false, true, false, false};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // Without a fresh configuration, the keys from the accepted second file would still be there
    // when the third and fourth are checked. The listener stays registered, so only its count is
    // reset.
    Configuration::destroyInstance();
    loadedEvents = 0;
    config()->loadConfigFile(writeFile(files[i]));
    EXPECT_EQ(loadedEvents, accepted[i] ? 1 : 0);
    EXPECT_EQ(config()->getValue("engine.fps").isNull(), !accepted[i]);
    // This key is in none of the files. It appears as a filled-in default after an accepted load,
    // so its absence shows that a refused file doesn't trigger that step either.
    EXPECT_EQ(config()->getValue("engine.3d.animate_quality").isNull(), !accepted[i]);
  }
  // Nothing is checked afterwards: a path that doesn't exist only has to let the call return.
  config()->loadConfigFile("/no/such/config.plist");
}

}  // namespace
}  // namespace engine
