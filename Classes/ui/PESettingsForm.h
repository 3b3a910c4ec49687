// The layout the base scene's settings forms share: a modal dialog box whose
// content holds a scrolling column of rows above a band with one OK button.
// A row is a label on the left and a value box on the right; a value box is
// either a choice box, whose touch opens a list of choices, or a number box,
// whose text is put right when the keyboard closes.
//
// The form is a handful of pointers into the box's node tree, which owns
// everything; it keeps no values of its own, so each opening reads the
// current settings and only the OK action writes them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vec2.h"

class PEBaseLayerDelegate;
class PEButton;
class PEDialogBox;
class PEInputBox;
class PEScrollingLayer;
namespace engine {
class Label;
class Node;
}  // namespace engine

class PESettingsForm {
 public:
  // Rows stand 60 points apart, the first centred 30 below the column's top.
  static constexpr float kRowPitch = 60.0f;
  // The band under the rows that holds the OK button.
  static constexpr float kButtonBand = 80.0f;
  // Where the labels and the right edges of the value boxes stand.
  static constexpr float kLabelX = 80.0f;
  static constexpr float kValueRight = 500.0f;
  static constexpr int kFontSize = 20;

  // Opens a 600-point-wide box of that height on the owner's root layer. With
  // an info document, the info button shows that document of the settings'
  // about pages.
  PESettingsForm(PEBaseLayerDelegate* owner, const std::string& title, float height, const std::string& infoDocument);

  // The centre line of a row in the column.
  static float rowY(int row) { return -30.0f - kRowPitch * static_cast<float>(row); }

  // The row's label at that x, left-aligned and centred on the row.
  engine::Label* addLabel(int row, const std::string& text, float x = kLabelX);
  // The row's value box, its right edge at the value column.
  PEInputBox* addValueBox(int row, float width, const std::string& text);
  // A label and a value box.
  PEInputBox* addRow(int row, const std::string& label, float boxWidth, const std::string& text);
  // Any other node placed on the row.
  void addToRow(int row, engine::Node* node, const engine::Vec2& anchor, float x);

  // A touch on the box opens a list of the choices; the chosen one becomes its text.
  void makeChoiceBox(PEInputBox* box, const std::vector<std::string>& choices);
  // Digits only; when the keyboard closes an integer is clamped to
  // [0, maximum] and anything else becomes the fallback.
  static void makeNumberBox(PEInputBox* box, int maxLength, int maximum, int fallback);
  // The text a number box gets when the keyboard closes on that text.
  static std::string correctedNumber(const std::string& text, int maximum, int fallback);

  // Lets the column scroll over that many rows and adds the OK button.
  PEButton* finish(int rowCount, const std::function<void(PEButton*)>& onOk);

  PEBaseLayerDelegate* scene = nullptr;
  PEDialogBox* box = nullptr;
  PEScrollingLayer* view = nullptr;
  PEButton* okButton = nullptr;
};
