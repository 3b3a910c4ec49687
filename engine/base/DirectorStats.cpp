// The director's statistics display: three atlas labels in the bottom-left
// corner of the visible area with the frame rate and smoothed frame time, the
// draw calls and the vertices of the running scene's last frame.
#include <cstdio>
#include <string>

#include "engine/2d/LabelAtlas.h"
#include "engine/base/Director.h"
#include "engine/base/FpsImage.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

namespace {
const char* const kFpsImageKey = "/engine_fps_images";
constexpr float kFpsWindow = 0.5f;  // seconds averaged into one frame rate
constexpr int kGlyphWidth = 12;
constexpr int kGlyphHeight = 32;
constexpr char kFirstGlyph = '.';
constexpr float kLineSpacing = 22.0f;
constexpr size_t kTextBuffer = 30;

// Kept across directors, as the display's own memory of what it last showed.
float s_previousSecondsPerFrame = 0.0f;
unsigned long s_lastDrawnBatches = 0;
unsigned long s_lastDrawnVertices = 0;
}  // namespace

void Director::getFpsImageData(const unsigned char** data, size_t* length) {
  *data = engine::getFpsImageData();
  *length = engine::getFpsImageLength();
}

void Director::showStats() {
  if (_isStatusLabelUpdated) {
    createStatsLabel();
    _isStatusLabelUpdated = false;
  }
  ++_frames;
  _accumDt += _deltaTime;
  if (!_displayStats || _fpsLabel == nullptr || _drawnBatchesLabel == nullptr ||
      _drawnVerticesLabel == nullptr) {
    return;
  }

  char text[kTextBuffer];
  if (_accumDt > kFpsWindow) {
    std::snprintf(text, sizeof(text), "%.1f / %.3f", static_cast<float>(_frames) / _accumDt,
                  _secondsPerFrame);
    _fpsLabel->setString(text);
    _accumDt = 0.0f;
    _frames = 0;
  }
  const unsigned long calls = _renderer->getDrawnBatches();
  const unsigned long vertices = _renderer->getDrawnVertices();
  if (calls != s_lastDrawnBatches) {
    std::snprintf(text, sizeof(text), "GL calls:%6lu", calls);
    _drawnBatchesLabel->setString(text);
    s_lastDrawnBatches = calls;
  }
  if (vertices != s_lastDrawnVertices) {
    std::snprintf(text, sizeof(text), "GL verts:%6lu", vertices);
    _drawnVerticesLabel->setString(text);
    s_lastDrawnVertices = vertices;
  }
  _drawnVerticesLabel->visit(_renderer, Mat4::IDENTITY, 0);
  _drawnBatchesLabel->visit(_renderer, Mat4::IDENTITY, 0);
  _fpsLabel->visit(_renderer, Mat4::IDENTITY, 0);
}

void Director::calculateSecondsPerFrame() {
  _secondsPerFrame = _deltaTime * 0.1f + s_previousSecondsPerFrame * 0.9f;
  s_previousSecondsPerFrame = _secondsPerFrame;
}

void Director::releaseStatsLabels() {
  for (LabelAtlas** label : {&_fpsLabel, &_drawnBatchesLabel, &_drawnVerticesLabel}) {
    if (*label != nullptr) (*label)->release();
    *label = nullptr;
  }
}

void Director::createStatsLabel() {
  std::string fpsText = "00.0";
  std::string batchesText = "000";
  std::string verticesText = "00000";
  if (_fpsLabel != nullptr) {
    // Rebuilt at a new scale: the texts carry over.
    fpsText = _fpsLabel->getString();
    batchesText = _drawnBatchesLabel->getString();
    verticesText = _drawnVerticesLabel->getString();
    releaseStatsLabels();
    _textureCache->removeTextureForKey(kFpsImageKey);
    FileUtils::getInstance()->clearPathCaches();
  }

  const backend::PixelFormat previousFormat = Texture2D::getDefaultAlphaPixelFormat();
  // Four bits a channel are plenty for white glyphs and halve the memory.
  Texture2D::setDefaultAlphaPixelFormat(backend::PixelFormat::RGBA4444);
  auto* image = new Image();
  const unsigned char* data = nullptr;
  size_t length = 0;
  getFpsImageData(&data, &length);
  if (!image->initWithImageData(data, static_cast<int64_t>(length))) {
    image->release();
    Texture2D::setDefaultAlphaPixelFormat(previousFormat);
    return;
  }
  Texture2D* texture = _textureCache->addImage(image, kFpsImageKey);
  image->release();
  // A device that cannot hold the strip leaves the display empty, as a bad image does.
  if (texture == nullptr) {
    Texture2D::setDefaultAlphaPixelFormat(previousFormat);
    return;
  }

  const float scale = 1.0f / _contentScaleFactor;
  struct Made {
    LabelAtlas** label;
    const std::string* text;
  };
  for (const Made& made : {Made{&_fpsLabel, &fpsText}, Made{&_drawnBatchesLabel, &batchesText},
                           Made{&_drawnVerticesLabel, &verticesText}}) {
    LabelAtlas* label = LabelAtlas::create();
    label->retain();
    label->setIgnoreContentScaleFactor(true);
    label->initWithString(*made.text, texture, kGlyphWidth, kGlyphHeight, kFirstGlyph);
    label->setScale(scale);
    *made.label = label;
  }
  Texture2D::setDefaultAlphaPixelFormat(previousFormat);

  const auto spacing = static_cast<float>(static_cast<int>(kLineSpacing / _contentScaleFactor));
  const Vec2 origin = getVisibleOrigin();
  _drawnVerticesLabel->setPosition(origin + Vec2(0.0f, spacing * 2.0f));
  _drawnBatchesLabel->setPosition(origin + Vec2(0.0f, spacing));
  _fpsLabel->setPosition(origin);
}

}  // namespace engine
