/*
 * Builds the screen for editing one sound of a character: its name, its kind (effect or music),
 * recording, playback, trimming and saving. init creates the widgets first, then places them, and
 * only then reads the sound's files and fills the widgets in. Buttons and toggles are kept in maps
 * by tag, so the tap handlers switch on the tag and the state setters look widgets up the same
 * way. The flags playing, recording and edited, together with the duration and the sound's
 * protection, decide through enableControls what can be tapped. Name, kind and loop changes go
 * straight into the sound, while OK runs the save behind a loading dialog.
 */
#include "sound/PESoundEditor.h"

#include <algorithm>
#include <filesystem>
#include <thread>

#include "bridge/PEVoiceBridge.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Label.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Menu.h"
#include "engine/2d/MenuItemSprite.h"
#include "engine/2d/MenuItemToggle.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/ui/Scale9Sprite.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "sound/PEAudio.h"
#include "sound/PESound.h"
#include "stage/PECharacter.h"
#include "translation/Tr.h"
#include "ui/PEBaseScene.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PELog.h"
#include "utils/PESpriteUtils.h"

namespace {

const engine::Color3B kDarkText(30, 40, 34);
const engine::Color3B kGray(166, 166, 166);
// The canvas size counts only the name box, kind panel and waveform. The level meter hangs to its
// left at x -50 and the time labels below its bottom edge, both at negative coordinates, so
// layoutChildren has to leave room for them around the canvas.
constexpr float kCanvasWidth = 500;
constexpr float kCanvasHeight = 294;
constexpr float kInnerHeight = 350;

// A 9-slice of the image at the size in points, drawn sharp at the resource scale.
engine::ui::Scale9Sprite* scaledFrame(const std::string& image, const engine::Size& size,
                                      const engine::Color3B& colour) {
  engine::ui::Scale9Sprite* frame = createScale9SpriteOfSize(image, size);
  frame->setColor(colour);
  return frame;
}

// The error code overload answers false for a path that cannot be examined, where the plain
// overload would throw. A directory is not a regular file and answers false too.
bool isFile(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

// The thread is detached, so nothing waits for it or learns when it ends: the work itself must
// keep alive whatever it touches and report its own result.
std::function<void(std::function<void()>)> PESoundEditor::workerStarter = [](std::function<void()> work) {
  std::thread(std::move(work)).detach();
};

// The path holds no sound id, so the editors of all sounds share this one file.
std::string PESoundEditor::scratchRecordingPath() { return platform::getApplicationSupportPath("voice.m4a"); }

// The sample reader decodes every file the player can play, so the envelope
// always comes from the file; the live levels serve only where it cannot.
PESoundEditor::PESoundEditor(PECharacter* character, PESound* sound)
    : character(character), sound(sound), canReadSamples(true) {}

PESoundEditor::~PESoundEditor() = default;

// Null for a tag whose button has not been created. Callers test the result, which lets the layout
// and state methods run whichever buttons exist.
PEButton* PESoundEditor::getButton(int32_t tag) const {
  auto found = buttons.find(tag);
  return found != buttons.end() ? found->second : nullptr;
}

engine::MenuItemToggle* PESoundEditor::getToggle(int32_t tag) const {
  auto found = toggles.find(tag);
  return found != toggles.end() ? found->second : nullptr;
}

// The two layers are kept for the name box and the dialogs, which are opened on them. The inner
// layer is anchored at its top left corner, so the y that layoutChildren gives it is its top edge.
void PESoundEditor::init(engine::Layer* root, engine::Layer* parent, const engine::Size& size) {
  engine::Layer::init();
  rootLayer = root;
  parentLayer = parent;
  setContentSize(size);
  innerLayer = engine::Layer::create();
  innerLayer->setIgnoreAnchorPointForPosition(false);
  innerLayer->setAnchorPoint(engine::Vec2(0, 1));
  addChild(innerLayer);
  initCanvas();
  initPlayButtons();
  initKindPanel();
  initActionButtons();
  layoutChildren();

  // This may move a lone trimmed copy to the voice path and reset the trim marks, so it comes
  // before the source path, the duration and the marks are read. Read earlier, they would describe
  // a file that is no longer there.
  sound->adoptEditedFile();
  const std::string source = getSourcePath();
  canTrim = ::canTrimSound(source);
  canPickSounds = platform::canPickFile(kSoundFileKind);
  hideLevelSegments();
  duration = sound->getDuration();
  durationLabel->setString(PESound::formatDuration(duration));
  showSamples(source);
  setStartMark(sound->trimStart);
  setEndMark(sound->trimEnd);
  // The edited flag is cleared before setRecording, whose call to enableControls reads it for OK.
  // That call also reads canTrim, canPickSounds and the duration, so those are set above.
  setEdited(false);
  setRecording(false);

  // Leaving the screen ends whatever is still running. Stop is disabled before playback ends
  // because a looping sound starts again as long as that button is enabled.
  setOnExitCallback([this] {
    if (playing) {
      if (PEButton* stop = getButton(kStopTag)) stop->setEnabled(false);
      stopVoicePlayback();
    }
    if (recording) stopRecording();
    endLoadingDialog();
  });
}

// resize repeats this step, because layoutChildren puts OK back at its plain position each time.
void PESoundEditor::onEnter() {
  SoundEditorLayer::onEnter();
  if (PEButton* ok = getButton(kOkTag)) PEBaseScene::avoidDisplayCorners(ok);
}

void PESoundEditor::initCanvas() {
  canvas = engine::Node::create();
  canvas->setContentSize(engine::Size(kCanvasWidth, kCanvasHeight));
  canvas->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  innerLayer->addChild(canvas);

  nameBox = PEInputBox::create(rootLayer, parentLayer, engine::Size(250, 36), 14, sound->getName(), nullptr);
  nameBox->setTextMargins(10, 10);
  nameBox->setAnchorPoint(engine::Vec2(0, 1));
  nameBox->setPosition(engine::Vec2(0, kCanvasHeight));
  nameBox->maxLength = 50;
  // The name is taken over once, when the keyboard closes, and not at each key.
  nameBox->onKeyboardDismissed = [this] { onNameEdited(); };
  canvas->addChild(nameBox);

  initWaveform();
  initLevelMeter();
  initTimeLabels();
}

// An unchanged name returns early, so the program editor hears only of real changes. The text is
// read back from the sound because setName turns an empty name into the default one: clearing the
// box of sound 10000012 shows "Sound12" in English.
void PESoundEditor::onNameEdited() {
  const std::string text = nameBox->getText();
  if (text == sound->getName()) return;
  sound->setName(text);
  nameBox->setText(sound->getName());
  PELog("sound_set_name=%s", sound->getName().c_str());
  // The rename is reported at once and leaves the edited flag alone, so it does not wait for OK.
  // There may be no program editor, and then the sound simply keeps its new name.
  if (PEProgramEditor* editor = PEProgramEditor::getInstance())
    editor->onSoundUpdated(character, sound, keepTimestamps);
}

// The contents of the scrolling layer lie below its inner node's origin, with y running from
// -kWaveformHeight at the bottom to 0 at the top. Anything added here has to use the same negative
// coordinates.
void PESoundEditor::initWaveform() {
  engine::ui::Scale9Sprite* border =
      scaledFrame("tolva_frame_project.png", engine::Size(503, 254), engine::Color3B(245, 245, 245));
  border->setAnchorPoint(engine::Vec2::ZERO);
  border->setPosition(engine::Vec2(-1, -3));
  canvas->addChild(border, -1);
  frame = border;

  waveformArea = PEScrollingLayer::create(0, kWaveformWidth, kWaveformHeight);
  waveformArea->setPosition(engine::Vec2::ZERO);
  waveformArea->setScrollRect(engine::Rect(0, 0, kWaveformWidth, kWaveformHeight));
  // Scrolling is off in both directions, so the waveform stays in place while the trim handles
  // move over it.
  waveformArea->horizontalScrollEnabled = false;
  waveformArea->verticalScrollEnabled = false;
  waveformArea->delegate = this;
  canvas->addChild(waveformArea, 1);
  engine::Node* content = waveformArea->innerNode;

  waveformDrawing = engine::DrawNode::create(2.0f);
  waveformDrawing->setContentSize(engine::Size(kWaveformWidth, kWaveformHeight));
  waveformDrawing->setPosition(engine::Vec2(0, -kWaveformHeight));
  content->addChild(waveformDrawing);

  const engine::Color4B shade(128, 128, 128, 128);
  leftShade = engine::LayerColor::create(shade, kWaveformWidth, kWaveformHeight);
  rightShade = engine::LayerColor::create(shade, kWaveformWidth, kWaveformHeight);
  content->addChild(leftShade);
  content->addChild(rightShade);

  // The start handle is 80 high and sits at y -80, against the top edge; the end handle stands on
  // the bottom edge, with its right side flush with the end of the waveform.
  startHandle = createTrimHandle(true);
  startHandle->setPosition(engine::Vec2(0, -80));
  content->addChild(startHandle, 10);
  endHandle = createTrimHandle(false);
  endHandle->setPosition(engine::Vec2(kWaveformWidth - PESoundWaveform::kHandleWidth, -kWaveformHeight));
  content->addChild(endHandle, 10);
  updateShades();
}

engine::Node* PESoundEditor::createTrimHandle(bool start) {
  engine::Node* handle = engine::Node::create();
  handle->setContentSize(engine::Size(PESoundWaveform::kHandleWidth, 80));
  engine::Sprite* tab = createSprite("program_pull_tab.png");
  // The test avoids dividing by zero when the image has no width.
  if (tab->getContentSize().width > 0) tab->setScale(PESoundWaveform::kHandleWidth / tab->getContentSize().width);
  tab->setFlippedX(!start);
  // The one image serves both handles, mirrored for the end. Its centre lies at x 9 for the start
  // and 12 for the end.
  tab->setPosition(engine::Vec2((start ? -1.0f : 2.0f) + 10, 40));
  handle->addChild(tab);
  return handle;
}

void PESoundEditor::initLevelMeter() {
  engine::ui::Scale9Sprite* meter =
      scaledFrame("tolva_frame_project.png", engine::Size(22 + 3, 252 + 4), engine::Color3B(245, 245, 245));
  meter->setAnchorPoint(engine::Vec2(0.5f, 0));
  meter->setPosition(engine::Vec2(-50, -3));
  canvas->addChild(meter);
  for (int i = 0; i < PESoundWaveform::kMeterSegments; ++i) {
    engine::Sprite* segment = engine::Sprite::create();
    segment->setTextureRect(engine::Rect(0, 0, 20, 25));
    // Counted from the bottom, segments 0 to 3 are green, 4 to 7 yellow and the rest red. Each is
    // 25 high and centred at 12.5 + 25 * i, so they stack without gaps: 12.5, 37.5, 62.5 and so
    // on.
    segment->setColor(i < 4 ? engine::Color3B(153, 255, 50)
                            : (i < 8 ? engine::Color3B(250, 197, 0) : engine::Color3B(233, 96, 96)));
    segment->setPosition(engine::Vec2(-50, 12.5f + 25.0f * static_cast<float>(i)));
    segment->setVisible(false);
    canvas->addChild(segment);
    levelSegments.push_back(segment);
  }
}

void PESoundEditor::initTimeLabels() {
  auto add = [this](const std::string& text, float x) {
    engine::Label* label = PELabel::create(text, 14);
    label->setColor(kDarkText);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    // The anchor is at half height, so this puts the label's top edge 10 below the canvas: a label
    // 20 high is centred at -20 and spans -10 to -30. The left anchor keeps a value's start fixed
    // when its text changes.
    label->setPosition(engine::Vec2(x, -(label->getContentSize().height * 0.5f + 10)));
    canvas->addChild(label);
    return label;
  };
  add(tr("Duration:") + " ", 0);
  durationLabel = add(PESound::formatDuration(0), 120);
  add(tr("Playback:") + " ", kCanvasWidth * 0.5f);
  selectionLabel = add(PESound::formatDuration(0), 370);
}

// The sizes follow from the button's side: at 60, the icon is scaled to 18 high and centred at y
// 36, with the label centred at y 18. The icon may be null. The button is entered in the map under
// its tag, so a second one with the same tag would take the first one's place there.
PEButton* PESoundEditor::createButton(const engine::Color3B& background, engine::Node* icon,
                                      const std::string& label, int32_t tag, float size) {
  engine::Node* node = engine::Node::create();
  node->setContentSize(engine::Size(size, size));
  engine::ui::Scale9Sprite* back = scaledFrame("program_button_white.png", engine::Size(size, size), background);
  back->setPosition(engine::Vec2(size * 0.5f, size * 0.5f));
  node->addChild(back);
  if (icon != nullptr) {
    const float h = icon->getContentSize().height;
    if (h > 0) icon->setScale(size * 0.3f / h);
    icon->setPosition(engine::Vec2(size * 0.5f, size * 0.6f));
    node->addChild(icon);
  }
  engine::Label* text = PELabel::create(label, 11);
  text->setPosition(engine::Vec2(size * 0.5f, size * 0.3f));
  node->addChild(text);
  PEButton* button = PEButton::create(node, engine::Vec2(0.5f, 0.5f));
  button->setTag(tag);
  button->delegate = this;
  button->muted = true;
  buttons[tag] = button;
  return button;
}

void PESoundEditor::initPlayButtons() {
  playColumn = engine::Node::create();
  playColumn->setContentSize(engine::Size(60, 240));
  playColumn->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  innerLayer->addChild(playColumn);

  PEButton* play =
      createButton(engine::Color3B(80, 205, 238), createSprite("tolva_button_play.png"), tr("Play"), kPlayTag, 60);
  play->setPosition(engine::Vec2(30, 40));
  playColumn->addChild(play);

  engine::Sprite* square = engine::Sprite::create();
  // One point square is enough, as createButton scales the icon to 0.3 * 60 = 18 points.
  square->setTextureRect(engine::Rect(0, 0, 1, 1));
  square->setColor(engine::Color3B::WHITE);
  PEButton* stop = createButton(engine::Color3B(176, 180, 180), square, tr("Stop"), kStopTag, 60);
  stop->setPosition(engine::Vec2(30, 120));
  playColumn->addChild(stop);

  PEButton* record = createButton(engine::Color3B(255, 86, 107), createSprite("program_icon_record.png"),
                                  tr("Record"), kRecordTag, 60);
  record->setPosition(engine::Vec2(30, 200));
  playColumn->addChild(record);
}

// The off item comes first, so index 0 shows off and index 1 on; setBgm and setLoop rely on that
// order. The disabled nodes may be null.
engine::MenuItemToggle* PESoundEditor::createToggle(int32_t tag, engine::Node* off, engine::Node* on,
                                                    engine::Node* offDisabled, engine::Node* onDisabled) {
  engine::MenuItemSprite* offItem = engine::MenuItemSprite::create(off, nullptr, offDisabled);
  engine::MenuItemSprite* onItem = engine::MenuItemSprite::create(on, nullptr, onDisabled);
  engine::MenuItemToggle* toggle = engine::MenuItemToggle::createWithCallback(
      [this](engine::Ref* sender) { onMenuItemTapped(sender); }, offItem, onItem, nullptr);
  toggle->setTag(tag);
  toggles[tag] = toggle;
  return toggle;
}

void PESoundEditor::initKindPanel() {
  engine::Node* panel = engine::Node::create();
  panel->setContentSize(engine::Size(245, 40));
  panel->setAnchorPoint(engine::Vec2::ZERO);
  panel->setPosition(engine::Vec2((kCanvasWidth + 5) * 0.5f, kWaveformHeight + 5));
  canvas->addChild(panel);
  engine::ui::Scale9Sprite* back =
      scaledFrame("home_status_child.png", engine::Size(245, 40), engine::Color3B(229, 229, 229));
  back->setPosition(engine::Vec2(122.5f, 20));
  panel->addChild(back);

  auto kindNode = [](const std::string& text, bool on, const engine::Color3B& onColour) {
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(100, 30));
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    engine::ui::Scale9Sprite* shape =
        scaledFrame(on ? "tolva_rect_radius16.png" : "tolva_button_radius16.png", engine::Size(100, 30),
                    on ? onColour : engine::Color3B(234, 234, 234));
    shape->setPosition(engine::Vec2(50, 15));
    node->addChild(shape);
    engine::Label* label = PELabel::create(text, 14);
    label->setColor(on ? kDarkText : kGray);
    label->setPosition(engine::Vec2(50, 15));
    node->addChild(label);
    return node;
  };
  auto place = [panel](engine::MenuItemToggle* toggle, const engine::Vec2& position) {
    engine::Menu* menu = engine::Menu::create(toggle, nullptr);
    menu->setPosition(position);
    panel->addChild(menu);
  };
  const engine::Color3B effectOn(117, 225, 116);
  const engine::Color3B bgmOn(255, 190, 90);
  place(createToggle(kEffectTag, kindNode(tr("Effect"), false, effectOn), kindNode(tr("Effect"), true, effectOn),
                     nullptr, nullptr),
        engine::Vec2(55, 20));
  // No bar stands in the gap between the two kinds: drawn there, it read as
  // a stray "|" (a text cursor) between two buttons that are apart already.
  place(createToggle(kBgmTag, kindNode(tr("BGM"), false, bgmOn), kindNode(tr("BGM"), true, bgmOn), nullptr,
                     nullptr),
        engine::Vec2(162, 20));

  auto loopNode = [](const std::string& image) {
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(30, 30));
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    engine::Sprite* icon = createSprite(image);
    scaleToHeight(icon, 30);
    icon->setPosition(engine::Vec2(15, 15));
    node->addChild(icon);
    return node;
  };
  // Both disabled faces show the off image, so the loop reads as off while the sound is an effect,
  // although the sound keeps its loop flag and shows it again when switched back to music.
  place(createToggle(kLoopTag, loopNode("program_icon_loop_off.png"), loopNode("program_icon_loop_on.png"),
                     loopNode("program_icon_loop_off.png"), loopNode("program_icon_loop_off.png")),
        engine::Vec2(228, 20));
  // Called once all three toggles exist. The values are the sound's own, so only the toggles
  // change and onChanged stays silent.
  setBgm(sound->bgm);
  setLoop(sound->loop);
}

