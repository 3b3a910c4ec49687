// A label's TrueType configuration: which font file, at which size, with which
// pre-rendered glyphs and effects. The atlas cache keys TrueType atlases by its
// file, size, outline size and distance-field switch.
#pragma once

#include <string>

#include "engine/2d/GlyphCollection.h"

namespace engine {

struct TTFConfig {
  std::string fontFilePath;
  float fontSize = 12.0f;  // points
  GlyphCollection glyphs = GlyphCollection::DYNAMIC;
  const char* customGlyphs = nullptr;  // UTF-8, read for CUSTOM only
  bool distanceField = false;
  int outlineSize = 0;  // points; above 0 makes an outline atlas
  bool italics = false;
  bool bold = false;
  bool underline = false;
  bool strikethrough = false;
};

}  // namespace engine
