// The own works' tiles, their share strip, the share checks and the
// remix-tree menu.
#include <map>
#include <string>
#include <vector>

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "online/PEUser.h"
#include "projects/PEKpiManager.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "selectors/HomeProjectSelectorMine.h"
#include "selectors/ProjectListBand.h"
#include "selectors/ProjectTile.h"
#include "selectors/ProjectTileParts.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/DialogMenuItem.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PELabel.h"
#include "utils/PELog.h"
#include "utils/PENumberUtils.h"
#include "utils/PESpriteUtils.h"

namespace {

PEUser* currentUser() { return AppDelegate::getInstance()->getCurrentUser(); }

// The public space: the app id the application ships with.
bool isPublicSpace(PEUser* user) { return user->getAppId() == Settings::getInstance()->defaultAppId; }

// Room for the share strip under a tile of the own-works tab; the picker's
// tiles have no counts row and are lower.
constexpr float kStripRoom = 38.0f;
// Taken off the height instead of adding strip room: a picker tile of 170 becomes 148 high, while
// an own work of the same side becomes 208.
constexpr float kPickerTrim = 22.0f;
constexpr float kCountWidth = 63.0f;
constexpr float kCountHeight = 22.0f;
constexpr uint8_t kDimmedOpacity = 60;
constexpr uint8_t kReviewOpacity = 80;
constexpr int kBadgeFontSize = 7;
constexpr const char* kLikedIcon = "program_icon_like_on.png";

// Builds one icon and number pair for addCounts. A missing icon or label is left out and the node
// is still returned, so callers need no null check.
engine::Node* createCount(const std::string& iconName, int count) {
  auto* node = engine::Node::create();
  node->setContentSize(engine::Size(kCountWidth, kCountHeight));
  node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  // Lets addCounts dim the icon and the number together by setting the opacity of this node alone.
  node->setCascadeOpacityEnabled(true);
  if (engine::Sprite* icon = createSprite(iconName)) {
    // The icons are white glyphs: tinted, they show on the white tile.
    icon->setColor(iconName == kLikedIcon ? ProjectTileParts::kLikedPink : ProjectTile::iconGrey());
    scaleToHeight(icon, 12);
    icon->setPosition(8.5f, kCountHeight / 2);
    node->addChild(icon);
  }
  if (engine::Label* label = PELabel::create(formatCount(count), 12)) {
    label->setColor(ProjectTile::darkText());
    // Anchored at its left edge, so longer numbers grow to the right and never over the icon.
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(22, kCountHeight / 2);
    node->addChild(label);
  }
  return node;
}

}  // namespace

// Picks the size before building: a project that already has a tile keeps that tile's size class,
// so a refresh does not change it. A new own work is large while fewer than two items exist; a new
// picker tile is small.
engine::Node* HomeProjectSelectorMine::createProjectNode(PEProjectRef* project) {
  if (project == nullptr) return nullptr;
  bool large = false;
  if (PEButton* tile = findProjectButton(project)) {
    large = tile->getContentSize().width > kLargeAbove;
  } else if (mode == kOwnWorksMode) {
    large = items.size() < 2;
  }
  return createProjectNode(project, large ? engine::Size(kLargeWidth, kLargeHeight) : engine::Size(kSmallSide, kSmallSide));
}

engine::Node* HomeProjectSelectorMine::createProjectNode(PEProjectRef* project, const engine::Size& size) {
  if (project == nullptr) return nullptr;
  const bool ownWorks = mode == kOwnWorksMode;
  const float w = size.width;
  const float h = size.height + (ownWorks ? kStripRoom : -kPickerTrim);
  // The shared base line for name, counts and buttons. The own works need 48 to clear the strip,
  // which is centred at 22; the picker has no strip and starts at 10.
  const float bottom = ownWorks ? 48 : 10;
  engine::Node* node = ProjectTile::createFramed(w, h);
  ProjectTile::addThumbnail(node, project, true);
  if (ownWorks) {
    // The strip is 20 narrower than the tile and centred, which leaves 10 at each side.
    if (engine::Node* strip = createProjectMenu(project, w - 20)) {
      strip->setPosition(w / 2, 22);
      node->addChild(strip);
    }
  }
  if (engine::Label* name = PELabel::createTruncated(nameOf(project), 14, w - 20)) {
    name->setColor(ProjectTile::darkText());
    name->setAnchorPoint(engine::Vec2(0, 0.5f));
    name->setPosition(10, bottom + 4);
    node->addChild(name);
  }
  if (ownWorks) {
    addCounts(node, project, bottom);
    addButtons(node, project, bottom);
  }
  if (project->collaboration) {
    if (engine::Node* badge = createStatusBadge(tr("Special content"), kBadgeFontSize)) {
      // Half the scaled width less 10: a badge 80 wide at scale 1 gets x = 30, on the tile's top
      // edge.
      badge->setPosition(badge->getContentSize().width * badge->getScaleX() / 2 - 10, h);
      node->addChild(badge);
    }
    if (PEKpiManager* kpi = AppDelegate::getInstance()->getKpiManager()) {
      // Logged each time a node is built, so a tile that layoutItem rebuilds in another size
      // counts as a further impression.
      kpi->enqueueLog(std::map<std::string, std::string>{{"action", "impression"},
                                                         {"project_id", std::to_string(project->id)}});
    }
  }
  return node;
}

