// The parental-control record: signed by the API test server for this device,
// checked and applied by the settings against the application clock.
#include "support/TestEnvironment.h"
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "support/ApiRecordSigner.h"
#include "support/SettingsFixtures.h"
#include "utils/PETimeUtils.h"

namespace {

constexpr unsigned char kMask = 0x3c;

class ParentalControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings = halcytest::startSettingsWith(R"({"recordMask":60})");
    ASSERT_EQ(settings->recordMask, kMask);
    device = AppDelegate::getInstance()->getDeviceId();
    ASSERT_FALSE(device.empty());
    setMockTime("20240131-100000");
    now = getCurrentTime();
  }
  void TearDown() override { setMockTime(""); }

  // A record valid from t1 to t2 around now, as the server sends it.
  picojson::object record(picojson::object values, int64_t t1, int64_t t2, unsigned char mask = kMask) const {
    return halcytest::signParentalControl(std::move(values), device, t1, t2, mask);
  }
  picojson::object limits() const {
    return {{"time_over_in_sec", picojson::value("3600")}, {"allow_sharing", picojson::value("0")},
            {"allow_tie_up", picojson::value("1")},        {"level", picojson::value("5")},
            {"app_id", picojson::value("jp.school")},      {"allow_change_font", picojson::value("1")},
            {"name", picojson::value("Class 2-B")}};
  }
  void resetRecord() { settings->setParentalControl({}); }

  Settings* settings = nullptr;
  std::string device;
  int64_t now = 0;
};

TEST_F(ParentalControlTest, AnAcceptedRecordImposesEveryValue) {
  EXPECT_TRUE(settings->setParentalControl(record(limits(), now - 60, now + 60)));
  const ParentalControl& in = settings->parentalControl;
  EXPECT_TRUE(in.isSet);
  EXPECT_EQ(in.timeOverInSec, 3600);
  EXPECT_EQ(in.allowSharing, 0);
  EXPECT_EQ(in.allowTieUp, 1);
  EXPECT_EQ(in.level, 5);
  EXPECT_EQ(in.appId, "jp.school");
  EXPECT_TRUE(in.allowChangeFont);
  EXPECT_TRUE(settings->getAllowChangeFont());
  EXPECT_EQ(in.name, "Class 2-B");
}

