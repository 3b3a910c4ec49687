// The works other children shared on the server: the shared-works tab's
// "works" list with a search by title and by nickname, the "featured" list
// with a Shuffle button, and the "favorites" list; all with page buttons and
// a tile showing the author, the view and like counts, a medal and a button
// to find the original of a remix. A work is downloaded and its view counted
// before it opens, and downloaded and its remix counted before it is copied.
// The page and the search live in the project service's current list state,
// not in the list.
#pragma once

#include <string>
#include <vector>

#include "selectors/HomeProjectSelector.h"

class HomeProjectSelectorShared : public HomeProjectSelector {
 public:
  // The list state a search pushes, which the shared-works scene's back
  // button pops again.
  static constexpr int kSearchMode = 4;
  static constexpr int kFindOriginalTag = 1313;
  static constexpr int kAuthorWorksTag = 1314;
  static constexpr float kTileWidth = 170.0f;
  static constexpr float kTileHeight = 190.0f;
  // The band of page buttons, search boxes and Shuffle above the grid.
  static constexpr float kBandHeight = 50.0f;

  // What a search of all shared works looks for.
  struct Search {
    std::string title;
    std::string nickname;
    std::string reportToken;
    std::vector<int> projectIds;
  };
  // Added to the parent layer, autoreleased; null when init fails.
  static HomeProjectSelectorShared* create(engine::Layer* rootLayer, engine::Layer* parentLayer,
                                           const engine::Size& size, const std::vector<std::string>& selectorNames);
  ~HomeProjectSelectorShared() override;

  bool init(const engine::Size& size, const std::vector<std::string>& selectorNames);
  void initPaginator(float offset);
  void initSearchButton(float offset);
  void initShuffleButton(float offset);

  // Switches to a search of all shared works, over a pushed copy of the
  // list state, and loads it.
  void searchWorks(const std::string& title, const std::string& nickname, const std::string& reportToken,
                   const std::vector<int>& projectIds);
  // The home scenes know it by this name.
  void search(const std::string& title, const std::string& nickname, const std::string& reportToken,
              const std::vector<int>& projectIds) {
    searchWorks(title, nickname, reportToken, projectIds);
  }

  void onButtonTappedTree(PEProjectRef* project);
  void onTreeMenu(PEProjectRef* project, int tag);

  void resize(const engine::Size& size) override;
  float getItemOffset() override { return 100; }
  void onLoadedSelectors() override;
  engine::Node* createProjectNode(PEProjectRef* project) override;
  bool onProjectMenu(PEProjectRef* project, int tag) override;
  void openProject(PEProjectRef* project) override;
  void copyProject(PEProjectRef* project, const std::string& name) override;

  PEButton* getPrevPageButton() const { return prevPageButton; }
  PEButton* getNextPageButton() const { return nextPageButton; }
  PEButton* getShuffleButton() const { return shuffleButton; }
  PEInputBox* getTitleSearchBox() const { return titleSearchBox; }
  PEInputBox* getNicknameSearchBox() const { return nicknameSearchBox; }

 protected:
  using HomeProjectSelector::HomeProjectSelector;

 private:
  PEInputBox* createSearchBox(const engine::Size& size, const std::string& placeholder);
  // A search box's keyboard went: its keyword is set and the list loads.
  void searchFromBox(PEInputBox* box, void (PEProjectManager::*setKeyword)(const std::string&));
  // A new page or a new search: the list starts at its top and asks the
  // server.
  void loadFromTop();
  // The search in place on "works", else the shared-works scene opened on it
  // in place of the running scene.
  void showSearch(const Search& search);
  // The error shown when a work could not be downloaded: "Could not save:"
  // and why under the title when its files could not be written, else the
  // server's error.
  void showDownloadError(const std::string& title, PEProjectManager::Result result);

  PEButton* prevPageButton = nullptr;
  PEButton* nextPageButton = nullptr;
  PEButton* shuffleButton = nullptr;
  PEInputBox* titleSearchBox = nullptr;
  PEInputBox* nicknameSearchBox = nullptr;
};