// These buttons belong to the editor itself and not to the inner layer, so layoutChildren places
// them in the editor's coordinates. They are built without createButton and must therefore be
// given tag, delegate and map entry by hand.
void PESoundEditor::initActionButtons() {
  PEButton* ok = PEButton::createWithText(engine::Size(120, 50), "", 24, tr("OK"), engine::Color3B(2, 182, 135),
                                          engine::Color3B::WHITE);
  ok->setTag(kOkTag);
  ok->delegate = this;
  buttons[kOkTag] = ok;
  addChild(ok);

  engine::Sprite* trash = createSprite("program_button_trash.png");
  if (trash->getContentSize().width > 0) trash->setScale(40.0f / trash->getContentSize().width);
  PEButton* remove = PEButton::create(trash, engine::Vec2(0.5f, 0.5f));
  remove->setTag(kDeleteTag);
  remove->delegate = this;
  buttons[kDeleteTag] = remove;
  addChild(remove);

  engine::Node* attach = engine::Node::create();
  attach->setContentSize(engine::Size(40, 40));
  engine::Sprite* blank = createSprite("program_button_blank.png");
  scaleToHeight(blank, 40);
  blank->setColor(engine::Color3B::WHITE);
  blank->setPosition(engine::Vec2(20, 20));
  attach->addChild(blank);
  engine::Sprite* clip = createSprite("ic_attach_file_white_36dp.png");
  scaleToHeight(clip, 20);
  clip->setColor(kDarkText);
  clip->setPosition(engine::Vec2(20, 22));
  attach->addChild(clip);
  PEButton* import = PEButton::create(attach, engine::Vec2(0.5f, 0.5f));
  import->setTag(kImportTag);
  import->delegate = this;
  buttons[kImportTag] = import;
  addChild(import);
}

