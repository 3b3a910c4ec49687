// The configuration object's life, its two files and their keys, and the setters.
#include "settings/Settings.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/2d/Node.h"
#include "engine/platform/FileUtils.h"
#include "platform/AtomicFile.h"
#include "platform/CredentialStore.h"
#include "platform/Platform.h"
#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"
#include "utils/PENumberUtils.h"
#include "utils/PEStringUtils.h"
#include "utils/PETimeUtils.h"

namespace {

constexpr const char* kSettingsFile = "settings.json";
constexpr const char* kContentsFile = "contents.json";
constexpr const char* kMySettingsFile = "my-settings.json";
// The credential storage's account of the proxy's "user:password".
constexpr const char* kProxyAccount = "proxy";

std::atomic<Settings*> publishedInstance{nullptr};
// Held while the object is made, so a second thread waits for the first one's
// object; re-entered on the making thread, it hands out the object being loaded.
std::recursive_mutex& instanceLock() {
  static std::recursive_mutex lock;
  return lock;
}
Settings* instanceUnderConstruction = nullptr;

std::string mySettingsPath() { return platform::getApplicationSupportPath(kMySettingsFile); }

std::string withoutOneTrailingSlash(const std::string& text) {
  return endsWith(text, "/") ? text.substr(0, text.size() - 1) : text;
}

// Where the "user:password@" of an address lies: [begin, end) of the user part
// with its "@", or begin == end when it has none.
struct UserInfoSpan {
  size_t begin = 0;
  size_t end = 0;
};

UserInfoSpan findUserInfo(const std::string& address) {
  const size_t scheme = address.find("://");
  const size_t begin = scheme == std::string::npos ? 0 : scheme + 3;
  const size_t authorityEnd = address.find_first_of("/?#", begin);
  const size_t at = address.rfind('@', authorityEnd == std::string::npos ? std::string::npos : authorityEnd);
  if (at == std::string::npos || at < begin) return {begin, begin};
  return {begin, at + 1};
}

// Every value of a configuration file is a text once parsed; only texts apply.
const std::string* textMember(const picojson::object& object, const char* key) {
  auto found = object.find(key);
  if (found == object.end() || !found->second.is<std::string>()) return nullptr;
  return &found->second.get<std::string>();
}

float readDecimal(const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); }

// A float as the shortest decimal that reads back as the same float, so the file
// says 0.3 and not 0.30000001192092896.
double decimalForJson(float value) {
  char text[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof(text), "%.*g", digits, static_cast<double>(value));
    if (static_cast<float>(std::strtod(text, nullptr)) == value) break;
  }
  return std::strtod(text, nullptr);
}

float clampVolume(float value) { return std::isnan(value) ? 1.0f : std::clamp(value, 0.0f, 1.0f); }

}  // namespace

Settings::Settings() : appId(platform::getBundleIdentifier()) { initRecommendTabs(); }

Settings::~Settings() { clearFontItems(); }

Settings* Settings::getInstance() {
  if (Settings* ready = publishedInstance.load(std::memory_order_acquire)) return ready;
  std::lock_guard<std::recursive_mutex> guard(instanceLock());
  if (Settings* ready = publishedInstance.load(std::memory_order_acquire)) return ready;
  // Loading translates texts and switches the log, and those may ask for the
  // settings again: they get the object being loaded instead of a second one.
  if (instanceUnderConstruction != nullptr) return instanceUnderConstruction;
  auto made = std::make_unique<Settings>();
  instanceUnderConstruction = made.get();
  made->load();
  made->loadContents();
  instanceUnderConstruction = nullptr;
  publishedInstance.store(made.get(), std::memory_order_release);
  return made.release();
}

void Settings::destroyInstance() {
  std::lock_guard<std::recursive_mutex> guard(instanceLock());
  delete publishedInstance.exchange(nullptr);
}

std::string Settings::resolveConfigPath(const std::string& name) {
  const std::string path = platform::getApplicationSupportPath(name);
  engine::FileUtils* files = engine::FileUtils::getInstance();
  // A locked copy is an installation's own configuration: it outlives updates.
  if (files->isFileExist(path) && files->isFileExist(path + ".lock")) return path;
  platform::createDirectories(platform::getApplicationSupportPath(""));
  platform::copyResourceFile(std::string(kCustomResourcePrefix) + name, path, false);
  return path;
}

