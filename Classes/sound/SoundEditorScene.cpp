/*
 * Shows a character's sounds as a horizontal bar of tabs, one tab per sound, with the chosen tab's
 * editor as the shown layer. The tab bar drives the scene through callbacks set in init: adding,
 * selecting and reordering tabs, while each tab reports its own deletion. Adding or selecting
 * first saves the open editor; when a save starts, the action is refused and repeated from the
 * editor's onSaved. The character's sound list and the tabs are two views of the same sounds, so
 * adding, deleting and reordering must keep both in step.
 */
#include "sound/SoundEditorScene.h"

#include <algorithm>

#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/platform/GLView.h"
#include "platform/Capture.h"
#include "platform/Platform.h"
#include "shell/AppDelegate.h"
#include "sound/PESound.h"
#include "sound/PESoundEditor.h"
#include "sound/PESoundTabItem.h"
#include "sound/SoundEditorLayer.h"
#include "stage/PECharacter.h"
#include "stage/PEPoseImage.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PETabLayer.h"
#include "utils/PELog.h"
#include "utils/PESpriteUtils.h"

engine::Scene* SoundEditorScene::createScene(PECharacter* character, const std::string& soundFolderPrefix) {
  return PEBaseScene::createScene(create(character, soundFolderPrefix));
}

SoundEditorScene* SoundEditorScene::create(PECharacter* character, const std::string& soundFolderPrefix) {
  auto* scene = new SoundEditorScene(character, soundFolderPrefix);
  // The scene is not autoreleased until init succeeds, so a failed one is deleted directly and the
  // caller gets null.
  if (!scene->init()) {
    delete scene;
    return nullptr;
  }
  scene->autorelease();
  return scene;
}

// The limit itself counts as large: a frame height of 459 gives 60, while 460 gives 80.
float SoundEditorScene::tabSizeFor(float frameHeight) { return frameHeight < 460 ? 60.0f : 80.0f; }

std::vector<std::string> SoundEditorScene::helpImages(bool japanese) {
  const std::vector<std::string> names =
      japanese ? std::vector<std::string>{"help_3/lesson3-2-2-ja.png",  "help_15/lesson15-ja-04.png",
                                          "help_15/lesson15-ja-05.png", "help_15/lesson15-ja-06.png",
                                          "help_15/lesson15-ja-07.png", "help_15/lesson15-ja-08.png",
                                          "help_15/lesson15-ja-13.png"}
               : std::vector<std::string>{"help_3/lesson3-2-2.png", "help_15/lesson15-03.png",
                                          "help_15/lesson15-04.png", "help_15/lesson15-05.png",
                                          "help_15/lesson15-06.png", "help_15/lesson15-07.png",
                                          "help_15/lesson15-12.png"};
  std::vector<std::string> images;
  // The lists hold paths relative to the "custom/" folder, so the first English entry becomes
  // "custom/help_3/lesson3-2-2.png".
  for (const std::string& name : names) images.push_back("custom/" + name);
  return images;
}

SoundEditorScene::SoundEditorScene(PECharacter* character, const std::string& soundFolderPrefix)
    : character_(character), soundFolderPrefix_(soundFolderPrefix) {
  // Held for the scene's lifetime and given back in the destructor. The null check lets a null
  // character get as far as init, which turns it down.
  if (character_ != nullptr) character_->retain();
}

SoundEditorScene::~SoundEditorScene() {
  // The listener is still null when init gave up early, so the destructor must cope with a
  // half-built scene.
  if (touchListener_ != nullptr) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_);
  if (character_ != nullptr) character_->release();
}

void SoundEditorScene::update(float delta) {
  PEBaseScene::update(delta);
  AppDelegate::getInstance()->checkTimeLimit();
}

