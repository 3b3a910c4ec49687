/*
 * Redirects drawing into an off-screen colour texture by queuing commands: begin opens a group
 * whose first command switches the renderer over, and end queues the command that switches it
 * back, then closes the group. Matrices are handled twice, on the director's stacks while nodes
 * are visited and again when the commands run. The commands capture this and keep the replaced
 * renderer state in members, so the object must outlive them and each begin needs its end before
 * the next. Saving is deferred too: a queued command reads the texture back through newImage and
 * writes the file from its callback.
 */
#include "engine/2d/RenderTexture.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <new>
#include <utility>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/RenderTargetTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Configuration.h"
#include "engine/base/Director.h"
#include "engine/base/Utils.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/TextureBackend.h"
#include "engine/renderer/backend/TextureDescriptor.h"

namespace engine {

namespace {

// The format a file name asks for: PNG when it holds ".png" in any case, else
// JPEG, which has no alpha channel.
Image::Format formatOf(const std::string& fileName, bool& isRGBA) {
  std::string lower = fileName;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.find(".png") != std::string::npos) return Image::Format::PNG;
  // isRGBA belongs to the calling save method, so clearing it here makes the whole save opaque:
  // onSaveToFile passes its negation to Image::saveToFile.
  isRGBA = false;
  return Image::Format::JPG;
}

backend::TextureBackend* backendOf(Texture2D* texture) {
  return texture != nullptr ? texture->getBackendTexture() : nullptr;
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
  return create(width, height, backend::PixelFormat::RGBA8888, backend::PixelFormat::NONE);
}

RenderTexture* RenderTexture::create(int width, int height, backend::PixelFormat format) {
  return create(width, height, format, backend::PixelFormat::NONE);
}

RenderTexture* RenderTexture::create(int width, int height, backend::PixelFormat format,
                                     backend::PixelFormat depthStencilFormat) {
  return autoreleasedAfter(new (std::nothrow) RenderTexture(), [&](RenderTexture* made) {
    return made->initWithWidthAndHeight(width, height, format, depthStencilFormat);
  });
}

RenderTexture::~RenderTexture() {
  // The colour texture gets no release of its own, because initWithWidthAndHeight gives that
  // reference up once the sprite has been made.
  if (_sprite != nullptr) _sprite->release();
  if (_depthStencilTexture != nullptr) _depthStencilTexture->release();
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, backend::PixelFormat format) {
  return initWithWidthAndHeight(width, height, format, backend::PixelFormat::NONE);
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, backend::PixelFormat /*format*/,
                                           backend::PixelFormat depthStencilFormat) {
  _rtTextureRect = _fullRect = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
  const float scale = _director->getContentScaleFactor();
  int pixelsWide = static_cast<int>(static_cast<float>(width) * scale);
  int pixelsHigh = static_cast<int>(static_cast<float>(height) * scale);
  _fullViewport = Rect(0, 0, static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
  // The viewport was fixed before this rounding and keeps the unrounded size. A 100 x 50 request
  // at a content scale of 2 gives a 200 x 100 viewport; where sizes must be powers of two the
  // texture becomes 256 x 128, and the viewport covers only part of it.
  if (!Configuration::getInstance()->supportsNPOT()) {
    pixelsWide = nextPOT(pixelsWide);
    pixelsHigh = nextPOT(pixelsHigh);
  }

  _texture = newRenderTargetTexture(backend::PixelFormat::RGBA8888, pixelsWide, pixelsHigh, true);
  if (_texture == nullptr) return false;
  _texture->setRenderTarget(true);

  _renderTargetFlags = RenderTargetFlag::COLOR;
  // Only queued here, ahead of any begin, so that the first drawing lands on transparent pixels
  // and not on undefined ones.
  clearColorAttachment();

  // Any other depth-stencil format is passed over without an error, and the target stays colour
  // only.
  if (depthStencilFormat == backend::PixelFormat::D24S8) {
    _renderTargetFlags = RenderTargetFlag::ALL;
    _depthStencilTexture = newRenderTargetTexture(backend::PixelFormat::D24S8, pixelsWide, pixelsHigh, false);
    if (_depthStencilTexture == nullptr) return false;
  }

  _texture->setAntiAliasTexParameters();
  setSprite(Sprite::createWithTexture(_texture));
  // From here the sprite alone keeps the colour texture alive.
  _texture->release();
  if (_sprite == nullptr) {
    _texture = nullptr;
    return false;
  }
  // The texture's colours are already multiplied by their alpha, so the sprite must not multiply
  // them again when blending. For the same reason its opacity has to scale the colour as well as
  // the alpha, or a fading sprite would look too bright.
  _sprite->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
  _sprite->setOpacityModifyRGB(true);
  _autoDraw = false;
  addChild(_sprite);
  return true;
}

void RenderTexture::setSprite(Sprite* sprite) {
  // Retaining first keeps the sprite alive when the same one is set again.
  if (sprite != nullptr) sprite->retain();
  if (_sprite != nullptr) _sprite->release();
  _sprite = sprite;
}

void RenderTexture::setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport) {
  _rtTextureRect.origin = rtBegin;
  _fullRect = fullRect;
  _fullViewport = fullViewport;
}

// NONE stays NONE. Without a depth-stencil texture any other value, ALL or DEPTH alone included,
// becomes COLOR.
void RenderTexture::setClearFlags(ClearFlag flags) {
  // Without a depth-stencil texture only the colour can be cleared.
  _clearFlags = flags != ClearFlag::NONE && _depthStencilTexture == nullptr ? ClearFlag::COLOR : flags;
}

void RenderTexture::adjustProjectionToTexture() {
  const Size texture = _texture->getContentSizeInPixels();
  const Size window = _director->getWinSizeInPixels();
  // With a window 800 pixels wide and a texture of 400 the ratio is 2, the volume runs from -0.5
  // to 0.5 and x is doubled, so a 400-pixel stretch of the window fills the texture's width.
  const float widthRatio = window.width / texture.width;
  const float heightRatio = window.height / texture.height;
  Mat4 orthographic;
  Mat4::createOrthographicOffCenter(-1.0f / widthRatio, 1.0f / widthRatio, -1.0f / heightRatio,
                                    1.0f / heightRatio, -1, 1, &orthographic);
  _director->multiplyMatrix(MATRIX_STACK_TYPE::PROJECTION, orthographic);
}

void RenderTexture::begin() {
  _director->pushMatrix(MATRIX_STACK_TYPE::PROJECTION);
  // Both copies are taken for onBegin, which runs after end has popped these stacks. With
  // _keepMatrix set it renders with exactly these matrices; otherwise it derives the projection
  // again.
  _projectionMatrix = _director->getMatrix(MATRIX_STACK_TYPE::PROJECTION);
  _director->pushMatrix(MATRIX_STACK_TYPE::MODELVIEW);
  _transformMatrix = _director->getMatrix(MATRIX_STACK_TYPE::MODELVIEW);
  if (!_keepMatrix) {
    _director->setProjection(_director->getProjection());
    adjustProjectionToTexture();
  }

  Renderer* renderer = _director->getRenderer();
  _groupCommand.init(_globalZOrder);
  renderer->addCommand(&_groupCommand);
  // From here until popGroup new commands go to the group's own queue, which keeps the begin
  // command, the drawing and the end command together. The group command itself has to be added
  // before this, to the outer queue.
  renderer->pushGroup(_groupCommand.getRenderQueueID());
  _beginCommand.init(_globalZOrder);
  _beginCommand.func = [this] { onBegin(); };
  renderer->addCommand(&_beginCommand);
}

void RenderTexture::end() {
  Renderer* renderer = _director->getRenderer();
  _endCommand.init(_globalZOrder);
  _endCommand.func = [this] { onEnd(); };
  // Must be queued before popGroup, or the switch back would land in the outer queue, apart from
  // the drawing it closes.
  renderer->addCommand(&_endCommand);
  renderer->popGroup();
  _director->popMatrix(MATRIX_STACK_TYPE::PROJECTION);
  _director->popMatrix(MATRIX_STACK_TYPE::MODELVIEW);
}

void RenderTexture::onBegin() {
  // The stack tops are saved and overwritten, not pushed, so onEnd restores them with plain loads
  // and pops nothing.
  _oldProjMatrix = _director->getMatrix(MATRIX_STACK_TYPE::PROJECTION);
  _director->loadMatrix(MATRIX_STACK_TYPE::PROJECTION, _projectionMatrix);
  _oldTransMatrix = _director->getMatrix(MATRIX_STACK_TYPE::MODELVIEW);
  _director->loadMatrix(MATRIX_STACK_TYPE::MODELVIEW, _transformMatrix);
  if (!_keepMatrix) {
    _director->setProjection(_director->getProjection());
    adjustProjectionToTexture();
  }

  Renderer* renderer = _director->getRenderer();
  const Size size = _fullViewport.size;
  // Shifts the viewport so that the point rtBegin of the full rect lands on the texture's origin.
  // With a full rect of 400 x 300 at (0, 0), a viewport of 800 x 600 and rtBegin (100, 50), x is
  // -100 * 800 / 400 = -200 and y is -50 * 600 / 300 = -100. Without a virtual viewport both
  // origins are zero and so is the shift.
  const float x = (_fullRect.origin.x - _rtTextureRect.origin.x) * size.width / _fullRect.size.width;
  const float y = (_fullRect.origin.y - _rtTextureRect.origin.y) * size.height / _fullRect.size.height;
  _oldViewport = renderer->getViewPort();
  renderer->setViewPort(static_cast<int>(x), static_cast<int>(y), static_cast<int>(size.width),
                        static_cast<int>(size.height));

  // Whatever target is bound now is remembered, so onEnd can return to another off-screen target
  // as well as to the screen.
  _oldColorAttachment = renderer->getColorAttachment();
  _oldDepthAttachment = renderer->getDepthAttachment();
  _oldStencilAttachment = renderer->getStencilAttachment();
  _oldRenderTargetFlags = renderer->getRenderTargetFlag();
  // One texture serves as both depth and stencil attachment.
  renderer->setRenderTarget(_renderTargetFlags, backendOf(_texture), backendOf(_depthStencilTexture),
                            backendOf(_depthStencilTexture));
}

void RenderTexture::onEnd() {
  _director->loadMatrix(MATRIX_STACK_TYPE::PROJECTION, _oldProjMatrix);
  _director->loadMatrix(MATRIX_STACK_TYPE::MODELVIEW, _oldTransMatrix);
  Renderer* renderer = _director->getRenderer();
  renderer->setViewPort(_oldViewport.x, _oldViewport.y, _oldViewport.width, _oldViewport.height);
  renderer->setRenderTarget(_oldRenderTargetFlags, _oldColorAttachment, _oldDepthAttachment,
                            _oldStencilAttachment);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
  beginWithClear(r, g, b, a, 0.0f, 0, ClearFlag::COLOR);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue) {
  beginWithClear(r, g, b, a, depthValue, 0, ClearFlag::COLOR | ClearFlag::DEPTH);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue) {
  beginWithClear(r, g, b, a, depthValue, stencilValue, ClearFlag::ALL);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue,
                                   ClearFlag flags) {
  // The values stay in the members, so a later auto-draw clears with them too.
  _clearColor = Color4F(r, g, b, a);
  _clearDepth = depthValue;
  _clearStencil = stencilValue;
  setClearFlags(flags);
  begin();
  // Queued after begin so that it falls inside the group and clears this texture, not the target
  // bound before it.
  _director->getRenderer()->clear(_clearFlags, _clearColor, _clearDepth,
                                  static_cast<unsigned int>(_clearStencil), _globalZOrder);
}

void RenderTexture::clear(float r, float g, float b, float a) {
  beginWithClear(r, g, b, a);
  end();
}

void RenderTexture::clearColorAttachment() {
  Renderer* renderer = _director->getRenderer();
  // The attachment is read when the command runs, since the one bound while queuing may be
  // another. The slot is shared with onBegin and onEnd, so these commands must not run between
  // those two.
  _clearAttachmentBeginCommand.func = [this, renderer] {
    _oldColorAttachment = renderer->getColorAttachment();
    renderer->setRenderTarget(RenderTargetFlag::COLOR, backendOf(_texture), nullptr, nullptr);
  };
  renderer->addCommand(&_clearAttachmentBeginCommand);
  renderer->clear(ClearFlag::COLOR, Color4F(0, 0, 0, 0), 1.0f, 0, _globalZOrder);
  _clearAttachmentEndCommand.func = [this, renderer] {
    renderer->setRenderTarget(RenderTargetFlag::COLOR, _oldColorAttachment, nullptr, nullptr);
  };
  renderer->addCommand(&_clearAttachmentEndCommand);
}

void RenderTexture::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!_visible) return;
  const uint32_t flags = processParentFlags(parentTransform, parentFlags);
  _director->pushMatrix(MATRIX_STACK_TYPE::MODELVIEW);
  // begin copies the top of this stack, so auto-draw's commands run with this node's own
  // transform.
  _director->loadMatrix(MATRIX_STACK_TYPE::MODELVIEW, _modelViewTransform);
  // Only the sprite is visited: the other children are drawn by auto-draw.
  if (_sprite != nullptr) _sprite->visit(renderer, _modelViewTransform, flags);
  if (isVisitableByVisitingCamera()) draw(renderer, _modelViewTransform, flags);
  _director->popMatrix(MATRIX_STACK_TYPE::MODELVIEW);
}