TEST_F(ParentalControlTest, TheWindowAndTheTokenDecide) {
  const auto flipped = [](std::string text, size_t at) {
    text[at] = text[at] == 'a' ? 'b' : 'a';
    return text;
  };
  struct Case {
    const char* what;
    std::function<picojson::object()> make;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"now is t1", [&] { return record(limits(), now, now + 60); }, true},
      {"now is t2", [&] { return record(limits(), now - 60, now); }, true},
      {"one second before t1", [&] { return record(limits(), now + 1, now + 60); }, false},
      {"one second after t2", [&] { return record(limits(), now - 60, now - 1); }, false},
      {"first token byte changed",
       [&] {
         picojson::object r = record(limits(), now - 60, now + 60);
         r["token"] = picojson::value(flipped(r["token"].get<std::string>(), 0));
         return r;
       },
       false},
      {"last token byte changed",
       [&] {
         picojson::object r = record(limits(), now - 60, now + 60);
         r["token"] = picojson::value(flipped(r["token"].get<std::string>(), 63));
         return r;
       },
       false},
      {"token in capitals",
       [&] {
         picojson::object r = record(limits(), now - 60, now + 60);
         std::string token = r["token"].get<std::string>();
         for (char& c : token) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
         r["token"] = picojson::value(token);
         return r;
       },
       false},
      {"token cut short",
       [&] {
         picojson::object r = record(limits(), now - 60, now + 60);
         r["token"] = picojson::value(r["token"].get<std::string>().substr(0, 63));
         return r;
       },
       false},
      {"limit raised after signing",
       [&] {
         picojson::object r = record(limits(), now - 60, now + 60);
         r["time_over_in_sec"] = picojson::value("36000");
         return r;
       },
       false},
      {"app id changed after signing",
       [&] {
         picojson::object r = record(limits(), now - 60, now + 60);
         r["app_id"] = picojson::value("jp.other");
         return r;
       },
       false},
      {"window widened after signing",
       [&] {
         picojson::object r = record(limits(), now - 60, now + 60);
         r["t2"] = picojson::value(std::to_string(now + 6000));
         return r;
       },
       false},
      {"signed for another device",
       [&] { return halcytest::signParentalControl(limits(), device + "x", now - 60, now + 60, kMask); }, false},
      {"signed with another mask", [&] { return record(limits(), now - 60, now + 60, kMask ^ 1); }, false},
      {"no t2",
       [&] {
         picojson::object r = record(limits(), now - 60, now + 60);
         r.erase("t2");
         return r;
       },
       false},
      {"no token",
       [&] {
         picojson::object r = record(limits(), now - 60, now + 60);
         r.erase("token");
         return r;
       },
       false},
      {"t1 as an array",
       [&] {
         picojson::object r = record(limits(), now - 60, now + 60);
         r["t1"] = picojson::value(picojson::array{picojson::value(std::to_string(now - 60))});
         return r;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetRecord();
    const picojson::object object = c.make();
    EXPECT_EQ(Settings::verifyParentalControl(object, now), c.accepted);
    EXPECT_EQ(settings->setParentalControl(object), c.accepted);
    EXPECT_EQ(settings->parentalControl.isSet, c.accepted);
  }
}

TEST_F(ParentalControlTest, AMockTimeOutsideTheWindowRefusesAValidRecord) {
  const picojson::object valid = record(limits(), now - 60, now + 60);
  setMockTime("20240131-110000");
  EXPECT_FALSE(settings->setParentalControl(valid));
  EXPECT_FALSE(settings->parentalControl.isSet);
  setMockTime("20240131-100030");
  EXPECT_TRUE(settings->setParentalControl(valid));
}

TEST_F(ParentalControlTest, TheSameRecordTwiceChangesOnceAndAnEmptyOneClears) {
  const picojson::object valid = record(limits(), now - 60, now + 60);
  EXPECT_FALSE(settings->setParentalControl({})) << "nothing in force yet";
  EXPECT_TRUE(settings->setParentalControl(valid));
  EXPECT_FALSE(settings->setParentalControl(valid));
  EXPECT_TRUE(settings->setParentalControl({}));
  EXPECT_EQ(settings->parentalControl, ParentalControl());
  EXPECT_FALSE(settings->getAllowChangeFont());
  // A refused record clears as well.
  EXPECT_TRUE(settings->setParentalControl(valid));
  EXPECT_TRUE(settings->setParentalControl(record(limits(), now + 1, now + 60)));
  EXPECT_EQ(settings->parentalControl, ParentalControl());
}

TEST_F(ParentalControlTest, AbsentValuesAreNotImposed) {
  EXPECT_TRUE(settings->setParentalControl(record({{"time_over_in_sec", picojson::value("600")}}, now, now)));
  const ParentalControl& in = settings->parentalControl;
  EXPECT_TRUE(in.isSet);
  EXPECT_EQ(in.timeOverInSec, 600);
  EXPECT_EQ(in.level, -1) << "the user's own lesson level applies again";
  EXPECT_EQ(in.allowSharing, -1);
  EXPECT_EQ(in.allowTieUp, -1);
  EXPECT_EQ(in.appId, "");
  EXPECT_EQ(in.name, "");
  EXPECT_FALSE(in.allowChangeFont);

  // A value sent as an object counts as absent, in the token and in the record.
  picojson::object nested = record({}, now, now);
  nested["level"] = picojson::value(picojson::object{{"x", picojson::value("7")}});
  EXPECT_TRUE(Settings::verifyParentalControl(nested, now));
  settings->setParentalControl(nested);
  EXPECT_EQ(settings->parentalControl.level, -1);
}

TEST_F(ParentalControlTest, TheFontPermissionFollowsItsInteger) {
  struct Case {
    const char* value;  // nullptr: absent
    bool allowed;
  };
  for (const Case& c : {Case{nullptr, false}, Case{"0", false}, Case{"1", true}, Case{"2", true}, Case{"-1", true},
                        Case{"abc", false}, Case{"", false}}) {
    SCOPED_TRACE(c.value != nullptr ? c.value : "(absent)");
    picojson::object values;
    if (c.value != nullptr) values["allow_change_font"] = picojson::value(c.value);
    resetRecord();
    settings->setParentalControl(record(values, now, now));
    ASSERT_TRUE(settings->parentalControl.isSet);
    EXPECT_EQ(settings->getAllowChangeFont(), c.allowed);
  }
}

TEST_F(ParentalControlTest, ANewStartBeginsWithoutARecord) {
  ASSERT_TRUE(settings->setParentalControl(record(limits(), now, now)));
  settings = halcytest::restartSettings();
  EXPECT_EQ(settings->parentalControl, ParentalControl());
  EXPECT_FALSE(settings->getAllowChangeFont());
}

TEST_F(ParentalControlTest, TheServerAndTheApplicationAgreeOnTheShippedMask) {
  std::ifstream shipped(halcytest::sourceDirectory() + "/Resources/custom/settings.json");
  std::stringstream text;
  text << shipped.rdbuf();
  settings = halcytest::startSettingsWith(text.str());
  const int mask = halcytest::bundleRecordMask();
  ASSERT_GE(mask, 0);
  ASSERT_EQ(settings->recordMask, mask);
  EXPECT_TRUE(settings->setParentalControl(record(limits(), now, now, static_cast<unsigned char>(mask))));
  for (int other : {mask ^ 0x01, mask ^ 0x80, 0}) {
    if (other == mask) continue;
    resetRecord();
    EXPECT_FALSE(settings->setParentalControl(record(limits(), now, now, static_cast<unsigned char>(other))))
        << other;
  }
}

TEST_F(ParentalControlTest, OnlyTheInstallationNamesTheMask) {
  struct Case {
    const char* text;
    int mask;
  };
  for (const Case& c : {Case{R"({"recordMask":167})", 167}, Case{R"({"recordMask":"0"})", 0},
                        Case{R"({"recordMask":255})", 255}, Case{R"({"recordMask":256})", -1},
                        Case{R"({"recordMask":-1})", -1}, Case{R"({"recordMask":"abc"})", -1},
                        Case{R"({"recordMask":[1]})", -1}, Case{R"({})", -1}, Case{"not json", -1}}) {
    EXPECT_EQ(Settings::readRecordMask(c.text), c.mask) << c.text;
  }

  // Without a mask nothing is accepted, whatever mask signed the record.
  settings = halcytest::startSettingsWith("{}");
  for (int mask = 0; mask < 256; mask += 51) {
    EXPECT_FALSE(settings->setParentalControl(record(limits(), now, now, static_cast<unsigned char>(mask))));
  }
  // The user's own file cannot choose one.
  std::ofstream(platform::getApplicationSupportPath("my-settings.json")) << R"({"recordMask":60})";
  settings = halcytest::restartSettings();
  EXPECT_EQ(settings->recordMask, -1);
  EXPECT_FALSE(settings->setParentalControl(record(limits(), now, now)));
}

}  // namespace