void PESoundEditor::resize(const engine::Size& size) {
  setContentSize(size);
  layoutChildren();
  if (PEButton* ok = getButton(kOkTag)) PEBaseScene::avoidDisplayCorners(ok);
}

void PESoundEditor::layoutChildren() {
  const engine::Size size = getContentSize();
  const float w = size.width;
  const float h = size.height;
  innerLayer->setContentSize(engine::Size(w, kInnerHeight));
  // Half of the height left over beyond the inner layer and 100 more points goes above it: at a
  // height of 500 the top edge is at 475. On a screen lower than 450 the difference is negative,
  // and the layer starts at the very top.
  innerLayer->setPosition(engine::Vec2(0, h - std::max(0.0f, (h - kInnerHeight - 100) * 0.5f)));
  canvas->setPosition(engine::Vec2(w * 0.5f - 10, kInnerHeight * 0.5f + 20));
  // The column stands midway between the canvas and the right edge, so the canvas must be placed
  // first. At a width of 800 the canvas is centred at 390 and ends at 640, which gives 720.
  const float columnX = (canvas->getBoundingBox().getMaxX() + w) * 0.5f;
  playColumn->setPosition(engine::Vec2(columnX, kInnerHeight * 0.5f));
  if (PEButton* ok = getButton(kOkTag)) ok->setPosition(engine::Vec2(columnX, 50 * 0.5f + 10));
  const engine::Size design = Settings::getDesignSize();
  const engine::Vec2 trash(w - (w > design.width ? 60.0f : 40.0f), h - (h > design.height ? 30.0f : 40.0f));
  if (PEButton* remove = getButton(kDeleteTag)) remove->setPosition(trash);
  if (PEButton* import = getButton(kImportTag)) import->setPosition(engine::Vec2(trash.x - 60, trash.y));
}

