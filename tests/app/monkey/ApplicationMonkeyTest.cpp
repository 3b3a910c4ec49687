// A seeded monkey of the whole application: the application launched as the
// process entry launches it (from a first start, or a player who has been to
// the home menu before), then random input through the window's entry points
// on whatever screen it reaches, most of it on what the screen draws (buttons,
// menu items, input boxes, keys of the on-screen keyboard, found in the scene
// graph, or the buttons of the hint player and the capture window, which lie
// over every screen and take every touch while shown), the rest anywhere, with
// 1 to 5 frames between events; on the programming scene it now and then takes
// the way to the pose, backdrop and sound editors, the one not yet visited
// first, and on the home menu the way to a new work (whose list shows the
// backdrop) until the backdrop editor has been visited. A stay on one screen
// steers it with a light hand: after a while one
// tap in three goes to something not pressed yet in this run, and after a long
// stay, when nothing new is left, to what last led to the screen of fewest
// events; it presses back far more often then too, and now and then erases
// a long text it typed into a field (the events' own kinds: B for the
// screen's back button, E for n backspaces, S for a check). Every few hundred
// events it checks that the application is alive and
// answers (the director runs, frames go on, a screen is shown) and that every
// project file under its folders reads back with its characters. A Quit ends the run; the
// application is then started again from the same folders in a process of its
// own, which goes on with the events left (HALCY_MONKEY_RESTARTS times at
// most, 10 by default; a Quit after that ends the run). With
// HALCY_MONKEY_QUITS=0 a Quit does nothing and the whole run stays in one
// process, as a long session's memory is watched in.
//
// The events sent on each screen (the running scene's class, the hint player
// or the capture window) are counted and printed by each process, with those
// sent while a dialog box (by its first text) or the on-screen keyboard was
// up; the first process prints the whole run's at the end, with the screens
// it never reached. Resident memory and threads every HALCY_MONKEY_FIGURES_EVERY
// events (500 by default), watched against a bound after a warm-up when one is
// given (MemoryWatch). The seed, the events file
// (artifacts/application-monkey-<seed>.events) and the replay are chosen as
// for every monkey (support/Monkey.h).
#include <picojson.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "app/flows/FlowFixture.h"
#include "character_editor/CharacterEditorScene.h"
#include "character_editor/PECharacterPickerLayer.h"
#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "engine/platform/CaptureOverlay.h"
#include "engine/renderer/TextureCache.h"
#include "online/PEUser.h"
#include "platform/CameraViewController.h"
#include "platform/MediaController.h"
#include "projects/PENoticeManager.h"
#include "stage/PECharacter.h"
#include "ui/PEKeyboard.h"
#include "ui/PETouchConsumer.h"
#include "support/Monkey.h"
#include "support/RunAgain.h"
#include "support/TestEnvironment.h"

namespace flowtest {
namespace {

using halcytest::MonkeyEvent;

constexpr const char* kPlayer = "mika";
constexpr const char* kFoldersVariable = "HALCY_MONKEY_FOLDERS";
constexpr int kCheckEvery = 200;
constexpr const char* kBackdropEditor = "CharacterEditorScene (backdrop)";
// Events on one screen in a row after which the monkey steers toward what
// leads elsewhere, and after which it looks for its way out.
constexpr int kSteerAfter = 40;
constexpr int kLongStay = 150;
constexpr int kReportStay = 400;
// Characters before the keyboard's cursor above which a stay erases them.
constexpr int kLongText = 8;
// The screens a run can reach on this machine, offline, from a first start or
// a player, for the run's summary.
const char* const kScreens[] = {"AgreementScene",
                                "WelcomeStartScene",
                                "WelcomeNewPlayerScene",
                                "WelcomeConfirmPlayerScene",
                                "WelcomeExistingPlayerScene",
                                "HomeScene",
                                "HomeSceneMine",
                                "HomeSceneCourse",
                                "HomeSceneCourseProject",
                                "HomeSceneSample",
                                "HomeSceneSampleProject",
                                "HomeSceneQuest",
                                "HomeSceneQuestProject",
                                "SettingScene",
                                "SettingSceneLimit",
                                "SettingSceneAbout",
                                "SettingSceneNotice",
                                "LicensesScene",
                                "ProgrammingScene",
                                "CharacterEditorScene",
                                "CharacterEditorScene (backdrop)",
                                "SoundEditorScene",
                                "(hint player)"};

class ApplicationMonkeyTest : public FlowTest {
 protected:
  // The dialogs that wait for a person answer "cancelled" at once, web pages
  // open nowhere and the network is down: the monkey stays on this machine.
  void SetUp() override {
    ::setenv("HALCY_OPEN_PANEL", "false", 1);
    ::setenv("HALCY_SAVE_PANEL", "false", 1);
    ::setenv("HALCY_URL_OPENER", "true", 1);
    ::setenv("HALCY_NETWORK", "offline", 1);
    FlowTest::SetUp();
  }
  void TearDown() override {
    // After a Quit the director is gone: a touch now would make a new one.
    if (hand_ && alive()) hand_->liftAll();
    platform::setQuitHandler(nullptr);
    FlowTest::TearDown();
  }

