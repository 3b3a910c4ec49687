// Publishing a work to the shared works and withdrawing it. Before a share
// the child sees the work, chooses whether others may remix it, is told to
// check with an adult and reads a last checklist and the terms; "Agree and
// Share" uploads it. Withdrawing asks once more.
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Scale9Sprite.h"
#include "online/PEHttpClient.h"
#include "online/PEUser.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "selectors/HomeProjectSelector.h"
#include "settings/Settings.h"
#include "shell/AgreementSceneBeforeSharing.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PELabel.h"
#include "ui/PESelectBox.h"
#include "ui/PESelectBoxItem.h"
#include "utils/PELog.h"
#include "utils/PESpriteUtils.h"

namespace {

const engine::Color3B kDarkText(30, 40, 34);
const engine::Color3B kWarning(243, 125, 106);
const engine::Color3B kGreen(2, 182, 135);
const engine::Color3B kCancelGrey(83, 95, 96);
const engine::Color3B kWhite(255, 255, 255);

// The remix choices, in the order of their index.
constexpr const char* kRemixChoices[] = {N_("Allow remix share"), N_("Do not remix share")};
// These index kRemixChoices, and the user's answer is recognised by the text found there, so the
// array and both constants must change together.
constexpr int kAllowRemix = 0;
constexpr int kDoNotRemix = 1;

// The thumbnail's frame: drawn behind it, 2 points wider on each side.
void addFrameBehind(engine::Node* parent, engine::Sprite* thumbnail, const engine::Vec2& offset) {
  // The frame's size is multiplied by r and its scale divided by r, so it shows at the intended
  // size whatever r is. A thumbnail shown 170 wide with r = 2 gives a content width of 348, drawn
  // at half scale as 174.
  const float r = AppDelegate::getInstance()->getResourceScaleFactor();
  engine::ui::Scale9Sprite* frame = createScale9Sprite("tolva_frame_project.png");
  if (frame == nullptr) return;
  frame->setName("frame");
  frame->setScale(1 / r);
  frame->setContentSize(engine::Size((thumbnail->getContentSize().width * thumbnail->getScaleX() + 4) * r,
                                     (thumbnail->getContentSize().height * thumbnail->getScaleY() + 4) * r));
  // Sharing the thumbnail's anchor and position spreads the 4 extra points evenly around a centred
  // thumbnail. The thumbnail must therefore be scaled and placed before this function is called.
  frame->setAnchorPoint(thumbnail->getAnchorPoint());
  frame->setPosition(thumbnail->getPosition() + offset);
  // Siblings of equal order draw in the order they were added, so the caller adds the thumbnail
  // after this.
  parent->addChild(frame);
}

// The dialog's wide buttons: 250 × 60 with text of 27 points (0.45 of the
// height, cut to whole points).
PEButton* wideButton(const std::string& image, const std::string& text, const engine::Color3B& background,
                     const engine::Vec2& position) {
  PEButton* button = PEButton::createWithText(engine::Size(250, 60), image, 27, text, background, kWhite);
  button->setName(text);
  button->consumesTouch = true;
  button->setPosition(position);
  return button;
}

}  // namespace

// Returns the index of the choice to show first and also writes project->allowRemix to match. A
// project with server id 0 outside the default app starts as allowed; otherwise the project's own
// setting stands.
int HomeProjectSelector::preselectRemixChoice(PEProjectRef* project, bool defaultApp) {
  if (project->getServerId() == 0 && !defaultApp) project->allowRemix = true;
  // Checked after the default above so that it wins: a project with server id 0 and
  // disableAllowRemix set is first turned to true, then back to false, and "Do not remix share" is
  // shown.
  if (project->disableAllowRemix) {
    project->allowRemix = false;
    return kDoNotRemix;
  }
  return project->allowRemix ? kAllowRemix : kDoNotRemix;
}

std::string HomeProjectSelector::shareMessage(int result, const std::string& error, const std::string& name) {
  if (result == PEProjectManager::OK) return tr("Share: done") + "\n" + name;
  // Without the server's own words the child still learns why.
  return failureMessage(tr("Share: failed"), result, error.empty() ? onlineFailureReason(result) : error,
                        name, true);
}

std::string HomeProjectSelector::unshareMessage(int result, const std::string& name) {
  if (result == PEProjectManager::OK) return tr("Unshare: done") + "\n" + name;
  return failureMessage(tr("Unshare: failed"), result, onlineFailureReason(result), name, false);
}