void PESoundEditor::onMenuItemTapped(engine::Ref* sender) {
  auto* item = dynamic_cast<engine::MenuItem*>(sender);
  if (item == nullptr) return;
  PEAudio::playEffect("se/put.m4a");
  switch (item->getTag()) {
    case kBgmTag:
      setBgm(true);
      break;
    case kEffectTag:
      setBgm(false);
      break;
    case kLoopTag:
      // The new value comes from the sound's flag, not from the toggle, which has already changed
      // its own index by the time this runs.
      setLoop(!sound->loop);
      break;
    default:
      break;
  }
}

// The toggles are set even when the kind stays the same: tapping BGM on a music sound turns its
// toggle off, and this call turns it on again. onChanged is called only when the flag really
// changes. Loop can be tapped only for music.
void PESoundEditor::setBgm(bool value) {
  // A toggle turns itself on a tap; the flags decide what it shows.
  if (engine::MenuItemToggle* bgmToggle = getToggle(kBgmTag)) bgmToggle->setSelectedIndex(value ? 1 : 0);
  if (engine::MenuItemToggle* effect = getToggle(kEffectTag)) effect->setSelectedIndex(value ? 0 : 1);
  if (engine::MenuItemToggle* loopToggle = getToggle(kLoopTag)) loopToggle->setEnabled(value);
  if (sound->bgm != value) {
    sound->bgm = value;
    if (onChanged) onChanged();
  }
}

