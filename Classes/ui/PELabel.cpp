/*
 * Makes the labels of the application's screens and converts between points and the larger units
 * they are rendered in. createPlain is the base: it multiplies sizes by the font scale factor,
 * picks the font, falls back when that yields no label and puts the inverse scale on the node.
 * create calls it repeatedly to fit a height, and createTruncated and createImageOrText go through
 * create. The remaining functions read or change an existing label and apply the same factor, so
 * callers keep dealing in points. No state is held here; the factor is asked of AppDelegate
 * whenever it is needed.
 */
#include "ui/PELabel.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "utils/PEMissingResource.h"
#include "utils/PEPathUtils.h"
#include "utils/PEStringUtils.h"

namespace PELabel {
namespace {

float fontScale() { return AppDelegate::getInstance()->getFontScaleFactor(); }

float roundHalfAway(float value) { return std::round(value); }

bool isFontFileName(const std::string& name) {
  return endsWith(name, ".ttf") || endsWith(name, ".ttc") || endsWith(name, ".otf");
}

// The content height is in rendered units, so the node scale of 1/k has to be multiplied in before
// it can be compared with a box in points.
float visualHeight(engine::Label* label) { return label->getContentSize().height * label->getScaleY(); }

}  // namespace

engine::Label* createPlain(const std::string& text, int fontSize, const engine::Size& dimensions,
                           int hAlignment, int vAlignment) {
  // With a factor of 2, font size 16 is rendered at 32 and a box 100 wide is laid out 200 wide;
  // the final node scale of 0.5 brings them back to 16 and 100.
  const float k = fontScale();
  const float size = static_cast<float>(fontSize) * k;
  const engine::Size scaled(dimensions.width * k, dimensions.height * k);
  const auto ha = static_cast<engine::TextHAlignment>(hAlignment);
  const auto va = static_cast<engine::TextVAlignment>(vAlignment);
  engine::Label* label = nullptr;
  const Settings* settings = Settings::getInstance();
  // An empty name stands for the application font, used when changing the font is not allowed or
  // no name is set.
  const std::string chosen = settings->getAllowChangeFont() ? settings->fontName : std::string();
  if (chosen.empty()) {
    label = engine::Label::createWithTTF(text, kApplicationFont, size, scaled, ha, va);
  } else if (isFontFileName(chosen)) {
    // Font paths typed on other systems may use backslashes.
    const std::string path = toForwardSlashes(chosen);
    if (!path.empty() && engine::FileUtils::getInstance()->isFileExist(path)) {
      label = engine::Label::createWithTTF(text, path, size, scaled, ha, va);
    } else {
      // A font file that is not found is still tried as a platform font name, with its slashes as
      // they were typed.
      label = engine::Label::createWithSystemFont(text, chosen, size, scaled, ha, va);
    }
  } else {
    label = engine::Label::createWithSystemFont(text, chosen, size, scaled, ha, va);
  }
  if (label == nullptr) {
    // The font file is missing or unreadable: the text is still shown, in
    // the system's default face, so no screen loses its captions.
    logMissingResource(chosen.empty() ? std::string(kApplicationFont) : chosen);
    label = engine::Label::createWithSystemFont(text, "sans-serif", size, scaled, ha, va);
  }
  if (label != nullptr) label->setScale(1.0f / k);
  return label;
}

engine::Label* create(const std::string& text, int fontSize, const engine::Size& maxSize, int hAlignment,
                      int vAlignment) {
  // Height 0 leaves the layout open downward, so the label takes the height its lines need and
  // that height can be compared with the box.
  const engine::Size lineLimit(maxSize.width, 0);
  engine::Label* label = createPlain(text, fontSize, lineLimit, hAlignment, vAlignment);
  const float maxHeight = maxSize.height;
  if (label == nullptr || text.empty() || maxHeight <= 0) return label;

  int size = fontSize;
  float height = visualHeight(label);
  // Halving stops at size 1: a box lower than one line of the smallest text
  // gets that smallest text rather than a label of size 0.
  while (height > maxHeight && size > 1) {
    // Halving gets below the limit in few layouts, and the loop further down climbs back one size
    // at a time. If a line were 1.2 times its font size, size 40 in a box of 30 would measure 48,
    // then 24 at size 20; size 25 reaches 30, so 24 is chosen.
    size /= 2;
    height = visualHeight(createPlain(text, size, lineLimit, hAlignment, vAlignment));
  }
  int chosen = size;
  // When the requested size fits at once, size still equals fontSize and no search is made.
  if (height < maxHeight && size != fontSize) {
    chosen = fontSize;
    for (int candidate = size + 1; candidate <= fontSize; ++candidate) {
      if (visualHeight(createPlain(text, candidate, lineLimit, hAlignment, vAlignment)) >= maxHeight) {
        chosen = candidate - 1;
        break;
      }
    }
  } else if (height == maxHeight) {
    // The label must be strictly lower than the box.
    chosen = size > 1 ? size - 1 : 1;
  }
  // The labels made for measuring are left to autorelease; the result is laid out afresh at the
  // chosen size.
  return createPlain(text, chosen, lineLimit, hAlignment, vAlignment);
}

engine::Label* createTruncated(const std::string& text, int fontSize, float maxWidth) {
  const std::string line = replaceNewlines(text, "");
  engine::Label* label = create(line, fontSize);
  if (label == nullptr || label->getContentSize().width * label->getScaleX() <= maxWidth) return label;
  // A label lays out no more than its window shows, so no longer prefix
  // could be narrower than the whole text was.
  for (int count = std::min(utf8Length(line), label->getStringLength());; --count) {
    label = create(utf8Substring(line, 0, count) + "..", fontSize);
    // At count 0 the two dots are returned whatever their width, which also ends the loop.
    if (label == nullptr || count == 0 || maxWidth >= label->getContentSize().width * label->getScaleX()) {
      return label;
    }
  }
}

engine::Node* createImageOrText(const std::string& imageName, int height, const std::string& text,
                                int fontSize) {
  if (!imageName.empty()) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(imageName);
    if (frame != nullptr) {
      engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
      const float frameHeight = sprite->getContentSize().height;
      // One factor for both axes keeps the proportions: a frame 50 high asked for at 20 gets scale
      // 0.4. A frame without height keeps its scale, as there is nothing to divide by.
      if (frameHeight > 0) sprite->setScale(static_cast<float>(height) / frameHeight);
      return sprite;
    }
  }
  return create(text, fontSize > 0 ? fontSize : height);
}

