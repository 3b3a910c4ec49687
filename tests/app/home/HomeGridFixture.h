// The grids of courses, quests, samples and school subjects: a catalogue of
// such lists with colours, stars and dependencies, and a project store seeded
// with the stars collected in them. Each seeded project also stands on disk
// (its folder and its list entry), so that the lists open as they would.
#pragma once

#include <string>
#include <vector>

#include "app/home/HomeFixture.h"
#include "engine/2d/MenuItem.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "home/HomeSelector.h"
#include "home/HomeSelectorCard.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectManager.h"
#include "ui/PEButton.h"
#include "ui/PEScrollingLayer.h"

namespace uitest {

// One list of the catalogue as the grids read it.
struct ListRecord {
  std::string name;
  std::string type;
  std::string title;
  std::string color;
  int stars = 0;
  // Required lists and their stars.
  std::vector<std::pair<std::string, int>> dependencies;
  std::string description;
  // A special-content lesson in its archives.
  bool lesson = false;

  std::string json() const {
    std::string text = R"({"name":")" + name + R"(","type":")" + type + R"(","title":{"en":")" + title +
                       R"(","ja":")" + title + R"(-ja"},"description":{"en":")" + description +
                       R"(","ja":")" + description + R"("},"color":")" + color + R"(","stars":")" +
                       std::to_string(stars) + R"(","unzip":[)";
    if (lesson) text += R"({"id":1,"zip":"lesson.zip","collaboration":"1","start_at":0,"end_at":0})";
    text += "]";
    if (!dependencies.empty()) {
      text += R"(,"dependencies":[)";
      for (size_t i = 0; i < dependencies.size(); ++i) {
        text += (i > 0 ? "," : "") + std::string(R"({"name":")") + dependencies[i].first + R"(","stars":")" +
                std::to_string(dependencies[i].second) + R"("})";
      }
      text += "]";
    }
    return text + "}";
  }
};

class HomeGridFixture : public HomeFixture {
 protected:
  // The catalogue: the own works and assignments, then these lists in order.
  static void useLists(const std::vector<ListRecord>& lists) {
    std::string more;
    for (const ListRecord& list : lists) more += (more.empty() ? "" : ",") + list.json();
    startCatalogue(more);
    if (PEProjectManager* projects = AppDelegate::getInstance()->getProjectManager()) {
      projects->refreshSelectorInfos();
    }
  }