void HomeProjectSelectorMine::addCounts(engine::Node* node, PEProjectRef* project, float bottom) {
  engine::Node* views = createCount("program_icon_view.png", project->viewCount);
  engine::Node* likes =
      createCount(project->liked ? kLikedIcon : "program_icon_like_off.png", project->likeCount);
  // Counts of a work not shared now are old news.
  const bool live = canShareProject(project) && PEProjectManager::isSharedProjectId(project->sharedProjectId);
  // Positions are centres of nodes 63 wide: 41.5 spans 10 to 73 and 114.5 spans 83 to 146, leaving
  // a gap of 10 between the counts.
  views->setPosition(41.5f, bottom + 25);
  likes->setPosition(114.5f, bottom + 25);
  for (engine::Node* count : {views, likes}) {
    if (!live) count->setOpacity(kDimmedOpacity);
    node->addChild(count);
  }
  if (project->lock) {
    if (engine::Sprite* lock = createSprite("quest_icon_lock.png")) {
      scaleToWidth(lock, 12);
      lock->setPosition(node->getContentSize().width - 16, bottom + 25);
      node->addChild(lock);
    }
  }
}

void HomeProjectSelectorMine::addButtons(engine::Node* node, PEProjectRef* project, float bottom) {
  const float w = node->getContentSize().width;
  ProjectTile::addSettingsButton(node, this, project, engine::Vec2(w - 16, bottom + 58));
  // The settings button is on every own tile, but the tree button needs an original with a shared
  // id; works made from scratch or from other originals stop here.
  if (!PEProjectManager::isSharedProjectId(project->originalProjectId)) return;
  PEButton* tree =
      ProjectTile::createIconButton("project_icon_tree.png", 22, project, engine::Vec2(16, bottom + 58), true);
  if (tree == nullptr) return;
  // The original lives on the server.
  ProjectListBand::setButtonEnabled(tree, currentUser()->isSignedIn());
  // The project comes from the tapped button's user object; if the cast fails, onButtonTappedTree
  // gets null and returns.
  tree->onTap = [this](PEButton* tapped) { onButtonTappedTree(dynamic_cast<PEProjectRef*>(tapped->getUserObject())); };
  node->addChild(tree);
}

engine::Node* HomeProjectSelectorMine::createProjectMenu(PEProjectRef* project, float width) {
  const bool shared = project->sharedProjectId != 0;
  // Being shared takes precedence: a work with both a shared id and a contest barcode reads
  // Unshare. Contest appears only while the work is not shared, and canShareProject then returns
  // false because of the barcode.
  const bool contest = !shared && !project->contestBarcode.empty();
  const std::string text = shared ? tr("Unshare") : contest ? tr("Contest") : tr("Share");
  engine::Node* strip =
      ProjectTile::createStrip(width, text, !shared && !contest, canShareProject(project), [this, project] {
        // Reads the id again at the tap instead of using the shared flag from when the strip was
        // built, so a state changed in between leads to the right dialog.
        if (project->sharedProjectId != 0) {
          onUnshareRequested(project);
        } else if (checkShareable(project)) {
          onShareableChecked(project);
        }
      });
  const std::string review = project->getReviewStatusText();
  PEButton* button = ProjectTile::stripButton(strip);
  if (!review.empty() && !project->disableShare && button != nullptr) {
    // Leaves 7 on either side of the text: a strip of 150 with a button of 70 gives a room of 66,
    // and the label spans 77 to 143.
    const float room = width - button->getContentSize().width - 14;
    if (engine::Label* label =
            PELabel::createPlain(review, 14, engine::Size(room, ProjectTile::kStripHeight), 1, 1)) {
      label->setOpacity(kReviewOpacity);
      label->setColor(ProjectTile::darkText());
      label->setAnchorPoint(engine::Vec2(1, 0.5f));
      label->setPosition(width - 7, ProjectTile::kStripHeight / 2);
      strip->addChild(label);
    }
  }
  return strip;
}

// ---- Sharing ----

