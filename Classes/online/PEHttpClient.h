// The application's connection to its API: the header lines that go with
// every request, the API token the server hands out, and the sending of
// PEHttpRequests with a delegate. One object, made on first use, never freed.
//
// The "X-Cookiez" header (it carries the device id and the API token) goes
// only to the API's own origin, and the token is only taken from replies of
// that origin: presigned uploads and pictures live elsewhere.
#pragma once

#include <map>
#include <string>

class PEHttpDelegate;
class PEHttpRequest;

class PEHttpClient {
 public:
  static PEHttpClient* getInstance();
  virtual ~PEHttpClient();
  PEHttpClient(const PEHttpClient&) = delete;
  PEHttpClient& operator=(const PEHttpClient&) = delete;

  // Stores the app id and rebuilds "X-Cookiez".
  void setApp(const std::string& appId);
  // With a base address of at least a scheme, two slashes and a host: stores
  // the app id, forgets the API token, rebuilds "X-Cookiez" and hands the
  // settings' proxy to the network client. Anything shorter changes nothing.
  void setServer(const std::string& appId, const std::string& baseUrl);
  // Stores the token (empty removes it) and rebuilds "X-Cookiez".
  void setApiToken(const std::string& token);
  // Rebuilds the "X-Cookiez" value from the app id, the device and the token.
  void updateCookie();
  // The language the servers should answer in: "ja" for Japanese, "en" for
  // any other code. Called by the application delegate each time it switches
  // to another language; until then no "Accept-Language" is sent.
  void setLanguage(const std::string& languageCode);

  // Server use is switched on in the settings and the API can be reached: the
  // machine has a network connection, or the API is on a loopback address.
  static bool isNetworkAvailable();

  // Sends with the settings' "connectTimeout"; the reply goes to the
  // delegate's onHttpResponse (nowhere for a null delegate).
  void request(PEHttpRequest* request, PEHttpDelegate* delegate);

  const std::string& getAppId() const { return appId; }
  // Only for the checks of the request layer itself: never log it.
  const std::string& getApiToken() const { return apiToken; }

  // Sent with every request: "X-Cookiez" and, once set, "Accept-Language".
  std::map<std::string, std::string> defaultHeaders;

 private:
  PEHttpClient();

  std::string appId;
  // Kept in memory only; it leaves the process only inside "X-Cookiez".
  std::string apiToken;
};
