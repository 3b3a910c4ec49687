// The licences page of the settings: in one box titled "LICENSE", a scrolling
// column with the logo, a header of credits and version details, and then the
// licence text of every component the application is built from, one entry
// per component in byte order of the names. Page Up and Down move the column
// by a box's height and the arrows by 20 points, at once. The box's close
// button, Escape and a tap outside the box pop the page. Main thread only.
//
// The texts run to hundreds of pages, each piece a picture of its own when
// drawn: only the pieces within a page of the view have a label; the others
// keep their place in the column and get one when the column nears them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ui/PEBaseScene.h"

namespace engine {
class EventListenerKeyboard;
class Label;
class Scene;
}  // namespace engine
class PEScrollingLayer;

class LicensesScene : public PEBaseScene {
 public:
  // Entry name to the pieces of its text, in byte order of the names.
  using Table = std::map<std::string, std::vector<std::string>>;

  // Null only when no engine scene can be made; a page that cannot be built
  // leaves the scene empty. The caller pushes it.
  static engine::Scene* createScene();

  // The table of the texts the application carries.
  static Table makeTable();
  // The header's lines: the maker's credit with the app id, version and build,
  // two more credits and, for a developer, the device's name and identifier.
  static std::string makeHeader();

  // False only when the base scene cannot be made.
  bool init() override;
  ~LicensesScene() override;

  std::string getClassName() override { return "LicensesScene"; }
  // The box fills the window less 30 points and the column shows its top; the
  // texts keep their first wrapping.
  void relayout() override;
  engine::Color4B getRootColor() override { return {237, 232, 219, 255}; }

  void update(float delta) override;

  // A piece of licence text, where its top stands in the column, its height,
  // and its label while it is near the view (null otherwise).
  struct Piece {
    std::string text;
    float top = 0;
    float height = 0;
    engine::Label* label = nullptr;
  };

  PEScrollingLayer* getScrollingLayer() const { return scrollingLayer; }
  engine::Label* getHeaderLabel() const { return headerLabel_; }
  const std::vector<Piece>& getPieces() const { return pieces_; }

 private:
  void onKey(int code);
  engine::Label* makePieceLabel(const std::string& text, float top) const;
  // Gives a label to every piece within a page of the view and takes it
  // from every piece more than three pages away.
  void labelPiecesNearView();

  engine::EventListenerKeyboard* keyboardListener = nullptr;
  PEScrollingLayer* scrollingLayer = nullptr;

  engine::Label* headerLabel_ = nullptr;
  std::vector<Piece> pieces_;
  // The width the pieces wrap to, that of the first layout.
  float textWidth_ = 0;
  // The box stays the page's dialog after it is dismissed, until the page
  // goes; this reference keeps it valid that long.
  PEDialogBox* heldBox_ = nullptr;
};
