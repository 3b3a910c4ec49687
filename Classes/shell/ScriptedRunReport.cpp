/*
 * Writes up to two text files that let an outside program follow the application: one with frame
 * and draw counts, one describing the running scene. Environment variables name the files and
 * decide which of the two listeners are installed. Both listeners run on the event sent after
 * drawing and keep what they remember between events inside their own lambdas. The scene text
 * comes from a walk over the node tree, which gives one line to each visible control it
 * recognises, parents before children.
 */
#include "shell/ScriptedRunReport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "editor/ProgrammingScene.h"
#include "engine/2d/Label.h"
#include "engine/2d/Menu.h"
#include "engine/2d/MenuItem.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Renderer.h"
#include "platform/AtomicFile.h"
#include "projects/PEProjectRef.h"
#include "ui/PEBaseScene.h"
#include "ui/PEButton.h"
#include "ui/PEInputBox.h"
#include "ui/PEKeyboardButton.h"

namespace {

using Clock = std::chrono::steady_clock;
// Often enough for a benchmark reading it before and after ten seconds.
constexpr std::chrono::milliseconds kFrameReportInterval(250);

// Appends the line of this node, if it is a known control, and then those of its children. A line
// holds kind, left, top, width, height, enabled as 1 or 0, and the text. The text comes last
// because it may contain blanks.
void describe(engine::Node* node, const engine::GLView* view, std::ostringstream& out) {
  using Report = ScriptedRunReport;
  // Leaves out the whole subtree, since nothing below a hidden node is drawn.
  if (!node->isVisible()) return;
  bool enabled = true;
  if (const char* kind = Report::kindOf(node, enabled); kind != nullptr && Report::shownInHierarchy(node)) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    const engine::Rect port = view->getViewPortRect();
    const float frameHeight = view->getFrameSize().height;
    const auto x = [&](float p) { return port.origin.x + p * view->getScaleX(); };
    // World coordinates grow upwards, the report's downwards. In a frame 600 high with the
    // viewport at 0 and a scale of 2, a control from 100 to 150 has its edges at 400 and 300, so
    // its top is 300 and its height 100.
    const auto y = [&](float p) { return frameHeight - (port.origin.y + p * view->getScaleY()); };
    // The smaller value is taken because the flip, or a mirrored node, can put the second corner
    // before the first.
    const float left = std::min(x(a.x), x(b.x));
    const float top = std::min(y(a.y), y(b.y));
    out << "node " << kind << ' ' << static_cast<int>(left) << ' ' << static_cast<int>(top) << ' '
        << static_cast<int>(std::abs(x(b.x) - x(a.x))) << ' ' << static_cast<int>(std::abs(y(b.y) - y(a.y)))
        << ' ' << (enabled ? 1 : 0) << ' ' << Report::firstLabelText(node) << '\n';
  }
  for (engine::Node* child : node->getChildren()) describe(child, view, out);
}

}  // namespace