void PESoundEditor::setLoop(bool value) {
  if (engine::MenuItemToggle* loopToggle = getToggle(kLoopTag)) loopToggle->setSelectedIndex(value ? 1 : 0);
  if (sound->loop != value) {
    sound->loop = value;
    if (onChanged) onChanged();
  }
}

// runSave also calls this with false, to turn the controls on again after disableControls.
void PESoundEditor::setPlaying(bool value) {
  playing = value;
  enableControls(value, true, true);
}

// Play depends on a file being there, so a sound that has never been recorded leaves it disabled
// after the first call from init.
void PESoundEditor::setRecording(bool value) {
  recording = value;
  enableControls(value, isFile(getSourcePath()), platform::canCapture(6));
}

// Stop is enabled exactly while the editor is busy, and the other buttons only while it is not. A
// protected sound cannot be recorded over, replaced by an import or trimmed, but it can still be
// played and deleted. The handles also need a duration above 0, as an empty sound has nothing to
// trim.
void PESoundEditor::enableControls(bool busy, bool playable, bool canRecord) {
  const bool locked = sound->isProtected;
  if (PEButton* b = getButton(kPlayTag)) b->setEnabled(!busy && playable);
  if (PEButton* b = getButton(kStopTag)) b->setEnabled(busy);
  if (PEButton* b = getButton(kRecordTag)) b->setEnabled(!busy && canRecord && !locked);
  if (PEButton* b = getButton(kOkTag)) b->setEnabled(!busy && edited);
  if (PEButton* b = getButton(kDeleteTag)) b->setEnabled(!busy);
  if (PEButton* b = getButton(kImportTag)) b->setEnabled(!busy && canPickSounds && !locked);
  const bool handles = canTrim && !locked && !busy && duration > 0;
  startHandle->setVisible(handles);
  endHandle->setVisible(handles);
}

