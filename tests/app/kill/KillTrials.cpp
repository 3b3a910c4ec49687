/*
 * Drives the executable through its window on a virtual display and kills it while it saves. The
 * constructor builds one profile with a player and three imported works, and every run works on a
 * fresh copy of it. reference() plays an action to its end and stores the states around it and the
 * time of each file change; kill() needs that record, so it must come second for the same action.
 * kill() replays the action, sends SIGKILL at a moment drawn from those times, compares what is
 * left and starts the executable again on it. The steps return an empty string for success or a
 * text that says what went wrong, which is passed up unchanged or with a prefix.
 */
#include "app/kill/KillTrials.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

#include "app/utils/PngFiles.h"
#include "support/AppProcess.h"
#include "support/FolderWatch.h"
#include "support/ZipArchiveWriter.h"

namespace killtest {

using halcytest::AppProcess;
using halcytest::Report;
using halcytest::ReportedNode;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

// Must match the keys buildProfile types, since the player's button and folder are looked up by
// this name.
constexpr const char* kPlayer = "kita";
// Must match the keys the "new-player" action types; kill() looks for this player's folder.
constexpr const char* kNewPlayer = "neo";
const std::string kUserData = std::string("data/com.tolvaworks.halcy/users/") + kPlayer + "/userdata/";
// The point clicked to leave the programming scene, near the lower left corner of the 1280 by 800
// window.
constexpr int kBackX = 40;
constexpr int kBackY = 760;

// Seeded noise, which PNG cannot squeeze: the pictures weigh what they show.
std::vector<uint8_t> noise(int width, int height, uint32_t seed) {
  // The generator's output is fixed by the standard, so a seed gives the same pixels on every run.
  std::mt19937 random(seed);
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  // Every fourth byte is the alpha and stays 255, so the noise is opaque.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = (i % 4 == 3) ? 255 : static_cast<uint8_t>(random() >> 24);
  return rgba;
}

// Goes through a file because the writer works on a path while the zip takes bytes. Each call
// overwrites the same picture.png, so the bytes are read back before the next one.
std::string pngBytes(const std::string& scratch, int width, int height, uint32_t seed) {
  const std::string path = scratch + "picture.png";
  halcytest::writeRgbaPng(path, width, height, noise(width, height, seed));
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A work's package: `characters` characters of 256 x 256 pictures, each with
// a script of `blocks` blocks, on a backdrop.
void writePackage(const std::string& path, const std::string& scratch, const std::string& name, int characters,
                  int blocks) {
  // The JSON is put together as text and `name` goes in as it is, so it must hold no quotes or
  // backslashes.
  std::ostringstream json;
  json << R"({"attributes":{"name":")" << name << R"(","include":["default"]},)"
       << R"("background":{"attributes":{"id":"1","name":""},"images":[{"id":10000001,"name":"","sizeX":800,)"
       << R"("sizeY":431,"anchorX":0.5,"anchorY":0.5,"scale":1}],"sounds":[],"programs":[],)"
       << R"("instances":[{"x":0,"y":0,"z":0}]},"characters":[)";
  halcytest::ZipArchiveWriter zip(path);
  for (int c = 0; c < characters; ++c) {
    // The id links the document to the picture: c = 2 gives 10000103, stored as
    // "characters/10000103/image.png", the path namedPictures later derives from the document.
    const int pose = 10000101 + c;
    json << (c > 0 ? "," : "") << R"({"attributes":{"id":")" << 10000001 + c << R"(","name":"C)" << c
         << R"("},"images":[{"id":)" << pose
         << R"(,"name":"","sizeX":256,"sizeY":256,"anchorX":0.5,"anchorY":0.5,"scale":1}],"sounds":[],)"
         << R"("programs":[{"attributes":{"type":"program","x":20,"y":20},"program":[)"
         << R"({"call":"~onStart","callArgs":[]})";
    for (int b = 0; b < blocks; ++b) json << R"(,{"call":"@addToVariable","callArgs":["$x",")" << b << R"("]})";
    // Places the characters 90 apart in one row: c = 0 stands at x 100 and c = 7 at x 730, with z
    // from 1 upwards.
    json << R"(]}],"instances":[{"x":)" << 100 + 90 * c << R"(,"y":200,"z":)" << c + 1 << "}]}";
    zip.file("characters/" + std::to_string(pose) + "/image.png", pngBytes(scratch, 256, 256, pose));
  }
  json << "]}";
  // Written after the loop, when the document is complete, as the loop adds the pictures to the
  // zip while it builds the text.
  zip.file("project.json", json.str());
  zip.file("thumbnail.png", pngBytes(scratch, 34, 24, 1));
  zip.file("backgrounds/10000001.png", pngBytes(scratch, 400, 216, 7));
}

// Compares the rectangle alone, so a node that changes its text or is enabled in place still
// counts as the same.
bool sameNode(const ReportedNode& a, const ReportedNode& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

// My stuff's tiles, in the order they are laid out.
std::vector<ReportedNode> tiles(const Report& report) {
  std::vector<ReportedNode> found;
  for (const ReportedNode& node : report.nodes) {
    // Tiles are told from other buttons by their size alone. A change to the tile layout has to be
    // followed here and in gearOf.
    if (node.kind == "button" && node.width > 200 && node.height > 250) found.push_back(node);
  }
  // Row by row, then from left to right. tileOf relies on this being the order of the list, as it
  // uses a position in one as an index into the other.
  std::stable_sort(found.begin(), found.end(), [](const ReportedNode& a, const ReportedNode& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
  });
  return found;
}

// The gear on a tile: the small button without a text inside it.
const ReportedNode* gearOf(const Report& report, const ReportedNode& tile) {
  for (const ReportedNode& node : report.nodes) {
    // The gear must lie wholly inside the tile, so the gear of a neighbouring tile is not taken.
    if (node.kind == "button" && node.text.empty() && node.width < 60 && node.left >= tile.left &&
        node.top >= tile.top && node.left + node.width <= tile.left + tile.width &&
        node.top + node.height <= tile.top + tile.height)
      return &node;
  }
  return nullptr;
}

// The own works of the player's list, in its order (the order of the tiles).
std::vector<int> listedInOrder(const std::string& home, const std::string& player) {
  std::ifstream in(home + "data/com.tolvaworks.halcy/users/" + player + "/userdata/projects.json");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<int> ids;
  const std::string all = text.str();
  for (size_t at = all.find("\"id\":\""); at != std::string::npos; at = all.find("\"id\":\"", at + 1)) {
    // Skips the six characters of the search text to reach the digits; atoi stops at the closing
    // quote. For "id":"20000003" this gives 20000003.
    const int id = std::atoi(all.c_str() + at + 6);
    if (id >= 20000000) ids.push_back(id);
  }
  return ids;
}

// The steps of one trial on one run: each returns "" or what went wrong.
class Driver {
 public:
  // Keeps a reference to the process, which must outlive the driver.
  Driver(AppProcess& run, const std::string& home) : run_(run), home_(home) {}

  // Clicks the node once it takes taps, inside the window, and has stopped
  // sliding.
  std::string clickText(const std::string& kind, const std::string& text, double seconds = 20) {
    bool found = false;
    ReportedNode seen;
    // The condition keeps state between polls: `seen` holds the last rectangle, and only a second
    // poll with the same one passes. A node that is still sliding differs from poll to poll, and a
    // click at its old place would miss.
    const Report report = run_.waitFor(
        [&](const Report& r) {
          const ReportedNode* node = r.find(kind, text);
          if (node == nullptr || !node->enabled || node->centreX() < 0 || node->centreX() >= 1280 ||
              node->centreY() < 0 || node->centreY() >= 800)
            return false;
          const bool still = sameNode(*node, seen);
          seen = *node;
          // Leaves time between the two looks, so a slow slide is not mistaken for standing still.
          if (!still) std::this_thread::sleep_for(std::chrono::milliseconds(80));
          return still;
        },
        seconds, &found);
    if (!found) return "no " + kind + " \"" + text + "\" on " + report.scene;
    // Remembered for done(), which must not take this button for the one of the box that follows.
    lastClicked_ = *report.find(kind, text);
    run_.click(lastClicked_);
    return "";
  }
  std::string arrive(const std::string& scene, double seconds = 30) {
    Report report;
    if (run_.arrive(scene, seconds, &report)) return "";
    // Names the screen the run stands on after the wait, which tells a wrong turn from a slow one.
    return "waited for " + scene + ", the screen is " + run_.report().scene;
  }

  // From the start to the home menu of the player.
  std::string toHome(const std::string& player) {
    if (std::string fault = arrive("WelcomeStartScene"); !fault.empty()) return fault;
    // A click on the title screen leads on to the player list, because the profile already has a
    // player.
    run_.click(640, 150);
    if (std::string fault = arrive("WelcomeExistingPlayerScene"); !fault.empty()) return fault;
    if (std::string fault = clickText("button", player); !fault.empty()) return fault;
    return arrive("HomeScene");
  }
  // My stuff, through the URL a desktop hands over (the same in every language).
  std::string toMyStuff() {
    // Starts the executable a second time with the URL; an exit code of 0 means the running one
    // took it over.
    if (run_.launchAgain({"halcy:///projects"}) != 0) return "the hand-over of halcy:///projects failed";
    return arrive("HomeSceneMine");
  }
  // The tile of the work on My stuff.
  std::string tileOf(int id, ReportedNode& tile) {
    // The list is read from disk at each call, since a save may change its order between two
    // clicks.
    const std::vector<int> order = listedInOrder(home_, kPlayer);
    const auto at = std::find(order.begin(), order.end(), id);
    if (at == order.end()) return "work " + std::to_string(id) + " is not listed";
    const std::vector<ReportedNode> shown = tiles(run_.report());
    const size_t index = static_cast<size_t>(at - order.begin());
    if (index >= shown.size()) return "My stuff shows " + std::to_string(shown.size()) + " tiles";
    tile = shown[index];
    // open() clicks 100 below the tile's top, so a top of up to 680 is accepted and the click
    // lands at 780 at the lowest, still inside the window.
    if (tile.top + 120 > 800) return "the tile of work " + std::to_string(id) + " is out of sight";
    return "";
  }
  // The work opened from its tile, in the programming scene.
  std::string open(int id) {
    ReportedNode tile;
    if (std::string fault = tileOf(id, tile); !fault.empty()) return fault;
    run_.click(tile.centreX(), tile.top + 100);
    Report report;
    if (!run_.arrive("ProgrammingScene", 30, &report)) return "work " + std::to_string(id) + " does not open";
    // Checks the id too, as a tile order that differs from the list would open another work
    // without any other sign.
    if (report.project != id) return "work " + std::to_string(id) + " opened as " + std::to_string(report.project);
    return "";
  }
  // The entry of the work's menu, from the gear of its tile.
  std::string choose(int id, const std::string& entry) {
    ReportedNode tile;
    if (std::string fault = tileOf(id, tile); !fault.empty()) return fault;
    const ReportedNode* gear = gearOf(run_.report(), tile);
    if (gear == nullptr) return "no gear on the tile of work " + std::to_string(id);
    run_.click(*gear);
    return clickText("item", entry, 10);
  }
  // Keys of the on-screen keyboard, then its own OK.
  std::string type(const std::vector<std::string>& keys) {
    // Each key is waited for and clicked by its label, so a text is passed as single keys, as in
    // {"3", "0"}.
    for (const std::string& key : keys) {
      if (std::string fault = clickText("key", key, 10); !fault.empty()) return fault;
    }
    if (std::string fault = clickText("key", "OK", 10); !fault.empty()) return fault;
    bool gone = false;
    // Waits until the keyboard has gone, as the next click could otherwise land on it.
    run_.waitFor([](const Report& r) { return r.find("key", "OK") == nullptr; }, 10, &gone);
    return gone ? "" : "the keyboard stays";
  }
  // The done box of an operation (its only OK, not where the button clicked
  // last was), closed.
  std::string done(double seconds = 60) {
    // The button that began the operation may itself read "OK" and still be on the screen. An OK
    // with the same rectangle is therefore passed over until another one appears.
    const ReportedNode clicked = lastClicked_;
    bool shown = false;
    const Report report = run_.waitFor(
        [&](const Report& r) {
          const ReportedNode* ok = r.find("button", "OK");
          return ok != nullptr && ok->enabled && !sameNode(*ok, clicked);
        },
        seconds, &shown);
    if (!shown) return "no done box on " + report.scene;
    run_.click(*report.find("button", "OK"));
    bool gone = false;
    // Returning while the box still closes would let a following step find its button.
    run_.waitFor([](const Report& r) { return r.find("button", "OK") == nullptr; }, 10, &gone);
    return gone ? "" : "the done box stays";
  }

  AppProcess& run_;
  std::string home_;
  ReportedNode lastClicked_;
};

// One saving action: the steps up to the click that begins it (nothing of it
// written yet), that click, and the steps to its end. An action of two steps
// that each write whole files names the steps after the click to the end of
// the first (`midway`): what the files hold there is a state of its own,
// neither the old nor the new one, that a kill may leave.
struct Action {
  std::string name;
  // When false, prepare() first takes the run to the home menu; when true, the action's own steps
  // start from the title screen.
  bool startsAtTitle = false;
  std::function<std::string(Driver&)> prepare;
  // The clock of a trial starts just before this step, so anything slow or already saving belongs
  // in `prepare`.
  std::function<std::string(Driver&)> begin;
  std::function<std::string(Driver&)> finish;
  // Empty for an action of one step; callers test it before calling.
  std::function<std::string(Driver&)> midway = {};
};

// Ids of the imported works, which are known only once buildProfile has run; 0 until then.
struct Works {
  int big = 0;
  int small = 0;
};

// The steps capture what they need by value, so the actions stay usable after `works` and the
// helper's parameters are gone.
std::vector<Action> makeActions(const Works& works) {
  std::vector<Action> all;
  all.push_back({"leave-editor", false,
                 [works](Driver& d) -> std::string {
                   if (std::string fault = d.toMyStuff(); !fault.empty()) return fault;
                   if (std::string fault = d.open(works.big); !fault.empty()) return fault;
                   // The characters stand in a row across the stage's middle.
                   d.run_.drag(600, 420, 690, 480);
                   // Gives the editor time to take the drag in before the wait for quiet begins.
                   std::this_thread::sleep_for(std::chrono::milliseconds(500));
                   return std::string();
                 },
                 [](Driver& d) -> std::string { return d.run_.click(kBackX, kBackY) ? "" : "no click"; },
                 [](Driver& d) -> std::string { return d.arrive("HomeSceneMine", 60); }});
  all.push_back({"rename", false,
                 [works](Driver& d) -> std::string {
                   if (std::string fault = d.toMyStuff(); !fault.empty()) return fault;
                   if (std::string fault = d.choose(works.small, "Edit title"); !fault.empty()) return fault;
                   // The dialog's box, below My stuff's search box.
                   bool shown = false;
                   // Told apart by height on the screen: the search box lies at or above 100, the
                   // dialog's box below it.
                   const Report r = d.run_.waitFor(
                       [](const Report& now) {
                         return std::any_of(now.nodes.begin(), now.nodes.end(), [](const ReportedNode& n) {
                           return n.kind == "input" && n.top > 100;
                         });
                       },
                       10, &shown);
                   if (!shown) return std::string("no title box");
                   for (const ReportedNode& n : r.nodes) {
                     if (n.kind == "input" && n.top > 100) d.run_.click(n);
                   }
                   return d.type({"x", "y"});
                 },
                 [](Driver& d) -> std::string { return d.clickText("button", "OK", 10); },
                 [](Driver& d) -> std::string { return d.done(); }});
  // An entry of a work's menu, answered with a button, and its done box.
  const auto fromWorksMenu = [](const std::string& name, int work, const std::string& entry,
                                const std::string& answer) {
    // Remix and Delete differ only in the entry and the answer. With "OK" as the answer, done()
    // has to tell that button from the one of the done box.
    return Action{name, false,
                  [work, entry](Driver& d) -> std::string {
                    if (std::string fault = d.toMyStuff(); !fault.empty()) return fault;
                    return d.choose(work, entry);
                  },
                  [answer](Driver& d) -> std::string { return d.clickText("button", answer, 10); },
                  [](Driver& d) -> std::string { return d.done(); }};
  };
  all.push_back(fromWorksMenu("remix", works.big, "Remix", "OK"));
  all.push_back(fromWorksMenu("remove", works.big, "Delete", "Yes"));
  all.push_back({"settings", false,
                 [](Driver& d) -> std::string {
                   if (std::string fault = d.clickText("button", "Parents Teachers"); !fault.empty()) return fault;
                   if (std::string fault = d.arrive("SettingScene"); !fault.empty()) return fault;
                   return d.clickText("item", "Language");
                 },
                 [](Driver& d) -> std::string { return d.clickText("item", "日本語", 10); },
                 [](Driver& d) -> std::string {
                   bool japanese = false;
                   // The menu entry in Japanese is the sign that the change was applied, as no box
                   // confirms it.
                   d.run_.waitFor([](const Report& r) { return r.find("item", "言語") != nullptr; }, 20, &japanese);
                   return japanese ? "" : "the menu does not speak Japanese";
                 }});
  all.push_back({"limits", false,
                 [](Driver& d) -> std::string {
                   if (std::string fault = d.clickText("button", "Parents Teachers"); !fault.empty()) return fault;
                   if (std::string fault = d.arrive("SettingScene"); !fault.empty()) return fault;
                   if (std::string fault = d.clickText("item", "Settings"); !fault.empty()) return fault;
                   if (std::string fault = d.arrive("SettingSceneLimit"); !fault.empty()) return fault;
                   if (std::string fault = d.clickText("input", "(minutes)"); !fault.empty()) return fault;
                   // Typed as two keys, which makes a limit of 30 minutes.
                   return d.type({"3", "0"});
                 },
                 [](Driver& d) -> std::string { return d.clickText("button", "OK", 10); },
                 [](Driver& d) -> std::string { return d.arrive("SettingScene"); }});
  // Starts at the title because the player is added from the player list, before anyone has
  // entered.
  all.push_back({"new-player", true,
                 [](Driver& d) -> std::string {
                   if (std::string fault = d.arrive("WelcomeStartScene"); !fault.empty()) return fault;
                   d.run_.click(640, 150);
                   if (std::string fault = d.arrive("WelcomeExistingPlayerScene"); !fault.empty()) return fault;
                   if (std::string fault = d.clickText("button", "Add a user"); !fault.empty()) return fault;
                   if (std::string fault = d.arrive("WelcomeNewPlayerScene"); !fault.empty()) return fault;
                   if (std::string fault = d.clickText("input", "Nickname"); !fault.empty()) return fault;
                   // Must spell kNewPlayer, or kill() will not find the folder and will check the
                   // old player instead.
                   return d.type({"n", "e", "o"});
                 },
                 [](Driver& d) -> std::string { return d.clickText("button", "OK", 10); },
                 [](Driver& d) -> std::string {
                   if (std::string fault = d.clickText("button", "No"); !fault.empty()) return fault;
                   bool in = false;
                   // Either scene will do: a new player may be led into a lesson first.
                   d.run_.waitFor([](const Report& r) { return r.scene == "ProgrammingScene" || r.scene == "HomeScene"; },
                                  30, &in);
                   return in ? "" : "the new player reaches neither a lesson nor the home menu";
                 },
                 // The player is made whole (its folder and settings) before
                 // the confirmation; the home menu then counts its visit.
                 [](Driver& d) -> std::string { return d.arrive("WelcomeConfirmPlayerScene"); }});
  all.push_back({"pose", false,
                 [works](Driver& d) -> std::string {
                   if (std::string fault = d.toMyStuff(); !fault.empty()) return fault;
                   if (std::string fault = d.open(works.big); !fault.empty()) return fault;
                   // The first character of the list beside the stage.
                   d.run_.click(64, 88);
                   if (std::string fault = d.clickText("button", "Picture"); !fault.empty()) return fault;
                   if (std::string fault = d.arrive("CharacterEditorScene"); !fault.empty()) return fault;
                   // The picture-file button: the second of the two under "Choose a picture".
                   const Report r = d.run_.report();
                   const ReportedNode* file = nullptr;
                   for (const ReportedNode& n : r.nodes) {
                     // Takes the rightmost enabled square button without a text in the left part
                     // of the window. Of the two that fit, the larger `left` wins, whatever the
                     // order of the nodes.
                     if (n.kind == "button" && n.text.empty() && n.width == n.height && n.width > 100 &&
                         n.left < 400 && n.enabled && (file == nullptr || n.left > file->left))
                       file = &n;
                   }
                   if (file == nullptr) return std::string("no picture-file button");
                   d.run_.click(*file);
                   // The picture goes over the pose the character has, once asked.
                   if (std::string fault = d.clickText("item", "Yes", 20); !fault.empty()) return fault;
                   bool picked = false;
                   // An enabled OK shows that the picture has arrived in the editor. Clicking
                   // earlier would begin the action without anything to save.
                   d.run_.waitFor(
                       [](const Report& now) {
                         const ReportedNode* ok = now.find("button", "OK");
                         return ok != nullptr && ok->enabled;
                       },
                       30, &picked);
                   return picked ? std::string() : std::string("the picked picture does not reach the editor");
                 },
                 [](Driver& d) -> std::string { return d.clickText("button", "OK", 10); },
                 [](Driver& d) -> std::string { return d.arrive("ProgrammingScene", 60); }});
  return all;
}

// The target is emptied first, so nothing of an earlier run mixes in. A folder the source does not
// have is passed over. The cache is copied for the executable's sake; the states read only data
// and config.
void copyHome(const std::string& from, const std::string& to) {
  std::error_code error;
  fs::remove_all(to, error);
  fs::create_directories(to);
  for (const char* top : {"data", "config", "cache"}) {
    if (fs::exists(from + top)) fs::copy(from + top, to + top, fs::copy_options::recursive, error);
  }
}

struct Reference {
  DataState before;
  DataState after;
  // Between the two steps of an action of two steps.
  DataState midway;
  // From the beginning click, when each change came.
  std::vector<int> changesMs;
};

}  // namespace

bool TrialResult::lostSomething() const {
  // A leftover file takes up room but harms no content, so it is reported without failing the
  // trial.
  return std::any_of(findings.begin(), findings.end(), [](const Finding& f) { return f.kind != "leftover"; });
}

// Gives one line per trial, such as "kill-trial action=rename seed=5 killed-after-ms=120
// changes-before-kill=3 result=whole". Findings follow the result, so a "whole" line may still
// name leftovers.
std::string TrialResult::line() const {
  std::ostringstream out;
  out << "kill-trial action=" << action << " seed=" << seed << " killed-after-ms=" << killedAfterMs
      << " changes-before-kill=" << changesBeforeKill;
  // A trial that could not be carried out says nothing about the saving, so it ends here with
  // neither "whole" nor "LOSS".
  if (!harnessFault.empty()) {
    out << " result=harness-fault (" << harnessFault << ")";
    return out.str();
  }
  out << " result=" << (lostSomething() || !startFault.empty() ? "LOSS" : "whole");
  if (!startFault.empty()) out << " start: " << startFault << ";";
  for (const Finding& f : findings) out << " " << f.kind << ": " << f.path << " (" << f.detail << ");";
  return out.str();
}

const std::vector<std::string>& KillTrials::actions() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    // Works of id 0 are enough here, as the names do not depend on the ids and no step is run.
    for (const Action& action : makeActions({})) all.push_back(action.name);
    return all;
  }();
  return names;
}

