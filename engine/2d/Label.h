// The engine's text node. TrueType, bitmap-font and character-map text are
// laid out letter by letter from a font atlas and drawn page by page; system-
// font text is rendered by the platform into one texture shown by a sprite.
//
// Setters only mark the label dirty: the layout and the drawing objects are
// rebuilt at the next visit or size query, so a run of changes costs one
// layout.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/2d/BlendProtocol.h"
#include "engine/2d/LabelProtocol.h"
#include "engine/2d/LabelTypes.h"
#include "engine/2d/Node.h"
#include "engine/2d/TTFConfig.h"
#include "engine/base/FontDefinition.h"
#include "engine/math/Rect.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/backend/UniformLocation.h"

namespace engine {

class DrawNode;
class EventListenerCustom;
class FontAtlas;
class Sprite;
class SpriteBatchNode;
class TextureAtlas;

class Label : public Node, public LabelProtocol, public BlendProtocol {
 public:
  enum class Overflow : int32_t { NONE = 0, CLAMP = 1, SHRINK = 2, RESIZE_HEIGHT = 3 };

  // One per letter of the text, placeholders (newlines, missing glyphs) included.
  struct LetterInfo {
    char32_t utf32Char = 0;
    bool valid = false;
    float positionX = 0.0f;  // top-left corner, points, before the alignment offsets
    float positionY = 0.0f;
    int atlasIndex = -1;
    int lineIndex = 0;
  };

  // The three passes of one atlas page, drawn as shadow, outline, text.
  struct BatchCommand {
    BatchCommand();
    ~BatchCommand();
    BatchCommand(const BatchCommand&) = delete;
    BatchCommand& operator=(const BatchCommand&) = delete;
    void setProgramState(backend::ProgramState* state);

    CustomCommand textCommand;
    CustomCommand outLineCommand;
    CustomCommand shadowCommand;
  };