void RenderTexture::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  if (!_autoDraw) return;
  begin();
  renderer->clear(_clearFlags, _clearColor, _clearDepth, static_cast<unsigned int>(_clearStencil),
                  _globalZOrder);
  // The loop below visits _children directly, so they have to be put in drawing order first.
  sortAllChildren();
  for (Node* child : _children) {
    // Drawing the sprite here would sample the texture while it is the render target.
    if (child != _sprite) child->visit(renderer, transform, flags);
  }
  end();
}

void RenderTexture::newImage(const std::function<void(Image*)>& callback, bool flipImage) {
  if (_texture == nullptr) return;
  const Size size = _texture->getContentSizeInPixels();
  const int width = static_cast<int>(size.width);
  const int height = static_cast<int>(size.height);
  // The image is the callback's once it runs; a read the device drops without
  // answering (a newer one superseding it) takes the image with it.
  struct PendingImage {
    Image* image = new Image();
    ~PendingImage() {
      if (image != nullptr) image->release();
    }
  };
  // Shared, because std::function needs a copyable callable. When the last copy of the lambda
  // goes, an image not yet handed over is released.
  auto pending = std::make_shared<PendingImage>();
  const bool premultiplied = _texture->hasPremultipliedAlpha();
  _texture->getBackendTexture()->getBytes(
      0, 0, static_cast<size_t>(width), static_cast<size_t>(height), flipImage,
      [pending, width, height, premultiplied, callback](const unsigned char* data, size_t, size_t) {
        // Taking the pointer out leaves the destructor nothing to release, and a second call would
        // find null and return.
        Image* image = std::exchange(pending->image, nullptr);
        if (image == nullptr) return;
        // Four bytes a pixel, matching the RGBA8888 texture. Widening first keeps the product out
        // of int: 30000 x 30000 x 4 is 3.6 billion.
        image->initWithRawData(data, static_cast<int64_t>(width) * height * 4, width, height, 8,
                               premultiplied);
        callback(image);
      });
}

