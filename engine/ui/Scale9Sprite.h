// A sprite cut by four cap insets into nine regions: when its size changes the
// corners keep their size, the edges stretch along one axis and the centre
// along both. It drives the sprite's own centre-rectangle slicing, converting
// insets given in points of the untrimmed image (top-left origin) into the
// centre rectangle of the trimmed texture rectangle. It also shows a gray
// state and reads cap insets out of ".9.png" images.
#pragma once

#include <cstdint>
#include <string>

#include "engine/2d/Sprite.h"

namespace engine::ui {

class Scale9Sprite : public Sprite {
 public:
  enum class State : int32_t { NORMAL = 0, GRAY = 1 };
  enum class RenderingType : int32_t { SIMPLE = 0, SLICE = 1 };

  static Scale9Sprite* create();
  static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
  static Scale9Sprite* create(const std::string& file, const Rect& rect);
  static Scale9Sprite* create(const Rect& capInsets, const std::string& file);
  static Scale9Sprite* create(const std::string& file);
  static Scale9Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets);
  static Scale9Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
  static Scale9Sprite* createWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets);
  static Scale9Sprite* createWithSpriteFrameName(const std::string& spriteFrameName);

  ~Scale9Sprite() override = default;

  // ---- Sprite overrides: re-initialising keeps the current slicing ----
  using Sprite::init;
  using Sprite::initWithFile;
  using Sprite::initWithSpriteFrame;
  using Sprite::initWithSpriteFrameName;
  using Sprite::setSpriteFrame;
  bool init() override;
  bool initWithFile(const std::string& file) override;
  bool initWithFile(const std::string& file, const Rect& rect) override;
  bool initWithSpriteFrameName(const std::string& spriteFrameName) override;

  // ---- Operations added by nine-slice sprites ----
  virtual bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);
  virtual bool initWithFile(const Rect& capInsets, const std::string& file);
  virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets);
  virtual bool initWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets);
  virtual bool init(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);
  virtual bool init(Sprite* sprite, const Rect& rect, const Rect& capInsets);
  virtual bool init(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize,
                    const Rect& capInsets);
  virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);
  virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset,
                                const Size& originalSize, const Rect& capInsets);
  virtual void setSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets);

  // ---- Plain operations ----
  Scale9Sprite* resizableSpriteWithCapInsets(const Rect& capInsets) const;
  void copyTo(Scale9Sprite* copy) const;

  void setCapInsets(const Rect& insets);
  Rect getCapInsets() const;
  void setInsetLeft(float leftInset);
  float getInsetLeft() const { return _insetLeft; }
  void setInsetTop(float topInset);
  float getInsetTop() const { return _insetTop; }
  void setInsetRight(float rightInset);
  float getInsetRight() const { return _insetRight; }
  void setInsetBottom(float bottomInset);
  float getInsetBottom() const { return _insetBottom; }

  void setRenderingType(RenderingType type);
  RenderingType getRenderingType() const { return _renderingType; }
  void setScale9Enabled(bool enabled);
  bool isScale9Enabled() const { return _renderingType == RenderingType::SLICE; }

  void setPreferredSize(const Size& size) { setContentSize(size); }
  Size getPreferredSize() const { return getContentSize(); }
  Size getOriginalSize() const { return _untrimmedContentSize; }

  void setState(State state);
  State getState() const { return _brightState; }
  Sprite* getSprite() { return this; }
  bool isNinePatch() const { return _isPatch9; }

 protected:
  Scale9Sprite() = default;

  // Allocates, runs the initialisation and answers the sprite autoreleased,
  // or null when the initialisation failed.
  template <class Init>
  static Scale9Sprite* makeSprite(const Init& initialise);

  // Takes the texture's nine-patch insets when it has them, else the given ones.
  void setupSlices(Texture2D* texture, const Rect& capInsets);
  Rect insetsRect() const;

  bool _isPatch9 = false;
  float _insetLeft = 0.0f;
  float _insetRight = 0.0f;
  float _insetTop = 0.0f;
  float _insetBottom = 0.0f;
  State _brightState = State::NORMAL;
  RenderingType _renderingType = RenderingType::SLICE;
};

}  // namespace engine::ui
