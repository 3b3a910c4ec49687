// The parental-control record: its check against the server's token, and the
// values it imposes.
#include <string>

#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "utils/PEDigest.h"
#include "utils/PEJsonUtils.h"
#include "utils/PENumberUtils.h"
#include "utils/PETimeUtils.h"

namespace {

// A member the reader turned into text; arrays and objects count as absent.
const std::string* textOf(const picojson::object& record, const char* key) {
  auto found = record.find(key);
  if (found == record.end() || !found->second.is<std::string>()) return nullptr;
  return &found->second.get<std::string>();
}

std::string textOrEmpty(const picojson::object& record, const char* key) {
  const std::string* text = textOf(record, key);
  return text != nullptr ? *text : std::string();
}

int32_t integerOr(const picojson::object& record, const char* key, int32_t absent) {
  const std::string* text = textOf(record, key);
  return text != nullptr ? toInt(*text, 10) : absent;
}

// The text the server signs: each field as its length, ":", its bytes and ",",
// so no field can borrow bytes from its neighbour. The same rule is written
// into the server that issues the records.
std::string checkText(const std::string& deviceId, const picojson::object& record) {
  std::string text;
  const auto add = [&text](const std::string& field) {
    text += std::to_string(field.size());
    text += ':';
    text += field;
    text += ',';
  };
  add(deviceId);
  for (const char* key : {"t1", "t2", "time_over_in_sec", "allow_sharing", "allow_tie_up", "level", "app_id"}) {
    add(textOrEmpty(record, key));
  }
  return text;
}

}  // namespace

int32_t Settings::readRecordMask(const std::string& settingsText) {
  const picojson::value document = parseJson(settingsText);
  if (!document.is<picojson::object>()) return -1;
  const std::string* text = textOf(document.get<picojson::object>(), "recordMask");
  if (text == nullptr || text->empty()) return -1;
  const int64_t mask = toInt64(*text, 10);
  // A text that is no number reads as 0: only a written "0" means mask 0.
  if (mask < 0 || mask > 255 || (mask == 0 && *text != "0")) return -1;
  return static_cast<int32_t>(mask);
}

bool Settings::verifyParentalControl(const picojson::object& record, int64_t now) {
  const std::string* t1 = textOf(record, "t1");
  const std::string* t2 = textOf(record, "t2");
  const std::string* token = textOf(record, "token");
  if (t1 == nullptr || t2 == nullptr || token == nullptr) return false;
  if (now < toInt64(*t1, 10) || now > toInt64(*t2, 10)) return false;
  const int32_t mask = getInstance()->recordMask;
  if (mask < 0) return false;
  const std::string& deviceId = AppDelegate::getInstance()->getDeviceId();
  const std::string expected = xorSha256Hex(checkText(deviceId, record), static_cast<unsigned char>(mask));
  return expected.size() == 64 && sameDigest(expected, *token);
}

bool Settings::setParentalControl(const picojson::object& record) {
  const ParentalControl before = parentalControl;
  parentalControl = ParentalControl();
  if (verifyParentalControl(record, getCurrentTime())) {
    parentalControl.isSet = true;
    parentalControl.timeOverInSec = integerOr(record, "time_over_in_sec", -1);
    parentalControl.allowSharing = integerOr(record, "allow_sharing", -1);
    parentalControl.allowTieUp = integerOr(record, "allow_tie_up", -1);
    parentalControl.level = integerOr(record, "level", -1);
    parentalControl.appId = textOrEmpty(record, "app_id");
    parentalControl.allowChangeFont = integerOr(record, "allow_change_font", 0) != 0;
    parentalControl.name = textOrEmpty(record, "name");
  }
  return !(parentalControl == before);
}
