// The grid of the users the current user has blocked: one tile per user with
// the nickname and a delete button that lifts the block after a confirmation.
#pragma once

#include <string>

#include "home/HomeSelector.h"

class SettingSelectorBlockedUsers : public HomeSelector {
 public:
  // The items of the confirmation menu.
  static constexpr int kYesTag = 1322;
  static constexpr int kNoTag = 1323;
  // The tag of a tile's delete button inside the tile.
  static constexpr int kDeleteButtonTag = 1324;

  // Joins the parent layer; null when it cannot be built.
  static SettingSelectorBlockedUsers* create(engine::Layer* rootLayer, engine::Layer* parentLayer,
                                             const engine::Size& size);

  bool init(const engine::Size& size) override;
  using HomeSelector::init;

  PEButton* createItem(const engine::Size& itemSize, const std::string& username,
                       const std::string& nickname);
  PEButton* createDeleteButton(const engine::Size& size, const std::string& username,
                               const std::string& nickname);

 protected:
  using HomeSelector::HomeSelector;
};
