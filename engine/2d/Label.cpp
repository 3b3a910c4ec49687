// Creation, fonts, text, effects and the lazy content rebuild of a label.
#include "engine/2d/Label.h"

#include <cmath>
#include <cstdio>

#include "engine/2d/DrawNode.h"
#include "engine/2d/FontAtlas.h"
#include "engine/2d/FontAtlasCache.h"
#include "engine/2d/FontFNT.h"
#include "engine/2d/LabelLetter.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/SceneChanges.h"
#include "engine/base/StringUtils.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/ProgramState.h"

namespace engine {

namespace {
// The gap between 1 and the next larger float. Sizes closer to zero than this count as zero in
// setBMFontFilePath().
constexpr float kEpsilon = 1.1920929e-7f;

// Maps channels from 0..255 to 0..1, so 255 becomes 1 and 51 becomes 0.2.
Color4F toColor4F(const Color4B& color) {
  return Color4F(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

// Ends the two-step creation. A label whose set-up failed is deleted and the caller gets null;
// otherwise the autorelease pool takes the creating reference, so a caller who wants to keep the
// label has to retain it or add it to a parent.
Label* autoreleased(Label* label, bool ok) {
  if (!ok) {
    delete label;
    return nullptr;
  }
  label->autorelease();
  return label;
}
}  // namespace

Label::BatchCommand::BatchCommand() {
  for (CustomCommand* command : {&textCommand, &outLineCommand, &shadowCommand}) {
    command->setDrawType(CustomCommand::DrawType::ELEMENT);
    command->setPrimitiveType(backend::PrimitiveType::TRIANGLE);
  }
}

// Passing null releases the three held states without making new clones.
Label::BatchCommand::~BatchCommand() { setProgramState(nullptr); }

// Each command gets a clone of its own, so a uniform set for the shadow does not show up in the
// text or the outline. The caller's reference to the given state is left alone.
void Label::BatchCommand::setProgramState(backend::ProgramState* state) {
  for (CustomCommand* command : {&textCommand, &outLineCommand, &shadowCommand}) {
    backend::ProgramState*& held = command->getPipelineDescriptor().programState;
    if (held != nullptr) held->release();
    held = state == nullptr ? nullptr : state->clone();
  }
}

Label* Label::create() { return autoreleased(new Label(), true); }

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
  auto* label = new Label(hAlignment, vAlignment);
  label->setSystemFontName(font);
  label->setSystemFontSize(fontSize);
  label->setDimensions(dimensions.width, dimensions.height);
  label->setString(text);
  return autoreleased(label, true);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
  auto* label = new Label(hAlignment, vAlignment);
  return autoreleased(label,
                      label->initWithTTF(text, fontFilePath, fontSize, dimensions, hAlignment, vAlignment));
}

Label* Label::createWithTTF(const TTFConfig& ttfConfig, const std::string& text, TextHAlignment hAlignment,
                            int maxLineWidth) {
  auto* label = new Label(hAlignment);
  return autoreleased(label, label->initWithTTF(ttfConfig, text, hAlignment, maxLineWidth));
}

Label* Label::createWithBMFont(const std::string& bmfontPath, const std::string& text,
                               const TextHAlignment& hAlignment, int maxLineWidth, const Vec2& imageOffset) {
  auto* label = new Label(hAlignment);
  // A size of 0 asks for the size recorded in the font file.
  if (!label->setBMFontFilePath(bmfontPath, imageOffset, 0.0f)) return autoreleased(label, false);
  label->setMaxLineWidth(static_cast<float>(maxLineWidth));
  label->setString(text);
  return autoreleased(label, true);
}

Label* Label::createWithCharMap(const std::string& plistFile) {
  auto* label = new Label();
  return autoreleased(label, label->setCharMap(plistFile));
}

Label* Label::createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
  auto* label = new Label();
  return autoreleased(label, label->setCharMap(texture, itemWidth, itemHeight, startCharMap));
}

Label* Label::createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                int startCharMap) {
  auto* label = new Label();
  return autoreleased(label, label->setCharMap(charMapFile, itemWidth, itemHeight, startCharMap));
}

Label::Label(TextHAlignment hAlignment, TextVAlignment vAlignment) {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  // reset() puts the alignments back to left and top, so the arguments have to be stored after it
  // or they would be lost.
  reset();
  _hAlignment = hAlignment;
  _vAlignment = vAlignment;
  if (_eventDispatcher == nullptr) return;
  // Labels drop their pages when the atlas purges them and fetch a new atlas
  // when it is rebuilt, so a renderer restart never leaves stale textures.
  _purgeTextureListener = EventListenerCustom::create(
      FontAtlas::CMD_PURGE_FONTATLAS,
      [this](EventCustom* event) { onFontAtlasPurged(static_cast<FontAtlas*>(event->getUserData())); });
  // A listener with a fixed priority is not tied to a node, so it has to be removed by hand in the
  // destructor; its callback holds a bare pointer to this label.
  _eventDispatcher->addEventListenerWithFixedPriority(_purgeTextureListener, 1);
  _resetTextureListener = EventListenerCustom::create(
      FontAtlas::CMD_RESET_FONTATLAS,
      [this](EventCustom* event) { onFontAtlasReset(static_cast<FontAtlas*>(event->getUserData())); });
  _eventDispatcher->addEventListenerWithFixedPriority(_resetTextureListener, 2);
}