engine::Size measure(engine::Label* label) {
  if (label->getStringLength() >= 1) {
    const engine::Size& size = label->getContentSize();
    return {size.width * label->getScaleX(), size.height * label->getScaleY()};
  }
  // An empty label is as high as one line, so layouts keep a row for it.
  label->setString(" ");
  // The space gives the layout one line to measure; the string is emptied again before returning,
  // so the caller's label keeps its content.
  const float height = label->getContentSize().height * label->getScaleY();
  label->setString("");
  return {0, height};
}

float getFontSize(engine::Label* label, bool round) {
  const float size = label->getRenderingFontSize() / fontScale();
  return round ? roundHalfAway(size) : size;
}

void setFontSize(engine::Label* label, float size, bool round) {
  float rendered = size * fontScale();
  // Rounding applies to the rendered size, not to points: size 11 at a factor of 1.5 gives 16.5
  // and is rendered at 17, which getFontSize reports unrounded as about 11.33.
  if (round) rendered = roundHalfAway(rendered);
  if (isSystemFont(label)) {
    label->setSystemFontSize(rendered);
  } else {
    // The configuration is read, changed and set as a whole, so the font file and other settings
    // stay as they were.
    engine::TTFConfig config = label->getTTFConfig();
    config.fontSize = rendered;
    label->setTTFConfig(config);
  }
}

engine::Label* setFontName(engine::Label* label, const std::string& name) {
  // Read before the font changes, so that either branch can set the same rendered size again.
  const float rendered = label->getRenderingFontSize();
  label->setSystemFontName(name);
  if (!name.empty()) {
    label->setSystemFontSize(rendered);
  } else {
    engine::TTFConfig config = label->getTTFConfig();
    config.fontFilePath = kApplicationFont;
    config.fontSize = rendered;
    label->setTTFConfig(config);
  }
  return label;
}

bool isSystemFont(engine::Label* label) { return label->getLabelType() == engine::LabelType::STRING_TEXTURE; }

void setMaxLineWidth(engine::Label* label, float width) {
  label->setMaxLineWidth(width);
  // The platform renderer wraps at the dimensions, not at the line width.
  if (isSystemFont(label)) label->setDimensions(width, label->getDimensions().height);
}

void setScale(engine::Label* label, float scaleX, float scaleY) {
  // The factor is folded into the node scale: at a factor of 2, a scale of 1.5 is stored as 0.75
  // and getScaleX returns 1.5 again.
  const float k = fontScale();
  label->setScale(scaleX / k, scaleY / k);
}
void setScale(engine::Label* label, float scale) { setScale(label, scale, scale); }
void setScaleX(engine::Label* label, float scale) { label->setScaleX(scale / fontScale()); }
void setScaleY(engine::Label* label, float scale) { label->setScaleY(scale / fontScale()); }
float getScale(engine::Label* label) { return label->getScale() * fontScale(); }
float getScaleX(engine::Label* label) { return label->getScaleX() * fontScale(); }
float getScaleY(engine::Label* label) { return label->getScaleY() * fontScale(); }

}  // namespace PELabel