bool RenderTexture::saveToFile(const std::string& fileName, bool isRGBA, SaveCallback callback) {
  // A statement of its own, because formatOf may change isRGBA and the order in which call
  // arguments are evaluated is not fixed.
  const Image::Format format = formatOf(fileName, isRGBA);
  return saveToFile(fileName, format, isRGBA, std::move(callback));
}

// The format argument has no effect: only the path and isRGBA reach the queue, and isRGBA is taken
// as given.
bool RenderTexture::saveToFile(const std::string& fileName, Image::Format /*format*/, bool isRGBA,
                               SaveCallback callback) {
  FileUtils* files = FileUtils::getInstance();
  const std::string fullPath =
      files->isAbsolutePath(fileName) ? fileName : files->getWritablePath() + fileName;
  return queueSave(fullPath, isRGBA, std::move(callback));
}

bool RenderTexture::saveToFileAsNonPMA(const std::string& fileName, bool isRGBA, SaveCallback callback) {
  const Image::Format format = formatOf(fileName, isRGBA);
  return saveToFileAsNonPMA(fileName, format, isRGBA, std::move(callback));
}

bool RenderTexture::saveToFileAsNonPMA(const std::string& fileName, Image::Format /*format*/, bool isRGBA,
                                       SaveCallback callback) {
  return queueSave(FileUtils::getInstance()->getWritablePath() + fileName, isRGBA, std::move(callback));
}

