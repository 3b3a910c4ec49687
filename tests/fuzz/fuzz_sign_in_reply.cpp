// A sign-in reply from the network through the local user's reply handler:
// the first byte picks the status, the rest is the body. Every member lands
// where a real reply's would (the settings file, the credential file, the
// notice and project stores, the parental record, the classroom).
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzScratchHome.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/PoolManager.h"
#include "online/PEHttpResponse.h"
#include "online/PEUser.h"
#include "settings/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = halcyfuzz::useScratchHome("sign-in") && Settings::getInstance() != nullptr;
  if (!ready || size == 0) return 0;
  static const int kStatuses[] = {200, 422, 503, 500, -1, 0, 204, 399};
  std::unique_ptr<PEUser> user = PEUser::create("fuzz");
  PEHttpResponse* response = PEHttpResponse::create(nullptr);
  response->status = kStatuses[data[0] % (sizeof(kStatuses) / sizeof(kStatuses[0]))];
  if (size > 1) response->setBody(reinterpret_cast<const char*>(data + 1), size - 1);
  response->headers["X-APP-TOKEN"] = "t";
  user->onSignInReply(response, "https://fuzz.test", data[0] & 0x80 ? "user1" : "");
  user->isAssignmentsOutdated();
  user->getReportToken("https://fuzz.test");
  user->save();
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  return 0;
}
