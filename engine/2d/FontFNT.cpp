/*
 * Builds fonts from bitmap font descriptions. FontFNT::create gets the parsed configuration from
 * the process-wide map, checks that its page image loads, and makes a font that retains the
 * configuration; createFontAtlas later turns the glyph table into letter definitions over that
 * image. The map and each font hold separate references, so purging or reloading changes what
 * later calls to create find and leaves existing fonts on the configuration they have.
 */
#include "engine/2d/FontFNT.h"

#include <cmath>
#include <limits>
#include <new>
#include <unordered_map>

#include "engine/2d/BMFontConfiguration.h"
#include "engine/2d/FontAtlas.h"
#include "engine/base/Director.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

namespace {

// One configuration per description file, keyed by the name exactly as passed;
// each entry holds a reference. Made on first use, deleted by a purge.
std::unordered_map<std::string, BMFontConfiguration*>* bmFontConfigurations = nullptr;

void cacheConfiguration(const std::string& fntFile, BMFontConfiguration* configuration) {
  if (bmFontConfigurations == nullptr) bmFontConfigurations = new std::unordered_map<std::string, BMFontConfiguration*>();
  // Retained before the old entry is released, so passing the object already stored cannot destroy
  // it midway.
  configuration->retain();
  auto [it, inserted] = bmFontConfigurations->emplace(fntFile, configuration);
  if (!inserted) {
    it->second->release();
    it->second = configuration;
  }
}

}  // namespace

BMFontConfiguration* loadBMFontConfiguration(const std::string& fntFile) {
  if (bmFontConfigurations != nullptr) {
    auto it = bmFontConfigurations->find(fntFile);
    // The caller gets no reference of its own: to keep the configuration past a purge it must
    // retain it, as the FontFNT constructor does.
    if (it != bmFontConfigurations->end()) return it->second;
  }
  BMFontConfiguration* configuration = BMFontConfiguration::create(fntFile);
  if (configuration != nullptr) cacheConfiguration(fntFile, configuration);
  return configuration;
}

void FontFNT::purgeCachedData() {
  if (bmFontConfigurations == nullptr) return;
  for (auto& entry : *bmFontConfigurations) entry.second->release();
  delete bmFontConfigurations;
  bmFontConfigurations = nullptr;
}

void FontFNT::reloadBMFontResource(const std::string& fntFilePath) {
  if (bmFontConfigurations != nullptr) {
    auto it = bmFontConfigurations->find(fntFilePath);
    if (it != bmFontConfigurations->end()) {
      // The stale entry goes first, so if reading fails below, the name stays uncached and the
      // next load tries again.
      it->second->release();
      bmFontConfigurations->erase(it);
    }
  }
  BMFontConfiguration* configuration = BMFontConfiguration::create(fntFilePath);
  if (configuration == nullptr) return;
  cacheConfiguration(fntFilePath, configuration);
  if (TextureCache* textures = Director::getInstance()->getTextureCache()) {
    textures->reloadTexture(configuration->getAtlasName());
  }
}

FontFNT* FontFNT::create(const std::string& fntFilePath, const Vec2& imageOffset) {
  BMFontConfiguration* configuration = loadBMFontConfiguration(fntFilePath);
  if (configuration == nullptr) return nullptr;
  TextureCache* textures = Director::getInstance()->getTextureCache();
  // Loading the image here makes a missing page fail now rather than in createFontAtlas, which
  // asks the texture cache for it again.
  if (textures == nullptr || textures->addImage(configuration->getAtlasName()) == nullptr) return nullptr;

  auto* font = new (std::nothrow) FontFNT(configuration, imageOffset);
  if (font == nullptr) return nullptr;
  font->autorelease();
  return font;
}

FontFNT::FontFNT(BMFontConfiguration* configuration, const Vec2& imageOffset) : _configuration(configuration) {
  _configuration->retain();
  const float scale = Director::getInstance()->getContentScaleFactor();
  // Pixels to points: an offset of 10 at scale 2 is stored as 5.
  _imageOffset = Vec2(imageOffset.x / scale, imageOffset.y / scale);
  _fontSize = static_cast<float>(_configuration->_fontSize);
}

FontFNT::~FontFNT() { _configuration->release(); }

int FontFNT::getOriginalFontSize() const { return _configuration->_fontSize; }

int FontFNT::getHorizontalKerningForChars(char32_t first, char32_t second) const {
  // The first letter fills the upper 32 bits, so the order of a pair matters: 65 then 86 gives 65
  // * 2^32 + 86.
  const uint64_t key = (static_cast<uint64_t>(first) << 32) | static_cast<uint32_t>(second);
  auto it = _configuration->_kerningDictionary.find(key);
  return it == _configuration->_kerningDictionary.end() ? 0 : it->second;
}

int* FontFNT::getHorizontalKerningForTextUTF32(const std::u32string& text, int& outNumLetters) const {
  outNumLetters = static_cast<int>(text.length());
  if (outNumLetters == 0) return nullptr;
  // Zero-filled, so the last letter, which starts no pair, keeps 0. The caller owns the array and
  // frees it with delete[].
  auto* sizes = new (std::nothrow) int[text.length()]();
  if (sizes == nullptr) return nullptr;
  for (size_t i = 0; i + 1 < text.length(); ++i) sizes[i] = getHorizontalKerningForChars(text[i], text[i + 1]);
  return sizes;
}

FontAtlas* FontFNT::createFontAtlas() {
  const std::set<unsigned int>* characterSet = _configuration->getCharacterSet();
  if (_configuration->_fontDefDictionary.empty() || characterSet == nullptr || characterSet->empty() ||
      _configuration->_commonHeight == 0) {
    return nullptr;
  }

  auto* atlas = new (std::nothrow) FontAtlas(this);
  if (atlas == nullptr) return nullptr;

  const float originalSize = static_cast<float>(_configuration->_fontSize);
  // _fontSize starts as the description's size, giving 1 until setFontSize changes it. At 16 for a
  // description of 32 the factor is 0.5, and a common height of 40 gives a line height of 20.
  const float factor = std::fabs(_fontSize - originalSize) < std::numeric_limits<float>::epsilon()
                           ? 1.0f
                           : _fontSize / originalSize;
  atlas->setLineHeight(static_cast<float>(_configuration->_commonHeight) * factor);

  const float scale = Director::getInstance()->getContentScaleFactor();
  for (const auto& [id, glyph] : _configuration->_fontDefDictionary) {
    // Atlases key their letters by 16-bit characters.
    if (glyph.charID > 65535) continue;
    FontLetterDefinition definition;
    // A glyph at x 64 with scale 2 and a stored offset of 5 starts at 32 + 5 = 37 points.
    definition.U = glyph.rect.origin.x / scale + _imageOffset.x;
    definition.V = glyph.rect.origin.y / scale + _imageOffset.y;
    definition.width = glyph.rect.size.width / scale;
    definition.height = glyph.rect.size.height / scale;
    definition.offsetX = glyph.xOffset;
    definition.offsetY = glyph.yOffset;
    definition.textureID = 0;
    definition.validDefinition = true;
    definition.xAdvance = glyph.xAdvance;
    atlas->addLetterDefinition(static_cast<char32_t>(glyph.charID), definition);
  }

  TextureCache* textures = Director::getInstance()->getTextureCache();
  Texture2D* texture = textures != nullptr ? textures->addImage(_configuration->getAtlasName()) : nullptr;
  if (texture == nullptr) {
    // The atlas was not autoreleased, so its creation reference must be dropped here.
    atlas->release();
    return nullptr;
  }
  atlas->addTexture(texture, 0);
  return atlas;
}

}  // namespace engine
