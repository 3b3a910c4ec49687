// The content and shared works lists beside the own works: a catalogue with
// content lists that count stars and the three shared works lists, and list
// files written with any members, as the project service reads them.
#pragma once

#include <string>
#include <vector>

#include "app/selectors/SelectorFixture.h"

namespace uitest {

class SelectorListsTest : public SelectorTest {
 protected:
  // One content list of the catalogue, with its day count and stars.
  static std::string contentList(const std::string& name, const std::string& type, int days, int stars,
                                 const std::string& color = "blue") {
    return R"({"name":")" + name + R"(","type":")" + type + R"(","title":{"en":"Title )" + name +
           R"(","ja":"タイトル )" + name + R"("},"color":")" + color + R"(","days":)" + std::to_string(days) +
           R"(,"stars":)" + std::to_string(stars) + R"(,"lesson":0,"unzip":[]})";
  }
  // The own works, the assignments, the lists given and the shared works
  // lists.
  void useCatalogue(const std::vector<std::string>& lists) {
    std::string more;
    for (const std::string& list : lists) more += list + ",";
    more += halcytest::catalogueList("works", "SHARED") + "," + halcytest::catalogueList("featured", "SHARED") +
            "," + halcytest::catalogueList("favorites", "SHARED");
    startCatalogue(more);
    manager->refreshSelectorInfos();
  }

  // The list file of the selector with the entries (JSON objects) and the
  // further top-level members (JSON text, may be empty); a folder for every
  // id.
  static void writeList(const std::string& selector, const std::vector<std::string>& entries,
                        const std::string& members = "") {
    AppDelegate* app = AppDelegate::getInstance();
    std::string all;
    for (const std::string& entry : entries) {
      all += (all.empty() ? "" : ",") + entry;
      const size_t at = entry.find(R"("id":")");
      if (at != std::string::npos) {
        const int id = std::stoi(entry.substr(at + 6));
        platform::createDirectories(app->getProjectFolder(id, selector));
      }
    }
    const std::string path = app->getSelectorJsonPath(selector);
    platform::createDirectories(path.substr(0, path.rfind('/')));
    platform::writeFile(path, R"({"projects":[)" + all + "]" + (members.empty() ? "" : "," + members) + "}");
  }
  // A list entry of the id and English name with further members.
  static std::string entry(int id, const std::string& name, const std::string& more = "") {
    return R"({"id":")" + std::to_string(id) + R"(","name":{"en":")" + name + R"("})" +
           (more.empty() ? "" : "," + more) + "}";
  }
  // A project file in the project's folder, so that it can be copied and
  // opened.
  static void writeProjectFile(int id, const std::string& selector) {
    AppDelegate* app = AppDelegate::getInstance();
    const std::string folder = app->getProjectFolder(id, selector);
    platform::createDirectories(folder);
    platform::writeFile(app->getProjectJsonPath(folder), R"({"attributes":{"name":"x"}})");
  }

  // A list of the class on the test screen, in the area below its buttons.
  template <class List>
  List* placed(HomeProjectSelector* made) {
    auto* list = dynamic_cast<List*>(made);
    EXPECT_NE(list, nullptr);
    if (list != nullptr) list->setPosition(20, 10);
    return list;
  }
};

}  // namespace uitest
