// What one label may cost: no label lays out, measures or draws more text
// than the window can show at once, however long the text it is given.
#pragma once

#include <cstddef>

#include "engine/math/Size.h"

namespace engine {

// The window's size in pixels, which bounds a label's text in the label's own
// units and a system-font label's texture; a fixed size while there is no window.
Size shownTextArea();

// The most letters a label with lines of that height (pixels) lays out
// within the area: a line holds no more letters than one an eighth of the
// line height wide would fill.
size_t shownLetterCount(const Size& area, float lineHeight);

}  // namespace engine
