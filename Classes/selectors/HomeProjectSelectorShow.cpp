// Operations that show or hand out a project without changing it: its saved
// pictures and movies, its archive's size, its address as text and QR code,
// sending its archive to a file, and a camera button that scans a code into
// the open text entry.
#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "character_editor/PEImage.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "platform/Capture.h"
#include "platform/FileServices.h"
#include "platform/Platform.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "selectors/HomeProjectSelector.h"
#include "shell/AppDelegate.h"
#include "translation/I18nFormat.h"
#include "translation/Tr.h"
#include "ui/DialogMenuItem.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PELabel.h"
#include "utils/PEImageLevels.h"
#include "utils/PENumberUtils.h"
#include "utils/PESaveFailure.h"
#include "utils/PESpriteUtils.h"

namespace {

const engine::Color3B kDarkText(30, 40, 34);
const engine::Color3B kGreen(2, 182, 135);
const engine::Color3B kWhite(255, 255, 255);
// Fewer entries than this fit one column.
constexpr size_t kOneColumnEntries = 7;
const engine::Size kUrlButtonSize(200, 40);

// Hands a scanned code to the list if the list is still there; the scanner
// answers exactly once, after which this goes.
class ScanForwarder final : public PEBarcodeDelegate {
 public:
  // Takes a weak handle beside the raw target pointer. The handle doesn't keep the list alive, it
  // only tells whether the target may still be used.
  ScanForwarder(std::weak_ptr<PEDialogHelper> alive, PEBarcodeDelegate* target)
      : alive_(std::move(alive)), target_(target) {}
  void onBarcode(const std::string& code) override {
    if (!alive_.expired()) target_->onBarcode(code);
    // Nothing may touch a member after this line, and a second answer would reach a deleted
    // object.
    delete this;
  }

 private:
  std::weak_ptr<PEDialogHelper> alive_;
  PEBarcodeDelegate* target_;
};

}  // namespace

// Lists the media files of the project's savedata folder in a menu and plays the one tapped. The
// menu item's tag links the tap back to the file name.
void HomeProjectSelector::showSavedata(PEProjectRef* project) {
  if (project == nullptr) return;
  AppDelegate* app = AppDelegate::getInstance();
  const std::string folder =
      AppDelegate::getSavedataFolder(app->getProjectFolder(project->id, project->getSelectorName()));
  const std::vector<std::string> entries = platform::listDirectory(folder);
  // The count covers the whole folder, before other kinds of file are skipped: 6 entries give one
  // column 400 wide, 7 give two columns of 320.
  const bool oneColumn = entries.size() < kOneColumnEntries;
  const float itemWidth = oneColumn ? 400 : 320;
  std::vector<DialogMenuItem> items;
  // Shared with the tap callback, which runs after this function has returned.
  auto files = std::make_shared<std::vector<std::string>>();
  for (const std::string& name : entries) {
    if (!isMediaFileName(name)) continue;
    std::string shown = name;
    // The label serves only to shorten the name to the item's width less 20, so 380 or 300.
    // Without a label the full name is shown.
    if (engine::Label* label = PELabel::createTruncated(name, 20, itemWidth - 20)) shown = label->getString();
    // The tag is the index in files, not in entries. If the first of three entries is skipped, the
    // second gets tag 0 and the third tag 1.
    items.push_back({shown, kDarkText, static_cast<int>(files->size()), 0});
    files->push_back(name);
  }
  PEDialogBox::createMenu(
      getRootLayer(), this, "", "", items,
      [folder, files](engine::Ref* sender) {
        const auto* item = dynamic_cast<engine::Node*>(sender);
        if (item == nullptr || item->getTag() < 0 || static_cast<size_t>(item->getTag()) >= files->size()) return;
        // Plays by the full name kept in files, since the text on the item may be cut short. The
        // path is joined without a separator, so folder has to end in one.
        platform::playMovies({folder + (*files)[static_cast<size_t>(item->getTag())]}, AppDelegate::getInstance());
      },
      oneColumn ? 1 : 2, engine::Size(itemWidth, 0));
}

void HomeProjectSelector::showProjectSizeDialog(PEProjectRef* project) {
  if (project == nullptr || projectManager == nullptr || !beginOperation(N_("Loading"))) return;
  // The archive is exported just to be measured. The callback holds the project through held,
  // because it may run after the caller's pointer is gone.
  projectManager->exportProject(
      project, "show_size", whileAlive([this, held = keep(project)](PEProjectManager::Result result, const std::string& path) {
        if (!endOperation()) return;
        // An archive that was not written has no size to report.
        if (result != PEProjectManager::OK) {
          showDoneDialog(tr("Error"), tr("Save: failed") + "\n" + nameOf(held.get()), nullptr);
          return;
        }
        const int64_t size = engine::FileUtils::getInstance()->getFileSize(path);
        showDoneDialog(tr("Show size"), I18N::format(tr("Size is %s1 bytes.").c_str(), formatCount(size).c_str()),
                       nullptr);
      }));
}