// Gives back what the label holds outside the node tree: batch nodes, the atlas reference,
// commands, and the text and shadow sprites. The letters and the underline node are children and
// are left to the base class.
Label::~Label() {
  delete[] _horizontalKernings;
  if (_fontAtlas != nullptr) {
    resetBatchNodes();
    releaseAtlasReference();
  }
  for (BatchCommand* batch : _batchCommands) delete batch;
  if (_eventDispatcher != nullptr) {
    _eventDispatcher->removeEventListener(_purgeTextureListener);
    _eventDispatcher->removeEventListener(_resetTextureListener);
  }
  if (_textSprite != nullptr) _textSprite->release();
  if (_shadowNode != nullptr) _shadowNode->release();
}

void Label::releaseAtlasReference() {
  // After a purge the reference is already given back; the pointer only
  // waits for the reset.
  if (_fontAtlas != nullptr && !_atlasPurged) giveBackAtlas();
  // Cleared in both cases while _fontAtlas keeps its old value, so a caller has to overwrite or
  // null that pointer next, unless the label is being destroyed.
  _atlasPurged = false;
}

void Label::giveBackAtlas() {
  // An atlas the cache has forgotten (purged or unloaded) still carries this
  // label's reference, which then goes back to the atlas itself.
  if (!FontAtlasCache::releaseFontAtlas(_fontAtlas)) _fontAtlas->release();
}

void Label::resetBatchNodes() {
  for (SpriteBatchNode* node : _batchNodes) node->release();
  _batchNodes.clear();
}

// Puts the label back to an empty system-font text. The font setters also call it when no atlas
// can be had, so a failed change of font wipes the text, the effects and the children too. The
// constructor runs it as well, so the pointers tested here must already be null at that point.
void Label::reset() {
  if (_textSprite != nullptr) _textSprite->release();
  if (_shadowNode != nullptr) _shadowNode->release();
  _textSprite = _shadowNode = nullptr;
  // This frees the letters and the underline node, so the map and the pointer to them are cleared
  // straight after.
  Node::removeAllChildrenWithCleanup(true);
  _letters.clear();
  _underlineNode = nullptr;
  resetBatchNodes();
  for (BatchCommand* batch : _batchCommands) delete batch;
  _batchCommands.clear();
  _lettersInfo.clear();
  if (_fontAtlas != nullptr) releaseAtlasReference();
  _fontAtlas = nullptr;

  _currentLabelType = LabelType::STRING_TEXTURE;
  _currLabelEffect = LabelEffect::NORMAL;
  _contentDirty = false;
  _utf8Text.clear();
  _utf32Text.clear();
  _numberOfLines = 0;
  _lengthOfString = 0;
  _fontConfig = TTFConfig();
  _bmFontPath.clear();
  _outlineSize = 0.0f;
  _systemFontDirty = false;
  _systemFont = "Helvetica";
  _systemFontSize = 12.0f;
  _bmFontSize = -1.0f;
  _bmfontScale = 1.0f;
  _originalFontSize = 0.0f;
  _lineHeight = _lineSpacing = _additionalKerning = 0.0f;
  delete[] _horizontalKernings;
  _horizontalKernings = nullptr;
  _lineBreakWithoutSpaces = false;
  _maxLineWidth = 0.0f;
  _labelDimensions = Size::ZERO;
  _labelWidth = _labelHeight = 0.0f;
  _hAlignment = TextHAlignment::LEFT;
  _vAlignment = TextVAlignment::TOP;
  _enableWrap = true;
  _overflow = Overflow::NONE;
  _effectColorF = Color4F(0, 0, 0, 1);
  _textColor = Color4B(255, 255, 255, 255);
  _textColorF = Color4F(1, 1, 1, 1);
  _useDistanceField = _useA8Shader = false;
  _shadowDirty = _shadowEnabled = false;
  _boldOn = false;
  _strikethroughEnabled = false;
  _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
  _blendFuncDirty = false;
  _isOpacityModifyRGB = false;
  _insideBounds = true;
  setColor(Color3B::WHITE);
  // Undoes enableItalics(), which slants the text by skewing the node.
  setRotationSkewX(0.0f);
}

// The alignments are unused here because the factory has already handed them to the constructor. A
// missing file returns false; if the file exists but yields no atlas, the result is true and the
// label is left as reset() made it, without text.
bool Label::initWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                        const Size& dimensions, TextHAlignment /*hAlignment*/,
                        TextVAlignment /*vAlignment*/) {
  if (!FileUtils::getInstance()->isFileExist(fontFilePath)) return false;
  TTFConfig config;
  config.fontFilePath = fontFilePath;
  config.fontSize = fontSize;
  if (setTTFConfig(config)) {
    setDimensions(dimensions.width, dimensions.height);
    setString(text);
  }
  return true;
}

