/*
 * Keeps the default headers and the identity behind them, and starts requests. The app id and API
 * token feed one cookie header, which is rebuilt whole whenever a setter here changes either of
 * them.
 */
#include "online/PEHttpClient.h"

#include <vector>

#include "engine/network/HttpClient.h"
#include "online/PEHttpAddress.h"
#include "online/PEHttpDelegate.h"
#include "online/PEHttpRequest.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "utils/PELinkUtils.h"
#include "utils/PEStringUtils.h"

PEHttpClient* PEHttpClient::getInstance() {
  // Never destroyed: replies may arrive until the process ends.
  static PEHttpClient* instance = new PEHttpClient();
  return instance;
}

PEHttpClient::PEHttpClient() { updateCookie(); }

PEHttpClient::~PEHttpClient() = default;

void PEHttpClient::setApp(const std::string& id) {
  appId = id;
  updateCookie();
}

void PEHttpClient::setServer(const std::string& id, const std::string& baseUrl) {
  // A text with no slashes is a single piece, so the call ends here with id, token and proxy
  // untouched.
  if (split(baseUrl, '/', 4).size() < 3) return;
  appId = id;
  // Cleared before the cookie is rebuilt, so the earlier server's token leaves the header. A new
  // token has to be set after this call.
  apiToken.clear();
  updateCookie();
  engine::network::HttpClient::getInstance()->setProxy(Settings::getInstance()->getProxyWithCredentials());
}

void PEHttpClient::setApiToken(const std::string& token) {
  apiToken = token;
  updateCookie();
}

void PEHttpClient::updateCookie() {
  std::string cookie;
  if (!appId.empty()) cookie += "app=" + urlEncode(appId);
  // Values are URL-encoded so that an & or = inside one is not read as a separator.
  cookie += "&device=" + urlEncode(AppDelegate::getInstance()->getDeviceId(false));
  cookie += "&app_ver=" + urlEncode(platform::getAppVersion());
  cookie += "&build=" + urlEncode(platform::getBuildVersion());
  cookie += "&model_name=" + urlEncode(platform::getDeviceName());
  // The servers' own name for the desktop client's platform.
  cookie += "&os=mac";
  cookie += "&os_ver=" + urlEncode(platform::getOsVersion());
  if (!apiToken.empty()) cookie += "&api_token=" + urlEncode(apiToken);
  defaultHeaders["X-Cookiez"] = cookie;
}

void PEHttpClient::setLanguage(const std::string& languageCode) {
  // The match is exact, so "ja-JP" gives "en".
  defaultHeaders["Accept-Language"] = languageCode == "ja" ? "ja" : "en";
}

bool PEHttpClient::isNetworkAvailable() {
  const Settings* settings = Settings::getInstance();
  // A server on a loopback literal needs no network connection, but a disabled API still rules it
  // out.
  return settings->isApiEnabled() && (platform::isNetworkConnected() || isLoopbackHttpAddress(settings->apiBaseUrl));
}

// The delegate is captured as a bare pointer and must outlive the reply. With a null delegate the
// request still starts and its reply is dropped.
void PEHttpClient::request(PEHttpRequest* request, PEHttpDelegate* delegate) {
  if (request == nullptr) return;
  request->request(
      [delegate](PEHttpResponse* response) {
        if (delegate != nullptr) delegate->onHttpResponse(response);
      },
      Settings::getInstance()->connectTimeout);
}
