// The application's scene report (HALCY_SCENE_REPORT) as a driver outside the
// process reads it: the running screen, the project a programming scene
// shows, and the buttons, menu items, input boxes and keys with their window
// rectangles.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace halcytest {

struct ReportedNode {
  std::string kind;
  int left = 0, top = 0, width = 0, height = 0;
  bool enabled = true;
  std::string text;
  int centreX() const { return left + width / 2; }
  int centreY() const { return top + height / 2; }
};

struct Report {
  // The frames the application had run when it wrote the report; -1 when
  // the report does not say.
  long frame = -1;
  std::string scene;
  // The project a programming scene shows; 0 elsewhere.
  int project = 0;
  std::vector<ReportedNode> nodes;

  const ReportedNode* find(const std::string& kind, const std::string& text) const {
    for (const ReportedNode& node : nodes) {
      if (node.kind == kind && node.text == text) return &node;
    }
    return nullptr;
  }
};

inline Report readReport(const std::string& path) {
  Report report;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind("frame ", 0) == 0) {
      report.frame = std::atol(line.c_str() + 6);
    } else if (line.rfind("scene ", 0) == 0) {
      report.scene = line.substr(6);
    } else if (line.rfind("project ", 0) == 0) {
      report.project = std::atoi(line.c_str() + 8);
    } else if (line.rfind("node ", 0) == 0) {
      std::istringstream fields(line.substr(5));
      ReportedNode node;
      int enabled = 1;
      fields >> node.kind >> node.left >> node.top >> node.width >> node.height >> enabled;
      node.enabled = enabled != 0;
      std::getline(fields, node.text);
      if (!node.text.empty() && node.text.front() == ' ') node.text.erase(0, 1);
      report.nodes.push_back(node);
    }
  }
  return report;
}

}  // namespace halcytest