void HomeProjectSelector::showProjectUrlDialog(int id, const std::string& token) {
  const std::string address = projectAddress(id, token);
  PEImage* code = PEImage::createQRCode(address, 48, engine::Color4B(0, 0, 0, 255), engine::Color4B(255, 255, 255, 255));
  if (code == nullptr) return;
  // Ties the image's release to the last holder: this function on an early return, or the save
  // button's callback once the dialog is open.
  std::shared_ptr<PEImage> image(code, [](PEImage* held) { held->release(); });
  engine::Sprite* sprite = image->createSprite();
  if (sprite == nullptr) return;
  const engine::Size codeSize = sprite->getContentSize();
  // Wide enough for two buttons side by side or the code, whichever is wider. A code 300 wide
  // gives max(400, 300) + 80 = 480, and a height of 300 + 40 + 140 = 480.
  const engine::Size boxSize(std::max(2 * kUrlButtonSize.width, codeSize.width) + 80,
                             codeSize.height + kUrlButtonSize.height + 140);
  PEDialogBox* box = openOwnDialogBox(boxSize, tr("Show QR code"));
  if (box == nullptr) return;
  engine::Layer* content = box->contentLayer;
  const float width = content->getContentSize().width;

  PEButton* save = PEButton::createWithText(kUrlButtonSize, "project_text_save.png", 20, tr("Save QR"), kGreen, kWhite);
  save->setPosition(width * 3 / 4, 30);
  save->consumesTouch = true;
  save->onTap = [this, box, image](PEButton*) {
    const std::string path = platform::getCachesPath("qr.png");
    // Cleared first so that an error left by some earlier call isn't reported as the reason for
    // this save.
    errno = 0;
    bool saved = image->saveToFile(path, true);
    if (saved) {
      quantizePng(path);
      // A home without a Pictures folder yet gets one.
      platform::createDirectories(platform::picturesDirectory());
      // An empty result means the picture wasn't stored, so it counts as a failed save.
      saved = !platform::saveToPictures(path, "qr.png").empty();
    }
    // Only a code that reached the pictures is told as saved.
    const int error = saved ? 0 : errno;
    // The error number is copied before this, as closing the dialog may change errno.
    box->dismiss(0);
    showDoneDialog(tr("Save"), saved ? tr("Saved QR code to album.") : saveFailureMessage(saveFailureReason(error)),
                   nullptr);
  };
  content->addChild(save);

  PEButton* copy = PEButton::createWithText(kUrlButtonSize, "project_text_copy.png", 20, tr("Copy URL"), kGreen, kWhite);
  copy->setPosition(width / 4, 30);
  copy->consumesTouch = true;
  copy->onTap = [this, box, address](PEButton*) {
    platform::copyToClipboard(address);
    box->dismiss(0);
    showDoneDialog(tr("Copy"), tr("Copied URL to clipboard."), nullptr);
  };
  content->addChild(copy);

  // Anchored at its bottom centre, the code grows upwards from y 80 and keeps clear of the buttons
  // placed at y 30.
  sprite->setAnchorPoint(engine::Vec2(0.5f, 0));
  sprite->setPosition(width / 2, 80);
  content->addChild(sprite);
}

void HomeProjectSelector::sendProject(PEProjectRef* project) {
  if (project == nullptr || projectManager == nullptr || !beginOperation(N_("Loading"))) return;
  projectManager->exportProject(
      project, "export_project",
      whileAlive([this, held = keep(project)](PEProjectManager::Result result, const std::string& path) {
        // A missing archive is never offered: the panel would copy nothing.
        if (result != PEProjectManager::OK) {
          if (endOperation()) showDoneDialog(tr("Error"), tr("Save: failed") + "\n" + nameOf(held.get()), nullptr);
          return;
        }
        // The operation stays open while the panel is up and ends below. There endOperation()
        // comes first in the condition, so it runs after a cancelled panel too.
        const bool sent = platform::exportFileWithSavePanel(path);
        // The child is told the work was written where they chose; a
        // cancelled dialog says nothing.
        if (endOperation() && sent) showDoneDialog(tr("Send"), tr("Send: done") + "\n" + nameOf(held.get()), nullptr);
      }));
}

void HomeProjectSelector::enableScanBarcodeInDialog() {
  // Needs a text entry that is already in a dialog, so call this after showTextEntry has set
  // inputBox. Otherwise, or where no barcode can be captured, no button is added.
  if (!platform::canCapture(PECaptureTypeBarcode) || inputBox == nullptr || inputBox->getParent() == nullptr) return;
  const engine::Rect frame = inputBox->getBoundingBox();
  const float diameter = frame.size.height;
  engine::Sprite* icon = createSprite("program_icon_camera.png");
  PEButton* camera = PEButton::createCircle(icon, diameter);
  if (camera == nullptr) return;
  // Places the button beside the field, as tall as the field itself. For a field 60 high that ends
  // at x 300, x is 300 + 10 + 30 = 340.
  camera->setPosition(frame.getMaxX() + 10 + diameter / 2, frame.getMidY());
  // The forwarder belongs to no one here and frees itself when the scanner answers, so the dialog
  // or the list may close during a scan.
  camera->onTap = [this](PEButton*) { platform::scanBarcode(new ScanForwarder(getWeakHandle(), this)); };
  inputBox->getParent()->addChild(camera);
}