// Unlike the overload above, this one also returns false when the file exists but no atlas can be
// made from it.
bool Label::initWithTTF(const TTFConfig& ttfConfig, const std::string& text, TextHAlignment /*hAlignment*/,
                        int maxLineWidth) {
  if (!FileUtils::getInstance()->isFileExist(ttfConfig.fontFilePath) || !setTTFConfig(ttfConfig))
    return false;
  setMaxLineWidth(static_cast<float>(maxLineWidth));
  setString(text);
  return true;
}

// Records the requested size in _originalFontSize. The internal variant leaves that field alone,
// so it can apply another size without losing the requested one.
bool Label::setTTFConfig(const TTFConfig& ttfConfig) {
  _originalFontSize = ttfConfig.fontSize;
  return setTTFConfigInternal(ttfConfig);
}

bool Label::setTTFConfigInternal(const TTFConfig& ttfConfig) {
  FontAtlas* atlas = FontAtlasCache::getFontAtlasTTF(&ttfConfig);
  if (atlas == nullptr) {
    reset();
    return false;
  }
  // Has to be set before setFontAtlas(), which for other types resets the effect and picks the
  // shader itself. For TTF both wait until the outline size below has been looked at.
  _currentLabelType = LabelType::TTF;
  setFontAtlas(atlas, ttfConfig.distanceField, true);
  _fontConfig = ttfConfig;
  // Outline and distance field exclude each other, and the outline wins: a config with outlineSize
  // 2 and distanceField true ends up without the field. This must follow setFontAtlas(), which has
  // just stored the config's own distanceField value.
  if (_fontConfig.outlineSize > 0) {
    _fontConfig.distanceField = false;
    _useDistanceField = false;
    _currLabelEffect = LabelEffect::OUTLINE;
  } else {
    _currLabelEffect = LabelEffect::NORMAL;
  }
  updateShaderProgram();
  // The four switches only turn effects on. A config with italics set to false leaves an existing
  // slant in place; disableEffect() is the way to remove it.
  if (ttfConfig.italics) enableItalics();
  if (ttfConfig.bold && !_boldOn) enableBold();
  if (ttfConfig.underline && _underlineNode == nullptr) enableUnderline();
  if (ttfConfig.strikethrough && !_strikethroughEnabled) enableStrikethrough();
  return true;
}

bool Label::setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset, float fontSize) {
  FontAtlas* atlas = FontAtlasCache::getFontAtlasFNT(bmfontFilePath, imageOffset);
  if (atlas == nullptr) {
    reset();
    return false;
  }
  // Zero means the size from the font file, in points: an original size of 32 at a content scale
  // factor of 2 gives 16. A positive size is taken as it is by the test further down, and a
  // negative one leaves _bmFontSize unchanged.
  if (std::fabs(fontSize) < kEpsilon) {
    auto* font = dynamic_cast<FontFNT*>(atlas->getFont());
    if (font != nullptr) {
      _bmFontSize = static_cast<float>(font->getOriginalFontSize()) / _director->getContentScaleFactor();
    }
  }
  if (fontSize > 0.0f) _bmFontSize = fontSize;
  _bmFontPath = bmfontFilePath;
  _bmImageOffset = imageOffset;
  _currentLabelType = LabelType::BMFONT;
  setFontAtlas(atlas, false, false);
  return true;
}

bool Label::setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap) {
  return useCharMapAtlas(
      FontAtlasCache::getFontAtlasCharMap(charMapFile, itemWidth, itemHeight, startCharMap));
}

bool Label::setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
  return useCharMapAtlas(FontAtlasCache::getFontAtlasCharMap(texture, itemWidth, itemHeight, startCharMap));
}

bool Label::setCharMap(const std::string& plistFile) {
  return useCharMapAtlas(FontAtlasCache::getFontAtlasCharMap(plistFile));
}

// Shared end of the three setCharMap() overloads. A null atlas resets the label and returns false,
// on which the factories delete it.
bool Label::useCharMapAtlas(FontAtlas* atlas) {
  if (atlas == nullptr) {
    reset();
    return false;
  }
  _currentLabelType = LabelType::CHARMAP;
  setFontAtlas(atlas, false, false);
  return true;
}

