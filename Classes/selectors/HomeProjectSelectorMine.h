// The child's own works. Mode 0 is the own-works tab: only the child's own
// projects, a control band (sort, title search, pages), two large tiles then
// a grid of small ones, each with its share button, view and like counts, a
// lock mark and its menu and remix-tree buttons; after a load that may ask
// the server, the server's view of the shared works is merged in. Mode 1 is
// the picker of the New work dialog: only the templates available now, plain
// tiles, and a tap copies the template into the own works and opens the copy.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "selectors/HomeProjectSelectorBanded.h"

class HomeProjectSelectorMine : public HomeProjectSelectorBanded {
 public:
  static constexpr const char* kSelectorName = "projects";
  static constexpr int kOwnWorksMode = 0;
  static constexpr int kTemplateMode = 1;
  // The blank template: the picker always offers it when it would show
  // fewer than three templates, and its copy takes the default name.
  static constexpr int kBlankTemplateId = 10000300;
  static constexpr size_t kFewTemplates = 3;
  // The lesson on the sharing rules; its stars tell whether it was passed.
  static constexpr int kRulesLessonId = 10000002;
  static constexpr int kFindOriginalTag = 1313;
  // Tile sizes before the share strip is added.
  static constexpr float kLargeWidth = 260.0f;
  static constexpr float kLargeHeight = 234.0f;
  static constexpr float kSmallSide = 170.0f;
  // A tile wider than this is a large one.
  static constexpr float kLargeAbove = 200.0f;

  // Added to the parent layer, autoreleased; null when init fails.
  static HomeProjectSelectorMine* create(engine::Layer* rootLayer, engine::Layer* parentLayer, int mode,
                                         const engine::Size& size);

  HomeProjectSelectorMine(engine::Layer* rootLayer, engine::Layer* parentLayer, int mode);
  ~HomeProjectSelectorMine() override;

  bool init(const engine::Size& size) override;
  using HomeProjectSelector::init;

  void layoutItem(PEButton* tile, int index) override;
  void saveScrollOffset() override;
  void onLoadedSelectors() override;
  void addProjects(const std::vector<PEProjectRef*>& projects) override;
  // The page of the loaded list the mode shows, by the current list state's
  // search, sort and page (which it updates); the own works' shared projects
  // are added to `tracked`, each retained once.
  static std::vector<PEProjectRef*> selectPage(const std::vector<PEProjectRef*>& projects, int mode,
                                               PEProjectManager* manager, int perPage,
                                               std::map<int, PEProjectRef*>& tracked);
  bool isProjectVisible(PEProjectRef* project) override;
  engine::Node* createProjectNode(PEProjectRef* project) override;
  engine::Node* createProjectNode(PEProjectRef* project, const engine::Size& size);
  // The share strip of a tile of that width.
  engine::Node* createProjectMenu(PEProjectRef* project, float width);
  void openProject(PEProjectRef* project) override;
  // The remix-tree menu of a copy of a server work.
  void onButtonTappedTree(PEProjectRef* project);

  // Whether the share dialog may open; each refusal is explained in a dialog.
  bool checkShareable(PEProjectRef* project);
  // Whether the share button is usable.
  bool canShareProject(PEProjectRef* project);

  int getMode() const { return mode; }
  const std::map<int, PEProjectRef*>& getTrackedProjects() const { return trackedProjects; }

 protected:
  // The share button passed its checks: the share dialog opens.
  virtual void onShareableChecked(PEProjectRef* project);
  // The share button of a shared work: the unshare dialog opens.
  virtual void onUnshareRequested(PEProjectRef* project);
  // The sharing rules must be learnt first: the rules question opens.
  virtual void onRulesLessonNeeded(const std::string& title, const std::string& message,
                                   const std::string& selectorName);
  // The shared-works scene showing only the original work, in place of the
  // running scene.
  void showOriginalWork(int originalProjectId);

  int mode = kOwnWorksMode;
  std::map<int, PEProjectRef*> trackedProjects;

 private:
  void releaseTrackedProjects();
  void fetchStatus();
  void mergeStatus(const std::string& body, int64_t startedMillis);
  // A refusal of the share checks.
  void refuseShare(const std::string& message);
  void addCounts(engine::Node* node, PEProjectRef* project, float bottom);
  void addButtons(engine::Node* node, PEProjectRef* project, float bottom);
};