  // ---- Where events land ---------------------------------------------------
  Vec2 anywhere() {
    const engine::Size size = view->getFrameSize();
    return Vec2(dice.uniform(0, size.width), dice.uniform(0, size.height));
  }
  // The capture window or the hint player, drawn over every screen, when one
  // of them is shown: it takes every touch then.
  engine::CaptureOverlay* shownOverlay() const {
    if (!platform::MediaController::sharedInstance().isOpen() &&
        !platform::CameraViewController::sharedInstance().isWindowShown()) {
      return nullptr;
    }
    return dynamic_cast<engine::CaptureOverlay*>(director->getNotificationNode());
  }
  // The buttons the overlay shows, as "overlay" things.
  std::vector<Shown> overlayShown() const {
    std::vector<Shown> found;
    engine::CaptureOverlay* overlay = shownOverlay();
    if (overlay == nullptr) return found;
    for (const engine::Rect& area : overlay->hitAreas()) {
      found.push_back(shownBetween(overlay, "overlay", input->toPixels(area.origin),
                                   input->toPixels(Vec2(area.getMaxX(), area.getMaxY()))));
    }
    return found;
  }
  // What takes a press now, inside the window: the overlay's buttons while it
  // is shown, as nothing below takes a touch then; while a dialog box is open,
  // four times in five what it shows, as the screen below takes none; else
  // what the screen shows. The close button, which quits, is left out nine
  // times in ten: on a screen of few buttons it would end most runs.
  std::vector<Shown> pressable() {
    std::vector<Shown> found;
    const engine::Size size = view->getFrameSize();
    PEBaseScene* running = screen();
    const engine::Node* close = running != nullptr ? running->getCloseButton() : nullptr;
    const bool withClose = dice.between(0, 9) == 0;
    const std::vector<PEDialogBox*> open = dialogs();
    const bool inDialog = !open.empty() && dice.between(0, 4) != 0;
    const auto gather = [&](const std::vector<Shown>& all) {
      for (const Shown& s : all) {
        if (s.kind == "label" || !s.enabled || (s.node == close && !withClose)) continue;
        const Vec2 c = s.centre();
        if (c.x < 0 || c.y < 0 || c.x >= size.width || c.y >= size.height) continue;
        found.push_back(s);
      }
    };
    gather(overlayShown());
    if (found.empty() && inDialog) gather(shownIn(open.back()));
    if (found.empty()) gather(shown());
    return found;
  }
  // A point inside something drawn that takes a press, or anywhere when
  // nothing does.
  Vec2 onSomethingShown() {
    const std::vector<Shown> all = pressable();
    if (all.empty()) return anywhere();
    return pressAt(all[dice.pick(all.size())]);
  }
  // A point well inside the thing, which a tap there presses.
  Vec2 pressAt(const Shown& s) {
    aimedAt_ = keyOf(s);
    return Vec2(s.left + s.width * dice.uniform(0.2f, 0.8f), s.top + s.height * dice.uniform(0.2f, 0.8f));
  }
  Vec2 somewhere() { return dice.between(0, 99) < 70 ? onSomethingShown() : anywhere(); }

  // The first node of the class with the tag in the running scene, or null.
  template <typename T>
  T* tagged(int tag) const {
    std::vector<engine::Node*> open;
    if (engine::Scene* scene = director->getRunningScene()) open.push_back(scene);
    while (!open.empty()) {
      engine::Node* node = open.back();
      open.pop_back();
      if (auto* found = dynamic_cast<T*>(node); found != nullptr && node->getTag() == tag) return found;
      for (engine::Node* child : node->getChildren()) open.push_back(child);
    }
    return nullptr;
  }