void Label::setFontAtlas(FontAtlas* atlas, bool distanceField, bool useA8Shader) {
  // Done even if the atlas is the one already in use. A flag left over from setSystemFontName()
  // would make updateContent() throw the atlas away again.
  if (atlas != nullptr) _systemFontDirty = false;
  // With the same atlas nothing is rebuilt, and the distance-field and A8 flags keep their values.
  if (atlas == _fontAtlas) return;
  if (atlas != nullptr) atlas->retain();
  if (_fontAtlas != nullptr) {
    // The batch nodes draw from the old atlas's pages, so they go before the reference to it does.
    resetBatchNodes();
    releaseAtlasReference();
  }
  _fontAtlas = atlas;
  if (_fontAtlas != nullptr) {
    // Overwrites a line height set earlier, which is why onFontAtlasReset() saves its value and
    // sets it again.
    _lineHeight = _fontAtlas->getLineHeight();
    markContentDirty();
    _systemFontDirty = false;
  }
  _useDistanceField = distanceField;
  _useA8Shader = useA8Shader;
  // TTF labels are skipped because setTTFConfigInternal() chooses effect and shader right after
  // this call.
  if (_currentLabelType != LabelType::TTF) {
    _currLabelEffect = LabelEffect::NORMAL;
    updateShaderProgram();
  }
}

// Only notes the switch. The type changes at once, so getLetter() returns null from here on, while
// an old atlas and its batches stay until updateContent() drops them.
void Label::setSystemFontName(const std::string& font) {
  if (font == _systemFont) return;
  _systemFont = font;
  _currentLabelType = LabelType::STRING_TEXTURE;
  _systemFontDirty = true;
  noteSceneChanged();
}

void Label::setSystemFontSize(float fontSize) {
  if (_systemFontSize == fontSize) return;
  // _originalFontSize follows along, as it does in setTTFConfig().
  _systemFontSize = _originalFontSize = fontSize;
  _currentLabelType = LabelType::STRING_TEXTURE;
  _systemFontDirty = true;
  noteSceneChanged();
}

void Label::setString(const std::string& text) {
  if (text == _utf8Text) return;
  _utf8Text = text;
  markContentDirty();
  takeShownText();
}

// Asks for a new layout without doing it, so several setters in a row cost one rebuild. The work
// happens in updateContent(), which the size getters and getLetter() call themselves when they
// find the flag set.
void Label::markContentDirty() {
  _contentDirty = true;
  noteSceneChanged();
}

void Label::setTextColor(const Color4B& color) {
  if (_textColor != color) {
    // A system-font text bakes its colour into the texture; the others draw it as a uniform.
    if (_currentLabelType == LabelType::STRING_TEXTURE) markContentDirty();
    noteSceneChanged();
  }
  _textColor = color;
  _textColorF = toColor4F(color);
}

void Label::setBlendFunc(const BlendFunc& blendFunc) {
  if (blendFunc != _blendFunc) noteSceneChanged();
  _blendFunc = blendFunc;
  // Stays set until reset(), because updateContent() replaces the sprites adjusted below and the
  // new ones must be given the same blend function.
  _blendFuncDirty = true;
  if (_textSprite != nullptr) {
    _textSprite->setBlendFunc(blendFunc);
    if (_shadowNode != nullptr) _shadowNode->setBlendFunc(blendFunc);
  }
}

// ---- Effects ----

void Label::enableShadow(const Color4B& shadowColor, const Size& offset, int /*blurRadius*/) {
  noteSceneChanged();
  _shadowDirty = _shadowEnabled = true;
  _shadowOffset = offset;
  _shadowColor3B = Color3B(shadowColor.r, shadowColor.g, shadowColor.b);
  _shadowOpacity = shadowColor.a;
  const Color4F colorF = toColor4F(shadowColor);
  // The shadow sprite is touched only while the text sprite is current. Otherwise updateContent()
  // creates it later, prompted by _shadowEnabled.
  if (!_systemFontDirty && !_contentDirty && _textSprite != nullptr) {
    const FontDefinition definition = systemFontDefinition();
    if (_shadowNode != nullptr) {
      // The colour is baked into the shadow's texture, so a new colour needs a new sprite, while a
      // new offset only moves the old one. The comparison needs the previous colour, so
      // _shadowColor4F is assigned after this block.
      if (colorF != _shadowColor4F) {
        _shadowNode->release();
        _shadowNode = nullptr;
        createShadowSpriteForSystemFont(definition);
      } else {
        _shadowNode->setPosition(_shadowOffset.width, _shadowOffset.height);
      }
    } else {
      createShadowSpriteForSystemFont(definition);
    }
  }
  _shadowColor4F = colorF;
  if (_currentLabelType == LabelType::BMFONT || _currentLabelType == LabelType::CHARMAP)
    updateShaderProgram();
}

void Label::enableOutline(const Color4B& outlineColor, int outlineSize) {
  // A size below 1 gets through only while an outline is active; without one there is nothing to
  // change.
  if (outlineSize < 1 && _currLabelEffect != LabelEffect::OUTLINE) return;
  noteSceneChanged();
  if (_currentLabelType == LabelType::TTF) {
    _effectColorF = toColor4F(outlineColor);
    // The outline size belongs to the font config, so a new size means fetching another atlas.
    // Going from a red outline of 2 to a blue one of 2 changes just _effectColorF and keeps the
    // atlas.
    if (outlineSize > 0 && _fontConfig.outlineSize != outlineSize) {
      // A copy, because setTTFConfig() writes to _fontConfig on success and clears it on failure.
      TTFConfig config = _fontConfig;
      config.outlineSize = outlineSize;
      setTTFConfig(config);
    }
  } else {
    const Color4F colorF = toColor4F(outlineColor);
    if (colorF == _effectColorF && static_cast<float>(outlineSize) == _outlineSize) return;
    _effectColorF = colorF;
    _currLabelEffect = LabelEffect::OUTLINE;
    markContentDirty();
  }
  _outlineSize = static_cast<float>(outlineSize);
}

