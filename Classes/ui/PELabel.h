// The label functions every text of the application's screens is made with.
//
// Labels are rendered at the font scale factor k (font size × k) and carry the
// node scale 1/k, so text stays sharp on dense displays while layout code
// works in points: sizes taken and returned here are points unless a comment
// says otherwise. The font is the application's own, or the user's chosen
// font when the parental controls allow it. Main thread only.
#pragma once

#include <string>

#include "engine/math/Size.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace PELabel {

// The application's font, read by name from the resources.
inline constexpr const char* kApplicationFont = "font/rounded-x-mplus-1p-bold.ttf";

// A label of the text at the font size, laid out in the dimensions (zero for
// no limit) with the engine's alignments (left 0, centre 1, right 2; top 0,
// centre 1, bottom 2). Autoreleased.
engine::Label* createPlain(const std::string& text, int fontSize, const engine::Size& dimensions, int hAlignment,
                           int vAlignment);

// The largest font size up to fontSize whose label is strictly lower than the
// maximum height; the maximum width limits the line width (0 = no limit), and
// a maximum height of 0 means no fitting. Never below size 1.
engine::Label* create(const std::string& text, int fontSize, const engine::Size& maxSize = engine::Size::ZERO,
                      int hAlignment = 0, int vAlignment = 0);

// A one-line label of the text without its line breaks, cut at the end and
// followed by ".." when it is wider than the maximum width.
engine::Label* createTruncated(const std::string& text, int fontSize, float maxWidth);

// A sprite of the cached frame of that name scaled to the height, else a label
// of the text at the font size (or at the height when the size is 0).
engine::Node* createImageOrText(const std::string& imageName, int height, const std::string& text, int fontSize);

// The visual size; an empty label measures 0 wide and one line high.
engine::Size measure(engine::Label* label);

float getFontSize(engine::Label* label, bool round);
void setFontSize(engine::Label* label, float size, bool round);
// A platform font family for the label, or the application font again for the
// empty name; the size is kept.
engine::Label* setFontName(engine::Label* label, const std::string& name);
bool isSystemFont(engine::Label* label);
// The width is in the label's own units (points divided by its scale).
void setMaxLineWidth(engine::Label* label, float width);

// Scales in points: a label made here reports scale 1 until it is scaled.
void setScale(engine::Label* label, float scaleX, float scaleY);
void setScale(engine::Label* label, float scale);
void setScaleX(engine::Label* label, float scale);
void setScaleY(engine::Label* label, float scale);
float getScale(engine::Label* label);
float getScaleX(engine::Label* label);
float getScaleY(engine::Label* label);

}  // namespace PELabel