  // ---- Steering ------------------------------------------------------------
  // A pressed thing is known by its screen, kind, tag and place (in points,
  // to 24), which stay the same from one visit of a screen to the next and in
  // either language.
  std::string keyOf(const Shown& s) const {
    const Vec2 at = input->toWorld(s.centre());
    std::ostringstream key;
    key << countedScreen() << '|' << s.kind << '|' << s.node->getTag() << '|'
        << static_cast<int>(at.x / 24) << ',' << static_cast<int>(at.y / 24);
    return key.str();
  }
  // The events of the whole run so far on the screen.
  int eventsOn(const std::string& name) const {
    const auto here = perScreen.find(name);
    const auto before = earlierScreens_.find(name);
    return (here != perScreen.end() ? here->second : 0) + (before != earlierScreens_.end() ? before->second : 0);
  }
  // Notes where the last press led once another screen runs.
  void followPress(const std::string& name) {
    if (name == "(transition)") return;
    if (name != lastPlace_ && !lastPressed_.empty() && !lastPlace_.empty()) {
      pressed_[lastPressed_].ledTo = name;
      lastPressed_.clear();
    }
    lastPlace_ = name;
  }
  // What promises the screen least visited: something not pressed yet in
  // this run; after a long stay, what last led to the screen of fewest events
  // when nothing new is left. What led nowhere is left to the random taps (a
  // box ticked by each visit would be unticked by the next), as are the keys
  // of the on-screen keyboard and the close button, which quits. False when
  // nothing shown promises anything.
  bool steer(Vec2& p) {
    const std::vector<Shown> all = pressable();
    PEBaseScene* running = screen();
    const engine::Node* close = running != nullptr ? running->getCloseButton() : nullptr;
    long best = std::numeric_limits<long>::max();
    std::vector<size_t> chosen;
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i].kind == "key" || all[i].node == close) continue;
      const auto known = pressed_.find(keyOf(all[i]));
      long score = 0;
      if (known != pressed_.end()) {
        if (known->second.ledTo.empty() || stay_ <= kLongStay) continue;
        score = 1L + eventsOn(known->second.ledTo);
      }
      if (score < best) chosen.clear();
      if (score <= best) {
        best = score;
        chosen.push_back(i);
      }
    }
    if (chosen.empty()) return false;
    p = pressAt(all[chosen[dice.pick(chosen.size())]]);
    return true;
  }
  // A tap at what was aimed at last: it is pressed once more, and the screen
  // that comes next is where it led.
  void pressAimed() {
    if (aimedAt_.empty()) return;
    ++pressed_[aimedAt_].times;
    lastPressed_ = aimedAt_;
  }

  // On the programming scene, the way to the editors beside the program
  // editor, which few random taps find: Stop while a program runs; with no
  // scripts open, a character's entry in the list beside the stage (the
  // backdrop's among them, most often while its editor has not been visited);
  // with a character's scripts open, its Picture or Sound button (the one of
  // an editor not visited yet most often), or the close button that leads back
  // to the list. False when none is shown.
  bool towardAnEditor(Vec2& p) {
    auto* programming = dynamic_cast<ProgrammingScene*>(screen());
    if (programming == nullptr || programming->editor == nullptr || inTransition()) return false;
    PEProgramEditor* editor = programming->editor;
    if (editor->runMode != PEProgramEditor::RUN_STOPPED) {
      // The editors open only while no program runs: Stop first.
      PEButton* stop = tagged<PEButton>(ProgrammingScene::kStopButtonTag);
      if (stop == nullptr || !shownInHierarchy(stop) || !stop->isEnabled()) return false;
      p = describe(stop, "button").centre();
    } else if (PECharacterPickerLayer* picker = editor->getCharacterPicker(); picker == nullptr) {
      return false;
    } else if (editor->getEditingState() == 0 || picker->getSelectedCharacter() != editor->getCurrentCharacter()) {
      // The editors open for the list's selection, which a tap elsewhere can
      // take from the character whose scripts are open: its entry again.
      const std::vector<PECharacter*>& characters = editor->getCharacters();
      PECharacter* character = editor->getEditingState() == 0 ? nullptr : editor->getCurrentCharacter();
      if (character == nullptr && eventsOn(kBackdropEditor) == 0 && dice.between(0, 1) == 0) {
        for (PECharacter* listed : characters) {
          if (listed->isBackdrop() && picker->getCharacterNode(listed) != nullptr) character = listed;
        }
      }
      if (character == nullptr && !characters.empty()) character = characters[dice.pick(characters.size())];
      if (character == nullptr) return false;
      engine::Node* entry = picker->getCharacterNode(character);
      if (entry != nullptr && !shownInHierarchy(entry)) return false;
      p = entry != nullptr ? input->centreOf(entry) : input->toPixels(picker->getCharacterWorldPosition(character));
    } else {
      const bool backdrop = editor->getCurrentCharacter()->isBackdrop();
      int which = dice.between(0, 4);
      if (eventsOn(backdrop ? kBackdropEditor : "CharacterEditorScene") == 0 && dice.between(0, 1) == 0) which = 0;
      if (eventsOn("SoundEditorScene") == 0 && dice.between(0, 2) == 0) which = 2;
      PEButton* button = which < 2 ? editor->getPictureButton() : which < 4 ? editor->getSoundButton()
                                                                            : editor->getCloseButton();
      if (button == nullptr || !shownInHierarchy(button) || !button->isEnabled()) return false;
      p = describe(button, "button").centre();
    }
    const engine::Size size = view->getFrameSize();
    return p.x >= 0 && p.y >= 0 && p.x < size.width && p.y < size.height;
  }

  // On the home menu, while the backdrop editor has not been visited, the
  // way to a new work, the one kind of a child's work whose list shows its
  // backdrop: "New work", then the first work of its list (the plain new
  // work). False when neither shows.
  bool towardANewWork(Vec2& p) {
    if (screenName() != "HomeScene" || inTransition() || eventsOn(kBackdropEditor) > 0) return false;
    const std::vector<PEDialogBox*> open = dialogs();
    if (open.empty()) {
      const Shown tile = find("button", tr("New work"));
      if (!tile || !tile.enabled) return false;
      p = pressAt(tile);
      return true;
    }
    if (ScriptedRunReport::firstLabelText(open.back()) != tr("New work")) return false;
    for (const Shown& s : shownIn(open.back())) {
      if (s.kind == "button" && !s.text.empty() && s.enabled) {
        p = pressAt(s);
        return true;
      }
    }
    return false;
  }

  MonkeyEvent next(int index) {
    MonkeyEvent e;
    e.frames = dice.between(1, 5);
    aimedAt_.clear();
    if (index > 0 && index % kCheckEvery == 0) {
      e.kind = 'S';
      return e;
    }
    // A long text typed into a field is erased now and then after a while: a
    // search text that hides every player would keep the monkey on the list.
    if (stay_ > kSteerAfter && dice.between(0, 3) == 0) {
      if (PEKeyboard* keyboard = PEKeyboard::getCurrent();
          keyboard != nullptr && shownInHierarchy(keyboard) && keyboard->getCursorIndex() > kLongText) {
        e.kind = 'E';
        e.n = keyboard->getCursorIndex();
        return e;
      }
    }
    if (Vec2 p; (dynamic_cast<ProgrammingScene*>(screen()) != nullptr && shownOverlay() == nullptr &&
                 dice.between(0, 99) < 12 && towardAnEditor(p)) ||
                (dice.between(0, 99) < 12 && towardANewWork(p)) ||
                (stay_ > kSteerAfter && dice.between(0, 2) == 0 && steer(p))) {
      e.kind = 'T';
      e.x = p.x;
      e.y = p.y;
      pressAimed();
      return e;
    }
    const int roll = dice.between(0, 99);
    if (roll < 45) {
      // Most of all, a tap on what is drawn.
      const Vec2 p = onSomethingShown();
      e.kind = 'T';
      e.x = p.x;
      e.y = p.y;
      pressAimed();
      return e;
    }
    // The screen's back button, where it shows one; far more often after a
    // long stay, as a screen of many buttons (the pose editor's tools and
    // colours) would otherwise keep the monkey for most of a run.
    if (roll < (stay_ > kLongStay ? 70 : 48)) {
      e.kind = 'B';
      return e;
    }
    const Vec2 p = somewhere();
    halcytest::MonkeyHand::roll(dice, dice.between(0, 79), e, p, [this] { return somewhere(); });
    return e;
  }

  // The texture cache's count and size, the largest share of what a screen
  // keeps after it goes.
  std::string cachedTextures() const {
    if (!alive()) return "no textures";
    const std::string info = director->getTextureCache()->getCachedTextureInfo();
    const size_t last = info.rfind(": ");
    return last == std::string::npos ? info : oneLine(info.substr(last + 2));
  }

  // The screen an event is counted on: the running scene's class; the pose
  // editor of the backdrop is told apart from a character's, and the hint
  // player and the capture window over a screen are screens of their own.
  std::string countedScreen() const {
    if (platform::MediaController::sharedInstance().isOpen()) return "(hint player)";
    if (platform::CameraViewController::sharedInstance().isWindowShown()) return "(camera window)";
    if (inTransition()) return "(transition)";
    if (auto* poses = dynamic_cast<CharacterEditorScene*>(screen())) {
      if (poses->getCharacter() != nullptr && poses->getCharacter()->isBackdrop()) {
        return kBackdropEditor;
      }
    }
    return screenName();
  }

  // ---- Sending events -------------------------------------------------------
  bool alive() const { return engine::Director::existingInstance() != nullptr; }

  void send(const MonkeyEvent& e) {
    if (e.kind == 'S') return check();
    if (e.kind == 'B') {
      PEBaseScene* running = screen();
      // Only a back button the screen shows: asking for one would add it.
      PEButton* back = running != nullptr ? running->existingBackButton() : nullptr;
      if (back != nullptr && shownInHierarchy(back) && back->isEnabled()) {
        const Vec2 c = describe(back, "button").centre();
        hand_->tap(c.x, c.y);
      }
      return;
    }
    if (e.kind == 'E') {
      for (int i = 0; i < e.n && alive(); ++i) hand_->keyStroke(GLFW_KEY_BACKSPACE);
      return;
    }
    hand_->send(e, [this] { return alive(); });
  }

  // The application runs and answers, and every project file below its
  // folders reads back with its characters.
  void check() {
    ASSERT_TRUE(alive());
    const int before = static_cast<int>(director->getTotalFrames());
    frames(2);
    if (!alive()) return;
    EXPECT_GE(static_cast<int>(director->getTotalFrames()), before + 2) << "frames stopped";
    EXPECT_NE(director->getRunningScene(), nullptr) << "no scene runs";
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folders(), error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (error) break;
      if (it->path().filename() != "project.json") continue;
      const std::string text = readFile(it->path().string());
      // A save under way writes the file anew; it is read at the next check.
      if (text.empty()) continue;
      picojson::value document;
      EXPECT_EQ(picojson::parse(document, text), "") << "a saved project does not read back: " << it->path();
      EXPECT_TRUE(document.get("characters").is<picojson::array>()) << "a saved project without characters: "
                                                                    << it->path();
      ++projectsRead;
    }
    ++checks;
  }

  // Runs `count` events from the seed; false when a Quit ended the run first
  // (`sent` says how many went).
  bool run(unsigned seed, int count, int& sent) {
    halcytest::MonkeyRecording recording;
    EXPECT_TRUE(recording.open("application-monkey", seed, count));
    dice.seed(seed);
    hand_ = std::make_unique<halcytest::MonkeyHand>(view, [this] {
      if (alive()) frame();
    });
    hand_->setAlive([this] { return alive(); });
    const std::string everyText = halcytest::monkeyEnv("HALCY_MONKEY_FIGURES_EVERY");
    const int figuresEvery = everyText.empty() ? 500 : std::max(1, std::stoi(everyText));
    std::cout << "figures at the start: " << halcytest::ProcessFigures::now().line() << " ("
              << halcytest::ProcessFigures::threadNames() << ")" << std::endl;
    MemoryWatch memory;
    StepWatch steps;
    sent = 0;
    readScreens();
    for (int i = 0; i < count && !HasFatalFailure() && alive(); ++i) {
      const std::string name = countedScreen();
      stay_ = name == lastScreen_ ? stay_ + 1 : 0;
      lastScreen_ = name;
      followPress(name);
      if (stay_ > 0 && stay_ % kReportStay == 0) reportStay(name);
      const MonkeyEvent& e = recording.next(i, [&] { return next(i); });
      ++perScreen[name];
      countWithin();
      send(e);
      for (int f = 0; f < e.frames && alive(); ++f) frame();
      ++sent;
      steps.watch(sent, name, countedScreenIfAlive());
      if (sent % figuresEvery == 0) {
        const halcytest::ProcessFigures figures = halcytest::ProcessFigures::now();
        std::cout << "after " << sent << " events: " << figures.line() << ", " << cachedTextures() << " on "
                  << name << std::endl;
        memory.watch(sent, figures);
      }
    }
    if (alive()) {
      hand_->liftAll();
      frame();
      check();
    }
    recording.close(HasFailure());
    std::cout << "monkey sent " << sent << " events; " << checks << " checks read " << projectsRead
              << " project files; events per screen:" << std::endl;
    printCounts(perScreen, perWithin);
    writeScreens();
    std::cout << "figures at the end: " << halcytest::ProcessFigures::now().line() << " ("
              << halcytest::ProcessFigures::threadNames() << ")" << std::endl;
    return alive();
  }

  // ---- Counting -------------------------------------------------------------
  // What is up over the screen at an event: a dialog box, by its first text
  // (to 40 bytes), and the on-screen keyboard.
  void countWithin() {
    const std::vector<PEDialogBox*> open = dialogs();
    if (!open.empty()) {
      // "Loading", "Loading." ... are one box; a text is cut between
      // characters.
      std::string text = ScriptedRunReport::firstLabelText(open.back());
      if (text.size() > 40) {
        size_t end = 40;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text.resize(end);
      }
      for (bool trimmed = true; trimmed;) {
        trimmed = false;
        for (const std::string tail : {".", " ", "\xEF\xBC\x8E"}) {
          if (text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0) {
            text.resize(text.size() - tail.size());
            trimmed = true;
          }
        }
      }
      ++perWithin["dialog \"" + text + "\""];
    }
    if (auto* keyboard = findNode<PEKeyboard>(); keyboard != nullptr && shownInHierarchy(keyboard)) {
      ++perWithin["(on-screen keyboard)"];
    }
  }
  static void printCounts(const std::map<std::string, int>& screens, const std::map<std::string, int>& within) {
    for (const auto& [name, events] : screens) std::cout << "  " << name << " " << events << std::endl;
    if (within.empty()) return;
    std::cout << " with something up over the screen:" << std::endl;
    for (const auto& [name, events] : within) std::cout << "  " << name << " " << events << std::endl;
  }
  // The counts of a whole run go from process to process in a file beside
  // its folders: each process reads what the earlier ones counted and
  // writes it back with its own added.
  static std::string screensFile() { return folders() + "monkey-screens"; }
  void readScreens() {
    earlierScreens_.clear();
    earlierWithin_.clear();
    std::ifstream in(screensFile());
    std::string line;
    while (std::getline(in, line)) {
      const size_t first = line.find('\t');
      const size_t last = line.rfind('\t');
      if (first == std::string::npos || last == first) continue;
      auto& counts = line.compare(0, first, "screen") == 0 ? earlierScreens_ : earlierWithin_;
      counts[line.substr(first + 1, last - first - 1)] += std::atoi(line.c_str() + last + 1);
    }
  }
  void writeScreens() const {
    std::map<std::string, int> screens = earlierScreens_;
    std::map<std::string, int> within = earlierWithin_;
    for (const auto& [name, events] : perScreen) screens[name] += events;
    for (const auto& [name, events] : perWithin) within[name] += events;
    std::ofstream out(screensFile());
    for (const auto& [name, events] : screens) out << "screen\t" << name << '\t' << events << '\n';
    for (const auto& [name, events] : within) out << "within\t" << name << '\t' << events << '\n';
  }
  // The whole run's events per screen, after its last process, and the
  // screens it never reached.
  void printRun() {
    readScreens();
    std::cout << "the whole run's events per screen:" << std::endl;
    printCounts(earlierScreens_, earlierWithin_);
    std::string missed;
    for (const char* name : kScreens) {
      if (earlierScreens_.count(name) == 0) missed += std::string(missed.empty() ? "" : ", ") + name;
    }
    std::cout << "screens reached: " << earlierScreens_.size() - earlierScreens_.count("(transition)")
              << "; not reached: "
              << (missed.empty() ? "none" : missed) << std::endl;
  }

  // A stay that long on one screen is photographed and what the screen
  // shows is printed: a monkey held somewhere is seen there.
  void reportStay(const std::string& name) {
    std::cout << stay_ << " events in a row on " << name << "; it shows:" << std::endl;
    for (const Shown& s : shown()) {
      if (s.kind == "label") continue;
      std::cout << "  " << s.kind << " \"" << s.text << "\" at " << s.left << ", " << s.top << " (" << s.width
                << " x " << s.height << (s.enabled ? "" : ", disabled") << ")" << std::endl;
    }
    std::string shot = "long-stay-" + name;
    for (char& c : shot) {
      if (c == ' ' || c == '(' || c == ')') c = '-';
    }
    screenshot(shot);
  }

  std::string countedScreenIfAlive() const { return alive() ? countedScreen() : "(ended)"; }

  // Each rise of resident memory by 24 MB or more over its lowest since the
  // last rise is printed with the screens of the event that made it, the
  // heap's share and the mappings that grew most since the last rise beside
  // it: where a long run's memory goes. Smaller rises are a screen's own:
  // what a screen that goes held is given back, so resident memory swings by
  // about 16 MB from one screen to the next. Under AddressSanitizer, whose
  // shadow memory and quarantine come and go by tens of megabytes, none are.
  struct StepWatch {
    static constexpr long kStepKb = 24 * 1024;
    halcytest::ProcessFigures base = halcytest::ProcessFigures::now();
    std::map<std::string, long> mappings = halcytest::ProcessFigures::residentByMapping();
    void watch(int sent, const std::string& from, const std::string& to) {
#if defined(__SANITIZE_ADDRESS__)
      return;
#endif
      const halcytest::ProcessFigures figures = halcytest::ProcessFigures::now();
      if (figures.residentKb < base.residentKb) base = figures;
      if (figures.residentKb < base.residentKb + kStepKb) return;
      std::map<std::string, long> now = halcytest::ProcessFigures::residentByMapping();
      std::cout << "resident memory rose " << (figures.residentKb - base.residentKb) / 1024 << " MB (heap "
                << (figures.heapKb - base.heapKb) / 1024 << " MB) to " << figures.residentKb / 1024
                << " MB at event " << sent << " on " << from << (from == to ? "" : " to " + to)
                << "; grown since the last rise: " << halcytest::ProcessFigures::grownMappings(mappings, now, 4)
                << std::endl;
      base = figures;
      mappings = std::move(now);
    }
  };

  // The memory of a long run: once HALCY_MONKEY_WARM_UP events (2000 by
  // default) have gone, resident memory then is the base, and at every
  // figures line after it stays within HALCY_MONKEY_MEMORY_BOUND_MB of it
  // (nothing is watched when that is not set).
  struct MemoryWatch {
    long boundKb = std::atol(halcytest::monkeyEnv("HALCY_MONKEY_MEMORY_BOUND_MB").c_str()) * 1024;
    int warmUp = halcytest::monkeyEnv("HALCY_MONKEY_WARM_UP").empty()
                     ? 2000
                     : std::max(1, std::atoi(halcytest::monkeyEnv("HALCY_MONKEY_WARM_UP").c_str()));
    long baseKb = -1;
    void watch(int sent, const halcytest::ProcessFigures& figures) {
      if (boundKb <= 0 || sent < warmUp) return;
      if (baseKb < 0) {
        baseKb = figures.residentKb;
        std::cout << "warmed up after " << sent << " events: resident " << baseKb / 1024 << " MB, at most "
                  << (baseKb + boundKb) / 1024 << " MB from now on" << std::endl;
        return;
      }
      EXPECT_LE(figures.residentKb, baseKb + boundKb)
          << "resident memory grew by " << (figures.residentKb - baseKb) / 1024 << " MB after the warm-up ("
          << sent << " events)";
    }
  };

  // Quit ends the run as the process entry has it end: the director ends (or
  // nothing happens, with HALCY_MONKEY_QUITS=0).
  void quitEndsTheRun() {
    if (halcytest::monkeyEnv("HALCY_MONKEY_QUITS") == "0") {
      platform::setQuitHandler([] {});
      return;
    }
    platform::setQuitHandler([] {
      if (engine::Director* running = engine::Director::existingInstance()) running->end();
    });
  }

  // The test process's own executable run again for the restart case on the
  // folders of this one, for at most `events` events; its exit status, -1
  // when it did not exit. `sent` becomes the count of events it sent.
  static int runAgain(unsigned seed, int events, int& sent) {
    const std::string sentFile = folders() + "monkey-sent";
    std::remove(sentFile.c_str());
    std::vector<std::string> variables = {std::string(kFoldersVariable) + "=" + folders(),
                                          "HALCY_MONKEY_SEED=" + std::to_string(seed),
                                          "HALCY_MONKEY_EVENTS=" + std::to_string(events)};
    for (const char* name : {"HALCY_MONKEY_FIGURES_EVERY", "HALCY_MONKEY_QUITS", "HALCY_MONKEY_WARM_UP",
                             "HALCY_MONKEY_MEMORY_BOUND_MB"}) {
      const std::string value = halcytest::monkeyEnv(name);
      if (!value.empty()) variables.push_back(std::string(name) + "=" + value);
    }
    const int status = halcytest::runTestsAgain("*ApplicationMonkeyTest.DISABLED_GoesOnAfterARestart*", variables,
                                                "HALCY_MONKEY_");
    std::ifstream in(sentFile);
    sent = 0;
    in >> sent;
    return status;
  }

  // Runs the monkey from the seed; each Quit starts the application again
  // from its folders, in a process of its own, for the events left (at most
  // HALCY_MONKEY_RESTARTS times, 10 by default; a Quit after that ends it);
  // the whole run's events per screen are printed at the end.
  void runAndRestart(unsigned seed, int count) {
    quitEndsTheRun();
    std::remove(screensFile().c_str());
    int sent = 0;
    const bool ended = run(seed, count, sent) || HasFailure();
    if (!ended) restart(seed, count - sent);
    printRun();
  }
  // The application started again after a Quit, until `left` events have gone.
  void restart(unsigned seed, int left) {
    const std::string restartsText = halcytest::monkeyEnv("HALCY_MONKEY_RESTARTS");
    const int restarts = restartsText.empty() ? 10 : std::stoi(restartsText);
    for (int restart = 1; restart <= restarts && left > 0 && !HasFailure(); ++restart) {
      std::cout << "Quit with " << left << " events left; the application starts again from its folders"
                << std::endl;
      int more = 0;
      EXPECT_EQ(runAgain(seed + static_cast<unsigned>(restart), left, more), 0)
          << "the restarted application failed (seed " << seed + static_cast<unsigned>(restart) << ")";
      if (more <= 0) break;
      left -= more;
    }
  }

  // The folders the application keeps its data in.
  static std::string folders() {
    const char* restarted = std::getenv(kFoldersVariable);
    return restarted != nullptr ? restarted : halcytest::temporaryRoot();
  }

  halcytest::MonkeyDice dice;
  std::unique_ptr<halcytest::MonkeyHand> hand_;
  std::map<std::string, int> perScreen;
  // The events sent while something was up over the screen.
  std::map<std::string, int> perWithin;
  // What earlier processes of the run counted.
  std::map<std::string, int> earlierScreens_;
  std::map<std::string, int> earlierWithin_;
  // What a tap has pressed in this process, and the screen it led to last
  // ("" while it has led nowhere).
  struct Pressed {
    int times = 0;
    std::string ledTo;
  };
  std::map<std::string, Pressed> pressed_;
  // The thing the event being made aims at, the last thing pressed, and the
  // screen (not a transition) the last event went to.
  std::string aimedAt_;
  std::string lastPressed_;
  std::string lastPlace_;
  // The screen the last event went to, and the events it has had in a row.
  std::string lastScreen_;
  int stay_ = 0;
  int checks = 0;
  int projectsRead = 0;
};