// Glow works only for TTF labels and needs a distance-field font, so the first call may swap the
// atlas.
void Label::enableGlow(const Color4B& glowColor) {
  if (_currentLabelType != LabelType::TTF) return;
  noteSceneChanged();
  if (!_fontConfig.distanceField) {
    TTFConfig config = _fontConfig;
    // With an outline left in the config, setTTFConfigInternal() would switch the distance field
    // off again.
    config.outlineSize = 0;
    config.distanceField = true;
    setTTFConfig(config);
    markContentDirty();
  }
  // Must come after the config change, which sets the effect back to NORMAL.
  _currLabelEffect = LabelEffect::GLOW;
  _effectColorF = toColor4F(glowColor);
  updateShaderProgram();
}

// The slant is a skew of the whole node, not another font face, so children lean with it.
void Label::enableItalics() { setRotationSkewX(12.0f); }

// Bold takes over the label's single shadow: the colour and offset of an earlier shadow are
// replaced, and turning bold off turns the shadow off as well.
void Label::enableBold() {
  // Without this check every further call would widen the kerning by another 1.
  if (_boldOn) return;
  // Bold is drawn as a slightly offset copy of the text under itself.
  enableShadow(Color4B::WHITE, Size(0.9f, 0.0f), 0);
  if (_currentLabelType != LabelType::STRING_TEXTURE) {
    _additionalKerning += 1.0f;
    markContentDirty();
  }
  _boldOn = true;
}

void Label::enableUnderline() {
  if (_underlineNode != nullptr) return;
  _underlineNode = DrawNode::create(2.0f);
  // The high z order keeps the lines above the letter sprites, which getLetter() adds with the
  // default order. The lines themselves are drawn on the next updateContent().
  addChild(_underlineNode, 100000);
  markContentDirty();
}

// Shares the underline's node. The flag makes drawUnderline() raise the lines by half a line, so a
// label shows either an underline or a strikethrough, not both.
void Label::enableStrikethrough() {
  if (_strikethroughEnabled) return;
  enableUnderline();
  _strikethroughEnabled = true;
}

void Label::disableEffect() { disableEffect(LabelEffect::ALL); }

void Label::disableEffect(LabelEffect effect) {
  noteSceneChanged();
  switch (effect) {
    case LabelEffect::OUTLINE:
      if (_currLabelEffect != LabelEffect::OUTLINE) break;
      if (_currentLabelType == LabelType::TTF) {
        TTFConfig config = _fontConfig;
        config.outlineSize = 0;
        setTTFConfig(config);
      }
      // For TTF the config change has already done this; for the other types it is what ends the
      // outline.
      _currLabelEffect = LabelEffect::NORMAL;
      markContentDirty();
      break;
    case LabelEffect::SHADOW:
      if (!_shadowEnabled) break;
      _shadowEnabled = false;
      if (_shadowNode != nullptr) _shadowNode->release();
      _shadowNode = nullptr;
      updateShaderProgram();
      break;
    case LabelEffect::GLOW:
      if (_currLabelEffect != LabelEffect::GLOW) break;
      _currLabelEffect = LabelEffect::NORMAL;
      updateShaderProgram();
      break;
    case LabelEffect::ITALICS:
      setRotationSkewX(0.0f);
      break;
    case LabelEffect::BOLD:
      if (!_boldOn) break;
      _boldOn = false;
      _additionalKerning -= 1.0f;
      disableEffect(LabelEffect::SHADOW);
      break;
    case LabelEffect::UNDERLINE:
      if (_underlineNode == nullptr) break;
      removeChild(_underlineNode, true);
      // The removeChild() override forgets letters only, so this pointer has to be cleared here.
      _underlineNode = nullptr;
      break;
    case LabelEffect::STRIKETHROUGH:
      _strikethroughEnabled = false;
      // Both effects use one node, so an underline enabled earlier disappears too.
      disableEffect(LabelEffect::UNDERLINE);
      break;
    case LabelEffect::ALL:
      for (LabelEffect each :
           {LabelEffect::SHADOW, LabelEffect::GLOW, LabelEffect::OUTLINE, LabelEffect::ITALICS,
            LabelEffect::BOLD, LabelEffect::UNDERLINE, LabelEffect::STRIKETHROUGH}) {
        disableEffect(each);
      }
      break;
    default:
      break;
  }
}

// ---- Content ----

