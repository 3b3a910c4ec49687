// The page of the legal documents (terms of service, privacy policy), read
// from the bundle's "text/" documents into a scrolling column inside one large
// box.
//
// Before the consent is on record the page asks for it: a language button and
// an introduction above the documents, an adult checkbox, a closing
// instruction and "Disagree" and "Agree" below them, both dimmed until the box
// is ticked. "Agree" records the consent and shows the title screen;
// "Disagree" quits. Once the consent is on record the page only shows the
// documents, with a "Close" button and the box's close button (and Escape),
// all of which pop the page. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "ui/PEBaseScene.h"
#include "ui/PEScrollingLayerDelegate.h"

namespace engine {
class EventListenerKeyboard;
class Ref;
class Scene;
class Sprite;
}  // namespace engine
class PEButton;
class PEDialogBox;
class PEMenu;
class PEScrollingLayer;

class AgreementScene : public PEBaseScene, public PEScrollingLayerDelegate {
 public:
  // The menu items' tags.
  static constexpr int kCloseTag = 1211;
  static constexpr int kAgreeTag = 1322;
  static constexpr int kDisagreeTag = 1323;
  // The scroll arrows, children of the page itself: only the one at the
  // bottom edge (more below) and the one at the top edge (more above) show.
  static constexpr int kFirstArrowTag = 1129;
  static constexpr int kArrowDownTag = 1130;
  static constexpr int kArrowUpTag = 1132;

  // The documents are names of "text/" files without their language and
  // extension, shown one after the other. Null only when no engine scene can
  // be made; a page that cannot be built leaves the scene empty.
  static engine::Scene* createScene(const std::string& title, const std::vector<std::string>& documents);

  // False only when the base scene cannot be made. Missing, empty or
  // malformed documents add nothing.
  bool init(const std::string& title, const std::vector<std::string>& documents);
  ~AgreementScene() override;

  std::string getClassName() override { return "AgreementScene"; }
  // Builds the page again, in the language now chosen, with the box unticked.
  void reload() override;
  // The box fills the window less 30 points again and the column shows its top.
  void relayout() override;
  engine::Color4B getRootColor() override { return {237, 232, 219, 255}; }
  void onScrolled(PEScrollingLayer* /*layer*/) override { updateNavigator(); }

  // The menu's callback: Close, Agree or Disagree by the item's tag.
  void onMenuItem(engine::Ref* sender);
  void initNavigator();
  // Shows an arrow at an edge of the page where the column goes on beyond it.
  void updateNavigator();

  // What tests and the scripted run read of the page.
  bool isConsentMode() const { return consentMode_; }
  bool isAdultConfirmed() const { return adultConfirmed; }
  PEScrollingLayer* getScrollingLayer() const { return scrollingLayer; }
  PEMenu* getMenu() const { return menu_; }
  PEButton* getCheckboxButton() const { return checkboxButton_; }
  engine::Sprite* getCheckboxIcon() const { return checkboxIcon_; }
  PEButton* getPageLanguageButton() const { return pageLanguageButton_; }

 private:
  void addLanguageButton(float width);
  void addCheckboxRow(float width, float& y);
  void toggleAdultConfirmed();

  PEScrollingLayer* scrollingLayer = nullptr;
  std::string title;
  std::vector<std::string> documents;
  engine::EventListenerKeyboard* keyboardListener = nullptr;
  bool adultConfirmed = false;

  bool consentMode_ = false;
  PEMenu* menu_ = nullptr;
  PEButton* checkboxButton_ = nullptr;
  engine::Sprite* checkboxIcon_ = nullptr;
  PEButton* pageLanguageButton_ = nullptr;
  // The box stays the page's dialog after it is dismissed, until the page
  // goes; this reference keeps it valid that long.
  PEDialogBox* heldBox_ = nullptr;
};
