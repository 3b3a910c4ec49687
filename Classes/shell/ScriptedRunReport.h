// A hook for scripted runs of the application process: when the environment
// variable HALCY_SCENE_REPORT names a file, every drawn frame that changes
// what it would say rewrites that file (atomically) with the running screen's
// class name and the window rectangle of every visible button, menu item,
// input box and on-screen key, so that a driver outside the process can click
// at them with the window system's synthetic input and knows when a screen
// has changed. Without the variable nothing is installed. Main thread only.
//
// When HALCY_FRAME_REPORT names a file, it is rewritten at most four times a
// second with one line, "frames <frames run> <frames drawn> <frames visited>
// <draw calls> <vertices>", so a driver can tell the frame rate, how many
// frames were drawn, how many had their scene visited and what the last frame
// drawn cost the renderer.
//
// The scene report's lines:
//   frame <frames run before the one that wrote it>
//   scene <class name of the running screen, "(none)" between screens>
//   project <id of the project a programming scene shows>, only there
//   node <kind> <left> <top> <width> <height> <enabled 0|1> <text>
// in window pixels from the window's top-left corner; the text is the node's
// first label, with line breaks as spaces.
#pragma once

#include <string>

namespace engine {
class Node;
}

class ScriptedRunReport {
 public:
  // Installs the reports whose variables are set; true when any is.
  static bool installFromEnvironment();

  // The report of the running scene now.
  static std::string describeRunningScene();

  // How the report reads a node, shared with the tests that drive the
  // application from inside: whether it and every parent are visible; the
  // text of its first label (depth first, line breaks as spaces); and its
  // kind, "button", "item", "input" or "key", or null for a node a person
  // cannot press, with whether it takes taps now.
  static bool shownInHierarchy(const engine::Node* node);
  static std::string firstLabelText(engine::Node* node);
  static const char* kindOf(engine::Node* node, bool& enabled);
};