void Label::updateContent() {
  // Completes a switch to a system font: once the atlas is gone, the branch below takes the
  // texture path.
  if (_systemFontDirty) {
    if (_fontAtlas != nullptr) {
      resetBatchNodes();
      for (BatchCommand* batch : _batchCommands) delete batch;
      _batchCommands.clear();
      releaseAtlasReference();
      _fontAtlas = nullptr;
    }
    _systemFontDirty = false;
  }
  if (_textSprite != nullptr) _textSprite->release();
  if (_shadowNode != nullptr) _shadowNode->release();
  _textSprite = _shadowNode = nullptr;

  bool finished = true;
  if (_fontAtlas != nullptr) {
    takeShownText();
    computeHorizontalKernings(_utf32Text);
    // When alignText() reports false, _contentDirty stays set and the next use runs the layout
    // again.
    finished = alignText();
  } else {
    const FontDefinition definition = systemFontDefinition();
    createSpriteForSystemFont(definition);
    // Comes after the text sprite, whose texture the shadow may share.
    if (_shadowEnabled) createShadowSpriteForSystemFont(definition);
  }
  // Last, because it reads the line widths or the text sprite produced by this pass.
  drawUnderline();
  if (finished) _contentDirty = false;
}

void Label::drawUnderline() {
  if (_underlineNode == nullptr) return;
  _underlineNode->clear();
  const Color4F color(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
                      1.0f);
  if (_numberOfLines > 0) {
    const float charHeight = _textDesiredHeight / static_cast<float>(_numberOfLines);
    // The thickness is cut to a whole number, so 1.9 is drawn as 1.
    _underlineNode->setLineWidth(std::trunc(charHeight * _underlineWidthRatio));
    for (int i = 0; i < _numberOfLines && i < static_cast<int>(_linesWidth.size()); ++i) {
      float y = static_cast<float>(_numberOfLines - 1 - i) * charHeight;
      if (_strikethroughEnabled) y += charHeight * 0.5f;
      // A line without a stored offset starts at the left edge.
      const float offset = i < static_cast<int>(_linesOffsetX.size()) ? _linesOffsetX[i] : 0.0f;
      _underlineNode->drawLine(Vec2(offset, y), Vec2(_linesWidth[i] + offset, y), color);
    }
  } else if (_textSprite != nullptr) {
    // A rendered text gets one line over the full width of its sprite, however many rows of text
    // the texture holds.
    const Size size = _textSprite->getContentSize();
    _underlineNode->setLineWidth(std::trunc(size.height * _underlineWidthRatio));
    const float y = _strikethroughEnabled ? size.height * 0.5f : 0.0f;
    const Color3B& shown = _textSprite->getDisplayedColor();
    _underlineNode->drawLine(Vec2(0, y), Vec2(size.width, y),
                             Color4F(shown.r / 255.0f, shown.g / 255.0f, shown.b / 255.0f, 1.0f));
  }
}

FontDefinition Label::systemFontDefinition() const {
  FontDefinition definition;
  definition.fontName = _systemFont;
  // An atlas's font name takes precedence over the stored system font name.
  if (_fontAtlas != nullptr && !_fontAtlas->getFontName().empty())
    definition.fontName = _fontAtlas->getFontName();
  // The fraction is dropped, so 12.7 is rendered at 12.
  definition.fontSize = static_cast<int>(_systemFontSize);
  definition.alignment = _hAlignment;
  definition.vertAlignment = _vAlignment;
  definition.dimensions = Size(_labelWidth, _labelHeight);
  definition.fontFillColor = Color3B(_textColor.r, _textColor.g, _textColor.b);
  definition.fontAlpha = _textColor.a;
  // The label draws its shadow as a sprite of its own, so the renderer must not add one.
  definition.shadow.shadowEnabled = false;
  definition.enableWrap = _enableWrap;
  definition.overflow = static_cast<int>(_overflow);
  if (_currLabelEffect == LabelEffect::OUTLINE && _outlineSize > 0.0f) {
    definition.stroke.strokeSize = _outlineSize;
    // The effect colour comes from bytes scaled to 0..1, so the products fit a byte again; the
    // cast drops fractions, turning 0.5 into 127.
    definition.stroke.strokeColor =
        Color3B(static_cast<uint8_t>(_effectColorF.r * 255), static_cast<uint8_t>(_effectColorF.g * 255),
                static_cast<uint8_t>(_effectColorF.b * 255));
    definition.stroke.strokeAlpha = static_cast<uint8_t>(_effectColorF.a * 255);
  }
  // The platform's text renderer draws no stroke.
  definition.stroke.strokeEnabled = false;
  return definition;
}