bool SoundEditorScene::init() {
  if (character_ == nullptr || !PEBaseScene::init()) return false;
  if (getHintButton() != nullptr) initMovieButton();

  const engine::Size frame = getContentLayer()->getContentSize();
  const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  // Measured on the view's frame rather than the layer, which stands in only when there is no
  // view.
  tabSize_ = tabSizeFor(view != nullptr ? view->getFrameSize().height : frame.height);
  const float t = tabSize_;
  tabLayer_ = PETabLayer::create(frame, PETabLayer::HORIZONTAL, t);
  if (tabLayer_ == nullptr) return false;
  initBackButton(tabLayer_);
  tabLayer_->setMargin(t * 0.2f);

  header_ = engine::Node::create();
  header_->setContentSize(engine::Size(t + 10, t + 10));
  if (engine::Sprite* disc = createSprite("tolva_button_white.png")) {
    // With t = 80 the disc is scaled to 110 wide and pinned by its lower right corner at x = 90,
    // so it reaches 20 past the header's left edge. The width check avoids dividing by zero.
    if (disc->getContentSize().width > 0) disc->setScale((t + 30) / disc->getContentSize().width);
    disc->setAnchorPoint(engine::Vec2(1, 0));
    disc->setPosition(engine::Vec2(t + 10, 0));
    header_->addChild(disc);
  }
  if (!character_->getPoseImages().empty()) {
    // With t = 80 the icon gets a 54 by 54 box centred at (40, 50), up and to the left of the
    // header's middle at (45, 45).
    const float side = (t + 10) * 0.6f;
    if (engine::Sprite* icon = character_->getPoseImages().front()->createIconSprite(side, side)) {
      icon->setPosition(engine::Vec2((t + 10) * 0.5f - 5, (t + 10) * 0.5f + 5));
      header_->addChild(icon);
    }
  }
  // Well above the strip's own order, so the header is drawn over the tabs where they meet.
  tabLayer_->addChild(header_, tabLayer_->getStrip()->getLocalZOrder() + 1000);
  placeHeader();

  tabLayer_->setTabColor(engine::Color3B(220, 220, 220));
  tabLayer_->initAddButton([this] { return addSound(); });

  // A character without sounds gets a new one before the tabs are made, so the loop below has a
  // sound to show.
  if (character_->getSounds().empty()) character_->setSound(PESound::createNew(soundFolderPrefix_));
  for (PESound* sound : character_->getSounds()) tabLayer_->addTab(makeTab(sound));
  tabLayer_->onReorderTabs = [this](const std::vector<PETabItem*>& items) { reorderSounds(items); };
  tabLayer_->onSelectTab = [this](PETabItem* item) { return selectSound(item); };
  tabLayer_->reloadTabs();
  getContentLayer()->addChild(tabLayer_);

  touchListener_ = engine::EventListenerTouchOneByOne::create();
  touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
    // Only touches that begin inside the shown layer are claimed, so onTouchEnded leaves edit mode
    // for those and not for touches on the tab bar.
    engine::Node* shown = tabLayer_->getShownLayer();
    return shown != nullptr && isTouchInside(shown, touch);
  };
  touchListener_->onTouchEnded = [this](engine::Touch*, engine::Event*) { tabLayer_->endEditMode(); };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_,
                                                                                                this);
  return true;
}

PESoundTabItem* SoundEditorScene::makeTab(PESound* sound) {
  auto* item = new PESoundTabItem(character_, sound, tabLayer_, getRootLayer());
  item->onDeleteSound = [this](PESoundTabItem* tab) { deleteSound(tab); };
  return item;
}

// Places the header by the strip, then narrows the strip and shifts it right. The header must read
// the strip's position before the shift. With t = 80 and a frame 1000 wide, the strip becomes 910
// wide. The shift is added to the current position, so both callers run this straight after the
// tab layer was created or laid out.
void SoundEditorScene::placeHeader() {
  const float t = tabSize_;
  PEScrollingLayer* strip = tabLayer_->getStrip();
  const engine::Size frame = tabLayer_->getContentSize();
  header_->setPosition(strip->getPosition() - engine::Vec2(0, 10));
  strip->setContentSize(engine::Size(frame.width - (t + 10), t));
  strip->setPositionX(strip->getPositionX() + 10);
}

void SoundEditorScene::reload() {
  // The new scene's constructor retains the character before the old scene lets go of it.
  engine::Director::getInstance()->replaceScene(createScene(character_, soundFolderPrefix_));
}

void SoundEditorScene::relayout() {
  // Laid out again as it was built: the whole root layer, not the design size.
  layoutForRootSize();
  tabLayer_->layout(getRootLayer()->getContentSize());
  placeHeader();
}

// Null before the tab layer exists, when no layer is shown, or when the shown layer is not a sound
// editor; callers check for it.
SoundEditorLayer* SoundEditorScene::getCurrentEditor() const {
  return tabLayer_ != nullptr ? dynamic_cast<SoundEditorLayer*>(tabLayer_->getShownLayer()) : nullptr;
}

