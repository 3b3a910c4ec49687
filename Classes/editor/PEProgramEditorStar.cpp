// The stars of a lesson project: "@setStar" records up to three, logs the
// award for the usage log and shows a short animated dialog.
#include <algorithm>
#include <map>
#include <string>

#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/EaseBounceOut.h"
#include "engine/2d/FadeTo.h"
#include "engine/2d/Label.h"
#include "engine/2d/ScaleTo.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Spawn.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "online/PEUser.h"
#include "projects/PEKpiManager.h"
#include "projects/PEProjectRef.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PELabel.h"
#include "utils/PELog.h"
#include "utils/PESpriteUtils.h"
#include "utils/PETimeUtils.h"

namespace {

// Role 0 is a student, and so is a session without a user: it gets the rule that stars only grow,
// and its awards go to the usage log.
bool isStudent() {
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  return user == nullptr || user->getRole() == 0;
}

// The course's own star when the sprite sheet has one, else the plain star.
std::string starImage(PEProjectRef* project) {
  if (project != nullptr) {
    const std::string name = project->getSelectorName();
    const std::string course = "course_icon_" + name + ".png";
    // The name is tested first, since an empty one would ask the cache for "course_icon_.png".
    if (!name.empty() && engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(course) != nullptr)
      return course;
  }
  return "star.png";
}

}  // namespace

// The dialog is found by its tag each time and no pointer to it is kept, so nothing has to be
// reset when the box closes by itself. The result is null when no child has the tag or the child
// is not a dialog.
PEDialogBox* PEProgramEditor::getStarDialog() const {
  if (_rootLayer == nullptr) return nullptr;
  return dynamic_cast<PEDialogBox*>(_rootLayer->getChildByTag(kStarDialogTag));
}

void PEProgramEditor::removeStarDialog() {
  if (PEDialogBox* shown = getStarDialog()) shown->dismiss(0);
}

// The raw n decides whether this is an award at all and which caption is shown; the count limited
// to 0 to 3 is what gets stored, logged and drawn. So 5 is stored as 3.
void PEProgramEditor::setStar(int n) {
  PELog("set_star\t%d", n);
  if (n > 0) {
    clearTutorial(_tutorialStepCount > 0);
    // The first lessons end by pointing at the way back.
    if (currentProject != nullptr && currentProject->lesson <= 2) pendingTutorialSteps.insert(TUTORIAL_TAP_BACK_BUTTON);
  }
  const int stars = std::clamp(n, 0, 3);
  // Read before _star changes, because the repeat test further down needs the old count. With 1
  // stored, a first call with 2 stores 2 and opens the dialog; the next call finds 2 <= 2 and the
  // dialog still up, and stops there.
  const int before = _star;
  // A student's stars only grow; a teacher sets them, also downwards.
  if (!isStudent() || _star < stars) {
    _star = stars;
    saveProject();
  }
  // Zero or less is a reset, not an award: a teacher's stars have already gone down to 0 above,
  // and no log entry or dialog follows.
  if (n <= 0) return;
  // A program that awards every frame shows one dialog and logs once.
  if (stars <= before && getStarDialog() != nullptr) return;
  if (isStudent()) {
    if (PEKpiManager* kpi = AppDelegate::getInstance()->getKpiManager()) {
      // The time runs from _openTime. The logged star count is that of this call, not the stored
      // one: a student with 3 stars who earns 1 again, with no dialog showing, logs 1.
      const int64_t elapsed = static_cast<int64_t>(getCurrentTime()) - _openTime;
      kpi->enqueueLog(std::map<std::string, std::string>{{"action", "set_star"},
                                                         {"project_id", std::to_string(_project ? _project->id : 0)},
                                                         {"star", std::to_string(stars)},
                                                         {"time_elapsed", std::to_string(elapsed)}});
    }
  }
  // The old box goes first, so that only the new one answers to the tag.
  removeStarDialog();
  if (_rootLayer == nullptr) return;
  showStarDialog(n, stars);
}

void PEProgramEditor::showStarDialog(int n, int stars) {
  PEDialogBox* box = PEDialogBox::create(_rootLayer, this, engine::Size(532, 200), "", "", 16, 14, 16);
  if (box == nullptr) return;
  box->setTag(kStarDialogTag);
  box->setCloseButton(30);
  box->modal = true;
  box->swallowTouches = true;
  box->setStopButton([this] {
    if (_scene) _scene->getStopButton()->tap();
    // The stop button's own callback is still running inside the box.
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([token = std::weak_ptr<PEProgramEditor*>(_liveToken)] {
      // The call runs later, when the editor may already be gone. The weak token then fails to
      // lock and nothing is touched.
      if (std::shared_ptr<PEProgramEditor*> live = token.lock()) (*live)->removeStarDialog();
    });
  });
  engine::Node* frame = box->frameLayer;
  const engine::Size size = frame->getContentSize();
  const float w = size.width;
  const float h = size.height;
  if (engine::Label* caption = PELabel::create(tr(n >= 3 ? "Excellent" : "Very good") + "!!", 20)) {
    caption->setColor(kInk);
    caption->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    caption->setPosition(w / 2, h - 20);
    frame->addChild(caption);
  }
  const std::string image = starImage(_project);
  for (int i = 0; i < 3; ++i) {
    // The three places divide the width into quarters: in a frame 532 wide they lie at 133, 266
    // and 399. Each gets a grey slot, and only the first ones, up to the count, get a star on top.
    const engine::Vec2 at((i + 1) * w / 4, h / 2 - 20);
    if (engine::Sprite* slot = createSprite("program_icon_record.png")) {
      if (slot->getContentSize().height > 0) slot->setScale(24 / slot->getContentSize().height);
      slot->setColor(engine::Color3B(128, 128, 128));
      slot->setPosition(at);
      frame->addChild(slot);
    }
    if (i >= stars) continue;
    engine::Sprite* star = createSprite(image);
    if (star == nullptr) continue;
    // The star settles at a height of 90. An image 180 high gives k = 0.5, so it starts invisible
    // at scale 1 and shrinks to 0.5. An image without height keeps scale 1 rather than dividing by
    // zero.
    const float k = star->getContentSize().height > 0 ? 90 / star->getContentSize().height : 1.0f;
    star->setCascadeOpacityEnabled(true);
    star->setOpacity(0);
    star->setScale(2 * k);
    star->setPosition(at);
    // Star i waits half a second times i, so the stars and their sounds come one after another.
    // The last delay takes the same amount off again, which makes the sequences end together: with
    // two stars, each lasts 4.5 seconds.
    star->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f * i), engine::CallFunc::create([] { PEAudio::playEffect("se/star.m4a"); }),
        engine::Spawn::create(engine::EaseBounceOut::create(engine::FadeTo::create(0.5f, 255)),
                              engine::EaseBounceOut::create(engine::ScaleTo::create(0.5f, k)), nullptr),
        engine::DelayTime::create(3 + 0.5f * stars - 0.5f * i), nullptr));
    addTwinkles(star, 0.1f, 0.3f);
    frame->addChild(star);
  }
  // This is the length of one star's sequence, so the box begins its half-second closing as the
  // stars finish: after 4, 4.5 or 5 seconds for one, two or three stars.
  box->runAction(engine::Sequence::create(engine::DelayTime::create(3.5f + 0.5f * stars),
                                          engine::CallFunc::create([box] { box->dismiss(0.5f); }), nullptr));
}
