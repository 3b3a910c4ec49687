// The pose editor: a tab bar with one tab per pose of a character (or of the
// stage backdrop) along the top, and the selected pose open below it in its
// editing layer. The scene adds, selects, reorders and deletes poses, keeping
// the character's pose list in the order of the tabs; leaving a pose with
// unsaved changes saves it first, leaving the scene with unsaved changes asks.
// It works on the character the program editor hands it. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "ui/PEBaseScene.h"

class CharacterEditorLayer;
class PECharacter;
class PEPoseImage;
class PEPoseTabItem;
class PETabItem;
class PETabLayer;
namespace engine {
class EventListenerTouchOneByOne;
class Node;
class Scene;
}  // namespace engine

class CharacterEditorScene : public PEBaseScene {
 public:
  // The corner's icon of the first pose.
  static constexpr int kCornerIconTag = 1000;
  // The items of the question before leaving with unsaved changes.
  static constexpr int kYesTag = 1322;
  static constexpr int kNoTag = 1323;

  // A scene holding the built pose editor, or null when it cannot be built.
  static engine::Scene* createScene(PECharacter* character, const std::string& poseDirectory, bool canAddPoses);
  // The pose editor alone; null when it cannot be built. Autoreleased.
  static CharacterEditorScene* create(PECharacter* character, const std::string& poseDirectory,
                                      bool canAddPoses);
  // The help pictures of the hint button, in the order shown.
  static std::vector<std::string> helpImages(bool japanese);

  ~CharacterEditorScene() override;

  bool init(bool canAddPoses);
  void initBackButton(PETabLayer* tabs);
  void initMovieButton();

  void update(float delta) override;
  std::string getClassName() override { return "CharacterEditorScene"; }
  void reload() override;
  void relayout() override;

  PETabLayer* getTabLayer() const { return tabLayer; }
  engine::Node* getCornerNode() const { return cornerNode; }
  // The editing layer of the selected pose, or null.
  CharacterEditorLayer* getEditingLayer() const;
  PECharacter* getCharacter() const { return character; }

 protected:
  CharacterEditorScene(PECharacter* character, std::string poseDirectory);

 private:
  PETabItem* addPose();
  bool selectPose(PETabItem* item);
  void reorderPoses(const std::vector<PETabItem*>& tabs);
  void deletePose(PEPoseTabItem* item);
  void goBack();
  void showFirstPoseInCorner();
  PEPoseTabItem* makeTab(PEPoseImage* pose);
  float cornerSide() const;

  PECharacter* character;
  std::string poseDirectory;
  bool canAddPoses = false;
  engine::EventListenerTouchOneByOne* touchListener = nullptr;
  engine::Node* cornerNode = nullptr;
  PETabLayer* tabLayer = nullptr;
  // The layer of a pose just deleted: switching away from it saves nothing.
  CharacterEditorLayer* droppedLayer = nullptr;
};
