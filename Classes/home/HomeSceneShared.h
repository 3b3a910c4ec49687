// The shared-works tab: the works other children shared in the user's space,
// optionally opened on a search, with tool buttons to the liked and the
// featured lists. It exists only while the user may use sharing; otherwise
// asking for it gives the home menu. Its back button walks back through the
// project service's stack of list states, so a search or a list opened from
// here is undone before the child returns to the home menu.
#pragma once

#include <string>
#include <vector>

#include "home/HomeTabProjectScene.h"

class PEButton;

class HomeSceneShared : public HomeTabProjectScene {
 public:
  // The tool buttons' right insets from the content's right edge.
  static constexpr float kLikesInset = 58.0f;
  static constexpr float kFeaturedInset = 156.0f;
  // The list states the tool buttons push before they open their list.
  static constexpr int kFeaturedMode = 1;
  static constexpr int kLikesMode = 2;

  // The home menu instead when the current user may not share. A search
  // (any text or id given) starts the list on it; otherwise the list loads,
  // without "Loading" when quiet.
  static engine::Scene* createScene(bool quiet, const std::string& title, const std::string& nickname,
                                    const std::string& reportToken, const std::vector<int>& projectIds);
  // The plain works list, as the home menu opens it.
  static engine::Scene* createScene() { return createScene(false, "", "", "", {}); }

  bool init(bool quiet, const std::string& title, const std::string& nickname, const std::string& reportToken,
            const std::vector<int>& projectIds);
  using HomeTabScene::init;
  void update(float delta) override;
  std::string getClassName() override { return "HomeSceneShared"; }
  void reload() override;
  void onParentalControlChanged() override;
  bool initStatus() override;
  void initFeaturedButtons();

  // Back or Escape: the list state below the current one is shown, here or
  // in the liked or featured scene; with none left, the home menu.
  void goBack();

  // Whether the current user may open the shared scenes (parental control
  // first, else the user's own setting).
  static bool isSharingAllowed();
  // The status area both shared scenes show: the user's name, and the
  // nickname information of the sign-in beside the back icon.
  static bool initSharedStatus(PEBaseScene* scene);

  PEButton* getLikesButton() const { return likesButton; }
  PEButton* getFeaturedButton() const { return featuredButton; }

 private:
  // Ends the list's requests, pushes the list state and opens the list.
  void openList(int mode, const std::string& selectorName);

  PEButton* likesButton = nullptr;
  PEButton* featuredButton = nullptr;
};
