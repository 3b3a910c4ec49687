// Calls the application makes for services a desktop does not have. Each answers
// what its callers expect when the service is missing.
#include "platform/Platform.h"
#include "platform/SystemLog.h"

namespace platform {

int onBackgroundThreadEnd() { return 0; }
void logEvent(const std::string&) {}
void setEventProperty(const std::string&, int) {}
void setEventPropertyText(const std::string&, const std::string&) {}
std::string getPlatformConfigValue(const std::string&) { return ""; }
void setUserProperty(const std::string&, const std::string&) {}
bool getStoreFlag() { return false; }
void setFullScreen(bool) {}
bool getDisplayCornerInfo(float*, float*) { return false; }
float getDisplayCornerFactor(bool) { return 0.0f; }
void beginContentActivity(const std::string&) {}
void endContentActivity(const std::string&) {}
float setContentProgress(const std::string&, float progress) { return progress; }
float setContentScore(const std::string&, float score) { return score; }

void runMiniBoard(const std::string&) { systemLog("not implemented"); }

void getFullScreenState(const std::function<void(bool)>& answer) {
  if (answer) answer(false);
}

void pickFont(const std::function<void(const std::string&)>& answer) {
  if (answer) answer("");
}

}  // namespace platform