  // Projects of the list, one per entry of `stars`, with that many stars each,
  // in the store, in the list file and as folders with their project file.
  // Ids run from `firstId` on.
  static void seedStars(const std::string& selector, const std::vector<int>& stars, int firstId) {
    AppDelegate* app = AppDelegate::getInstance();
    PEProjectDatabase* store = app->getProjectDatabase();
    ASSERT_NE(store, nullptr);
    if (store->findSelectorIdByName(selector) < 1) store->insertSelector(selector);
    const int selectorId = store->findSelectorIdByName(selector);
    std::string entries;
    for (size_t i = 0; i < stars.size(); ++i) {
      const int id = firstId + static_cast<int>(i);
      const std::string name = selector + " " + std::to_string(i + 1);
      PEProjectDatabase::Project project;
      project.id = id;
      project.name = name;
      project.selector_id = selectorId;
      project.star = stars[i];
      ASSERT_TRUE(store->insertProject(project));
      const std::string folder = app->getProjectFolder(id, selector);
      platform::createDirectories(folder);
      platform::writeFile(
          app->getProjectJsonPath(folder),
          R"({"attributes":{"name":")" + name + R"(","star":")" + std::to_string(stars[i]) + R"("}})");
      entries += (entries.empty() ? "" : ",") + std::string(R"({"id":")") + std::to_string(id) +
                 R"(","name":{"en":")" + name + R"("},"star":")" + std::to_string(stars[i]) + R"("})";
    }
    const std::string path = app->getSelectorJsonPath(selector);
    platform::createDirectories(path.substr(0, path.rfind('/')));
    platform::writeFile(path, R"({"projects":[)" + entries + "]}");
  }

  static std::string readText(const std::string& path) {
    return engine::FileUtils::getInstance()->getStringFromFile(path);
  }
  static int collected(const std::string& selector) { return HomeSelectorCard::collectedStars(selector); }

  template <class Tab, class... Args>
  Tab* open(Args... args) {
    director->replaceScene(Tab::createScene(args...));
    frames(3);
    return dynamic_cast<Tab*>(running());
  }

  // The grid's cards in grid order.
  static std::vector<PEButton*> cardsOf(HomeSelector* grid) {
    std::vector<PEButton*> cards;
    for (const auto& entry : grid->getItemsByIndex()) cards.push_back(entry.second);
    return cards;
  }
  // The texts of the labels on a node, in child order.
  static std::vector<std::string> textsOf(engine::Node* node) {
    std::vector<engine::Label*> labels;
    collect(node, labels);
    std::vector<std::string> texts;
    for (engine::Label* label : labels) texts.push_back(label->getString());
    return texts;
  }
  static engine::Label* labelOf(engine::Node* node, const std::string& text) {
    std::vector<engine::Label*> labels;
    collect(node, labels);
    for (engine::Label* label : labels) {
      if (label->getString() == text) return label;
    }
    return nullptr;
  }
  // The sprite of the frame name on the node, or null.
  static engine::Sprite* spriteOf(engine::Node* node, const std::string& frame) {
    std::vector<engine::Sprite*> sprites;
    collect(node, sprites);
    engine::SpriteFrame* wanted = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    if (wanted == nullptr) return nullptr;
    for (engine::Sprite* sprite : sprites) {
      if (sprite->isFrameDisplayed(wanted)) return sprite;
    }
    return nullptr;
  }

  // A right click at the node's centre, through the window.
  void rightClick(const engine::Node* node) {
    const Vec2 at = toWindow(worldCentre(node));
    view->onGLFWMouseMoveCallBack(view->getWindow(), at.x, windowSize().height - at.y);
    view->onGLFWMouseCallBack(view->getWindow(), 1, GLFW_PRESS, 0);
    view->onGLFWMouseCallBack(view->getWindow(), 1, GLFW_RELEASE, 0);
    frame();
  }

  // The labels of the newest open menu, or nothing when none opened since
  // `before` boxes were open.
  static std::vector<std::string> menuEntries(size_t before) {
    if (PEDialogBox::openDialogBoxes.size() <= before) return {};
    std::vector<engine::MenuItem*> items;
    collect(PEDialogBox::openDialogBoxes.back(), items);
    std::vector<std::string> entries;
    for (engine::MenuItem* item : items) {
      const std::vector<std::string> texts = textsOf(item);
      if (!texts.empty()) entries.push_back(texts.front());
    }
    return entries;
  }
  // Taps the entry of the newest menu that carries the tag.
  void chooseEntry(int tag) {
    ASSERT_FALSE(PEDialogBox::openDialogBoxes.empty());
    std::vector<engine::MenuItem*> items;
    collect(PEDialogBox::openDialogBoxes.back(), items);
    for (engine::MenuItem* item : items) {
      if (item->getTag() == tag) {
        tapNode(item);
        return;
      }
    }
    FAIL() << "no entry with tag " << tag;
  }

  // A finger put on the point, moved `dy` points up in `steps` frames and
  // lifted; the tap's action, if any, is then queued.
  void dragAndLift(const Vec2& design, float dy, int steps) {
    began(toWindow(design), 1);
    frame();
    for (int i = 1; i <= steps; ++i) {
      moved(toWindow(design + Vec2(0, dy * static_cast<float>(i) / static_cast<float>(steps))), 1);
      frame();
    }
    ended(toWindow(design + Vec2(0, dy)), 1);
  }
};

}  // namespace uitest
