// The page that shows one text document of the resources: a full-window box
// with a title and a close button, the document's paragraphs and links
// scrolling inside it. A link opens the browser after a confirmation.
#pragma once

#include <string>

#include "ui/PEBaseScene.h"

namespace engine {
class Scene;
}  // namespace engine
class PEScrollingLayer;

class SettingSceneAbout : public PEBaseScene {
 public:
  // The document is a file of "text/" without its language and extension.
  // Returns the Scene (without the page when the page cannot be built), null
  // only when no Scene can be made. The caller pushes it.
  static engine::Scene* createScene(const std::string& title, const std::string& document, bool logo);

  // Builds the page; false only when the base scene cannot be made. A missing,
  // empty or malformed document still gives a page. Without a document no
  // scroll rectangle is set; with one the rectangle spans exactly the rows, from
  // origin (0, 0) down to their total height, so a page built on this one can
  // place more nodes below and grow it.
  bool init(const std::string& title, const std::string& document, bool logo);

  ~SettingSceneAbout() override;

  std::string getClassName() override { return "SettingSceneAbout"; }
  // The beige of every document page.
  engine::Color4B getRootColor() override { return {237, 232, 219, 255}; }
  void relayout() override;

  PEScrollingLayer* getScrollingLayer() const { return scrollingLayer; }

 protected:
  PEScrollingLayer* scrollingLayer = nullptr;

 private:
  // The page box stays the scene's dialog after it is dismissed, until the scene
  // goes; this reference keeps it valid that long.
  PEDialogBox* heldBox_ = nullptr;
};