bool HomeProjectSelectorMine::canShareProject(PEProjectRef* project) {
  // The quiet check, evaluated whenever a tile is built, for the strip's button and the dimming of
  // the counts. It shows no dialog; checkShareable explains refusals after a tap.
  PEUser* user = currentUser();
  if (project == nullptr || !user->isSignedIn() || !user->isAllowSharing()) return false;
  // A work entered in a contest can't be shared while it has its barcode.
  if (project->disableShare || !project->contestBarcode.empty()) return false;
  // A teacher's edit may not go public.
  if (project->hasTeacherEdited && isPublicSpace(user)) return false;
  return project->isAvailableAt(0);
}

void HomeProjectSelectorMine::refuseShare(const std::string& message) {
  showDoneDialog(tr("Let's do a little harder!"), message, nullptr);
}

// The checks run in a fixed order and the first failure returns, so at most one dialog appears per
// tap. The title and block checks apply in any space, the later ones only in the public space.
bool HomeProjectSelectorMine::checkShareable(PEProjectRef* project) {
  if (project == nullptr) return false;
  PEUser* user = currentUser();
  // Only role 0 is held to these checks; any other role passes at once.
  if (user->getRole() != 0) return true;

  const std::string name = nameOf(project);
  // Collects the titles that count as not chosen by the child. The comparison below is exact: with
  // an original called "Cat", the title "Cat" is refused and "Cat 2" passes.
  std::vector<std::string> unchanged = {PEProjectManager::getNewProjectName(project->id)};
  if (project->originalProjectId != 0 && projectManager != nullptr) {
    // When the original can't be found, only the default name of a new work is compared.
    if (PEProjectRef* original = projectManager->getProjectById(project->originalProjectId)) {
      const std::string originalName = nameOf(original);
      unchanged.push_back(originalName);
      if (PEProjectManager::isBundledProjectId(project->originalProjectId)) {
        unchanged.push_back(PEProjectManager::getRemixedProjectName(originalName));
      }
    }
  }
  for (const std::string& given : unchanged) {
    if (name == given) {
      refuseShare(tr("Change the title!"));
      return false;
    }
  }

  if (project->blockCount == 0 && projectManager != nullptr) {
    // Zero stands for not counted yet, so the result is kept on the project and later taps skip
    // the count. A work that really has no blocks is counted again each time and refused below.
    project->blockCount = projectManager->countProgramBlocks(project->id);
  }
  if (project->blockCount == 0) {
    refuseShare(tr("Run a sprite in the program!"));
    return false;
  }

  if (isPublicSpace(user) && projectManager != nullptr) {
    if (projectManager->isBasicProgram(project)) {
      refuseShare(tr("Run a sprite in the program!"));
      return false;
    }
    // Reaching the threshold is enough: with a threshold of 5, a change of 4 is refused and one of
    // 5 passes.
    if (projectManager->getChangeFromOriginal(project) < user->getRemixShareThreshold()) {
      refuseShare(tr("Change more from the original program!"));
      return false;
    }
    // Zero stars on the rules lesson lead to a hook of its own instead of refuseShare, so that the
    // dialog can be about learning the rules. It comes last, when the work itself has passed.
    if (toInt(projectManager->getProjectAttribute(kRulesLessonId, "star", "")) == 0) {
      onRulesLessonNeeded(tr("Let's do a little harder!"), tr("Learn the rules before share!"),
                          project->getSelectorName());
      return false;
    }
  }
  return true;
}

// The default step after a passed check; a derived class can replace the dialog without touching
// the checks. It does not check again, so callers must have done so.
void HomeProjectSelectorMine::onShareableChecked(PEProjectRef* project) {
  showShareProjectDialog(project);
}

void HomeProjectSelectorMine::onUnshareRequested(PEProjectRef* project) {
  showUnshareProjectDialog(project);
}

void HomeProjectSelectorMine::onRulesLessonNeeded(const std::string& title, const std::string& message,
                                                  const std::string& selectorName) {
  showLearnRuleDialog(nullptr, title, message, selectorName);
}

// ---- Remix tree ----

void HomeProjectSelectorMine::onButtonTappedTree(PEProjectRef* project) {
  // Tested again here although addButtons makes the button only for such works, because the method
  // is public and the tapped object's cast may give null.
  if (project == nullptr || !PEProjectManager::isSharedProjectId(project->originalProjectId)) return;
  // Copied by value, so the menu's callback needs only the id and does not depend on the project
  // object staying alive.
  const int original = project->originalProjectId;
  PEDialogBox::createPopupMenu(
      getRootLayer(), this, {{tr("Find the original"), ProjectTile::darkText(), kFindOriginalTag, 0}},
      [this, original](engine::Ref* sender) {
        PEDialogBox::dismissLatest(0);
        // Must come before showOriginalWork, which replaces the running scene and this list with
        // it.
        saveScrollOffset();
        const auto* item = dynamic_cast<engine::Node*>(sender);
        if (item != nullptr && item->getTag() == kFindOriginalTag) showOriginalWork(original);
      },
      1, engine::Size(0, 0));
}