void PESoundEditor::setEdited(bool value) {
  edited = value;
  if (PEButton* ok = getButton(kOkTag)) ok->setEnabled(value);
}

// Stop goes off here as well, a state that enableControls never produces, since it enables either
// Stop or Delete.
void PESoundEditor::disableControls() {
  for (int32_t tag : {kPlayTag, kStopTag, kRecordTag, kOkTag, kDeleteTag}) {
    if (PEButton* b = getButton(tag)) b->setEnabled(false);
  }
  startHandle->setVisible(false);
  endHandle->setVisible(false);
}

// The dialog does not close itself through this method: each answer callback has to dismiss it,
// for No as well as for Yes. The callback is captured by value because it runs long after this
// call has returned. Any sender other than the Yes item counts as No.
void PESoundEditor::confirm(const std::string& message, const std::function<void(bool)>& answer) {
  PEDialogBox::createMenu(
      rootLayer, this, "", message,
      {{tr("Yes"), engine::Color3B::RED, kYesTag, 0}, {tr("No"), kDarkText, kNoTag, 0}},
      [answer](engine::Ref* sender) {
        auto* item = dynamic_cast<engine::MenuItem*>(sender);
        answer(item != nullptr && item->getTag() == kYesTag);
      },
      1, engine::Size::ZERO);
}

