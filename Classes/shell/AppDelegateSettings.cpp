// The application delegate's user choices kept in the defaults store: the
// language, the two scale factors and the automatic factors they fall back
// on, and the consent to the terms.
#include <algorithm>
#include <cerrno>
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
constexpr const char* kAgreementKey = "agreement";

float readStoredFloat(const char* key) {
  float value = 0;
  return platform::DefaultsStore::standard().read(key, value) ? value : 0.0f;
}

float fontFactorFor(float setting, float automatic) { return setting == 0.0f ? automatic : std::max(setting, 1.0f); }

float resourceFactorFor(float setting, float automatic) {
  if (setting == 0.0f) return automatic < 1.2f ? 1.0f : 2.0f;
  return setting < 2.0f ? 1.0f : 2.0f;
}

}  // namespace

int AppDelegate::setLanguage(engine::LanguageType language) {
  if (language == language_) return 0;
  language_ = language;
  platform::DefaultsStore& defaults = platform::DefaultsStore::standard();
  defaults.set(kLanguageKey, std::to_string(static_cast<int>(language)));
  // A write the store could not make is tried once more; its error is the one told.
  errno = 0;
  const int error = defaults.synchronize() ? 0 : (errno != 0 ? errno : EIO);
  loadStrings(language);
  // From the first switch on, the servers answer in the chosen language.
  PEHttpClient::getInstance()->setLanguage(getLanguageCode());
  return error;
}

void AppDelegate::loadStrings(engine::LanguageType language) {
  I18N::I18nUtils* catalogues = I18N::I18nUtils::getInstance();
  // Only Japanese reads the bundle: the constructor's English must not make
  // the file utilities before the start-up sets them up.
  engine::FileUtils* files =
      language == engine::LanguageType::JAPANESE ? engine::FileUtils::getInstance() : nullptr;
  if (files != nullptr && files->isFileExist(kJapaneseCatalogue)) {
    // Japanese has one plural form.
    catalogues->addMOFile(
        files->fullPathForFilename(kJapaneseCatalogue), [](int) { return 0; }, 1, I18N::defaultDomain);
    return;
  }
  catalogues->removeAllMO();
}

void AppDelegate::setResourceScaleFactor(float setting) {
  platform::DefaultsStore::standard().set(kResourceScaleKey, setting);
  setCurrentResourceScaleFactor(resourceFactorFor(setting, getAutoFontScaleFactor()));
}

void AppDelegate::setFontScaleFactor(float setting) {
  platform::DefaultsStore::standard().set(kFontScaleKey, setting);
  setCurrentFontScaleFactor(fontFactorFor(setting, getAutoFontScaleFactor()));
}

void AppDelegate::applyScaleFactors(float width, float height) {
  engine::Director* director = engine::Director::existingInstance();
  engine::GLView* view = director != nullptr ? director->getOpenGLView() : nullptr;
  if (view == nullptr) return;
  const bool startUp = width == 0.0f && height == 0.0f;
  const engine::Size frame = width != 0.0f && height != 0.0f ? engine::Size(width, height) : view->getFrameSize();
  const engine::Size design = designResolutionFor(frame.width, frame.height);
  view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::SHOW_ALL);
  // A resize keeps the factors: screens already built are sized by them.
  if (!startUp) return;
  const float automatic = autoFontScaleFactorFor(frame, view->getRetinaFactor());
  setCurrentFontScaleFactor(fontFactorFor(getFontScaleFactorSetting(), automatic));
  setCurrentResourceScaleFactor(resourceFactorFor(getResourceScaleFactorSetting(), automatic));
}

bool AppDelegate::isAgreed() {
  platform::DefaultsStore& defaults = platform::DefaultsStore::standard();
  std::string agreement;
  defaults.read(kAgreementKey, agreement);
  // Earlier versions wrote "true".
  if (agreement == "true") defaults.set(kAgreementKey, std::string("1"));
  return !agreement.empty();
}

void AppDelegate::setAgreed(bool agreed) {
  platform::DefaultsStore::standard().set(kAgreementKey, std::string(agreed ? "2" : ""));
}

float AppDelegate::getResourceScaleFactorSetting() { return readStoredFloat(kResourceScaleKey); }

float AppDelegate::getFontScaleFactorSetting() { return readStoredFloat(kFontScaleKey); }

float AppDelegate::autoFontScaleFactorFor(const engine::Size& frame, int retinaFactor) {
  const engine::Size design = Settings::getDesignSize();
  const float aspect = aspectOf(frame.width, frame.height);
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

float AppDelegate::expectedResourceScaleFactor(const engine::Size& frame) {
  return resourceFactorFor(getResourceScaleFactorSetting(), autoFontScaleFactorFor(frame, 1));
}

float AppDelegate::getAutoResourceScaleFactor() { return resourceFactorFor(0.0f, getAutoFontScaleFactor()); }

float AppDelegate::aspectOf(float width, float height) {
  // A frame without height would divide by zero; its width stands for the aspect.
  return height <= 1 ? width : width / height;
}

engine::Size AppDelegate::designResolutionFor(float width, float height) {
  const engine::Size design = Settings::getDesignSize();
  if (width <= 0 || height <= 0) return design;
  const float aspect = aspectOf(width, height);
  if (design.width / design.height > aspect) return {design.width, design.width / aspect};
  return {design.height * aspect, design.height};
}