// Even seeds start on a fresh machine (the consent page first), odd ones with
// a player who has been to the home menu and has a notice.
TEST_P(ApplicationMonkeyTest, RandomInputOnEveryScreenNeitherCrashesNorLosesAWork) {
  setFlowName("monkey");
  const unsigned seed = halcytest::monkeySeed(17u);
  const int count = halcytest::monkeyEventCount(240);
  if (seed % 2 == 0) {
    ASSERT_TRUE(launch());
  } else {
    launchToHome(kPlayer);
    if (HasFatalFailure()) return;
    // A notice the server sent at sign-in, unread: the parents' menu shows
    // its row and the page it opens.
    PEUser* user = app->getUser(kPlayer);
    ASSERT_NE(user, nullptr);
    ASSERT_NE(user->getNoticeManager(), nullptr);
    ASSERT_TRUE(user->getNoticeManager()->insertOrUpdateNotice(
        picojson::object{{"id", picojson::value("1")},
                         {"updated_at", picojson::value("1767225600")},
                         {"released_at", picojson::value("1767225600")},
                         {"title_en", picojson::value("New blocks")},
                         {"title_ja", picojson::value("あたらしい ブロック")},
                         {"body_en", picojson::value("Try the new sound blocks.")},
                         {"body_ja", picojson::value("あたらしい おとの ブロックを ためそう。")}}));
  }
  runAndRestart(seed, count);
}

// Run by the monkey above in a process of its own after a Quit, on the folders
// it names.
TEST_P(ApplicationMonkeyTest, DISABLED_GoesOnAfterARestart) {
  setFlowName("monkey-restart");
  const char* given = std::getenv(kFoldersVariable);
  ASSERT_NE(given, nullptr) << "run by the monkey after a Quit only";
  ::setenv("XDG_DATA_HOME", (std::string(given) + "data").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (std::string(given) + "cache").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (std::string(given) + "config").c_str(), 1);
  ASSERT_TRUE(launch());
  // What the first run saved reads back here too.
  check();
  const int count = halcytest::monkeyEventCount(0);
  int sent = 0;
  quitEndsTheRun();
  if (count > 0) run(halcytest::monkeySeed(1), count, sent);
  // Told to the first process, which starts the next run.
  std::ofstream(folders() + "monkey-sent") << sent;
}

INSTANTIATE_TEST_SUITE_P(Languages, ApplicationMonkeyTest, ::testing::Values("en"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace flowtest