void PESoundEditor::onButtonTapped(PEButton* button) {
  switch (button->getTag()) {
    case kPlayTag:
      startPlayback();
      break;
    case kStopTag:
      if (playing) {
        // A looping sound restarts only while Stop is enabled.
        if (PEButton* stop = getButton(kStopTag)) stop->setEnabled(false);
        stopVoicePlayback();
      } else if (recording) {
        stopRecording();
      }
      break;
    case kDeleteTag:
      confirm(tr("Are you sure you want to delete this sound?"), [this](bool yes) {
        if (yes) {
          PEAudio::playEffect("se/broken.m4a");
          if (onDelete) onDelete();
        }
        PEDialogBox::dismissLatest(0);
      });
      break;
    case kImportTag:
      // The picker answers once; the editor stays alive until then.
      retain();
      platform::pickFile(this, kSoundFileKind);
      break;
    case kOkTag:
      // Tested again here because setEdited enables OK without looking at playback or recording.
      if (!playing && !recording) runSave();
      break;
    case kRecordTag:
      // The question is asked only when there is something to lose; a sound without any length
      // starts recording at once.
      if (duration > 0) {
        confirm(tr("Are you sure you want to overwrite this sound?"), [this](bool yes) {
          PEDialogBox::dismissLatest(0);
          if (yes) startRecording();
        });
      } else {
        startRecording();
      }
      break;
    default:
      break;
  }
}

// When the loading dialog cannot be started, nothing is disabled and nothing is saved. Otherwise
// the save runs from a delayed action, and the controls stay off until that action has finished.
void PESoundEditor::runSave() {
  if (!beginLoadingDialog(tr("Saving"))) return;
  disableControls();
  // The dialog is drawn before the save's work starts.
  runAction(engine::Sequence::create(engine::DelayTime::create(0.01f), engine::CallFunc::create([this] {
                                       // After a successful save of the character's only sound,
                                       // onSaved is replaced by a callback that leaves the scene.
                                       // A failed save skips the count and keeps the earlier
                                       // callback.
                                       if (save() && character->getSounds().size() == 1) {
                                         onSaved = [] { engine::Director::getInstance()->popScene(); };
                                       }
                                       // Both steps run whether or not the save succeeded, so a
                                       // failure leaves neither the dialog open nor the controls
                                       // disabled.
                                       setPlaying(false);
                                       endLoadingDialog();
                                     }),
                                     nullptr));
}