struct KillTrials::Impl {
  std::string scratch;
  std::unique_ptr<halcytest::VirtualDisplay> display;
  std::string profile;
  std::string setupFault;
  Works works;
  std::string panel;
  std::map<std::string, Reference> references;
  int trialCount = 0;

  // Passed to every run alike. The steps find buttons by their English labels, so the language is
  // fixed. The script named in HALCY_OPEN_PANEL prints KILL_PANEL_ANSWER, so no panel has to be
  // operated.
  std::vector<std::string> environment() const {
    // The open panel answers with a big picture.
    return {"HALCY_OPEN_PANEL=" + panel, "KILL_PANEL_ANSWER=" + scratch + "big.png", "TZ=UTC", "LANGUAGE=en"};
  }

  std::string buildProfile() {
    profile = scratch + "profile/";
    fs::create_directories(profile);
    AppProcess run(*display, profile, scratch, environment());
    if (!run.start()) return "the executable does not start";
    Driver d(run, profile);
    if (std::string fault = d.arrive("AgreementScene"); !fault.empty()) return fault;
    // Pages down until the whole "Agree" entry lies above the lower edge at 800. It gives up after
    // 30 pages, and the clicks that follow then report the fault.
    for (int i = 0; i < 30; ++i) {
      const ReportedNode* agree = run.report().find("item", "Agree");
      if (agree != nullptr && agree->top + agree->height < 800) break;
      run.key("Next");
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    if (std::string fault = d.arrive("AgreementScene"); !fault.empty()) return fault;
    if (std::string fault = d.clickText("button", "I am an adult in my country of residence."); !fault.empty())
      return fault;
    if (std::string fault = d.clickText("item", "Agree"); !fault.empty()) return fault;
    if (std::string fault = d.arrive("WelcomeStartScene"); !fault.empty()) return fault;
    run.click(640, 150);
    // Here the title leads to the new player's screen, since the profile is still empty; later
    // runs reach the player list instead.
    if (std::string fault = d.arrive("WelcomeNewPlayerScene"); !fault.empty()) return fault;
    if (std::string fault = d.clickText("input", "Nickname"); !fault.empty()) return fault;
    if (std::string fault = d.type({"k", "i", "t", "a"}); !fault.empty()) return fault;
    if (std::string fault = d.clickText("button", "OK"); !fault.empty()) return fault;
    if (std::string fault = d.arrive("WelcomeConfirmPlayerScene"); !fault.empty()) return fault;
    if (std::string fault = d.clickText("button", "No"); !fault.empty()) return fault;
    // The first lesson of the tutorial, left for the home menu.
    if (std::string fault = d.arrive("ProgrammingScene"); !fault.empty()) return fault;
    run.click(kBackX, kBackY);
    if (std::string fault = d.arrive("HomeScene"); !fault.empty()) return fault;
    // The box does not have to appear, so its absence is no fault.
    if (run.report().find("button", "Do not show next time") != nullptr) {
      if (std::string fault = d.clickText("button", "Do not show next time"); !fault.empty()) return fault;
    }
    // Three works from packages: a small one, one of many blocks and
    // pictures, another small one.
    const std::vector<std::pair<std::string, std::pair<int, int>>> packages = {
        {"Third", {1, 3}}, {"Big", {8, 150}}, {"Small", {2, 10}}};
    std::vector<int> ids;
    for (const auto& [name, shape] : packages) {
      const std::string file = scratch + name + ".halcyproj";
      writePackage(file, scratch, name, shape.first, shape.second);
      if (run.launchAgain({file}) != 0) return "the import of " + name + " was not handed over";
      Report report;
      // An import opens in the editor under a new id, which must be in the range of the player's
      // own works; lower ids are left out of every check of the lists.
      if (!run.arrive("ProgrammingScene", 30, &report) || report.project < 20000000)
        return "the import of " + name + " does not open";
      ids.push_back(report.project);
      run.click(kBackX, kBackY);
      bool left = false;
      // An empty scene name is not taken as having left, so the next import waits for a real
      // screen.
      run.waitFor([](const Report& r) { return r.scene != "ProgrammingScene" && !r.scene.empty(); }, 30, &left);
      if (!left) return "the imported " + name + " is not left";
    }
    // Taken by position in `packages`: second is "Big", third is "Small". Reordering the packages
    // means changing these indexes.
    works.big = ids[1];
    works.small = ids[2];
    // The profile is copied for every later run, so it must have been written out by a run that
    // ended in order.
    if (run.stop() != 0) return "the profile's run does not end cleanly";
    return "";
  }

  // A fresh copy of the profile for the next trial.
  std::string freshHome() {
    // The number goes up for reference runs and kills alike, so no two runs share a folder, and
    // that of a failed trial is not overwritten.
    const std::string home = scratch + "trial" + std::to_string(++trialCount) + "/";
    copyHome(profile, home);
    return home;
  }
};

// `scratch` has to end in a slash, as names are appended to it directly. Faults are kept in
// setupFault instead of being thrown, so the caller must look there before it runs anything.
KillTrials::KillTrials(const std::string& scratch) : impl_(new Impl) {
  impl_->scratch = scratch;
  impl_->panel = scratch + "panel.sh";
  // The temporary stream is closed at the end of this statement, so the script is complete before
  // it is made executable.
  std::ofstream(impl_->panel) << "#!/bin/sh\nprintf '%s\\n' \"$KILL_PANEL_ANSWER\"\n";
  ::chmod(impl_->panel.c_str(), 0755);
  // A picture far bigger than the window, saved as a pose.
  halcytest::writeRgbaPng(scratch + "big.png", 1600, 1200, noise(1600, 1200, 42));
  impl_->display = std::make_unique<halcytest::VirtualDisplay>(scratch);
  if (!impl_->display->start()) {
    impl_->setupFault = "no display";
    return;
  }
  impl_->setupFault = impl_->buildProfile();
}

// Owns the Impl, and with it the display, which therefore lasts until all runs are over.
KillTrials::~KillTrials() { delete impl_; }

const std::string& KillTrials::setupFault() const { return impl_->setupFault; }

namespace {

// The pointer leads into `all`, so the caller keeps that vector alive and unchanged while it uses
// the action.
const Action* findAction(const std::vector<Action>& all, const std::string& name) {
  for (const Action& action : all) {
    if (action.name == name) return &action;
  }
  return nullptr;
}

// Up to the click that begins the action, and the state then, once the run
// has stopped writing.
std::string prepare(const Action& action, Driver& d, halcytest::FolderWatch& watch, const std::string& home,
                    const std::string& scratch, DataState& before) {
  if (!action.startsAtTitle) {
    if (std::string fault = d.toHome(kPlayer); !fault.empty()) return fault;
  }
  if (std::string fault = action.prepare(d); !fault.empty()) return fault;
  // Walking to the start of the action writes files too, such as a counted visit. 400 ms without a
  // change is taken as the end of that, with 10 seconds as the limit.
  if (!watch.waitForQuiet(std::chrono::milliseconds(400), std::chrono::seconds(10)))
    return "the run never stops writing before the action";
  // Read only after the quiet, or the walk's own late writes would later look like changes made by
  // the action.
  before = readDataState(home, scratch);
  return "";
}

}  // namespace

std::string KillTrials::reference(const std::string& name) {
  const std::vector<Action> all = makeActions(impl_->works);
  const Action* action = findAction(all, name);
  if (action == nullptr) return "no action " + name;
  const std::string home = impl_->freshHome();
  AppProcess run(*impl_->display, home, impl_->scratch, impl_->environment());
  if (!run.start()) return "the executable does not start";
  halcytest::FolderWatch watch({home + "data", home + "config"});
  Driver d(run, home);
  Reference reference;
  if (std::string fault = prepare(*action, d, watch, home, impl_->scratch, reference.before); !fault.empty())
    return fault;
  // Taken just before the click; watch.since(start) then leaves out what was written on the way
  // here.
  const Clock::time_point start = Clock::now();
  if (std::string fault = action->begin(d); !fault.empty()) return fault;
  if (action->midway) {
    if (std::string fault = action->midway(d); !fault.empty()) return fault;
    // The first step's files must have settled, as this state is accepted as a third valid content
    // for each file.
    watch.waitForQuiet(std::chrono::milliseconds(1000), std::chrono::seconds(20));
    reference.midway = readDataState(home, impl_->scratch);
  }
  if (std::string fault = action->finish(d); !fault.empty()) return fault;
  // Writes may follow the last screen change, so the end of the action is a second without
  // changes, not the arrival of the scene.
  watch.waitForQuiet(std::chrono::milliseconds(1000), std::chrono::seconds(20));
  const std::vector<halcytest::FolderWatch::Change> changes = watch.since(start);
  // Without a change there is no moment to kill at, and kill() computes `count - 1`, which would
  // wrap around for an empty list.
  if (changes.empty()) return "the action wrote nothing";
  const auto ms = [&](Clock::time_point when) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(when - start).count());
  };
  for (const halcytest::FolderWatch::Change& change : changes) reference.changesMs.push_back(ms(change.when));
  reference.after = readDataState(home, impl_->scratch);
  run.stop();
  // Stored only after a complete run. On any earlier return the record is missing, kill() reports
  // a harness fault, and the run's folder stays on disk.
  impl_->references[name] = reference;
  std::error_code error;
  fs::remove_all(home, error);
  return "";
}