// Gives an empty string for any result but the two it explains, and callers can take empty as "no
// online reason".
std::string HomeProjectSelector::onlineFailureReason(int result) {
  if (result != PEProjectManager::NOT_SIGNED_IN && result != PEProjectManager::SERVER_ERROR) return "";
  // Asked before the result is told apart: without a network both results read "No network", since
  // signing in would not help.
  if (!PEHttpClient::getInstance()->isNetworkAvailable()) return tr("No network");
  return result == PEProjectManager::NOT_SIGNED_IN ? tr("Not signed in") : tr("Server error");
}

void HomeProjectSelector::showShareProjectDialog(PEProjectRef* project) {
  if (project == nullptr) return;
  const std::string thumbnailPath = thumbnailPathOf(project);
  engine::Sprite* thumbnail = engine::FileUtils::getInstance()->isFileExist(thumbnailPath)
                                  ? engine::Sprite::create(thumbnailPath)
                                  : nullptr;
  // Reached both when the file is missing and when it cannot be loaded as an image. The check
  // stands before the dialog opens because the layout below is measured from the thumbnail.
  if (thumbnail == nullptr) {
    showDoneDialog(tr("Share"), tr("Share: failed") + "\n" + nameOf(project), nullptr);
    return;
  }
  PEDialogBox* box = openOwnDialogBox(engine::Size(580, 400), tr("Share this work?"));
  if (box == nullptr) return;
  engine::Layer* content = box->contentLayer;
  const float w = content->getContentSize().width;

  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  const bool defaultApp = user->getAppId() == Settings::getInstance()->defaultAppId;
  const int preselected = preselectRemixChoice(project, defaultApp);
  PEInputBox* choice =
      PEInputBox::create(getRootLayer(), content, engine::Size(230, 40), 16, tr(kRemixChoices[preselected]), nullptr);
  choice->setName("remixChoice");
  choice->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  choice->setTextMargins(16, 16);

  std::shared_ptr<PEProjectRef> held = keep(project);
  PEButton* agree = wideButton("project_text_agree.png", tr("Agree and Share"), kGreen, engine::Vec2(0.25f * w, 35));
  agree->onTap = whileAlive([this, box, choice, held](PEButton*) {
    // Read before the box goes: the choice goes with it.
    const bool allow = choice->getText() == tr(kRemixChoices[kAllowRemix]);
    box->dismiss(0);
    // Set before shareProject is called, so the upload starts with the project already holding the
    // choice.
    held->allowRemix = allow;
    shareProject(held.get(), false);
  });
  content->addChild(agree);

  PEButton* cancel = wideButton("project_text_cancel.png", tr("Cancel"), kCancelGrey, engine::Vec2(0.75f * w, 35));
  cancel->onTap = [box](PEButton*) { box->dismiss(0); };
  content->addChild(cancel);

  // The layout is a chain: the thumbnail is placed from this button's box, and the texts, the
  // terms button and the remix box from the thumbnail's. Moving the agree button moves nearly
  // everything with it.
  const engine::Rect a = agree->getBoundingBox();
  thumbnail->setName("thumbnail");
  // Makes the picture 170 wide and lets the height follow: a 340 × 255 image is scaled by 0.5 to
  // 170 × 127.5.
  thumbnail->setScale(170 / thumbnail->getContentSize().width);
  thumbnail->setPosition(a.getMinX() + 105, a.getMaxY() + 125);
  addFrameBehind(content, thumbnail, engine::Vec2(0, -1));
  content->addChild(thumbnail);

  // Taken after scaling and placing, because the bounding box reflects both.
  const engine::Rect t = thumbnail->getBoundingBox();
  struct Text {
    std::string text;
    int fontSize;
    engine::Size maxSize;
    engine::Color3B color;
    engine::Vec2 position;
    bool underlined;
  };
  const Text texts[] = {
      {tr("Check with an adult before sharing"), 20, engine::Size(460, 35), kWarning,
       engine::Vec2(t.getMinX(), t.getMaxY() + 75), true},
      {tr("We check post content among other things, and if there is a violation then we may suspend usage of the "
          "service, revoke user qualifications, or take other action without prior notice. Please agree to these "
          "terms before using the service."),
       12, engine::Size(460, 40), kWarning, engine::Vec2(t.getMinX(), t.getMaxY() + 45), false},
      {tr("Final check!"), 18, engine::Size(280, 30), kDarkText, engine::Vec2(t.getMaxX() + 30, t.getMaxY() - 10),
       false},
      {tr("- Copyrights ok for images and audio?\n- Not a message for other users?\n- No personal information?"), 14,
       engine::Size(280, 90), kDarkText, engine::Vec2(t.getMaxX() + 30, t.getMaxY() - 40), false},
  };
  for (const Text& text : texts) {
    engine::Label* label = PELabel::create(text.text, text.fontSize, text.maxSize);
    if (label == nullptr) continue;
    label->setColor(text.color);
    // With the anchor at the upper left, the table's positions are where each text's top left
    // corner goes, and longer translations grow right and down.
    label->setAnchorPoint(engine::Vec2(0, 1));
    label->setPosition(text.position);
    if (text.underlined) label->enableUnderline();
    content->addChild(label);
  }

  PEButton* terms = PEButton::createWithText(engine::Size(230, 40), "project_text_terms.png", 16, tr("Terms"), kWhite,
                                             kDarkText);
  terms->setName(tr("Terms"));
  terms->consumesTouch = true;
  terms->setPosition(0.75f * w, t.getMinY() - 16 - terms->getContentSize().height / 2);
  // The dialog stays beneath the terms, for the child to come back to.
  terms->onTap = [](PEButton*) {
    if (engine::Scene* page = AgreementSceneBeforeSharing::createScene()) {
      engine::Director::getInstance()->pushScene(page);
    }
  };
  content->addChild(terms);

  // Leaves a gap of 16 under the thumbnail: the box is 40 high and centred on its position, so its
  // centre lies 36 below the thumbnail's lower edge.
  choice->setPosition(0.25f * w, t.getMinY() - 16 - choice->getContentSize().height / 2);
  choice->onTap = [box, choice, held] {
    std::vector<PESelectBoxItem*> rows;
    for (int index : {kAllowRemix, kDoNotRemix}) {
      // Agrees with preselectRemixChoice: where remixing is disabled, "Do not remix share" is the
      // one row offered.
      if (index == kAllowRemix && held->disableAllowRemix) continue;
      const std::string text = tr(kRemixChoices[index]);
      rows.push_back(PESelectBoxItem::create(text, {nullptr}, text, 26, 16));
    }
    PESelectBox::show(
        box, choice, nullptr, rows,
        [choice](engine::Node*, PEObject*, const std::string& value) {
          PEAudio::playEffect("se/put.m4a");
          // The box's text is the only record of the choice until "Agree and Share" reads it, so
          // it must stay exactly one of the translated kRemixChoices.
          choice->setText(value);
          PESelectBox::close();
        },
        nullptr);
  };
  content->addChild(choice);
}