// Returns the new tab, or null when nothing was added. Tabs are checked in bar order, so an empty
// sound ahead of the selected tab brings up the dialog before any save is tried.
PETabItem* SoundEditorScene::addSound() {
  platform::logEvent("tap_sound_editor_add:" + character_->getName());
  for (PETabItem* tab : tabLayer_->tabs) {
    auto* item = static_cast<PESoundTabItem*>(tab);
    // Only the selected tab has its editor open. When it has no edits, or save starts nothing, the
    // check falls through to the file test below.
    if (tab == tabLayer_->getSelectedTab()) {
      SoundEditorLayer* editor = getCurrentEditor();
      if (editor != nullptr && editor->isEdited() && editor->save()) {
        // The add is made again once the save has finished.
        editor->retain();
        PETabLayer* bar = tabLayer_;
        editor->onSaved = [editor, bar] {
          editor->release();
          bar->addNewTab();
        };
        return nullptr;
      }
    }
    if (!item->getSound()->hasPlayableFile()) {
      beginDialog(400, "", 24, tr("There is an empty sound."), 20, 0, [this](int) { endDialog(); }, {"OK"});
      return nullptr;
    }
  }
  // Reached only after every tab passed, so a refused add leaves no stray sound on the character.
  PESound* sound = PESound::createNew(soundFolderPrefix_);
  character_->setSound(sound);
  return makeTab(sound);
}

bool SoundEditorScene::selectSound(PETabItem* item) {
  auto* tab = static_cast<PESoundTabItem*>(item);
  platform::logEvent("tap_sound_editor_select:" + tab->getSound()->getName());
  SoundEditorLayer* editor = getCurrentEditor();
  // Unlike addSound, this does not ask isEdited first: save's own result decides. False lets the
  // selection go ahead at once.
  if (editor != nullptr && editor->save()) {
    // The tapped tab is shown once the save has finished.
    editor->retain();
    PETabLayer* bar = tabLayer_;
    editor->onSaved = [editor, bar] {
      editor->release();
      bar->reloadTabs();
    };
    return false;
  }
  return true;
}

void SoundEditorScene::reorderSounds(const std::vector<PETabItem*>& items) {
  // The sounds are held by the tabs while the list is rebuilt.
  character_->removeAllSounds();
  for (PETabItem* item : items) character_->setSound(static_cast<PESoundTabItem*>(item)->getSound());
}

void SoundEditorScene::deleteSound(PESoundTabItem* item) {
  // The name is logged and the files are deleted while the sound is still on the character. An
  // open program editor is then told of the change with a null sound.
  if (PESound* sound = item->getSound()) {
    platform::logEvent("tap_sound_editor_delete:" + sound->getName());
    sound->deleteFiles();
    character_->removeSound(sound);
    if (PEProgramEditor* editor = PEProgramEditor::getInstance()) editor->onSoundUpdated(character_, nullptr, false);
  }
  tabLayer_->removeTab(item);
  // With no tabs left, addSound has nothing to check, so neither a pending save nor the
  // empty-sound dialog can stop the replacement.
  if (tabLayer_->tabs.empty()) tabLayer_->addNewTab();
  if (!tabLayer_->tabs.empty()) tabLayer_->selectTab(tabLayer_->tabs.front());
  tabLayer_->reloadTabs();
}

void SoundEditorScene::initBackButton(PETabLayer* /*tabs*/) {
  PEBaseScene::initBackButton([this] { back(); });
}

// Unsaved edits bring up a question, and only Yes leaves the scene. Without edits the scene closes
// unless the editor reports that it cannot close yet; then the tap does nothing.
void SoundEditorScene::back() {
  platform::logEvent("tap_sound_editor_back");
  SoundEditorLayer* editor = getCurrentEditor();
  if (editor != nullptr && editor->isEdited()) {
    PEDialogBox::createMenu(
        getRootLayer(), this, "", tr("Are you sure you want to cancel the changes?"),
        {{tr("Yes"), engine::Color3B(255, 0, 0), kYesTag, 0}, {tr("No"), engine::Color3B(30, 40, 34), kNoTag, 0}},
        [](engine::Ref* sender) {
          // Either answer dismisses the dialog. A sender that is not a menu item counts as No.
          auto* item = dynamic_cast<engine::MenuItem*>(sender);
          PEDialogBox::dismissLatest(0);
          if (item != nullptr && item->getTag() == kYesTag) engine::Director::getInstance()->popScene();
        },
        2, engine::Size(140, 44));
    return;
  }
  if (editor == nullptr || editor->canClose()) engine::Director::getInstance()->popScene();
}

void SoundEditorScene::initMovieButton() {
  PEButton* hint = getHintButton();
  if (hint == nullptr) return;
  // Captures nothing, so it does not depend on this scene, and the language is read at each tap
  // rather than when the button is set up.
  hint->onTap = [](PEButton*) {
    const bool japanese = AppDelegate::getInstance()->getLanguageCode() == "ja";
    ProgrammingScene* programming = ProgrammingScene::sharedObject();
    // Registered before playback starts, and only when a programming scene exists.
    if (programming != nullptr) AppDelegate::getInstance()->addMovieDelegate(programming);
    platform::playMovies(helpImages(japanese), AppDelegate::getInstance());
  };
}
