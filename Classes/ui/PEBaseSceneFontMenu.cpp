// The base scene's volume and font forms. The font form's list of installed
// fonts is built once per run, a few rows a frame behind the loading dialog,
// and kept by the settings for every later opening.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Label.h"
#include "platform/Platform.h"
#include "projects/PEKpiManager.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "sound/PEBgmManager.h"
#include "translation/Tr.h"
#include "ui/PEBaseScene.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PELabel.h"
#include "ui/PESeekBar.h"
#include "ui/PESelectBox.h"
#include "ui/PESelectBoxItem.h"
#include "ui/PESettingsForm.h"

namespace {

// The value of the list's last row, which lets the user type a name.
constexpr const char* kEnterItemId = "@enterItemId";
// The list's schedule on the scene.
constexpr const char* kFontListStepKey = "operator()";
constexpr int kRowsPerStep = 30;
constexpr float kStepInterval = 0.05f;

void logFontAction(const char* action, const std::string& font) {
  if (PEKpiManager* kpi = AppDelegate::getInstance()->getKpiManager()) {
    kpi->enqueueLog(std::map<std::string, std::string>{{"action", action}, {"font", font}});
  }
}

// A row of the font list whose label is drawn in that font; the empty name is
// the application's own font.
void addFontRow(const std::string& value, const std::string& text, const std::string& fontName) {
  PESelectBoxItem* row = PESelectBoxItem::create(value, {}, text, 30, 20);
  if (row == nullptr) return;
  if (row->getLabel() != nullptr) PELabel::setFontName(row->getLabel(), fontName);
  Settings::getInstance()->addFontItem(row);
}

std::vector<PESelectBoxItem*> fontRows() {
  std::vector<PESelectBoxItem*> rows;
  for (engine::Node* item : Settings::getInstance()->fontItems)
    rows.push_back(static_cast<PESelectBoxItem*>(item));
  return rows;
}

// Holds a node for as long as a scheduled step may still use it.
template <class T>
std::shared_ptr<T> hold(T* node) {
  node->retain();
  return std::shared_ptr<T>(node, [](T* held) { held->release(); });
}

}  // namespace

std::vector<std::string> PEBaseScene::getFontFamilies() {
  return fontFamiliesSource ? fontFamiliesSource() : platform::getFontFamilies();
}

void PEBaseScene::showVolumeMenu() {
  PESettingsForm form(this, N_("Volume"), 300, "");
  if (form.box == nullptr) return;
  const Settings* settings = Settings::getInstance();
  const float volumes[] = {settings->volumeBGM, settings->volumeSE};
  const char* labels[] = {"BGM", "Effect"};
  PESeekBar* sliders[2] = {nullptr, nullptr};
  for (int row = 0; row < 2; ++row) {
    form.addLabel(row, labels[row], 60);
    PESeekBar* slider = PESeekBar::create(engine::Size(302, 22), "program_seek_bar_white.png");
    slider->setValue(volumes[row]);
    form.addToRow(row, slider, engine::Vec2(1, 0.5f), PESettingsForm::kValueRight);
    slider->setBarColor(engine::Color3B(128, 128, 128));
    slider->setKnobColor(engine::Color3B(255, 190, 90));
    // A slider keeps the value it is dragged to only while it has a callback;
    // the volumes change at OK, not while dragging.
    slider->onValueChanged = [](float) {};
    sliders[row] = slider;
  }
  PESeekBar* music = sliders[0];
  PESeekBar* effects = sliders[1];
  form.finish(2, [this, music, effects](PEButton* ok) {
    ok->setEnabled(false);
    const float bgm = music->getValue();
    Settings::getInstance()->setVolumes(bgm, effects->getValue());
    // The music playing now takes the new volume at once.
    if (PEBgmManager* manager = AppDelegate::getInstance()->getBgmManager()) manager->setVolume(bgm);
    reload();
  });
}

void PEBaseScene::showFontMenu() {
  const std::string current = Settings::getInstance()->fontName;
  logFontAction("edit_font", current);
  PESettingsForm form(this, N_("Font"), 300, "");
  if (form.box == nullptr) return;
  const std::string defaultText = tr("App Default Font");
  form.addLabel(0, "Font", 10);
  PEInputBox* value =
      PEInputBox::create(getRootLayer(), form.box->frameLayer, engine::Size(350, 50),
                         PESettingsForm::kFontSize, current.empty() ? defaultText : current, nullptr);
  value->setTextMargins(10, 10);
  value->maxLength = 255;
  form.addToRow(0, value, engine::Vec2(0, 0.5f), 160);
  PEDialogBox* box = form.box;
  value->onTap = [this, box, value] { openFontList(box, value); };

  form.finish(1, [this, value, defaultText](PEButton* ok) {
    ok->setEnabled(false);
    const std::string text = value->getText();
    Settings* settings = Settings::getInstance();
    settings->takeSaveError();
    settings->setFontName(text == defaultText ? "" : text);
    logFontAction("set_font", settings->fontName);
    // A font that is not kept is told before the screen changes to it.
    if (const int error = settings->takeSaveError(); error != 0 && beginSaveFailureDialog(error, [this] { reload(); }))
      return;
    reload();
  });
}

void PEBaseScene::openFontList(PEDialogBox* box, PEInputBox* value) {
  beginLoadingDialog(tr("Loading"));
  Settings* settings = Settings::getInstance();
  if (settings->fontItems.empty()) addFontRow("", tr("App Default Font"), "");
  const std::vector<std::string> names = getFontFamilies();
  const int fontCount = static_cast<int>(names.size());
  const int rowCount = static_cast<int>(settings->fontItems.size());
  // Enough steps to finish the list, with one more to show it.
  const int repeats = std::max(0, (fontCount - rowCount + 2) / kRowsPerStep) + 1;
  std::shared_ptr<PEDialogBox> host = hold(box);
  std::shared_ptr<PEInputBox> anchor = hold(value);
  schedule(
      [this, names, host, anchor](float) {
        if (loadingDialogBox == nullptr) return;
        Settings* fonts = Settings::getInstance();
        const int count = static_cast<int>(names.size());
        int k = static_cast<int>(fonts->fontItems.size());
        if (k <= count) {
          for (int made = 0; made < kRowsPerStep && k <= count; ++made, ++k) {
            addFontRow(names[static_cast<size_t>(k - 1)], names[static_cast<size_t>(k - 1)],
                       names[static_cast<size_t>(k - 1)]);
          }
          return;
        }
        if (k == count + 1) addFontRow(kEnterItemId, tr("Enter Font Name"), "");
        endLoadingDialog();
        showFontRows(host.get(), anchor.get());
        unschedule(kFontListStepKey);
      },
      kStepInterval, static_cast<unsigned int>(repeats), 0, kFontListStepKey);
}

void PEBaseScene::showFontRows(PEDialogBox* box, PEInputBox* value) {
  // Rows left in a list that was closed without a choice still have that parent.
  Settings::getInstance()->detachFontItems();
  PESelectBox::show(
      box, value, nullptr, fontRows(),
      [value](engine::Node*, PEObject*, const std::string& chosen) {
        PEAudio::playEffect("se/put.m4a", false, -1);
        if (chosen.empty()) {
          value->setText(tr("App Default Font"));
          PELabel::setFontName(value->getTextLabel(), "");
        } else if (chosen == kEnterItemId) {
          value->openKeyboard();
        } else {
          value->setText(chosen);
          PELabel::setFontName(value->getTextLabel(), chosen);
        }
        Settings::getInstance()->detachFontItems();
        PESelectBox::close();
      },
      nullptr);
}