TrialResult KillTrials::kill(const std::string& name, uint64_t seed) {
  TrialResult result;
  result.action = name;
  result.seed = seed;
  const std::vector<Action> all = makeActions(impl_->works);
  const Action* action = findAction(all, name);
  const auto known = impl_->references.find(name);
  if (action == nullptr || known == impl_->references.end()) {
    result.harnessFault = "no reference run of " + name;
    return result;
  }
  const Reference& reference = known->second;
  // Where the action writes: by the moment of a change of the reference run
  // the seed picks, give or take 10 ms, so the kills fall as thick as the
  // writes do.
  // The seed picks a share of the way through the changes, so it falls in
  // the same part of the action in every run.
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> share(0.0, 1.0);
  std::uniform_int_distribution<int> jitter(-10, 10);
  const size_t count = reference.changesMs.size();
  // With 40 changes a share of 0.5 picks index 20. The min covers a product that rounds up to the
  // count itself.
  const int picked = reference.changesMs[std::min(count - 1, static_cast<size_t>(share(random) * count))];
  // A change at 4 ms with a jitter of -10 would lie before the click, so the time is held at 0.
  result.killedAfterMs = std::max(0, picked + jitter(random));

  const std::string home = impl_->freshHome();
  DataState before;
  DataState killed;
  {
    // The block ends the first process and its watch before the second one starts on the same
    // folders.
    AppProcess run(*impl_->display, home, impl_->scratch, impl_->environment());
    if (!run.start()) {
      result.harnessFault = "the executable does not start";
      return result;
    }
    halcytest::FolderWatch watch({home + "data", home + "config"});
    Driver d(run, home);
    if (std::string fault = prepare(*action, d, watch, home, impl_->scratch, before); !fault.empty()) {
      result.harnessFault = fault;
      return result;
    }
    const Clock::time_point start = Clock::now();
    // Read here, so the thread needs only a number and does not share `run` with the steps on this
    // thread.
    const pid_t pid = run.pid();
    std::atomic<bool> killedNow{false};
    std::thread killer([&] {
      // Sleeps until a fixed time and not for a duration, so the time it takes to start the thread
      // does not delay the kill.
      std::this_thread::sleep_until(start + std::chrono::milliseconds(result.killedAfterMs));
      ::kill(pid, SIGKILL);
      killedNow = true;
    });
    const std::string begun = action->begin(d);
    // A begin step that fails after the kill is expected, since the window is gone. Only a failure
    // while the process still lives means that the trial did not take place.
    if (!begun.empty() && !killedNow) result.harnessFault = "the action does not begin: " + begun;
    // The result of finish is dropped: the steps keep the action going, and the kill is meant to
    // cut them short.
    if (begun.empty() && (!action->midway || action->midway(d).empty())) action->finish(d);
    // The thread refers to locals of this block, so it is joined before any return, even after a
    // harness fault.
    killer.join();
    run.kill();
    result.changesBeforeKill = static_cast<int>(watch.since(start).size());
    if (!result.harnessFault.empty()) return result;
    // Read after the process has gone and before the new start, so the state holds what the kill
    // left and no repair.
    killed = readDataState(home, impl_->scratch);
    // The state before this run's action stands for the old content: the
    // run itself wrote some files on its way there (a visit counted).
    result.findings = compareStates(before, reference.after, killed, action->midway ? &reference.midway : nullptr);
  }

  // The executable started again on what the kill left: the player (the new
  // one when it was made) opens, My stuff lists the works, and every work the
  // kill may have touched opens.
  AppProcess again(*impl_->display, home, impl_->scratch, impl_->environment());
  if (!again.start()) {
    result.startFault = "the executable does not start again";
    return result;
  }
  Driver d(again, home);
  // The kill may fall before the new player's folder was made. The old player is then opened
  // instead, which also checks that the old data survived.
  const bool newPlayer = fs::exists(home + "data/com.tolvaworks.halcy/users/" + kNewPlayer + "/userdata");
  const std::string player = name == "new-player" && newPlayer ? kNewPlayer : kPlayer;
  if (std::string fault = d.arrive("WelcomeStartScene"); !fault.empty()) {
    result.startFault = "the start after the kill: " + fault;
    return result;
  }
  // From here on nothing is found by a translated label, only by scenes, the player's name and
  // tile sizes, because a killed "settings" action may have left the menus in Japanese.
  again.click(640, 150);
  if (std::string fault = d.arrive("WelcomeExistingPlayerScene"); !fault.empty()) {
    result.startFault = fault;
    return result;
  }
  if (std::string fault = d.clickText("button", player); !fault.empty()) {
    result.startFault = "the player list: " + fault;
    return result;
  }
  bool in = false;
  // A new player may land in a lesson; for the old one the check below insists on the home menu.
  again.waitFor([](const Report& r) { return r.scene == "HomeScene" || r.scene == "ProgrammingScene"; }, 30, &in);
  if (!in) {
    result.startFault = "player " + player + " does not reach the home menu";
    return result;
  }
  if (player == kPlayer) {
    if (std::string fault = d.arrive("HomeScene"); !fault.empty()) {
      result.startFault = fault;
      return result;
    }
    if (std::string fault = d.toMyStuff(); !fault.empty()) {
      result.startFault = fault;
      return result;
    }
    // Read anew, because the start may have repaired the list. The tiles are measured against the
    // list as it is now, not as the kill left it.
    const DataState now = readDataState(home, impl_->scratch);
    const size_t listed = now.listedWorks.count(kPlayer) != 0 ? now.listedWorks.at(kPlayer).size() : 0;
    const size_t shown = tiles(again.report()).size();
    // Catches a work that is in the list but not drawn, and a tile without an entry.
    if (shown != listed) {
      result.startFault = "My stuff shows " + std::to_string(shown) + " works of " + std::to_string(listed) + " listed";
      return result;
    }
    std::set<int> touched;
    for (const auto& [who, ids] : touchedWorks(before, killed)) {
      if (who == kPlayer) touched.insert(ids.begin(), ids.end());
    }
    for (int id : touched) {
      // A work the action removed, or the start dropped, has touched files but no tile to open.
      if (now.listedWorks.at(kPlayer).count(id) == 0) continue;
      if (std::string fault = d.open(id); !fault.empty()) {
        result.startFault = fault;
        return result;
      }
      // Leaving saves the work once more, which tests that what the kill left can also be written
      // again.
      again.click(kBackX, kBackY);
      if (std::string fault = d.arrive("HomeSceneMine", 60); !fault.empty()) {
        result.startFault = "leaving work " + std::to_string(id) + ": " + fault;
        return result;
      }
    }
  }
  // Stopped before the last reading, so the files are no longer being written while they are
  // checked.
  again.stop();
  // What the start made of it: no listed work lost or broken after its repair.
  const std::vector<Finding> later = checkListedWorks(reference.before, reference.after,
                                                      readDataState(home, impl_->scratch), false);
  for (const Finding& f : later) result.findings.push_back({f.kind, f.path, "after the start: " + f.detail});
  // The folder is deleted only when nothing was lost and the start went well; otherwise it stays
  // in the scratch folder with the files as they were found.
  if (!result.lostSomething() && result.startFault.empty()) {
    std::error_code error;
    fs::remove_all(home, error);
  }
  return result;
}

}  // namespace killtest