bool RenderTexture::queueSave(const std::string& fullPath, bool isRGBA, SaveCallback callback) {
  // There is one slot, so a second save queued before the first has finished replaces its
  // callback.
  _saveFileCallback = std::move(callback);
  _saveToFileCommand.init(_globalZOrder);
  // The path is captured by value, as the caller's string may be gone when the command runs.
  _saveToFileCommand.func = [this, fullPath, isRGBA] { onSaveToFile(fullPath, isRGBA); };
  _director->getRenderer()->addCommand(&_saveToFileCommand);
  // True means queued, not written; the outcome reaches only the callback.
  return true;
}

void RenderTexture::onSaveToFile(const std::string& fullPath, bool isRGBA) {
  // newImage would return silently here, so the failure is reported to the callback first.
  if (_texture == nullptr) {
    if (_saveFileCallback) _saveFileCallback(this, fullPath, false);
    return;
  }
  // The lambda uses this, so the render texture must stay alive until the device answers.
  newImage(
      [this, fullPath, isRGBA](Image* image) {
        // The texture holds premultiplied colours; files carry straight ones.
        if (image->hasPremultipliedAlpha()) image->reversePremultipliedAlpha();
        const bool written = image->saveToFile(fullPath, !isRGBA);
        if (_saveFileCallback) _saveFileCallback(this, fullPath, written);
        // The image was handed over by newImage, and this is its last use.
        image->release();
      },
      true);
}

}  // namespace engine