// Hiding a parent leaves a child's own flag set, so every ancestor is asked.
bool ScriptedRunReport::shownInHierarchy(const engine::Node* node) {
  for (; node != nullptr; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

// Searches depth first and stops at the first label with text; an empty label does not end its
// parent's search.
std::string ScriptedRunReport::firstLabelText(engine::Node* node) {
  if (auto* label = dynamic_cast<engine::Label*>(node)) {
    std::string text = label->getString();
    for (char& c : text) {
      // Each node must stay on one line of the report, so line breaks become blanks.
      if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
  }
  for (engine::Node* child : node->getChildren()) {
    std::string text = firstLabelText(child);
    if (!text.empty()) return text;
  }
  return "";
}

// The first matching type decides. Inputs and keys are always reported as enabled, as the flag is
// only looked up for buttons and menu items.
const char* ScriptedRunReport::kindOf(engine::Node* node, bool& enabled) {
  enabled = true;
  if (auto* button = dynamic_cast<PEButton*>(node)) {
    enabled = button->isEnabled();
    return "button";
  }
  if (auto* item = dynamic_cast<engine::MenuItem*>(node)) {
    // A disabled menu takes no taps whatever its items say.
    const auto* menu = dynamic_cast<engine::Menu*>(item->getParent());
    enabled = item->isEnabled() && (menu == nullptr || menu->isEnabled());
    return "item";
  }
  if (dynamic_cast<PEInputBox*>(node) != nullptr) return "input";
  if (dynamic_cast<PEKeyboardButton*>(node) != nullptr) return "key";
  return nullptr;
}

std::string ScriptedRunReport::describeRunningScene() {
  engine::Director* director = engine::Director::getInstance();
  PEBaseScene* screen = PEBaseScene::getRunningBaseScene();
  std::ostringstream out;
  // With no base scene running the name is "(none)", but the nodes of whatever engine scene runs
  // are still listed below.
  out << "scene " << (screen != nullptr ? screen->getClassName() : std::string("(none)")) << '\n';
  // Which project an editor shows cannot be told from its buttons.
  if (const auto* editor = dynamic_cast<const ProgrammingScene*>(screen);
      editor != nullptr && editor->project) {
    out << "project " << editor->project->id << '\n';
  }
  engine::Scene* scene = director->getRunningScene();
  if (scene != nullptr && director->getOpenGLView() != nullptr)
    describe(scene, director->getOpenGLView(), out);
  return out.str();
}

// Returns true when at least one report was installed. Call it once, after the director has its
// dispatcher: each call adds listeners of its own. A variable that is set but empty counts as not
// set.
bool ScriptedRunReport::installFromEnvironment() {
  engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  const char* frames = std::getenv("HALCY_FRAME_REPORT");
  if (frames != nullptr && *frames != '\0') {
    dispatcher->addCustomEventListener(
        "director_after_draw",
        [path = std::string(frames), last = Clock::time_point(), batches = uint32_t{0},
         vertices = uint32_t{0}](engine::EventCustom*) mutable {
          const engine::Director* director = engine::Director::getInstance();
          // The draw counts are those of the last frame drawn: a frame not
          // drawn has drawn nothing.
          if (const engine::Renderer* renderer = director->getRenderer(); renderer->getDrawnBatches() != 0) {
            batches = renderer->getDrawnBatches();
            vertices = renderer->getDrawnVertices();
          }
          const Clock::time_point now = Clock::now();
          // Measured from write to write: with events at 0, 100, 200 and 300 ms after a write, the
          // next one happens at 300. Counts taken in between are kept in the captures and go out
          // with that write.
          if (now - last < kFrameReportInterval) return;
          last = now;
          // Renamed into place but not flushed to the disk: four flushes a
          // second would cost more than the frames at rest.
          platform::replaceFileUnflushed(path, "frames " + std::to_string(director->getTotalFrames()) + " " +
                                                   std::to_string(director->getDrawnFrames()) + " " +
                                                   std::to_string(director->getVisitedFrames()) + " " +
                                                   std::to_string(batches) + " " + std::to_string(vertices) + "\n");
        });
  }
  const char* variable = std::getenv("HALCY_SCENE_REPORT");
  // Without a scene report the answer depends on whether the frame report was installed above.
  if (variable == nullptr || *variable == '\0') return frames != nullptr && *frames != '\0';
  const std::string path = variable;
  dispatcher->addCustomEventListener(
      "director_after_draw", [path, last = std::string(), drawn = uint32_t{0}](engine::EventCustom*) mutable {
        // A frame that was not drawn changed nothing on the screen, so
        // nothing the report tells either.
        const uint32_t nowDrawn = engine::Director::getInstance()->getDrawnFrames();
        // The second condition lets the first report through even while the drawn count still
        // equals its starting value of 0.
        if (nowDrawn == drawn && !last.empty()) return;
        drawn = nowDrawn;
        std::string report = describeRunningScene();
        // Compared without the frame number, which changes all the time and would make each report
        // look new.
        if (report == last) return;
        // The frame it was written in: a driver that sees the frame report
        // pass it by some frames knows that nothing moved since.
        const std::string frame =
            "frame " + std::to_string(engine::Director::getInstance()->getTotalFrames()) + "\n";
        // The text is remembered only once it is on file, so after a failed write the next drawn
        // frame tries again.
        if (platform::writeFileAtomically(path, frame + report)) last = std::move(report);
      });
  return true;
}
