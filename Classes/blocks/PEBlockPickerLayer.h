// The palette from which children take blocks: a column of category tabs beside
// a scrolling column of the current character's ready-made blocks.
//
// The program editor keeps two: the first one for every user, from which blocks
// are dragged onto the canvas (the editor is the touch delegate of its block
// column), and, for teachers and developers, a second one with OK and trash
// buttons in which the blocks the first palette offers are chosen, reordered by
// dragging them sideways and removed by dropping them outside. With 20 blocks
// or fewer every block is shown in one list; with more, only the blocks of the
// selected category are shown and the tabs appear. Main thread only.
#pragma once

#include <picojson.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/2d/Layer.h"
#include "ui/PEScrollingLayerDelegate.h"

class PEBlock;
class PEButton;
class PECharacter;
class PEScrollingLayer;
namespace engine {
class LayerColor;
class Sprite;
class Touch;
}  // namespace engine

class PEBlockPickerLayer : public engine::Layer, public PEScrollingLayerDelegate {
 public:
  // The tag of every tab button and of the selection marker of the tab column.
  static constexpr int kTabTag = 1122;
  static constexpr int kTabMarkerTag = 999;
  // Width of the tab column.
  static constexpr float kTabBarWidth = 92.0f;
  // More blocks than this and the palette shows one category at a time.
  static constexpr size_t kOneColumnLimit = 20;

  // Autoreleased; editButtons makes the second palette (OK and trash buttons).
  static PEBlockPickerLayer* create(engine::Layer* rootLayer, const engine::Size& size, bool pullTab,
                                    bool editButtons);
  ~PEBlockPickerLayer() override;

  bool init(engine::Layer* rootLayer, const engine::Size& size, bool pullTab, bool editButtons);

  // Loads the definitions of the character, or copies of them; null empties the palette.
  void setCharacter(PECharacter* character, bool copy);
  // The block names the program editor offers; members that are not texts are skipped.
  void setBlockNames(const picojson::value& names);
  const std::vector<std::string>& getBlockNames() const { return blockNames; }
  // Chooses the blocks to show and lays them out.
  void refresh(bool keepScroll);
  void show();
  void hide();
  void setHeight(float height);
  // Shows only the leftmost width points, while the editor slides the palette.
  void setRevealWidth(float width);
  bool containsTouch(engine::Touch* touch) const;
  void setDeleteOverlayVisible(bool visible);
  void makeRoomAt(PEBlock* block, engine::Touch* touch);
  // Adds the definition of that name to the chosen list where the touch is;
  // false when there is none or it is already chosen.
  bool insertChosenBlock(const std::string& name, engine::Touch* touch);
  void reset();
  void reorder(float duration, PEBlock* dragged, engine::Touch* touch, float gap);
  // The definition of that name, else the one of "@" + name (which then answers
  // to the given name), else null.
  PEBlock* findBlock(const std::string& name);

  void onResized(PEScrollingLayer* layer) override;
  bool onTouchBegan(PEScrollingLayer* layer, engine::Touch* touch) override;
  bool onTouchMoved(PEScrollingLayer* layer, engine::Touch* touch) override;
  bool onTouchEnded(PEScrollingLayer* layer, engine::Touch* touch) override;

  // Read by the program editor and by tests.
  std::function<void(int)> groupCallback;
  std::function<void()> doneCallback;
  std::vector<PEBlock*> chosenList;
  PEScrollingLayer* blocksArea = nullptr;
  PEScrollingLayer* tabBar = nullptr;
  int32_t mode = 0;
  int32_t currentCategory = 1;

  PEButton* getOkButton() const { return okButton; }
  PEButton* getTrashButton() const { return trashButton; }
  PEButton* getTabButton(int category) const;
  const std::set<PEBlock*>& getShownSet() const { return shownSet; }
  const std::vector<PEBlock*>& getShownList() const { return shownList; }
  bool isModified() const { return modified; }
  bool isReordering() const { return reordering; }
  PEBlock* getDraggedBlock() const { return draggedBlock; }
  engine::LayerColor* getDeleteOverlay() const { return deleteOverlay; }
  float getWidth() const { return width; }

 protected:
  PEBlockPickerLayer() = default;

 private:
  bool usesTabs() const { return shownSet.size() > kOneColumnLimit; }
  void clearBlocks();
  void chooseBlocks(std::map<int, PEBlock*>& chosen);
  void layoutBlocks(const std::map<int, PEBlock*>& chosen, bool keepScroll);
  PEButton* ensureTab(int category);
  void setTabContent(PEButton* button, int category);
  void onTabTapped(PEButton* button);
  void layoutTabs();
  void layoutColumns();
  void fitBlocks();
  void commitOrder();
  void removeChosenBlock(const std::string& name);
  void markModified();
  engine::Vec2 paletteLocation(engine::Touch* touch) const;

  engine::Layer* rootLayer = nullptr;
  std::array<PEButton*, 12> tabButtons{};
  engine::Node* background = nullptr;
  float width = 200.0f;
  PEButton* okButton = nullptr;
  PEButton* trashButton = nullptr;
  std::set<PEBlock*> blocks;
  std::set<PEBlock*> shownSet;
  std::vector<PEBlock*> shownList;
  std::map<std::string, PEBlock*> blocksByName;
  std::vector<std::string> blockNames;
  bool soundAllowed = false;
  bool poseAllowed = false;
  bool reordering = false;
  bool modified = false;
  PEBlock* pressedBlock = nullptr;
  PEBlock* draggedBlock = nullptr;
  engine::Vec2 touchStart;
  engine::Vec2 lastDragLocation;
  int32_t topDepth = 0;
  bool deleteOverlayVisible = false;
  engine::LayerColor* deleteOverlay = nullptr;
  engine::Sprite* deleteIcon = nullptr;
};
