#include "online/PEUserRequestFrame.h"

#include "online/PEHttpAddress.h"
#include "online/PEHttpRequest.h"
#include "settings/Settings.h"
#include "utils/PEJsonUtils.h"

namespace userrequest {
namespace {

constexpr size_t kLoggedBodyLimit = 16383;

bool isSecretName(const std::string& name) {
  return name == "username" || (name.size() >= 5 && name.compare(name.size() - 5, 5, "token") == 0);
}

void maskSecrets(picojson::value& value) {
  if (value.is<picojson::array>()) {
    for (picojson::value& item : value.get<picojson::array>()) maskSecrets(item);
  } else if (value.is<picojson::object>()) {
    for (auto& [name, member] : value.get<picojson::object>()) {
      if (isSecretName(name) && !member.is<picojson::object>() && !member.is<picojson::array>()) {
        member = picojson::value(kHttpLogMask);
      } else {
        maskSecrets(member);
      }
    }
  }
}

}  // namespace

PEHttpRequest* jsonRequest(const std::string& path, const picojson::object& body) {
  PEHttpRequest* request = PEHttpRequest::create(PEHttpRequest::POST, Settings::getInstance()->apiBaseUrl + path);
  if (request == nullptr) return nullptr;
  request->headers["content-type"] = "application/json; charset=utf-8";
  request->body = picojson::value(body).serialize();
  return request;
}

void logBody(const std::string& body) {
  if (body.empty() || body.size() > kLoggedBodyLimit) return;
  bool whole = false;
  picojson::value document = parseJson(body, &whole);
  if (!whole || (!document.is<picojson::object>() && !document.is<picojson::array>())) {
    // A maintenance page is worth reading in the log, but a reply cut short in
    // the middle of its JSON cannot be masked member by member: when it names a
    // secret, only its size goes in.
    if (body.find("token") != std::string::npos || body.find("username") != std::string::npos) {
      PELog("response_body=(%zu bytes, not shown)", body.size());
    } else {
      PELog("response_body=%s", body.c_str());
    }
    return;
  }
  maskSecrets(document);
  PELog("response_body=%s", document.serialize().c_str());
}

}  // namespace userrequest
