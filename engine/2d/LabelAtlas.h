// A line of text drawn from a strip of fixed-size glyph cells: the smallest
// atlas label the director's statistics need until the text module arrives.
//
// Character c is the cell (c - startCharMap), counted left to right and then
// top to bottom through the texture; the label is one row of such cells,
// item width apart, drawn as one batch of quads.
#pragma once

#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/VertexTypes.h"
#include "engine/renderer/TrianglesCommand.h"

namespace engine {

class Texture2D;

class LabelAtlas : public Node {
 public:
  // An empty label, autoreleased; initWithString gives it its glyphs.
  static LabelAtlas* create();

  ~LabelAtlas() override;

  // Cells of itemWidth x itemHeight texture pixels; false without a texture
  // or with empty cells.
  bool initWithString(const std::string& text, Texture2D* texture, int itemWidth, int itemHeight,
                      int startCharMap);
  void setString(const std::string& text);
  const std::string& getString() const { return _string; }

  // Sizes are texture pixels taken as points, whatever the content scale.
  void setIgnoreContentScaleFactor(bool ignore) { _ignoreContentScaleFactor = ignore; }
  bool isIgnoreContentScaleFactor() const { return _ignoreContentScaleFactor; }

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

 private:
  LabelAtlas() = default;
  void updateAtlasValues();

  Texture2D* _texture = nullptr;  // retained
  backend::ProgramState* _glyphState = nullptr;
  int _itemWidth = 0;
  int _itemHeight = 0;
  int _startCharMap = 0;
  bool _ignoreContentScaleFactor = false;
  std::string _string;
  std::vector<V3F_C4B_T2F> _vertices;
  std::vector<unsigned short> _indices;
  TrianglesCommand _command;
};

}  // namespace engine
