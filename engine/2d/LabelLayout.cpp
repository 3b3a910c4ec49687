// Letter layout of atlas labels: line breaking, alignment, clipping to the
// box and shrinking the font until the text fits.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/2d/FontAtlas.h"
#include "engine/2d/FontFNT.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/base/Director.h"
#include "engine/base/SceneChanges.h"
#include "engine/base/StringUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"

namespace engine {

namespace {
// Font sizes nearer to zero than this are treated as zero.
constexpr float kEpsilon = 1.1920929e-7f;

// The sprite every label's layout sets to each letter in turn to write the
// letter's quad into its page. It keeps nothing of a label between layouts
// (the label colours its quads afterwards), so all labels share one instead
// of each keeping a sprite, with its drawing state, for the whole of its life.
// Labels are laid out on the main thread only.
Sprite* letterStamp() {
  static Sprite* const stamp = [] {
    Sprite* sprite = Sprite::create();
    // create() hands back an autoreleased sprite; without this reference the shared stamp would be
    // freed while the static pointer still held it.
    sprite->retain();
    // Letter positions are top-left corners, so the stamp is anchored there too.
    sprite->setAnchorPoint(Vec2(0.0f, 1.0f));
    return sprite;
  }();
  return stamp;
}

// A no-break space is measured with the space's glyph.
char32_t lookupChar(char32_t ch) { return ch == 0x00A0 ? 0x0020 : ch; }

// Japanese text, and the full-width and half-width forms set beside it.
bool isEastAsian(char32_t ch) { return StringUtils::isCJKUnicode(ch) || (ch >= 0xFF00 && ch <= 0xFFEF); }

// What a Japanese reader never sees at the start of a line: closing brackets
// and quotes, the stops, commas and marks that end a phrase, the long-vowel
// mark and the small kana, each with its full-width, half-width or plain twin.
bool mayNotStartLine(char32_t ch) {
  static constexpr std::u32string_view kClosing =
      U")]}\u00BB\u2019\u201D\u3001\u3002\u3009\u300B\u300D\u300F\u3011\u3015\u3017\u3019\u301B\u301E\u301F"
      U"\uFF09\uFF3D\uFF5D\uFF60\uFF61\uFF63\uFF64"
      U"!?,.:;\u2025\u2026\u30FB\u30FC\uFF01\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF65\uFF70"
      U"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u3095\u3096"
      U"\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6";
  // The two ranges hold small katakana: the phonetic extensions and the half-width forms.
  return kClosing.find(ch) != std::u32string_view::npos || (ch >= 0x31F0 && ch <= 0x31FF) ||
         (ch >= 0xFF67 && ch <= 0xFF6F);
}

// Opening brackets and quotes, which never end a line.
bool mayNotEndLine(char32_t ch) {
  static constexpr std::u32string_view kOpening =
      U"([{\u00AB\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301A\u301D"
      U"\uFF08\uFF3B\uFF5B\uFF5F\uFF62";
  return kOpening.find(ch) != std::u32string_view::npos;
}

// No line break between the two letters: one of them is Japanese, and the
// second may not start a line or the first may not end one. A break at a
// space stays where it is, and text without Japanese breaks as before.
bool keptTogether(char32_t before, char32_t after) {
  if (StringUtils::isUnicodeSpace(before) || StringUtils::isUnicodeSpace(after)) return false;
  // A full-width exclamation mark after 'a' is tested further because the mark lies in the
  // full-width range; a plain "a!" leaves here and may be broken.
  if (!isEastAsian(before) && !isEastAsian(after)) return false;
  return mayNotStartLine(after) || mayNotEndLine(before);
}
}  // namespace

// ---- Setters ----

void Label::setDimensions(float width, float height) {
  // A height of zero makes the layout take the content height from the text, which is what this
  // mode relies on.
  if (_overflow == Overflow::RESIZE_HEIGHT) height = 0.0f;
  if (width == _labelWidth && height == _labelHeight) return;
  // A fixed width is also the wrapping width, which is why setMaxLineWidth does nothing while one
  // is set.
  _labelWidth = _labelDimensions.width = _maxLineWidth = width;
  _labelHeight = _labelDimensions.height = height;
  markContentDirty();
  // Shrinking has to start from the original size again, or a label given a larger box would keep
  // the small font found for the old one.
  if (_overflow == Overflow::SHRINK && _originalFontSize > 0.0f) restoreFontSize();
}

void Label::setMaxLineWidth(float maxLineWidth) {
  if (_labelWidth == 0.0f && _maxLineWidth != maxLineWidth) {
    _maxLineWidth = maxLineWidth;
    markContentDirty();
  }
}

void Label::setLineBreakWithoutSpace(bool breakWithoutSpace) {
  if (breakWithoutSpace == _lineBreakWithoutSpaces) return;
  _lineBreakWithoutSpaces = breakWithoutSpace;
  markContentDirty();
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
  if (hAlignment == _hAlignment && vAlignment == _vAlignment) return;
  _hAlignment = hAlignment;
  _vAlignment = vAlignment;
  markContentDirty();
}

void Label::setLineHeight(float height) {
  if (_lineHeight == height) return;
  _lineHeight = height;
  markContentDirty();
}

float Label::getLineHeight() const { return _textSprite != nullptr ? 0.0f : _lineHeight * _bmfontScale; }

void Label::setLineSpacing(float height) {
  if (_lineSpacing == height) return;
  _lineSpacing = height;
  markContentDirty();
}

void Label::setAdditionalKerning(float space) {
  if (_currentLabelType == LabelType::STRING_TEXTURE || _additionalKerning == space) return;
  _additionalKerning = space;
  markContentDirty();
}

void Label::setBMFontSize(float fontSize) {
  // A bitmap font is set again to take the new size. Other kinds just record it below, as the size
  // that restoreFontSize and rescaleWithOriginalFontSize go back to.
  if (_currentLabelType == LabelType::BMFONT) {
    setBMFontFilePath(_bmFontPath, _bmImageOffset, fontSize);
    markContentDirty();
  }
  _originalFontSize = fontSize;
}

void Label::enableWrap(bool enable) {
  // A label that grows in height must wrap, so the switch has no effect in that mode.
  if (enable == _enableWrap || _overflow == Overflow::RESIZE_HEIGHT) return;
  _enableWrap = enable;
  // A shrunk font was fitted under the old wrapping, so the original size comes back before the
  // next layout.
  rescaleWithOriginalFontSize();
  markContentDirty();
}

void Label::setOverflow(Overflow overflow) {
  if (_overflow == overflow) return;
  // A character map has no font size to reduce.
  if (_currentLabelType == LabelType::CHARMAP && overflow == Overflow::SHRINK) return;
  if (overflow == Overflow::RESIZE_HEIGHT) {
    setDimensions(_labelDimensions.width, 0.0f);
    _enableWrap = true;
  }
  _overflow = overflow;
  rescaleWithOriginalFontSize();
  markContentDirty();
}

int Label::getStringNumLines() {
  // The count is a result of the layout, so a pending one is run first.
  if (_contentDirty) updateContent();
  // System-font text does not go through the letter layout, so its newlines are counted: "a\nb"
  // gives 2 and an empty text 0.
  if (_currentLabelType == LabelType::STRING_TEXTURE) {
    _numberOfLines = _utf32Text.empty()
                         ? 0
                         : 1 + static_cast<int>(std::count(_utf32Text.begin(), _utf32Text.end(), U'\n'));
  }
  return _numberOfLines;
}

int Label::getStringLength() {
  // Counts the layout form, so a text cut to the window reports the letters kept. The stored
  // length is also the bound of the loops over _lettersInfo, and multilineTextWrap refreshes it
  // here before laying out.
  _lengthOfString = static_cast<int>(_utf32Text.length());
  return _lengthOfString;
}

float Label::getRenderingFontSize() const {
  switch (_currentLabelType) {
    case LabelType::TTF:
      return _fontConfig.fontSize;
    case LabelType::STRING_TEXTURE:
      return _systemFontSize;
    case LabelType::BMFONT:
      return _bmFontSize;
    case LabelType::CHARMAP:
      // Character maps have no font size; the scaled line height stands in for it.
      return _textSprite != nullptr ? 0.0f : _lineHeight * _bmfontScale;
  }
  return 0.0f;
}

// ---- Layout ----

bool Label::alignText() {
  if (_fontAtlas == nullptr || _utf32Text.empty()) {
    setContentSize(Size::ZERO);
    return true;
  }
  // Preparing glyphs can add pages to the atlas, so the batch nodes are brought up to date after
  // it.
  _fontAtlas->prepareLetterDefinitions(_utf32Text);
  addBatchNodesForNewPages();
  if (_batchNodes.empty()) return true;
  if (_batchNodes.size() == 1) _batchNodes[0]->reserveCapacity(static_cast<int64_t>(_utf32Text.size()));

  _lengthOfString = 0;
  _textDesiredHeight = 0.0f;
  // multilineTextWrap appends to this list, so the widths of an earlier layout must go first.
  _linesWidth.clear();
  wrapText();
  // The cut changes the text and adds an ellipsis, whose glyph may sit on a new page. Pages, the
  // per-letter kernings and the line breaks are therefore all made again.
  if (cutToShownArea()) {
    addBatchNodesForNewPages();
    computeHorizontalKernings(_utf32Text);
    _lengthOfString = 0;
    _textDesiredHeight = 0.0f;
    _linesWidth.clear();
    wrapText();
  }
  // Needs the content size, line count and line widths that wrapping has just set.
  computeAlignmentOffset();

  // Height is fitted before width: updateQuads reports letters past the sides, but text that is
  // too tall would just be clipped there.
  if (_overflow == Overflow::SHRINK && getRenderingFontSize() > 0.0f && isVerticalClamp()) {
    shrinkLabelToContentSize([this] { return isVerticalClamp(); });
  }
  if (!updateQuads()) {
    if (_overflow == Overflow::SHRINK) shrinkLabelToContentSize([this] { return isHorizontalClamp(); });
    return false;
  }
  // Letter sprites take their quad index from updateQuads, so they follow it.
  updateLabelLetters();
  // The shared stamp wrote the quads without this label's colours, so those are applied last.
  updateColor();
  return true;
}

void Label::addBatchNodesForNewPages() {
  // The atlas numbers its pages from 0 up; each new one gets a batch node.
  for (auto page = static_cast<int>(_batchNodes.size());; ++page) {
    Texture2D* texture = _fontAtlas->getTexture(page);
    // A null texture marks the end of the atlas pages.
    if (texture == nullptr) break;
    // The first page holds as many quads as the text has letters, the others
    // grow as letters land on them: a default capacity for every label would
    // cost more than most of their texts.
    const int64_t capacity = page == 0 ? std::max<int64_t>(1, static_cast<int64_t>(_utf32Text.size())) : 1;
    SpriteBatchNode* batchNode = SpriteBatchNode::createWithTexture(texture, capacity);
    if (batchNode == nullptr) break;
    _isOpacityModifyRGB = texture->hasPremultipliedAlpha();
    _blendFunc = batchNode->getBlendFunc();
    batchNode->setAnchorPoint(Vec2(0.0f, 1.0f));
    batchNode->setPosition(Vec2::ZERO);
    // The plain pointer in _batchNodes needs a reference of its own to outlive the autorelease
    // pool.
    batchNode->retain();
    _batchNodes.push_back(batchNode);
  }
}

// Brings the sprites handed out by getLetter into line with the new layout. Sprites whose index
// lies past the end of the text are removed.
void Label::updateLabelLetters() {
  for (auto it = _letters.begin(); it != _letters.end();) {
    if (it->first >= _lengthOfString) {
      // Calling Node's version directly bypasses Label's override while this loop is walking
      // _letters.
      Node::removeChild(it->second, true);
      it = _letters.erase(it);
      continue;
    }
    Sprite* letter = it->second;
    const LetterInfo& info = _lettersInfo[static_cast<size_t>(it->first)];
    if (!info.valid) {
      // A placeholder has no quad, so its sprite is taken off the atlas.
      letter->setTextureAtlas(nullptr);
    } else {
      FontLetterDefinition definition;
      _fontAtlas->getLetterDefinitionForChar(lookupChar(info.utf32Char), definition);
      SpriteBatchNode* page = _batchNodes[static_cast<size_t>(definition.textureID)];
      letter->setTextureAtlas(page->getTextureAtlas());
      letter->setTexture(_fontAtlas->getTexture(definition.textureID));
      // Glyphs without an area, such as a space, have nothing to show and are detached as well.
      if (definition.width <= 0.0f || definition.height <= 0.0f) {
        letter->setTextureAtlas(nullptr);
      } else {
        letter->setTextureRect(Rect(definition.U, definition.V, definition.width, definition.height), false,
                               Size(definition.width, definition.height));
        letter->setTextureAtlas(page->getTextureAtlas());
        letter->setAtlasIndex(static_cast<uint32_t>(info.atlasIndex));
      }
      // These sprites are placed by their centre, unlike the stamp. A letter at x 10, 8 wide, on a
      // line offset by 3 goes to 17; with y -4, letter offset 40 and height 12 its centre is at
      // 30.
      letter->setPosition(
          info.positionX + definition.width * 0.5f + _linesOffsetX[static_cast<size_t>(info.lineIndex)],
          info.positionY + _letterOffsetY - definition.height * 0.5f);
    }
    updateLetterSpriteScale(letter);
    ++it;
  }
}

bool Label::wrapText() {
  // Words matter just when there is a width to wrap at and breaks need a space; otherwise each
  // step takes one letter plus whatever must stay with it.
  if (_maxLineWidth > 0.0f && !_lineBreakWithoutSpaces) {
    return multilineTextWrap([this](const std::u32string& text, int start, int length) {
      return getFirstWordLen(text, start, length);
    });
  }
  return multilineTextWrap([this](const std::u32string& text, int start, int length) {
    return getFirstCharLen(text, start, length);
  });
}

void Label::updateBMFontScale() {
  _bmfontScale = 1.0f;
  if (_currentLabelType != LabelType::BMFONT || _fontAtlas == nullptr) return;
  auto* font = dynamic_cast<FontFNT*>(_fontAtlas->getFont());
  // A font that reports no original size keeps the scale of 1 and avoids a division by zero.
  if (font == nullptr || font->getOriginalFontSize() == 0) return;
  // Size 24 at a content scale of 2, from a font made at 32, gives 1.5.
  _bmfontScale =
      _bmFontSize * _director->getContentScaleFactor() / static_cast<float>(font->getOriginalFontSize());
}

int Label::wordLength(const std::u32string& text, int startIndex, int textLen, int& advanceSum) const {
  const float scale = _director->getContentScaleFactor();
  int length = 0;
  for (int index = startIndex; index < textLen; ++index) {
    const char32_t ch = text[static_cast<size_t>(index)];
    if (ch == U'\n') break;
    // Non-breaking characters are tested first, so a no-break space joins the words on both sides
    // of it.
    if (!StringUtils::isUnicodeNonBreaking(ch) &&
        (StringUtils::isUnicodeSpace(ch) || StringUtils::isCJKUnicode(ch))) {
      break;
    }
    // A word wider than a whole line ends here and its rest becomes the next token.
    if (!fitsOnEmptyLine(ch, advanceSum, scale)) break;
    ++length;
  }
  return length;
}

bool Label::fitsOnEmptyLine(char32_t ch, int& advanceSum, float scale) const {
  FontLetterDefinition definition;
  // A letter without a glyph also counts as not fitting, and adds no advance.
  if (!_fontAtlas->getLetterDefinitionForChar(lookupChar(ch), definition)) return false;
  // The letter's right edge is compared in points, while advanceSum is in pixels. At scale 1 with
  // a limit of 100, a sum of 95 and a glyph 8 wide reach 103 and fail. Without a limit, any letter
  // with a glyph fits.
  if (_maxLineWidth > 0.0f &&
      _maxLineWidth < definition.width * _bmfontScale +
                          (definition.offsetX * _bmfontScale + static_cast<float>(advanceSum)) / scale) {
    return false;
  }
  // The sum is an int, so fractions are dropped at each letter: an advance of 7 at font scale 1.5
  // adds 10.
  advanceSum = static_cast<int>(static_cast<float>(advanceSum) +
                                static_cast<float>(definition.xAdvance) * _bmfontScale + _additionalKerning);
  return true;
}

int Label::keepTogether(const std::u32string& text, int startIndex, int length, int textLen, int advanceSum,
                        bool byWord) const {
  const float scale = _director->getContentScaleFactor();
  // The last letter of the run and the one after it are tested again after each extension. Taken
  // letter by letter, "（東）" grows from 1 to 2 because of the opening bracket, then to 3 because of
  // the closing one, if the line is wide enough.
  while (startIndex + length < textLen && keptTogether(text[static_cast<size_t>(startIndex + length - 1)],
                                                       text[static_cast<size_t>(startIndex + length)])) {
    const int next = startIndex + length;
    // After an opening bracket the whole next word comes along.
    int more = byWord ? wordLength(text, next, textLen, advanceSum) : 0;
    // No word starts here, for instance at a CJK character, or words are not in use; the next
    // letter is then tried alone.
    if (more == 0) {
      // A run too wide for an empty line breaks where it must.
      if (!fitsOnEmptyLine(text[static_cast<size_t>(next)], advanceSum, scale)) break;
      more = 1;
    }
    length += more;
  }
  return length;
}

int Label::getFirstWordLen(const std::u32string& text, int startIndex, int textLen) const {
  if (textLen == 0) return 0;
  int advanceSum = 0;
  int length = wordLength(text, startIndex, textLen, advanceSum);
  if (length == 0) {
    // A token has at least one letter even when it is wider than the line, or multilineTextWrap
    // would not move on.
    length = 1;
    // Called for its effect on advanceSum, so that keepTogether measures on from the right place.
    fitsOnEmptyLine(text[static_cast<size_t>(startIndex)], advanceSum, _director->getContentScaleFactor());
  }
  return keepTogether(text, startIndex, length, textLen, advanceSum, true);
}

int Label::getFirstCharLen(const std::u32string& text, int startIndex, int textLen) const {
  if (textLen == 0) return 0;
  int advanceSum = 0;
  fitsOnEmptyLine(text[static_cast<size_t>(startIndex)], advanceSum, _director->getContentScaleFactor());
  // The first letter is taken whether it fits or not, for the same reason as in getFirstWordLen.
  return keepTogether(text, startIndex, 1, textLen, advanceSum, false);
}

// Places the text token by token and records each letter's position, each line's width and the
// content size. The pen, nextTokenX and nextTokenY, is in pixels; the recorded positions, widths
// and trailing space are divided by the content scale. Lines run downwards from y 0, so later
// lines have negative y until the alignment offset is added.
bool Label::multilineTextWrap(const TokenLength& tokenLength) {
  const int textLen = getStringLength();
  const float scale = _director->getContentScaleFactor();
  const float spacing = _lineSpacing * scale;
  int lineIndex = 0;
  float nextTokenX = 0.0f;
  float nextTokenY = 0.0f;
  float letterRight = 0.0f;
  float trailing = 0.0f;
  float highestY = 0.0f;
  float lowestY = 0.0f;
  bool nextChangeSize = true;
  // lineAdvance below uses the font scale, so it is refreshed first.
  updateBMFontScale();
  const float lineAdvance = _lineHeight * _bmfontScale + spacing;

  FontLetterDefinition definition;
  for (int index = 0; index < textLen;) {
    const char32_t current = _utf32Text[static_cast<size_t>(index)];
    if (current == U'\n') {
      _linesWidth.push_back(letterRight);
      letterRight = 0.0f;
      ++lineIndex;
      nextTokenX = 0.0f;
      nextTokenY -= lineAdvance;
      // Letters that are not drawn still get an entry, which keeps _lettersInfo and _utf32Text on
      // the same indices.
      recordPlaceholderInfo(index, current);
      ++index;
      continue;
    }

    const int tokenLen = tokenLength(_utf32Text, index, textLen);
    // A token is laid out on copies of the line's state, which are stored back after the loop. If
    // it has to move to a new line, nothing measured on the old one remains.
    float tokenHighestY = highestY;
    float tokenLowestY = lowestY;
    float tokenRight = letterRight;
    float tokenTrailing = trailing;
    float nextLetterX = nextTokenX;
    bool wrapped = false;
    for (int k = 0; k < tokenLen; ++k) {
      const int letterIndex = index + k;
      const char32_t ch = _utf32Text[static_cast<size_t>(letterIndex)];
      if (ch == U'\r') {
        recordPlaceholderInfo(letterIndex, ch);
        continue;
      }
      if (ch == U'\b') {
        recordPlaceholderInfo(letterIndex, ch);
        // The letter after a backspace does not move the pen and cannot cause a wrap, so the one
        // following it is set from the same pen position.
        nextChangeSize = false;
        continue;
      }
      if (!_fontAtlas->getLetterDefinitionForChar(lookupChar(ch), definition)) {
        recordPlaceholderInfo(letterIndex, ch);
        continue;
      }
      const float letterX = (nextLetterX + definition.offsetX * _bmfontScale) / scale;
      // A token already at the start of a line is not wrapped, since a new line would give it no
      // more room and the loop would repeat for ever. Spaces may hang past the edge instead of
      // starting a line.
      if (_enableWrap && _maxLineWidth > 0.0f && nextTokenX > 0.0f &&
          letterX + definition.width * _bmfontScale > _maxLineWidth && !StringUtils::isUnicodeSpace(ch) &&
          nextChangeSize) {
        // Spaces at the end of a wrapped line do not count towards its width: 30 with 6 of
        // trailing space is stored as 24, so centred and right-aligned lines follow their visible
        // letters.
        _linesWidth.push_back(letterRight - trailing);
        letterRight = 0.0f;
        ++lineIndex;
        nextTokenY -= lineAdvance;
        trailing = 0.0f;
        nextChangeSize = true;
        nextTokenX = 0.0f;
        wrapped = true;
        // index has not moved, so the same token is laid out again and overwrites the entries
        // recorded in this attempt.
        break;
      }
      recordLetterInfo(Vec2(letterX, (nextTokenY - definition.offsetY * _bmfontScale) / scale), ch,
                       letterIndex, lineIndex);
      if (nextChangeSize) {
        float advance = definition.xAdvance * _bmfontScale + _additionalKerning;
        // The kerning for a pair is stored at the index of its second letter, so the last letter
        // has none to read.
        if (_horizontalKernings != nullptr && letterIndex < textLen - 1) {
          advance += static_cast<float>(_horizontalKernings[letterIndex + 1]);
        }
        // Spaces in a row add up; a letter that is not a space resets the run.
        tokenTrailing = StringUtils::isUnicodeSpace(ch) ? tokenTrailing + advance / scale : 0.0f;
        nextLetterX += advance;
        tokenRight = nextLetterX / scale;
      }
      nextChangeSize = true;
      const float positionY = _lettersInfo[static_cast<size_t>(letterIndex)].positionY;
      // Tracks how far glyphs reach above the first line's top and below the text, for the clip
      // limits set at the end.
      tokenHighestY = std::max(tokenHighestY, positionY);
      tokenLowestY = std::min(tokenLowestY, positionY - definition.height * _bmfontScale);
    }
    // A token that did not fit starts again on the new line.
    if (wrapped) continue;
    nextTokenX = nextLetterX;
    letterRight = tokenRight;
    trailing = tokenTrailing;
    highestY = std::max(highestY, tokenHighestY);
    lowestY = std::min(lowestY, tokenLowestY);
    index += tokenLen;
  }

  float longestLine = 0.0f;
  // A text of one line keeps its trailing spaces in its width; the last line of several loses
  // them, as wrapped lines do.
  if (_linesWidth.empty()) {
    _linesWidth.push_back(letterRight);
    longestLine = letterRight;
  } else {
    _linesWidth.push_back(letterRight - trailing);
    for (float width : _linesWidth) longestLine = std::max(longestLine, width);
  }

  _numberOfLines = lineIndex + 1;
  // Spacing comes between lines, not after the last: 3 lines of height 40 at content scale 2 with
  // a spacing of 5 need 60 + 10 = 70 points.
  _textDesiredHeight = static_cast<float>(_numberOfLines) * _lineHeight * _bmfontScale / scale;
  if (_numberOfLines > 1) _textDesiredHeight += static_cast<float>(lineIndex) * _lineSpacing;

  Size contentSize(_labelWidth, _labelHeight);
  // A side of the box that is not set takes its size from the text.
  if (_labelWidth <= 0.0f) contentSize.width = longestLine;
  if (_labelHeight <= 0.0f) contentSize.height = _textDesiredHeight;
  setContentSize(contentSize);

  // Glyphs may reach past their line box, so the clip limits are widened by that much. With height
  // 50 and a letter 3 above the top, the limit is 53; with a text height of 70 and a lowest point
  // of -72, the lower limit is -2.
  _tailoredTopY = contentSize.height;
  _tailoredBottomY = 0.0f;
  if (highestY > 0.0f) _tailoredTopY = contentSize.height + highestY;
  if (lowestY < -_textDesiredHeight) _tailoredBottomY = _textDesiredHeight + lowestY;
  return true;
}

void Label::recordLetterInfo(const Vec2& point, char32_t utf32Char, int letterIndex, int lineIndex) {
  // The list grows but does not shrink here, so readers must stop at _lengthOfString; entries
  // beyond it belong to an earlier, longer text.
  if (static_cast<size_t>(letterIndex) >= _lettersInfo.size()) _lettersInfo.resize(letterIndex + 1);
  LetterInfo& info = _lettersInfo[static_cast<size_t>(letterIndex)];
  info.lineIndex = lineIndex;
  info.utf32Char = utf32Char;
  FontLetterDefinition definition;
  _fontAtlas->getLetterDefinitionForChar(lookupChar(utf32Char), definition);
  info.valid = definition.validDefinition;
  info.positionX = point.x;
  info.positionY = point.y;
  // Stays -1 until updateQuads gives the letter a quad; a letter clipped away completely keeps it.
  info.atlasIndex = -1;
}

void Label::recordPlaceholderInfo(int letterIndex, char32_t utf32Char) {
  if (static_cast<size_t>(letterIndex) >= _lettersInfo.size()) _lettersInfo.resize(letterIndex + 1);
  _lettersInfo[static_cast<size_t>(letterIndex)].utf32Char = utf32Char;
  // Position and line index keep whatever they held before, so valid must be checked before either
  // is used.
  _lettersInfo[static_cast<size_t>(letterIndex)].valid = false;
}

void Label::computeAlignmentOffset() {
  _linesOffsetX.clear();
  const Size& size = _contentSize;
  switch (_hAlignment) {
    case TextHAlignment::LEFT:
      _linesOffsetX.assign(static_cast<size_t>(_numberOfLines), 0.0f);
      break;
    case TextHAlignment::CENTER:
      // In a box 100 wide, a line of 60 starts at 20 when centred and at 40 when right-aligned. A
      // line wider than the box gets a negative offset.
      for (float width : _linesWidth) _linesOffsetX.push_back((size.width - width) * 0.5f);
      break;
    case TextHAlignment::RIGHT:
      for (float width : _linesWidth) _linesOffsetX.push_back(size.width - width);
      break;
  }
  switch (_vAlignment) {
    case TextVAlignment::TOP:
      _letterOffsetY = size.height;
      break;
    case TextVAlignment::CENTER:
      // The offset is the height of the first line's top: a text 60 high centred in a box of 100
      // starts at 80 and ends at 20.
      _letterOffsetY = (size.height + _textDesiredHeight) * 0.5f;
      break;
    case TextVAlignment::BOTTOM:
      _letterOffsetY = _textDesiredHeight;
      break;
  }
}

bool Label::isHorizontalClamped(float letterPositionX, int lineIndex) const {
  const float width = _contentSize.width;
  const bool outside = letterPositionX > width || letterPositionX < 0.0f;
  if (!_enableWrap) return outside;
  // With wrapping on, a letter outside the box counts only if its own line is wider than the box.
  return outside && _linesWidth[static_cast<size_t>(lineIndex)] > width;
}

// Writes one quad for each visible letter into its page, clipped to the box. Returns false as soon
// as SHRINK mode meets a letter outside the sides, leaving the pages partly filled for the next
// layout to clear.
bool Label::updateQuads() {
  for (SpriteBatchNode* node : _batchNodes) node->getTextureAtlas()->removeAllQuads();
  if (_batchNodes.empty()) return true;
  Sprite* letter = letterStamp();
  // The first page's size turns the letters' rectangles into texture coordinates.
  letter->setBatchNode(_batchNodes[0]);
  FontLetterDefinition definition;
  for (int index = 0; index < _lengthOfString; ++index) {
    LetterInfo& info = _lettersInfo[static_cast<size_t>(index)];
    if (!info.valid) continue;
    _fontAtlas->getLetterDefinitionForChar(lookupChar(info.utf32Char), definition);
    _reusedRect = Rect(definition.U, definition.V, definition.width, definition.height);
    float py = info.positionY + _letterOffsetY;
    // Clipping at top and bottom applies to a fixed height; otherwise the box already has the
    // height of the text.
    if (_labelHeight > 0.0f) {
      if (py > _tailoredTopY) {
        const float excess = py - _tailoredTopY;
        // The rectangle loses its top rows, so its texture origin moves down with it: at y 55 with
        // a limit of 50, 5 rows go and the letter is drawn from 50.
        _reusedRect.origin.y += excess;
        _reusedRect.size.height -= excess;
        py -= excess;
      }
      if (py - definition.height * _bmfontScale < _tailoredBottomY) {
        // Just the part above the lower limit stays: a letter 12 high with its top at 8 and a
        // limit of 0 keeps 8.
        _reusedRect.size.height = py < _tailoredBottomY ? 0.0f : py - _tailoredBottomY;
      }
    }
    const float lineOffset = _linesOffsetX[static_cast<size_t>(info.lineIndex)];
    const float px = info.positionX + definition.width * 0.5f * _bmfontScale + lineOffset;
    if (_labelWidth > 0.0f && isHorizontalClamped(px, info.lineIndex)) {
      if (_overflow == Overflow::CLAMP) {
        // CLAMP drops a letter as a whole once its centre is outside, instead of cutting it at the
        // edge.
        _reusedRect.size.width = 0.0f;
      } else if (_overflow == Overflow::SHRINK) {
        // A smaller font is asked for as long as the glyph is narrower than the box; a wider one
        // is hidden instead.
        if (definition.width < _contentSize.width) return false;
        _reusedRect.size.width = 0.0f;
      }
    }
    // Letters emptied by clipping and glyphs without an area take no quad, so quad indices can lag
    // behind letter indices.
    if (_reusedRect.size.width > 0.0f && _reusedRect.size.height > 0.0f) {
      letter->setTextureRect(_reusedRect, false, _reusedRect.size);
      letter->setPosition(info.positionX + lineOffset, py);
      SpriteBatchNode* page = _batchNodes[static_cast<size_t>(definition.textureID)];
      const int64_t quadIndex = page->getTextureAtlas()->getTotalQuads();
      info.atlasIndex = static_cast<int>(quadIndex);
      // The quad is made from the sprite's state, so scale as well as position must be set before
      // the insert.
      updateLetterSpriteScale(letter);
      page->insertQuadFromSprite(letter, quadIndex);
    }
  }
  return true;
}

void Label::updateLetterSpriteScale(Sprite* sprite) const {
  if (_currentLabelType == LabelType::BMFONT && _bmFontSize > 0.0f) {
    sprite->setScale(_bmfontScale);
  } else {
    // Kinds other than bitmap fonts have their size in the glyphs already and are drawn at 1.
    sprite->setScale(std::fabs(_bmFontSize) < kEpsilon ? 0.0f : 1.0f);
  }
}

bool Label::isVerticalClamp() const { return _textDesiredHeight > _contentSize.height; }

// The test that drives shrinking in width. It looks at letter centres past the right side, before
// any alignment offset, and needs no quads, so it can be repeated for each size tried.
bool Label::isHorizontalClamp() const {
  if (_labelWidth <= 0.0f) return false;
  FontLetterDefinition definition;
  for (int index = 0; index < _lengthOfString; ++index) {
    const LetterInfo& info = _lettersInfo[static_cast<size_t>(index)];
    if (!info.valid) continue;
    _fontAtlas->getLetterDefinitionForChar(lookupChar(info.utf32Char), definition);
    const float px = info.positionX + definition.width * 0.5f * _bmfontScale;
    if (px > _contentSize.width &&
        (!_enableWrap || _linesWidth[static_cast<size_t>(info.lineIndex)] > _contentSize.width)) {
      return true;
    }
  }
  return false;
}

void Label::shrinkLabelToContentSize(const std::function<bool()>& lambda) {
  const float fontSize = getRenderingFontSize();
  // The trial sizes change the atlas's own glyph metrics, so a full copy is kept to put back
  // afterwards.
  const auto unscaled = _fontAtlas->_letterDefinitions;
  auto work = unscaled;
  const float savedLineHeight = _lineHeight;
  int i = 0;
  bool shrank = false;
  while (lambda()) {
    ++i;
    // Sizes are tried one whole step at a time from the starting size: 24, then 23, then 22.
    const float newSize = fontSize - static_cast<float>(i);
    if (newSize <= 0.0f) break;
    shrank = true;
    const float scale = newSize / fontSize;
    // Each trial scales a fresh copy of the original metrics, so factors and rounding do not build
    // up from one size to the next.
    std::swap(_fontAtlas->_letterDefinitions, work);
    _fontAtlas->scaleFontLetterDefinition(scale);
    setLineHeight(savedLineHeight * scale);
    // The test reads results of the layout, so lines and offsets are worked out again before it is
    // asked once more.
    wrapText();
    computeAlignmentOffset();
    work = unscaled;
  }
  // The trials used scaled numbers; line height and metrics go back to the real font's before a
  // size is chosen for good.
  setLineHeight(savedLineHeight);
  _fontAtlas->_letterDefinitions = unscaled;
  // If the third trial from 24 fits, the label is given a font of size 21 and laid out with it.
  if (shrank && fontSize - static_cast<float>(i) >= 0.0f) scaleFontSizeDown(fontSize - static_cast<float>(i));
}

// Gives the label a font of this size and lays it out at once, except where noted below.
// rescaleWithOriginalFontSize also uses it to go back up to a larger size.
void Label::scaleFontSizeDown(float fontSize) {
  switch (_currentLabelType) {
    case LabelType::TTF: {
      TTFConfig config = _fontConfig;
      config.fontSize = fontSize;
      setTTFConfigInternal(config);
      updateContent();
      break;
    }
    case LabelType::BMFONT: {
      const bool nearZero = std::fabs(fontSize) < kEpsilon;
      // A size of practically zero is replaced by 0.1, and that layout is left to the next visit.
      setBMFontFilePath(_bmFontPath, _bmImageOffset, nearZero ? 0.1f : fontSize);
      markContentDirty();
      if (!nearZero) updateContent();
      break;
    }
    case LabelType::STRING_TEXTURE:
      setSystemFontSize(fontSize);
      updateContent();
      break;
    case LabelType::CHARMAP:
      updateContent();
      break;
  }
}

// Unlike scaleFontSizeDown, does not call updateContent itself; setDimensions has already marked
// the label for a new layout.
void Label::restoreFontSize() {
  switch (_currentLabelType) {
    case LabelType::TTF: {
      TTFConfig config = _fontConfig;
      config.fontSize = _originalFontSize;
      setTTFConfigInternal(config);
      break;
    }
    case LabelType::BMFONT:
      setBMFontFilePath(_bmFontPath, _bmImageOffset, _originalFontSize);
      markContentDirty();
      break;
    case LabelType::STRING_TEXTURE:
      setSystemFontSize(_originalFontSize);
      break;
    case LabelType::CHARMAP:
      break;
  }
}

void Label::rescaleWithOriginalFontSize() {
  // Shrinking goes in whole steps, so a smaller difference is not taken for a shrunk font. With an
  // original size of 24 and 21 in use, the label returns to 24 here.
  if (_originalFontSize - getRenderingFontSize() >= 1.0f) scaleFontSizeDown(_originalFontSize);
}

void Label::computeHorizontalKernings(const std::u32string& text) {
  // The array belongs to the label and holds one entry per letter of the text it was made for, so
  // it is replaced whenever that text changes. multilineTextWrap accepts a null result as no
  // kerning.
  delete[] _horizontalKernings;
  _horizontalKernings = nullptr;
  int letters = 0;
  _horizontalKernings = _fontAtlas->getFont()->getHorizontalKerningForTextUTF32(text, letters);
}

}  // namespace engine