void Settings::load() {
  resolveConfigPath(kContentsFile);
  const std::string installation = resolveConfigPath(kSettingsFile);
  loadFile(installation);
  // The user's own file never names the mask: whoever could choose it could sign
  // records for themselves.
  engine::FileUtils* files = engine::FileUtils::getInstance();
  recordMask = files->isFileExist(installation) ? readRecordMask(files->getStringFromFile(installation)) : -1;
  defaultApiBaseUrl = apiBaseUrl;
  defaultContestUrl = contestUrl;
  defaultClassroomUrl = classroomUrl;
  defaultSpaceUrl = spaceUrl;
  defaultAppId = appId;
  loadFile(mySettingsPath());
  // Files of earlier versions kept the proxy's password in the clear: it moves
  // into the credential storage and the file is written again without it.
  if (takeProxyCredentials()) save();
}

void Settings::loadFile(const std::string& path) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  if (!files->isFileExist(path)) return;
  applyJsonText(files->getStringFromFile(path));
}

void Settings::applyJsonText(const std::string& text) {
  const picojson::value document = parseJson(text);
  if (!document.is<picojson::object>()) return;
  const picojson::object& object = document.get<picojson::object>();

  // One row per key, in the order they apply.
  struct IntegerKey {
    const char* key;
    int32_t Settings::*field;
  };
  struct TextKey {
    const char* key;
    std::string Settings::*field;
  };
  if (const std::string* value = textMember(object, "PELog")) {
    logLevel = toInt(*value);
    // Whatever level a file stores switches the log; a file without the key
    // leaves it as it is.
    PELog_SetEnabled(logLevel > 0);
  }
  if (const std::string* value = textMember(object, "teacherMode")) teacherMode = toInt(*value);
  for (const TextKey& row : {TextKey{"webUrl", &Settings::webUrl}, TextKey{"spaceUrl", &Settings::spaceUrl},
                             TextKey{"contestUrl", &Settings::contestUrl},
                             TextKey{"classroomUrl", &Settings::classroomUrl}}) {
    if (const std::string* value = textMember(object, row.key)) this->*row.field = *value;
  }
  if (const std::string* value = textMember(object, "apiBaseUrl")) apiBaseUrl = withoutOneTrailingSlash(*value);
  for (const TextKey& row : {TextKey{"appId", &Settings::appId}, TextKey{"supportMail", &Settings::supportMail}}) {
    if (const std::string* value = textMember(object, row.key)) this->*row.field = *value;
  }
  for (const IntegerKey& row : {IntegerKey{"allowTieUp", &Settings::allowTieUp},
                                IntegerKey{"useCloud", &Settings::useCloud}}) {
    if (const std::string* value = textMember(object, row.key)) this->*row.field = toInt(*value);
  }
  if (const std::string* value = textMember(object, "proxy")) proxy = *value;
  for (const IntegerKey& row : {IntegerKey{"connectTimeout", &Settings::connectTimeout},
                                IntegerKey{"cacheMbytes", &Settings::cacheMbytes},
                                IntegerKey{"cacheDays", &Settings::cacheDays}}) {
    if (const std::string* value = textMember(object, row.key)) this->*row.field = toInt(*value);
  }
  if (const std::string* value = textMember(object, "presignedPost")) presignedPost = *value == "1";
  if (const std::string* value = textMember(object, "volumeBGM")) volumeBGM = readDecimal(*value);
  if (const std::string* value = textMember(object, "volumeSE")) volumeSE = readDecimal(*value);
  if (const std::string* value = textMember(object, "fontName")) fontName = *value;
}

std::string Settings::serialize() const {
  picojson::object object;
  const auto number = [&](const char* key, double value) { object[key] = picojson::value(value); };
  const auto text = [&](const char* key, const std::string& value) { object[key] = picojson::value(value); };
  const auto changedEndpoint = [&](const char* key, const std::string& value, const std::string& fallback) {
    if (!value.empty() && value != fallback) text(key, value);
  };
  if (logLevel >= 0) number("PELog", logLevel);
  changedEndpoint("spaceUrl", spaceUrl, defaultSpaceUrl);
  changedEndpoint("contestUrl", contestUrl, defaultContestUrl);
  changedEndpoint("classroomUrl", classroomUrl, defaultClassroomUrl);
  changedEndpoint("apiBaseUrl", apiBaseUrl, defaultApiBaseUrl);
  changedEndpoint("appId", appId, defaultAppId);
  if (allowTieUp >= 0) number("allowTieUp", allowTieUp);
  if (useCloud >= 0) number("useCloud", useCloud);
  if (!proxy.empty()) text("proxy", proxy);
  if (connectTimeout != 30) number("connectTimeout", connectTimeout);
  if (cacheMbytes != 1024) number("cacheMbytes", cacheMbytes);
  if (cacheDays != 14) number("cacheDays", cacheDays);
  if (presignedPost) text("presignedPost", "1");
  // A volume read from a file may be no finite number, which JSON cannot hold:
  // it is written as the setters would store it.
  if (volumeBGM != 1.0f) number("volumeBGM", decimalForJson(std::isfinite(volumeBGM) ? volumeBGM : 1.0f));
  if (volumeSE != 1.0f) number("volumeSE", decimalForJson(std::isfinite(volumeSE) ? volumeSE : 1.0f));
  if (!fontName.empty()) text("fontName", fontName);
  return picojson::value(object).serialize();
}

