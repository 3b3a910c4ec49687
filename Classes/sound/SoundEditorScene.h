// The screen on which the user edits the sounds of one character: a tab per
// sound, in the character's order, each showing the sound's kind icon, the
// selected one hosting a sound editor; "+" adds a sound, back leaves (asking
// first when the current sound has unsaved changes), the hint button plays
// help images. The program editor pushes it and it pops itself.
#pragma once

#include <string>
#include <vector>

#include "ui/PEBaseScene.h"

class PECharacter;
class PESoundTabItem;
class PETabItem;
class PETabLayer;
class SoundEditorLayer;
namespace engine {
class EventListenerTouchOneByOne;
class Scene;
}  // namespace engine

class SoundEditorScene : public PEBaseScene {
 public:
  static constexpr int kYesTag = 1322;
  static constexpr int kNoTag = 1323;

  // A new engine scene holding a new sound editor scene; null when it cannot be built.
  static engine::Scene* createScene(PECharacter* character, const std::string& soundFolderPrefix);
  // The screen's layer alone, initialised and autoreleased; null on failure.
  static SoundEditorScene* create(PECharacter* character, const std::string& soundFolderPrefix);
  // The tabs are smaller on a low window.
  static float tabSizeFor(float frameHeight);
  // The help images the hint button plays, in the language's version.
  static std::vector<std::string> helpImages(bool japanese);

  ~SoundEditorScene() override;

  void update(float delta) override;
  bool init() override;
  std::string getClassName() override { return "SoundEditorScene"; }
  void reload() override;
  void relayout() override;

  using PEBaseScene::initBackButton;
  void initBackButton(PETabLayer* tabs);
  void initMovieButton();

  PETabLayer* getTabLayer() const { return tabLayer_; }
  engine::Node* getHeader() const { return header_; }
  PECharacter* getCharacter() const { return character_; }
  // The editor of the selected tab, or null.
  SoundEditorLayer* getCurrentEditor() const;

  // The tab bar's actions, run by its buttons and by the back key.
  PETabItem* addSound();
  bool selectSound(PETabItem* item);
  void reorderSounds(const std::vector<PETabItem*>& items);
  void deleteSound(PESoundTabItem* item);
  void back();

 protected:
  SoundEditorScene(PECharacter* character, const std::string& soundFolderPrefix);

 private:
  PESoundTabItem* makeTab(class PESound* sound);
  void placeHeader();

  PECharacter* character_;
  std::string soundFolderPrefix_;
  engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
  engine::Node* header_ = nullptr;
  PETabLayer* tabLayer_ = nullptr;
  float tabSize_ = 80;
};
