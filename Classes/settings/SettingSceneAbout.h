// The help scene that shows one of the bundle's documents.
//
// Stand-in: a plain scene named after the document file it would show; the
// settings code replaces it with the scene that lays the document out with
// its links.
#pragma once

#include <string>

namespace engine {
class Scene;
}  // namespace engine

class SettingSceneAbout {
 public:
  // The document is a file of "text/" without its language and extension.
  // Autoreleased.
  static engine::Scene* createScene(const std::string& title, const std::string& document, bool flag);
};