bool Settings::save() {
  const std::string path = mySettingsPath();
  const std::string text = serialize();
  platform::createDirectories(platform::getApplicationSupportPath(""));
  // The file may name an address of the user's network: it stays the user's own,
  // also when an earlier version left it readable by others. A replaced file
  // passes its mode on to the new one, so the old one is made private first.
  ::chmod(path.c_str(), 0600);
  errno = 0;
  if (!platform::writeFileAtomicallyThrough(path, path + ".tmp", text.data(), text.size(), 0600)) {
    saveError_ = errno != 0 ? errno : EIO;
    PELog("my-settings.json could not be written (%d)", saveError_);
    return false;
  }
  saveError_ = 0;
  return true;
}

int Settings::takeSaveError() { return std::exchange(saveError_, 0); }

bool Settings::takeProxyCredentials() {
  const UserInfoSpan span = findUserInfo(proxy);
  if (span.begin == span.end) return false;
  const std::string userInfo = proxy.substr(span.begin, span.end - span.begin - 1);
  if (!platform::CredentialStore::shared().setSecret(kProxyAccount, userInfo)) {
    // Without a place to keep it the secret is dropped rather than written out.
    PELog("proxy credentials could not be stored; the proxy is used without them");
  }
  proxy.erase(span.begin, span.end - span.begin);
  return true;
}

std::string Settings::getProxyWithCredentials() const {
  if (proxy.empty()) return proxy;
  std::string userInfo;
  if (!platform::CredentialStore::shared().getSecret(kProxyAccount, userInfo) || userInfo.empty()) return proxy;
  std::string address = proxy;
  const UserInfoSpan span = findUserInfo(address);
  address.insert(span.begin, userInfo + "@");
  return address;
}

// ---- Setters. ----

void Settings::setTeacherMode(int mode) { teacherMode = mode; }

void Settings::setAppId(const std::string& id) {
  appId = id.empty() ? platform::getBundleIdentifier() : id;
  save();
}

void Settings::setAllowTieUp(int allow) {
  if (allow == allowTieUp) return;
  allowTieUp = allow;
  save();
}

void Settings::setUseCloud(int use) {
  if (use == useCloud) return;
  useCloud = use;
  save();
}

void Settings::setProxy(const std::string& address) {
  const std::string before = getProxyWithCredentials();
  if (address == before) return;
  proxy = address;
  if (!takeProxyCredentials()) platform::CredentialStore::shared().removeSecret(kProxyAccount);
  save();
}

void Settings::setConnectTimeout(int seconds) {
  if (seconds == connectTimeout) return;
  connectTimeout = std::clamp(seconds, 0, 3600);
  save();
}

void Settings::setCacheDays(int days) {
  if (days == cacheDays) return;
  cacheDays = std::clamp(days, 0, 999);
  save();
}

void Settings::setCacheMbytes(int megabytes) {
  if (megabytes == cacheMbytes) return;
  cacheMbytes = std::max(megabytes, 0);
  save();
}

void Settings::setPresignedPost(bool presigned) {
  if (presigned == presignedPost) return;
  presignedPost = presigned;
  save();
}

void Settings::setVolumes(float music, float effects) {
  if (music == volumeBGM && effects == volumeSE) return;
  volumeBGM = clampVolume(music);
  volumeSE = clampVolume(effects);
  save();
}

void Settings::setLogLevel(int level) {
  logLevel = level;
  PELog_SetEnabled(level > 0);
  save();
}

void Settings::setFontName(const std::string& name) {
  if (name == fontName) return;
  fontName = name;
  save();
}

void Settings::setMockTime(const std::string& text) {
  if (text == mockTime) return;
  mockTime = text;
  mockTimeValue = parseDateTime(text);
  // The application clock reads the mock time from here on.
  ::setMockTime(text);
}

// ---- Font-menu rows. ----

void Settings::addFontItem(engine::Node* item) {
  if (item == nullptr) return;
  item->retain();
  fontItems.push_back(item);
}

void Settings::detachFontItems() {
  for (engine::Node* item : fontItems) item->removeFromParentAndCleanup(true);
}

void Settings::clearFontItems() {
  for (engine::Node* item : fontItems) item->release();
  fontItems.clear();
}
