// The glyph strip the director's statistics labels draw from: a PNG held in
// the program's data, white glyphs "." to "~" on a transparent background,
// one per 12 x 32 cell from the top-left corner.
#pragma once

namespace engine {

const unsigned char* getFpsImageData();
unsigned int getFpsImageLength();

}  // namespace engine