void Label::createSpriteForSystemFont(const FontDefinition& definition) {
  _currentLabelType = LabelType::STRING_TEXTURE;
  auto* texture = new Texture2D();
  texture->initWithString(shownSystemFontText().c_str(), definition);
  _textSprite = Sprite::createWithTexture(texture);
  _textSprite->setCameraMask(getCameraMask(), true);
  _textSprite->setGlobalZOrder(_globalZOrder);
  _textSprite->setAnchorPoint(Vec2::ZERO);
  // The label's size is known only from the rendered text, which is why getContentSize() brings
  // the content up to date first.
  setContentSize(_textSprite->getContentSize());
  // Gives back the reference from new; from here on the sprite keeps the texture.
  texture->release();
  if (_blendFuncDirty) _textSprite->setBlendFunc(_blendFunc);
  // The sprite is not added as a child, so the label holds it by this reference. For the same
  // reason colour, opacity, camera mask and global z order are copied to it here and passed on by
  // the overrides below.
  _textSprite->retain();
  _textSprite->updateDisplayedColor(_displayedColor);
  _textSprite->updateDisplayedOpacity(_displayedOpacity);
}

void Label::createShadowSpriteForSystemFont(const FontDefinition& definition) {
  // If the shadow would look exactly like the text, it reuses the text's texture and saves a
  // second rendering. Opaque white text in bold is such a case, since bold uses an opaque white
  // shadow.
  if (!definition.stroke.strokeEnabled && definition.fontFillColor == _shadowColor3B &&
      definition.fontAlpha == _shadowOpacity) {
    _shadowNode = Sprite::createWithTexture(_textSprite->getTexture());
  } else {
    FontDefinition shadowDefinition = definition;
    shadowDefinition.fontFillColor = _shadowColor3B;
    shadowDefinition.fontAlpha = _shadowOpacity;
    shadowDefinition.stroke.strokeColor = shadowDefinition.fontFillColor;
    shadowDefinition.stroke.strokeAlpha = shadowDefinition.fontAlpha;
    auto* texture = new Texture2D();
    texture->initWithString(shownSystemFontText().c_str(), shadowDefinition);
    _shadowNode = Sprite::createWithTexture(texture);
    texture->release();
  }
  if (_blendFuncDirty) _shadowNode->setBlendFunc(_blendFunc);
  _shadowNode->setCameraMask(getCameraMask(), true);
  _shadowNode->setGlobalZOrder(_globalZOrder);
  _shadowNode->setAnchorPoint(Vec2::ZERO);
  _shadowNode->setPosition(_shadowOffset.width, _shadowOffset.height);
  _shadowNode->retain();
  _shadowNode->updateDisplayedColor(_displayedColor);
  _shadowNode->updateDisplayedOpacity(_displayedOpacity);
}

void Label::onFontAtlasPurged(FontAtlas* atlas) {
  // The event goes to every listening label, so those using another atlas ignore it.
  if (_fontAtlas != atlas || _currentLabelType != LabelType::TTF) return;
  // The letter sprites stay in the tree, because user code may hold them, but let go of the purged
  // pages.
  for (auto& [index, letter] : _letters) letter->setTexture(nullptr);
  resetBatchNodes();
  for (BatchCommand* batch : _batchCommands) delete batch;
  _batchCommands.clear();
  // The pointer stays only to recognise the reset that follows the purge.
  giveBackAtlas();
  // Stops releaseAtlasReference() from giving the same reference back a second time.
  _atlasPurged = true;
}

void Label::onFontAtlasReset(FontAtlas* atlas) {
  if (_fontAtlas != atlas || _currentLabelType != LabelType::TTF) return;
  // Nulled without a release, since the purge already gave the reference back. It also makes
  // setFontAtlas() take whatever atlas it gets as a new one.
  _fontAtlas = nullptr;
  _atlasPurged = false;
  const float lineHeight = _lineHeight;
  setTTFConfig(_fontConfig);
  // After a failed setTTFConfig(), reset() has made this a system-font label, which has no line
  // height to restore.
  if (_currentLabelType != LabelType::STRING_TEXTURE) setLineHeight(lineHeight);
  // The keys are copied first because getLetter() can rebuild the content and insert into
  // _letters, which must not happen during a loop over it.
  std::vector<int> indices;
  for (const auto& [index, letter] : _letters) indices.push_back(index);
  for (int index : indices) getLetter(index);
}

