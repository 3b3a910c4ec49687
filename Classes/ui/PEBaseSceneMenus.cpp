// The base scene's language pop-up and its network and tuning forms, which
// the language, cloud and tuning buttons open on every screen.
#include <string>
#include <vector>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "projects/PEProjectManager.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/I18nFormat.h"
#include "translation/Tr.h"
#include "ui/PEBaseScene.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PESettingsForm.h"
#include "utils/PEJsonUtils.h"
#include "utils/PENumberUtils.h"

namespace {

const engine::Color3B kMenuInk(30, 40, 34);

// A scale row's text: the automatic factor while nothing is stored, else the
// factor in use as a whole number.
std::string scaleText(float stored, float automatic, float current) {
  if (stored == 0.0f) return I18N::format(tr("Auto (%.2f1)").c_str(), static_cast<double>(automatic));
  return std::to_string(static_cast<int>(current));
}

// The leading decimal number of the text; 0 when it does not start with one,
// which is how the automatic choice reads.
float leadingFloat(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

}  // namespace

std::vector<DialogMenuItem> PEBaseScene::readLanguageItems(const std::string& text) {
  std::vector<DialogMenuItem> items;
  bool complete = false;
  const picojson::value json = parseJson(text, &complete);
  if (!complete || !json.is<picojson::array>()) return items;
  for (const picojson::value& entry : json.get<picojson::array>()) {
    if (!entry.is<picojson::array>()) continue;
    const picojson::array& values = entry.get<picojson::array>();
    if (values.size() < 2) continue;
    // A label or a code that is a list or an object names no language.
    if (values[0].is<picojson::array>() || values[0].is<picojson::object>() ||
        values[1].is<picojson::array>() || values[1].is<picojson::object>()) {
      continue;
    }
    items.push_back({values[0].to_str(), kMenuInk, toInt(values[1].to_str(), 10), 0});
  }
  return items;
}

void PEBaseScene::showLanguageMenu() {
  const std::vector<DialogMenuItem> items =
      readLanguageItems(engine::FileUtils::getInstance()->getStringFromFile("text/languages.json"));
  if (items.empty()) return;
  PEDialogBox::createPopupMenu(
      this, this, items,
      [this](engine::Ref* sender) {
        const auto* chosen = dynamic_cast<engine::Node*>(sender);
        if (chosen == nullptr) return;
        AppDelegate* app = AppDelegate::getInstance();
        const int error = app->setLanguage(static_cast<engine::LanguageType>(chosen->getTag()));
        if (PEProjectManager* projects = app->getProjectManager()) projects->refreshSelectorInfos();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        // A screen whose reload keeps itself still needs its images.
        loadSpriteSheet();
        // A choice that is not kept is told before the screen changes to it.
        if (error != 0 && beginSaveFailureDialog(error, [this] { reload(); })) return;
        reload();
      },
      1, engine::Size(0, 0));
}

void PEBaseScene::showCloudMenu() {
  PESettingsForm form(this, N_("Network Settings"), 370, "about-network");
  if (form.box == nullptr) return;
  form.box->onDismiss = [this] { refreshCloudButtons(); };
  Settings* settings = Settings::getInstance();
  const std::string yes = tr("Yes");
  const std::string no = tr("No");
  constexpr float kWidth = 128;

  PEInputBox* useServer = form.addRow(0, N_("Use server"), kWidth, settings->useCloud > 0 ? yes : no);
  form.makeChoiceBox(useServer, {yes, no});
  PEInputBox* timeout =
      form.addRow(1, N_("Connection Timeout"), kWidth, std::to_string(settings->connectTimeout));
  PESettingsForm::makeNumberBox(timeout, 3, 999, 30);
  PEInputBox* days = form.addRow(2, N_("Cache Days"), kWidth, std::to_string(settings->cacheDays));
  PESettingsForm::makeNumberBox(days, 3, 999, 14);
  PEInputBox* megabytes = form.addRow(3, N_("Cache Size(MB)"), kWidth, std::to_string(settings->cacheMbytes));
  PESettingsForm::makeNumberBox(megabytes, 6, 999999, 1024);
  PEInputBox* presigned =
      form.addRow(4, N_("Load Balancing Upload"), kWidth, settings->shouldUsePresignedPost(0) ? yes : no);
  form.makeChoiceBox(presigned, {yes, no});

  form.finish(5, [this, useServer, timeout, days, megabytes, presigned, yes](PEButton*) {
    Settings* current = Settings::getInstance();
    current->takeSaveError();
    current->setUseCloud(useServer->getText() == yes ? 1 : 0);
    refreshCloudButtons();
    current->setConnectTimeout(toInt(timeout->getText(), 10));
    current->setCacheDays(toInt(days->getText(), 10));
    current->setCacheMbytes(toInt(megabytes->getText(), 10));
    current->setPresignedPost(presigned->getText() == yes);
    // The form is the most recent box.
    PEDialogBox::dismissLatest(0);
    if (const int error = current->takeSaveError()) beginSaveFailureDialog(error);
  });
}

void PEBaseScene::showTuningMenu() {
  PESettingsForm form(this, N_("Tuning"), 370, "about-tuning");
  if (form.box == nullptr) return;
  AppDelegate* app = AppDelegate::getInstance();
  const std::string resourceText =
      scaleText(AppDelegate::getResourceScaleFactorSetting(), AppDelegate::getAutoResourceScaleFactor(),
                app->getResourceScaleFactor());
  const std::string fontText = scaleText(AppDelegate::getFontScaleFactorSetting(),
                                         AppDelegate::getAutoFontScaleFactor(), app->getFontScaleFactor());
  constexpr float kWidth = 160;
  PEInputBox* resource = form.addRow(0, N_("Resource Scale"), kWidth, resourceText);
  form.makeChoiceBox(resource, {resourceText, "1", "2"});
  PEInputBox* font = form.addRow(1, N_("Font Scale"), kWidth, fontText);
  form.makeChoiceBox(font, {fontText, "1", "2"});

  form.finish(2, [this, resource, font](PEButton* ok) {
    // One tap only: the form stays open over a screen that keeps itself.
    ok->setEnabled(false);
    AppDelegate* delegate = AppDelegate::getInstance();
    delegate->setResourceScaleFactor(static_cast<float>(toInt(resource->getText(), 10)));
    delegate->setFontScaleFactor(leadingFloat(font->getText()));
    reload();
  });
}