  static Label* create();
  static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                     const Size& dimensions = Size::ZERO,
                                     TextHAlignment hAlignment = TextHAlignment::LEFT,
                                     TextVAlignment vAlignment = TextVAlignment::TOP);
  static Label* createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                              const Size& dimensions = Size::ZERO,
                              TextHAlignment hAlignment = TextHAlignment::LEFT,
                              TextVAlignment vAlignment = TextVAlignment::TOP);
  static Label* createWithTTF(const TTFConfig& ttfConfig, const std::string& text,
                              TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
  static Label* createWithBMFont(const std::string& bmfontPath, const std::string& text,
                                 const TextHAlignment& hAlignment = TextHAlignment::LEFT,
                                 int maxLineWidth = 0, const Vec2& imageOffset = Vec2::ZERO);
  static Label* createWithCharMap(const std::string& plistFile);
  static Label* createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
  static Label* createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                  int startCharMap);

  explicit Label(TextHAlignment hAlignment = TextHAlignment::LEFT,
                 TextVAlignment vAlignment = TextVAlignment::TOP);
  ~Label() override;

  bool initWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                   const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                   TextVAlignment vAlignment = TextVAlignment::TOP);
  bool initWithTTF(const TTFConfig& ttfConfig, const std::string& text,
                   TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);

  // ---- Fonts ----
  virtual bool setTTFConfig(const TTFConfig& ttfConfig);
  virtual const TTFConfig& getTTFConfig() const { return _fontConfig; }
  virtual bool setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset = Vec2::ZERO,
                                 float fontSize = 0.0f);
  virtual bool setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
  virtual bool setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
  virtual bool setCharMap(const std::string& plistFile);
  virtual void setSystemFontName(const std::string& font);
  virtual const std::string& getSystemFontName() const { return _systemFont; }
  virtual void setSystemFontSize(float fontSize);
  virtual float getSystemFontSize() const { return _systemFontSize; }
  virtual void requestSystemFontRefresh() { _systemFontDirty = true; }

  // ---- Text and colour ----
  void setString(const std::string& text) override;
  const std::string& getString() const override { return _utf8Text; }
  virtual void setTextColor(const Color4B& color);
  const Color4B& getTextColor() const { return _textColor; }

  // ---- Effects ----
  virtual void enableShadow(const Color4B& shadowColor = Color4B::BLACK, const Size& offset = Size(2, -2),
                            int blurRadius = 0);
  virtual void enableOutline(const Color4B& outlineColor, int outlineSize = -1);
  virtual void enableGlow(const Color4B& glowColor);
  virtual void disableEffect();
  virtual void disableEffect(LabelEffect effect);
  void enableItalics();
  void enableBold();
  void enableUnderline();
  void enableStrikethrough();
  LabelEffect getLabelEffectType() const { return _currLabelEffect; }
  bool isShadowEnabled() const { return _shadowEnabled; }
  Size getShadowOffset() const { return _shadowOffset; }
  Color4F getShadowColor() const { return _shadowColor4F; }
  float getOutlineSize() const { return _outlineSize; }
  LabelType getLabelType() const { return _currentLabelType; }

  virtual void updateContent();

  // The sprite of one letter, made on first request and kept in step with
  // the layout; null for system-font text and for letters without a glyph.
  virtual Sprite* getLetter(int letterIndex);

  // ---- Layout ----
  void setLineBreakWithoutSpace(bool breakWithoutSpace);
  void setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
  void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
  TextHAlignment getTextAlignment() const { return _hAlignment; }
  TextVAlignment getVerticalAlignment() const { return _vAlignment; }
  void setMaxLineWidth(float maxLineWidth);
  float getMaxLineWidth() const { return _maxLineWidth; }
  void setDimensions(float width, float height);
  const Size& getDimensions() const { return _labelDimensions; }
  void setWidth(float width) { setDimensions(width, _labelHeight); }
  void setHeight(float height) { setDimensions(_labelWidth, height); }
  void enableWrap(bool enable);
  bool isWrapEnabled() const { return _enableWrap; }
  void setOverflow(Overflow overflow);
  Overflow getOverflow() const { return _overflow; }
  void setLineHeight(float height);
  float getLineHeight() const;
  void setLineSpacing(float height);
  float getLineSpacing() const { return _lineSpacing; }
  void setAdditionalKerning(float space);
  float getAdditionalKerning() const { return _additionalKerning; }
  void setBMFontSize(float fontSize);
  float getBMFontSize() const { return _bmFontSize; }
  int getStringNumLines();
  int getStringLength();
  float getRenderingFontSize() const;

  // The layout's results, for callers that place things beside the letters.
  const std::vector<LetterInfo>& getLettersInfo() const { return _lettersInfo; }
  const std::vector<float>& getLinesWidth() const { return _linesWidth; }
  const std::vector<float>& getLinesOffsetX() const { return _linesOffsetX; }
  float getLetterOffsetY() const { return _letterOffsetY; }
  float getTextDesiredHeight() const { return _textDesiredHeight; }
  FontAtlas* getFontAtlas() const { return _fontAtlas; }
  Sprite* getTextSprite() const { return _textSprite; }
  Sprite* getShadowSprite() const { return _shadowNode; }
  const std::vector<SpriteBatchNode*>& getBatchNodes() const { return _batchNodes; }

  // ---- Blending ----
  const BlendFunc& getBlendFunc() const override { return _blendFunc; }
  void setBlendFunc(const BlendFunc& blendFunc) override;

  // ---- Node operations ----
  std::string getDescription() const override;
  void setGlobalZOrder(float globalZOrder) override;
  const Size& getContentSize() const override;
  Rect getBoundingBox() const override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  void updateDisplayedOpacity(uint8_t parentOpacity) override;
  void updateDisplayedColor(const Color3B& parentColor) override;
  void setOpacityModifyRGB(bool isOpacityModifyRGB) override;
  bool isOpacityModifyRGB() const override { return _isOpacityModifyRGB; }
  void setCameraMask(uint16_t mask, bool applyChildren = true) override;
  void setProgramState(backend::ProgramState* programState) override;

  // Width of an underline as a share of the line height.
  float _underlineWidthRatio = 1.0f / 6.0f;

 protected:
  void setFontAtlas(FontAtlas* atlas, bool distanceField = false, bool useA8Shader = false);
  virtual bool alignText();
  virtual void updateShaderProgram();
  virtual void updateColor() override;
  void reset();

 private:
  using TokenLength = std::function<int(const std::u32string&, int, int)>;

  bool setTTFConfigInternal(const TTFConfig& ttfConfig);
  bool useCharMapAtlas(FontAtlas* atlas);
  void resetBatchNodes();
  void releaseAtlasReference();
  // Drops this label's reference to its atlas, through the cache while the cache holds it.
  void giveBackAtlas();
  FontDefinition systemFontDefinition() const;
  void createSpriteForSystemFont(const FontDefinition& definition);
  void createShadowSpriteForSystemFont(const FontDefinition& definition);
  void drawUnderline();
  void onFontAtlasPurged(FontAtlas* atlas);
  void onFontAtlasReset(FontAtlas* atlas);

  // Layout (LabelLayout.cpp).
  void updateBMFontScale();
  bool multilineTextWrap(const TokenLength& tokenLength);
  bool wrapText();
  int getFirstWordLen(const std::u32string& text, int startIndex, int textLen) const;
  int getFirstCharLen(const std::u32string& text, int startIndex, int textLen) const;
  // The letters from startIndex up to a space, a CJK character, a newline or
  // a letter that would pass an empty line; advanceSum grows by their advances.
  int wordLength(const std::u32string& text, int startIndex, int textLen, int& advanceSum) const;
  // Whether the letter, after advanceSum pixels of its run, still fits an
  // empty line; when it does, its advance is added.
  bool fitsOnEmptyLine(char32_t ch, int& advanceSum, float scale) const;
  // A run of `length` letters grown over the breaks Japanese typesetting
  // forbids (before a closing mark, after an opening bracket).
  int keepTogether(const std::u32string& text, int startIndex, int length, int textLen, int advanceSum,
                   bool byWord) const;
  void computeAlignmentOffset();
  bool updateQuads();
  void updateLetterSpriteScale(Sprite* sprite) const;
  void updateLabelLetters();
  bool isVerticalClamp() const;
  bool isHorizontalClamp() const;
  bool isHorizontalClamped(float letterPositionX, int lineIndex) const;
  void shrinkLabelToContentSize(const std::function<bool()>& lambda);
  void scaleFontSizeDown(float fontSize);
  void restoreFontSize();
  void rescaleWithOriginalFontSize();
  void recordLetterInfo(const Vec2& point, char32_t utf32Char, int letterIndex, int lineIndex);
  void recordPlaceholderInfo(int letterIndex, char32_t utf32Char);
  void computeHorizontalKernings(const std::u32string& text);
  // Batch nodes for the atlas pages that have none yet.
  void addBatchNodesForNewPages();

  // What the window can show (LabelBounds.cpp).
  // The layout form of the text: at most the letters a window full of this
  // label's lines holds.
  void takeShownText();
  // The text a system-font label draws, cut in the same way and ended by "…".
  std::string shownSystemFontText() const;
  // When the laid-out letters pass the window's area, or the text was longer
  // than it holds, the text is cut after the last letter inside and "…" put
  // in place of the rest; true when it was cut and must be laid out again.
  bool cutToShownArea();

  // Drawing (LabelRendering.cpp).
  void updateEffectUniforms(BatchCommand& batch, TextureAtlas* textureAtlas, Renderer* renderer,
                            const Mat4& transform);
  void updateBlendState();
  void updateBuffer(TextureAtlas* textureAtlas, CustomCommand& command);
  void setUniformLocations();
  // The text is laid out again in the next visit, which must happen.
  void markContentDirty();

  // Kind and text.
  LabelType _currentLabelType = LabelType::STRING_TEXTURE;
  bool _contentDirty = false;
  std::string _utf8Text;
  std::u32string _utf32Text;
  int _numberOfLines = 0;
  int _lengthOfString = 0;

  // Fonts.
  TTFConfig _fontConfig;
  std::string _bmFontPath;
  Vec2 _bmImageOffset;
  float _outlineSize = 0.0f;
  bool _systemFontDirty = false;
  std::string _systemFont = "Helvetica";
  float _systemFontSize = 12.0f;
  FontAtlas* _fontAtlas = nullptr;
  bool _atlasPurged = false;  // the reference went back with a purge
  float _bmFontSize = -1.0f;
  float _bmfontScale = 1.0f;
  float _originalFontSize = 0.0f;

  // Drawing objects.
  Sprite* _textSprite = nullptr;
  Sprite* _shadowNode = nullptr;
  std::vector<SpriteBatchNode*> _batchNodes;
  std::vector<BatchCommand*> _batchCommands;
  QuadCommand _quadCommand;
  Rect _reusedRect;
  std::unordered_map<int, Sprite*> _letters;  // children

  // Layout.
  std::vector<LetterInfo> _lettersInfo;
  // The layout form holds only the first letters of a longer text.
  bool _textCut = false;
  float _lineHeight = 0.0f;
  float _lineSpacing = 0.0f;
  float _additionalKerning = 0.0f;
  int* _horizontalKernings = nullptr;
  bool _lineBreakWithoutSpaces = false;
  float _maxLineWidth = 0.0f;
  Size _labelDimensions;
  float _labelWidth = 0.0f;
  float _labelHeight = 0.0f;
  TextHAlignment _hAlignment = TextHAlignment::LEFT;
  TextVAlignment _vAlignment = TextVAlignment::TOP;
  float _textDesiredHeight = 0.0f;
  std::vector<float> _linesWidth;
  std::vector<float> _linesOffsetX;
  float _letterOffsetY = 0.0f;
  float _tailoredTopY = 0.0f;
  float _tailoredBottomY = 0.0f;
  bool _enableWrap = true;
  Overflow _overflow = Overflow::NONE;

  // Colours and effects.
  LabelEffect _currLabelEffect = LabelEffect::NORMAL;
  Color4F _effectColorF{0, 0, 0, 1};
  Color4B _textColor{255, 255, 255, 255};
  Color4F _textColorF{1, 1, 1, 1};
  bool _useDistanceField = false;
  bool _useA8Shader = false;
  bool _shadowDirty = false;
  bool _shadowEnabled = false;
  Size _shadowOffset;
  Color4F _shadowColor4F;
  Color3B _shadowColor3B;
  uint8_t _shadowOpacity = 0;
  Mat4 _shadowTransform;
  bool _boldOn = false;
  DrawNode* _underlineNode = nullptr;
  bool _strikethroughEnabled = false;

  // Blending.
  BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
  bool _blendFuncDirty = false;
  bool _isOpacityModifyRGB = false;
  bool _insideBounds = true;

  backend::UniformLocation _mvpMatrixLocation;
  backend::UniformLocation _textureLocation;
  backend::UniformLocation _alphaTextureLocation;
  backend::UniformLocation _textColorLocation;
  backend::UniformLocation _effectColorLocation;
  backend::UniformLocation _effectTypeLocation;

  EventListenerCustom* _purgeTextureListener = nullptr;
  EventListenerCustom* _resetTextureListener = nullptr;
};

}  // namespace engine