// Returns the sprite for one letter, created on first request and then kept in _letters, so the
// same index gives the same node. Null comes back for system-font labels, for an index out of
// range and for characters the layout marked as not valid or gave no atlas slot.
Sprite* Label::getLetter(int letterIndex) {
  if (_systemFontDirty || _currentLabelType == LabelType::STRING_TEXTURE) return nullptr;
  if (_contentDirty) updateContent();
  if (_textSprite != nullptr || letterIndex < 0 || letterIndex >= _lengthOfString) return nullptr;
  const LetterInfo& info = _lettersInfo[static_cast<size_t>(letterIndex)];
  if (!info.valid || info.atlasIndex < 0) return nullptr;
  const auto found = _letters.find(letterIndex);
  if (found != _letters.end()) return found->second;

  FontLetterDefinition definition;
  // A no-break space (0x00A0) is looked up as an ordinary space.
  _fontAtlas->getLetterDefinitionForChar(info.utf32Char == 0x00A0 ? 0x0020 : info.utf32Char, definition);
  LabelLetter* letter = nullptr;
  if (definition.width <= 0.0f || definition.height <= 0.0f) {
    // A character without a visible area, such as a space, still gets a node, but one without
    // texture or position.
    letter = LabelLetter::createWithTexture(nullptr, Rect::ZERO);
  } else {
    updateBMFontScale();
    // One texture id selects both the batch node and the atlas page, so _batchNodes must be in the
    // order of the atlas's pages.
    SpriteBatchNode* page = _batchNodes[static_cast<size_t>(definition.textureID)];
    letter =
        LabelLetter::createWithTexture(_fontAtlas->getTexture(definition.textureID),
                                       Rect(definition.U, definition.V, definition.width, definition.height));
    letter->setTextureAtlas(page->getTextureAtlas());
    letter->setAtlasIndex(static_cast<uint32_t>(info.atlasIndex));
    // The layout stores a glyph's top left corner, while the sprite is placed by its centre. At
    // scale 1 with no letter offset, a 20 by 10 glyph at (10, 40) on a line shifted by 5 lands at
    // (25, 35).
    const float px = info.positionX + _bmfontScale * definition.width / 2 +
                     _linesOffsetX[static_cast<size_t>(info.lineIndex)];
    const float py = info.positionY + _letterOffsetY - _bmfontScale * definition.height / 2;
    letter->setPosition(px, py);
    letter->setOpacity(_realOpacity);
  }
  if (letter == nullptr) return nullptr;
  updateLetterSpriteScale(letter);
  addChild(letter);
  _letters[letterIndex] = letter;
  return letter;
}

// ---- Node operations ----

std::string Label::getDescription() const {
  char head[64];
  std::snprintf(head, sizeof(head), "<Label | Tag = %d, Label = >", getTag());
  // Only the tag goes through the fixed buffer; the text is appended as a string and may have any
  // length.
  return head + _utf8Text;
}

void Label::setGlobalZOrder(float globalZOrder) {
  Node::setGlobalZOrder(globalZOrder);
  if (_textSprite != nullptr) _textSprite->setGlobalZOrder(globalZOrder);
  if (_shadowNode != nullptr) _shadowNode->setGlobalZOrder(globalZOrder);
}

const Size& Label::getContentSize() const {
  // The getter is const but may have to rebuild first, as the stored size is out of date while
  // either flag is set.
  if (_systemFontDirty || _contentDirty) const_cast<Label*>(this)->updateContent();
  return Node::getContentSize();
}

Rect Label::getBoundingBox() const {
  if (_systemFontDirty || _contentDirty) const_cast<Label*>(this)->updateContent();
  return Node::getBoundingBox();
}

void Label::removeAllChildrenWithCleanup(bool cleanup) {
  Node::removeAllChildrenWithCleanup(cleanup);
  // The letters and the underline were children and are gone now. The text and shadow sprites are
  // not children and stay.
  _letters.clear();
  _underlineNode = nullptr;
}

void Label::removeChild(Node* child, bool cleanup) {
  Node::removeChild(child, cleanup);
  for (auto it = _letters.begin(); it != _letters.end(); ++it) {
    // Compares addresses only, because the base call may already have destroyed the child.
    if (it->second == child) {
      _letters.erase(it);
      break;
    }
  }
}

void Label::updateDisplayedOpacity(uint8_t parentOpacity) {
  Node::updateDisplayedOpacity(parentOpacity);
  if (_textSprite != nullptr) _textSprite->updateDisplayedOpacity(_displayedOpacity);
  if (_shadowNode != nullptr) _shadowNode->updateDisplayedOpacity(_displayedOpacity);
  for (auto& [index, letter] : _letters) letter->updateDisplayedOpacity(_displayedOpacity);
}

void Label::updateDisplayedColor(const Color3B& parentColor) {
  Node::updateDisplayedColor(parentColor);
  if (_textSprite != nullptr) _textSprite->updateDisplayedColor(_displayedColor);
  if (_shadowNode != nullptr) _shadowNode->updateDisplayedColor(_displayedColor);
  for (auto& [index, letter] : _letters) letter->updateDisplayedColor(_displayedColor);
  // The underline carries the text colour in its vertices.
  if (_underlineNode != nullptr) markContentDirty();
}

void Label::setOpacityModifyRGB(bool isOpacityModifyRGB) {
  if (isOpacityModifyRGB == _isOpacityModifyRGB) return;
  noteSceneChanged();
  _isOpacityModifyRGB = isOpacityModifyRGB;
  updateColor();
}

void Label::setCameraMask(uint16_t mask, bool applyChildren) {
  Node::setCameraMask(mask, applyChildren);
  if (_textSprite != nullptr) _textSprite->setCameraMask(mask, applyChildren);
  if (_shadowNode != nullptr) _shadowNode->setCameraMask(mask, applyChildren);
}

}  // namespace engine
