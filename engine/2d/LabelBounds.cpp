// The bound on what one label lays out, measures and draws: the window's
// pixels. A text far longer than that (a shared work's description, a text a
// program joined) costs no more than a window full of letters.
#include "engine/2d/LabelBounds.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/FontAtlas.h"
#include "engine/2d/Label.h"
#include "engine/base/Director.h"
#include "engine/base/StringUtils.h"
#include "engine/platform/GLView.h"

namespace engine {

namespace {
// The area while no window exists, as in tests and tools that draw nothing.
constexpr float kNoWindowSide = 4096.0f;
// Lines lower than this count as this high: a tiny font does not multiply
// the letters a label may hold.
constexpr float kLeastLineHeight = 8.0f;
// Put in place of the letters a label leaves out.
constexpr char32_t kEllipsis = U'\u2026';
}  // namespace

Size shownTextArea() {
  const Director* director = Director::existingInstance();
  const GLView* view = director != nullptr ? director->getOpenGLView() : nullptr;
  if (view != nullptr) {
    const Size& frame = view->getFrameSize();
    const auto retina = static_cast<float>(view->getRetinaFactor());
    if (frame.width >= 1.0f && frame.height >= 1.0f) return Size(frame.width * retina, frame.height * retina);
  }
  return Size(kNoWindowSide, kNoWindowSide);
}

size_t shownLetterCount(const Size& area, float lineHeight) {
  const float height = std::max(lineHeight, kLeastLineHeight);
  const auto lines = static_cast<size_t>(std::ceil(area.height / height)) + 1;
  const auto perLine = static_cast<size_t>(std::ceil(area.width * 8.0f / height)) + 1;
  return lines * perLine;
}

void Label::takeShownText() {
  const size_t most = shownLetterCount(shownTextArea(), _lineHeight * _bmfontScale);
  std::u32string utf32;
  if (!StringUtils::UTF8ToUTF32(StringUtils::utf8Prefix(_utf8Text, most + 1), utf32)) return;
  _textCut = utf32.size() > most;
  if (_textCut) utf32.resize(most);
  _utf32Text = std::move(utf32);
}

std::string Label::shownSystemFontText() const {
  const float lineHeight = _systemFontSize * _director->getContentScaleFactor();
  const size_t most = shownLetterCount(shownTextArea(), lineHeight);
  std::string shown = StringUtils::utf8Prefix(_utf8Text, most);
  if (shown.size() < _utf8Text.size()) shown += "\xE2\x80\xA6";
  return shown;
}

bool Label::cutToShownArea() {
  const float scale = _director->getContentScaleFactor();
  const Size area = shownTextArea();
  const float width = area.width / scale;
  const float lineAdvance = (_lineHeight * _bmfontScale) / scale + _lineSpacing;
  const int lines =
      lineAdvance > 0.0f
          ? std::max(1, static_cast<int>(std::floor((area.height / scale + _lineSpacing) / lineAdvance)))
          : 1;

  // The first letter outside the area: on a line below its last one, or
  // reaching past its right side.
  FontLetterDefinition definition;
  int cut = -1;
  int line = 0;
  for (int index = 0; index < _lengthOfString && cut < 0; ++index) {
    const LetterInfo& info = _lettersInfo[static_cast<size_t>(index)];
    if (!info.valid) {
      if (_utf32Text[static_cast<size_t>(index)] == U'\n') ++line;
      if (line >= lines) cut = index;
      continue;
    }
    line = info.lineIndex;
    _fontAtlas->getLetterDefinitionForChar(info.utf32Char == 0x00A0 ? U' ' : info.utf32Char, definition);
    if (line >= lines || info.positionX + definition.width * _bmfontScale > width) cut = index;
  }
  if (cut < 0 && !_textCut) return false;
  if (cut < 0) cut = _lengthOfString;

  // The mark goes after the last letter shown, on a line that holds it.
  _fontAtlas->prepareLetterDefinitions(std::u32string(1, kEllipsis));
  FontLetterDefinition mark;
  const float markWidth =
      _fontAtlas->getLetterDefinitionForChar(kEllipsis, mark) ? mark.xAdvance * _bmfontScale / scale : 0.0f;
  const float lineLimit = _maxLineWidth > 0.0f ? std::min(width, _maxLineWidth) : width;
  while (cut > 0) {
    const LetterInfo& info = _lettersInfo[static_cast<size_t>(cut - 1)];
    const char32_t ch = _utf32Text[static_cast<size_t>(cut - 1)];
    if (info.valid && !StringUtils::isUnicodeSpace(ch) && info.lineIndex < lines &&
        _fontAtlas->getLetterDefinitionForChar(ch == 0x00A0 ? U' ' : ch, definition) &&
        info.positionX + (definition.xAdvance - definition.offsetX) * _bmfontScale / scale + markWidth <=
            lineLimit) {
      break;
    }
    --cut;
  }
  _utf32Text.resize(static_cast<size_t>(cut));
  _utf32Text.push_back(kEllipsis);
  _textCut = false;
  return true;
}

}  // namespace engine
