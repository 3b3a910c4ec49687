// Stand-in for the project lists of the tab scenes and the home dialogs,
// until the project selectors are built: a home grid that shows the project
// service's list of its selector as item buttons (the project's name on a
// card, no paging, opening or per-project menus). It keeps the list's life
// rules that its hosts rely on: reload (quiet or with the "Loading" dialog),
// the one cancel that ends pending requests with Result 1, the stored scroll
// offset and the one-shot loaded callback. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "home/HomeSelector.h"

class HomeProjectSelector : public HomeSelector {
 public:
  using LoadedCallback = std::function<void(const std::vector<PEButton*>&)>;
  // The size of one card.
  static constexpr float kCardWidth = 170.0f;
  static constexpr float kCardHeight = 150.0f;

  // Added to the parent layer, autoreleased; null when init fails.
  static HomeProjectSelector* create(engine::Layer* rootLayer, engine::Layer* parentLayer,
                                     const engine::Size& size, const std::vector<std::string>& selectorNames);

  HomeProjectSelector(engine::Layer* rootLayer, engine::Layer* parentLayer,
                      std::vector<std::string> selectorNames);
  ~HomeProjectSelector() override;

  // Loads the list again. Not quiet: shows "Loading" first and forgets the
  // stored scroll offset, and does nothing while a loading dialog shows.
  // Refused ("busy") while closing or still loading.
  void reload(bool quiet);
  // Once only: the list closes (later reloads are refused) and an open
  // request ends with Result 1.
  void cancelPending();
  // Keeps the scroll offset for the current user and selector.
  void saveScrollOffset();

  // Runs once, after the list has been filled, then is cleared.
  LoadedCallback onLoaded;

  const std::string& getSelectorName() const { return selectorNames_.front(); }
  bool isLoading() const { return loading_; }
  bool isClosing() const { return closing_; }
  // How many loads have been started.
  int getLoadCount() const { return loadCount_; }

 private:
  void fill(const std::vector<std::string>& names);
  void finishLoading();
  PEButton* createCard(const std::string& name);

  std::vector<std::string> selectorNames_;
  bool loading_ = false;
  bool closing_ = false;
  int loadCount_ = 0;
};