void HomeProjectSelector::shareProject(PEProjectRef* project, bool keepReviewStatus) {
  // beginOperation stands last in the condition so that no operation is begun when the project or
  // manager is missing. Once it has succeeded, the answer below has to end it.
  if (project == nullptr || projectManager == nullptr || !beginOperation(N_("Sharing"))) return;
  projectManager->shareProject(
      project, keepReviewStatus,
      whileAlive([this, held = keep(project)](PEProjectManager::Result result, const std::string& error,
                                              PEProjectRef*) {
        // The operation ends before the result is shown. When endOperation returns false, neither
        // the dialog nor the refresh follows.
        if (!endOperation()) return;
        showDoneDialog(tr("Share"), shareMessage(result, error, nameOf(held.get())), nullptr);
        // The tile shows the shared state.
        if (result == PEProjectManager::OK) postButtonRefresh(held.get());
      }));
}

void HomeProjectSelector::showUnshareProjectDialog(PEProjectRef* project) {
  if (project == nullptr) return;
  const std::string thumbnailPath = thumbnailPathOf(project);
  // Withdrawing also depends on the thumbnail file, but its absence is logged rather than shown in
  // a dialog.
  if (!engine::FileUtils::getInstance()->isFileExist(thumbnailPath)) {
    PELog("File does not exist: %s", thumbnailPath.c_str());
    return;
  }
  showConfirmation(project,
                   {N_("Unshare this work?"), "welcome_text_yes.png", kGreen,
                    tr("Are you sure you want to unshare this work?")},
                   whileAlive([this, held = keep(project)] { unshareProject(held.get()); }));
}

void HomeProjectSelector::unshareProject(PEProjectRef* project) {
  if (project == nullptr || projectManager == nullptr || !beginOperation(N_("Unsharing"))) return;
  projectManager->unshareProject(
      project, whileAlive([this, held = keep(project)](PEProjectManager::Result result) {
        // Same order as in shareProject: end the operation, tell the result, and refresh the
        // tile's buttons after a success alone.
        if (!endOperation()) return;
        showDoneDialog(tr("Unshare"), unshareMessage(result, nameOf(held.get())), nullptr);
        if (result == PEProjectManager::OK) postButtonRefresh(held.get());
      }));
}
