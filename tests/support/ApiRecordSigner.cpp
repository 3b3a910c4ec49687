#include "support/ApiRecordSigner.h"

#include <openssl/sha.h>

#include <fstream>
#include <sstream>

namespace halcytest {
namespace {

std::string member(const picojson::object& record, const char* key) {
  auto found = record.find(key);
  if (found == record.end() || !found->second.is<std::string>()) return {};
  return found->second.get<std::string>();
}

}  // namespace

int bundleRecordMask() {
  std::ifstream file(std::string(HALCY_SOURCE_DIR) + "/Resources/custom/settings.json");
  std::stringstream text;
  text << file.rdbuf();
  picojson::value document;
  if (!picojson::parse(document, text.str()).empty() || !document.is<picojson::object>()) return -1;
  const picojson::value& mask = document.get("recordMask");
  return mask.is<double>() ? static_cast<int>(mask.get<double>()) : -1;
}

std::string maskedSha256Hex(const std::string& text, unsigned char mask) {
  std::string masked = text;
  for (char& c : masked) c = static_cast<char>(static_cast<unsigned char>(c) ^ mask);
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(masked.data()), masked.size(), digest);
  std::string hex;
  static const char kDigits[] = "0123456789abcdef";
  for (unsigned char byte : digest) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

picojson::object signParentalControl(picojson::object record, const std::string& deviceId, int64_t t1, int64_t t2,
                                     unsigned char mask) {
  record["t1"] = picojson::value(std::to_string(t1));
  record["t2"] = picojson::value(std::to_string(t2));
  // Each field as its length, ":", its bytes and ",".
  std::string text;
  const auto add = [&text](const std::string& field) { text += std::to_string(field.size()) + ":" + field + ","; };
  add(deviceId);
  for (const char* key : {"t1", "t2", "time_over_in_sec", "allow_sharing", "allow_tie_up", "level", "app_id"}) {
    add(member(record, key));
  }
  record["token"] = picojson::value(maskedSha256Hex(text, mask));
  return record;
}

picojson::object signTeacherGrant(const std::string& appId, const std::string& deviceId,
                                  const std::string& serverId, int64_t t1, int64_t t2, unsigned char mask) {
  picojson::object grant;
  grant["t1"] = picojson::value(std::to_string(t1));
  grant["t2"] = picojson::value(std::to_string(t2));
  const std::string text = appId + ":" + deviceId + ":" + serverId + ":" + grant["t1"].get<std::string>() + ":" +
                           grant["t2"].get<std::string>();
  grant["token"] = picojson::value(maskedSha256Hex(text, mask));
  return grant;
}

}  // namespace halcytest
