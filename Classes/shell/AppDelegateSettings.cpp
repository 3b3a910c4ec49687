// The application delegate's user choices kept in the defaults store: the
// language and the two scale factors, and the automatic factors they fall
// back on.
#include <algorithm>
#include <string>

#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "online/PEHttpClient.h"
#include "platform/DefaultsStore.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/I18nUtils.h"

namespace {

constexpr const char* kLanguageKey = "lang";
constexpr const char* kResourceScaleKey = "resourceScaleFactor";
constexpr const char* kFontScaleKey = "fontScaleFactor";
constexpr const char* kJapaneseCatalogue = "lang/ja.mo";

float readStoredFloat(const char* key) {
  float value = 0;
  return platform::DefaultsStore::standard().read(key, value) ? value : 0.0f;
}

}  // namespace

void AppDelegate::setLanguage(engine::LanguageType language) {
  if (language == language_) return;
  language_ = language;
  platform::DefaultsStore::standard().set(kLanguageKey, std::to_string(static_cast<int>(language)));
  loadStrings(language);
  // From the first switch on, the servers answer in the chosen language.
  PEHttpClient::getInstance()->setLanguage(getLanguageCode());
}

void AppDelegate::loadStrings(engine::LanguageType language) {
  I18N::I18nUtils* catalogues = I18N::I18nUtils::getInstance();
  engine::FileUtils* files = engine::FileUtils::getInstance();
  if (language == engine::LanguageType::JAPANESE && files->isFileExist(kJapaneseCatalogue)) {
    // Japanese has one plural form.
    catalogues->addMOFile(
        files->fullPathForFilename(kJapaneseCatalogue), [](int) { return 0; }, 1, I18N::defaultDomain);
    return;
  }
  catalogues->removeAllMO();
}

void AppDelegate::setResourceScaleFactor(float setting) {
  platform::DefaultsStore::standard().set(kResourceScaleKey, setting);
  float factor = setting < 2.0f ? 1.0f : 2.0f;
  if (setting == 0.0f) factor = getAutoResourceScaleFactor();
  setCurrentResourceScaleFactor(factor);
}

void AppDelegate::setFontScaleFactor(float setting) {
  platform::DefaultsStore::standard().set(kFontScaleKey, setting);
  setCurrentFontScaleFactor(setting == 0.0f ? getAutoFontScaleFactor() : std::max(setting, 1.0f));
}

float AppDelegate::getResourceScaleFactorSetting() { return readStoredFloat(kResourceScaleKey); }

float AppDelegate::getFontScaleFactorSetting() { return readStoredFloat(kFontScaleKey); }

float AppDelegate::autoFontScaleFactorFor(const engine::Size& frame, int retinaFactor) {
  const engine::Size design = Settings::getDesignSize();
  // A frame without height would divide by zero; its width stands for the aspect.
  const float aspect = frame.height <= 1 ? frame.width : frame.width / frame.height;
  const float ratio =
      aspect < design.width / design.height ? frame.width / design.width : frame.height / design.height;
  return std::max(ratio * static_cast<float>(retinaFactor), 1.0f);
}

float AppDelegate::getAutoFontScaleFactor() {
  const engine::Director* director = engine::Director::existingInstance();
  const engine::GLView* view = director != nullptr ? director->getOpenGLView() : nullptr;
  if (view == nullptr) return 1.0f;
  return autoFontScaleFactorFor(view->getFrameSize(), view->getRetinaFactor());
}

float AppDelegate::getAutoResourceScaleFactor() { return getAutoFontScaleFactor() < 1.2f ? 1.0f : 2.0f; }
