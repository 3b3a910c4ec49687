/*
 * Owns one backend texture, fills it from raw data, images, mipmap chains or rendered text, and
 * can draw it as a quad. The inits that upload pixels end in initWithMipmaps, which converts
 * uncompressed levels where asked, sends them and then records size, format and alpha mode;
 * initWithBackendTexture adopts a ready texture instead. The antialias flag is shared by uploads
 * and the later filter setters. Drawing sets up its program, vertex buffer and blending on first
 * use, then queues a member command with the renderer. Textures held here are reference counted.
 */
#include "engine/renderer/Texture2D.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/Configuration.h"
#include "engine/base/Director.h"
#include "engine/math/Mat4.h"
#include "engine/platform/Device.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/PixelFormatUtils.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/Texture2DBackend.h"

namespace engine {

namespace be = backend;

namespace {

// The format initWithString converts to, and the one initWithImage assumes when the caller names
// none. With AUTO an image starts from its own format.
Texture2D::PixelFormat s_defaultAlphaPixelFormat = Texture2D::PixelFormat::AUTO;

// Four vertices of two floats of position and two of texture coordinate.
constexpr size_t kQuadVertexSize = 4 * sizeof(float);

// Returns a pointer into the shared format map, not a copy, or null for a format the map does not
// list.
const be::PixelFormatInfo* infoFor(be::PixelFormat format) {
  const auto& map = be::getPixelFormatInfoMap();
  const auto found = map.find(format);
  return found == map.end() ? nullptr : &found->second;
}

// A format missing from the map counts as uncompressed.
bool isCompressedFormat(be::PixelFormat format) {
  const auto* info = infoFor(format);
  return info != nullptr && info->compressed;
}

// Formats the GPU takes as they are; the other uncompressed ones go up widened.
be::PixelFormat uploadFormatFor(be::PixelFormat renderFormat) {
  switch (renderFormat) {
    case be::PixelFormat::RGB565:
    case be::PixelFormat::I8:
    case be::PixelFormat::AI88:
    case be::PixelFormat::RGBA4444:
    case be::PixelFormat::RGB5A1:
      return be::PixelFormat::RGBA8888;
    default:
      return renderFormat;
  }
}

// Alpha-only and PVRTC images keep their own format whatever is asked for.
bool keepsOwnFormat(be::PixelFormat format) {
  switch (format) {
    case be::PixelFormat::A8:
    case be::PixelFormat::PVRTC4:
    case be::PixelFormat::PVRTC4A:
    case be::PixelFormat::PVRTC2:
    case be::PixelFormat::PVRTC2A:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The backend texture is created empty, with format NONE, so that a later init only has to
// describe and fill it. Without a device _texture stays null, and initWithMipmaps then returns
// false.
Texture2D::Texture2D() {
  be::TextureDescriptor descriptor;
  descriptor.textureType = be::TextureType::TEXTURE_2D;
  descriptor.textureFormat = be::PixelFormat::NONE;
  descriptor.textureUsage = be::TextureUsage::READ;
  descriptor.samplerDescriptor = {be::SamplerFilter::LINEAR, be::SamplerFilter::LINEAR,
                                  be::SamplerAddressMode::CLAMP_TO_EDGE,
                                  be::SamplerAddressMode::CLAMP_TO_EDGE};
  if (auto* device = be::Device::getInstance()) _texture = device->newTexture(descriptor);
}

// Each release here gives back one reference: the alpha texture's from setAlphaTexture, the
// backend texture's from the constructor or initWithBackendTexture, and the program state's from
// its creation in initProgram.
Texture2D::~Texture2D() {
  if (_alphaTexture != nullptr) _alphaTexture->release();
  delete _ninePatchInfo;
  if (_texture != nullptr) _texture->release();
  if (_programState != nullptr) _programState->release();
}

// The cast is unchecked. It holds for the texture made in the constructor, which asks for
// TEXTURE_2D; one handed to initWithBackendTexture has to be two-dimensional as well before pixels
// are uploaded through it.
be::Texture2DBackend* Texture2D::backend2D() const { return static_cast<be::Texture2DBackend*>(_texture); }

// ---- Initialisation ----

bool Texture2D::initWithData(const void* data, int64_t dataLen, PixelFormat pixelFormat,
                             PixelFormat renderFormat, int pixelsWide, int pixelsHigh,
                             const Size& /*contentSize*/, bool preMultipliedAlpha) {
  // A single image is treated as a chain of one level. MipmapInfo takes a non-const pointer, hence
  // the const_cast; the buffer remains the caller's.
  MipmapInfo level;
  level.address = static_cast<unsigned char*>(const_cast<void*>(data));
  level.len = static_cast<int32_t>(dataLen);
  return initWithMipmaps(&level, 1, pixelFormat, renderFormat, pixelsWide, pixelsHigh, preMultipliedAlpha);
}

bool Texture2D::initWithMipmaps(MipmapInfo* mipmaps, int mipmapsNum, PixelFormat pixelFormat,
                                PixelFormat renderFormat, int pixelsWide, int pixelsHigh,
                                bool preMultipliedAlpha) {
  if (mipmapsNum <= 0 || getPixelFormatInfoMap().empty()) return false;
  const auto* info = infoFor(pixelFormat);
  // A format without an entry is refused here, because the code below relies on info to tell
  // compressed data from uncompressed.
  if (info == nullptr) return false;
  auto* configuration = Configuration::getInstance();
  if (info->compressed && !configuration->supportsPVRTC() && !configuration->supportsETC() &&
      !configuration->supportsS3TC() && !configuration->supportsATITC()) {
    return false;
  }
  if (_texture == nullptr) return false;

  be::TextureDescriptor descriptor;
  descriptor.textureType = be::TextureType::TEXTURE_2D;
  descriptor.textureUsage = be::TextureUsage::READ;
  descriptor.width = static_cast<uint32_t>(pixelsWide);
  descriptor.height = static_cast<uint32_t>(pixelsHigh);
  descriptor.depth = 0;
  // The filter follows the antialias flag, so a choice made before loading already shapes the
  // descriptor built here.
  const auto filter = _antialiasEnabled ? be::SamplerFilter::LINEAR : be::SamplerFilter::NEAREST;
  const auto mipmapFilter = _antialiasEnabled ? be::SamplerFilter::LINEAR_MIPMAP_NEAREST
                                              : be::SamplerFilter::NEAREST_MIPMAP_NEAREST;
  // With one level both filters are the plain one; with more, the second becomes the variant that
  // picks the nearest mipmap level.
  descriptor.samplerDescriptor = {filter, mipmapsNum == 1 ? filter : mipmapFilter,
                                  be::SamplerAddressMode::CLAMP_TO_EDGE,
                                  be::SamplerAddressMode::CLAMP_TO_EDGE};

  auto* texture = backend2D();
  // Starts as the source format and changes only when a conversion really produced renderFormat,
  // so the descriptor matches the bytes that are sent.
  PixelFormat levelFormat = pixelFormat;
  size_t width = static_cast<size_t>(pixelsWide);
  size_t height = static_cast<size_t>(pixelsHigh);
  for (int i = 0; i < mipmapsNum; ++i) {
    unsigned char* bytes = mipmaps[i].address;
    // A negative length counts as zero, since casting it straight to size_t would give a huge
    // number.
    const auto length = static_cast<size_t>(std::max<int32_t>(mipmaps[i].len, 0));
    unsigned char* converted = bytes;
    size_t convertedLength = length;
    // Compressed blocks are uploaded untouched, whatever renderFormat says; only uncompressed
    // levels can be converted.
    if (renderFormat != pixelFormat && !info->compressed) {
      if (be::PixelFormatUtils::convertDataToFormat(bytes, length, pixelFormat, renderFormat, &converted,
                                                    &convertedLength) == renderFormat) {
        levelFormat = renderFormat;
      }
    }
    descriptor.textureFormat = levelFormat;
    if (levelFormat != texture->getTextureFormat()) texture->updateTextureDescriptor(descriptor);
    if (info->compressed) {
      texture->updateCompressedData(bytes, width, height, length, static_cast<size_t>(i));
    } else {
      texture->updateData(converted, width, height, static_cast<size_t>(i));
    }
    // Without a conversion, converted still points at the caller's level, which must not be freed.
    // Only a separate, non-empty buffer from the conversion is released, once its upload call has
    // returned.
    if (converted != bytes && convertedLength != 0) std::free(converted);
    // Each level halves both sides, rounding down but not below 1: 8 x 2 is followed by 4 x 1, 2 x
    // 1 and 1 x 1.
    width = std::max<size_t>(width >> 1, 1);
    height = std::max<size_t>(height >> 1, 1);
  }

  // Kept in pixels; getContentSize converts to points when asked.
  _contentSize = Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
  _pixelsWide = pixelsWide;
  _pixelsHigh = pixelsHigh;
  // This is the format uploaded, which can differ from the image's: RGB565 data widened on the way
  // records RGBA8888.
  _pixelFormat = levelFormat;
  _maxS = 1.0f;
  _maxT = 1.0f;
  _hasPremultipliedAlpha = preMultipliedAlpha;
  _hasMipmaps = mipmapsNum != 1;
  return true;
}

bool Texture2D::initWithImage(Image* image) { return initWithImage(image, getDefaultAlphaPixelFormat()); }

bool Texture2D::initWithImage(Image* image, PixelFormat format) {
  if (image == nullptr) return false;
  _filePath = image->getFilePath();
  const int maxTextureSize = Configuration::getInstance()->getMaxTextureSize();
  // An image exactly as large as the limit is accepted.
  if (image->getWidth() > maxTextureSize || image->getHeight() > maxTextureSize) return false;

  const PixelFormat imageFormat = image->getPixelFormat();
  PixelFormat renderFormat =
      (format == PixelFormat::NONE || format == PixelFormat::AUTO) ? imageFormat : format;
  // This overrides the caller's wish and has to come before the widening step, which is applied to
  // the final choice. An A8 image requested as RGBA4444 stays A8, while an RGB565 image with AUTO
  // first keeps RGB565 and then goes up as RGBA8888.
  if (keepsOwnFormat(imageFormat)) renderFormat = imageFormat;
  renderFormat = uploadFormatFor(renderFormat);

  const int width = image->getWidth();
  const int height = image->getHeight();
  if (image->getNumberOfMipmaps() > 1) {
    return initWithMipmaps(image->getMipmaps(), image->getNumberOfMipmaps(), imageFormat, renderFormat, width,
                           height, image->hasPremultipliedAlpha());
  }
  // Drops any requested conversion for a single compressed level, as its blocks are uploaded in
  // their own format.
  if (isCompressedFormat(imageFormat)) renderFormat = imageFormat;
  // The upload's answer is the answer: a texture that was never filled must
  // not be cached or drawn as if it were.
  return initWithData(image->getData(), image->getDataLen(), imageFormat, renderFormat, width, height,
                      Size(static_cast<float>(width), static_cast<float>(height)),
                      image->hasPremultipliedAlpha());
}

bool Texture2D::initWithString(const char* text, const std::string& fontName, float fontSize,
                               const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment,
                               bool enableWrap, int overflow) {
  FontDefinition definition;
  definition.fontName = fontName;
  // The fraction is cut off, so 12.7 becomes 12. Stroke and shadow keep the defaults of
  // FontDefinition.
  definition.fontSize = static_cast<int>(fontSize);
  definition.alignment = hAlignment;
  definition.vertAlignment = vAlignment;
  definition.dimensions = dimensions;
  definition.enableWrap = enableWrap;
  definition.overflow = overflow;
  return initWithString(text, definition);
}

bool Texture2D::initWithString(const char* text, const FontDefinition& definition) {
  // Null or empty text fails before anything is rendered and leaves the current texture as it was.
  if (text == nullptr || text[0] == '\0') return false;
  // High hex digit: vertical; low: horizontal. Values by TextHAlignment order.
  static constexpr int kHorizontalCodes[] = {0x1, 0x3, 0x2};
  int vertical = 0;
  switch (definition.vertAlignment) {
    case TextVAlignment::TOP:
      vertical = 0x10;
      break;
    case TextVAlignment::CENTER:
      vertical = 0x30;
      break;
    case TextVAlignment::BOTTOM:
      vertical = 0x20;
      break;
    default:
      return false;
  }
  // An alignment outside the table contributes 0 instead of reading past its end, whereas an
  // unknown vertical alignment has already failed above.
  const auto horizontalIndex = static_cast<size_t>(definition.alignment);
  const int horizontal =
      horizontalIndex < std::size(kHorizontalCodes) ? kHorizontalCodes[horizontalIndex] : 0;
  // The two digits do not overlap: vertical CENTER with horizontal index 1 gives 0x30 | 0x3 =
  // 0x33.
  const int align = vertical | horizontal;

  const float scale = Director::getInstance()->getContentScaleFactor();
  // The text is rasterised in pixels, so a copy of the definition is scaled and the caller's stays
  // in points. At scale 1.5 a font size of 15 becomes 22, as the fraction is dropped.
  FontDefinition scaled = definition;
  scaled.fontSize = static_cast<int>(static_cast<float>(scaled.fontSize) * scale);
  scaled.dimensions.width *= scale;
  scaled.dimensions.height *= scale;
  scaled.stroke.strokeSize *= scale;
  scaled.shadow.shadowEnabled = false;

  int width = 0;
  int height = 0;
  bool premultiplied = false;
  Data bitmap = Device::getTextureDataForText(text, scaled, align, width, height, premultiplied);
  if (bitmap.isNull()) return false;

  unsigned char* converted = nullptr;
  size_t convertedLength = 0;
  const auto bitmapLength = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  // The bitmap is read as four bytes a pixel. Taking the smaller of the computed and actual sizes
  // keeps the conversion from reading beyond the data if the bitmap is shorter than width x height
  // x 4.
  const PixelFormat format = be::PixelFormatUtils::convertDataToFormat(
      bitmap.getBytes(), std::min(bitmapLength, static_cast<size_t>(bitmap.getSize())), PixelFormat::RGBA8888,
      getDefaultAlphaPixelFormat(), &converted, &convertedLength);
  MipmapInfo level;
  level.address = converted;
  level.len = static_cast<int32_t>(convertedLength);
  // The pixels are already in their final format, so passing it twice makes initWithMipmaps skip a
  // second conversion.
  const bool result = initWithMipmaps(&level, 1, format, format, width, height, false);
  if (converted != bitmap.getBytes() && convertedLength != 0) std::free(converted);
  // Has to follow initWithMipmaps, which on success stores the false passed to it; the
  // rasteriser's own answer replaces that.
  _hasPremultipliedAlpha = premultiplied;
  return result;
}

bool Texture2D::initWithBackendTexture(be::TextureBackend* texture, bool preMultipliedAlpha) {
  // Retaining before releasing matters when the same texture is passed again: the other order
  // could destroy it in between.
  if (texture != nullptr) texture->retain();
  if (_texture != nullptr) _texture->release();
  _texture = texture;
  if (_texture != nullptr) {
    _contentSize = Size(static_cast<float>(_texture->getWidth()), static_cast<float>(_texture->getHeight()));
    _pixelsWide = static_cast<int>(_contentSize.width);
    _pixelsHigh = static_cast<int>(_contentSize.height);
  }
  _hasPremultipliedAlpha = preMultipliedAlpha;
  return true;
}

bool Texture2D::updateWithData(void* data, int offsetX, int offsetY, int width, int height) {
  // An empty area is refused. Otherwise the pixels go to level 0 alone, so smaller levels are not
  // refreshed by this call.
  if (_texture == nullptr || width <= 0 || height <= 0) return false;
  backend2D()->updateSubData(static_cast<size_t>(offsetX), static_cast<size_t>(offsetY),
                             static_cast<size_t>(width), static_cast<size_t>(height), 0,
                             static_cast<uint8_t*>(data));
  return true;
}

// ---- Filtering ----

void Texture2D::setTexParameters(const be::SamplerDescriptor& descriptor) {
  // Goes straight to the backend and leaves _antialiasEnabled alone, so a later switch of that
  // flag sends its own filters over these.
  if (_texture != nullptr) _texture->updateSamplerDescriptor(descriptor);
}

void Texture2D::setAliasTexParameters() {
  // An unchanged flag sends nothing. The flag is stored even when there is no backend texture.
  if (!_antialiasEnabled) return;
  _antialiasEnabled = false;
  sendFiltering();
}

void Texture2D::setAntiAliasTexParameters() {
  if (_antialiasEnabled) return;
  _antialiasEnabled = true;
  sendFiltering();
}

void Texture2D::sendFiltering() {
  if (_texture == nullptr) return;
  // Minification may use a mipmap filter only if levels exist; in OpenGL a texture lacking them
  // would be incomplete under such a filter. Magnification has no mipmap variants.
  const bool mipmaps = _texture->hasMipmaps();
  be::SamplerDescriptor sampler;
  if (_antialiasEnabled) {
    sampler.magFilter = be::SamplerFilter::LINEAR;
    sampler.minFilter = mipmaps ? be::SamplerFilter::LINEAR_MIPMAP_NEAREST : be::SamplerFilter::LINEAR;
  } else {
    sampler.magFilter = be::SamplerFilter::NEAREST;
    sampler.minFilter = mipmaps ? be::SamplerFilter::NEAREST_MIPMAP_NEAREST : be::SamplerFilter::NEAREST;
  }
  // DONT_CARE address modes let the backend keep the ones it has.
  sampler.sAddressMode = sampler.tAddressMode = be::SamplerAddressMode::DONT_CARE;
  _texture->updateSamplerDescriptor(sampler);
}

void Texture2D::generateMipmap() {
  if (_texture != nullptr) _texture->generateMipmaps();
}

// ---- Accessors ----

Size Texture2D::getContentSize() const {
  const float scale = Director::getInstance()->getContentScaleFactor();
  // Pixels to points: 200 pixels at a scale factor of 2 are 100 points.
  return Size(_contentSize.width / scale, _contentSize.height / scale);
}

bool Texture2D::hasMipmaps() const { return _texture != nullptr && _texture->hasMipmaps(); }

void Texture2D::setAlphaTexture(Texture2D* alphaTexture) {
  // Null is ignored, so an alpha texture once set can be replaced but not removed through this
  // method.
  if (alphaTexture == nullptr) return;
  alphaTexture->retain();
  if (_alphaTexture != nullptr) _alphaTexture->release();
  _alphaTexture = alphaTexture;
  _hasPremultipliedAlpha = true;
}

// An alpha texture counts only while it has a backend texture to sample.
bool Texture2D::hasAlphaTexture() const {
  return _alphaTexture != nullptr && _alphaTexture->getBackendTexture() != nullptr;
}

// ---- Nine-patch cap insets ----

void Texture2D::addSpriteFrameCapInset(SpriteFrame* spriteFrame, const Rect& capInsets) {
  // The info is allocated with the first inset, so textures without nine-patch data carry just a
  // null pointer. A null frame sets the inset for the texture as a whole.
  if (_ninePatchInfo == nullptr) _ninePatchInfo = new NinePatchInfo();
  if (spriteFrame == nullptr) {
    _ninePatchInfo->capInsetSize = capInsets;
  } else {
    _ninePatchInfo->capInsetMap[spriteFrame] = capInsets;
  }
}

// A frame with no entry of its own falls back to the whole texture's inset. An inset must have
// been added first, as that is what creates _ninePatchInfo.
const Rect& Texture2D::getSpriteFrameCapInset(SpriteFrame* spriteFrame) const {
  if (spriteFrame != nullptr) {
    const auto found = _ninePatchInfo->capInsetMap.find(spriteFrame);
    if (found != _ninePatchInfo->capInsetMap.end()) return found->second;
  }
  return _ninePatchInfo->capInsetSize;
}

void Texture2D::removeSpriteFrameCapInset(SpriteFrame* spriteFrame) {
  // Erases the frame's own entry and keeps the whole texture's inset. Erasing a frame that was not
  // added does nothing.
  if (_ninePatchInfo != nullptr) _ninePatchInfo->capInsetMap.erase(spriteFrame);
}

// ---- Drawing ----

void Texture2D::initProgram() {
  // One-time set-up: later draws reuse the program state, layout and buffer. If the built-in
  // program is unavailable nothing is kept, and the next draw tries again.
  if (_programState != nullptr) return;
  auto* program = be::Program::getBuiltinProgram(be::ProgramType::POSITION_TEXTURE);
  if (program == nullptr) return;
  _programState = new be::ProgramState(program);
  _mvpMatrixLocation = _programState->getUniformLocation("u_MVPMatrix");
  _textureLocation = _programState->getUniformLocation("u_texture");

  auto& pipeline = _customCommand.getPipelineDescriptor();
  pipeline.programState = _programState;
  auto* layout = _programState->getVertexLayout();
  const int position = program->getAttributeLocation("a_position");
  // A negative location means the program lacks the attribute; cast to size_t it would become an
  // enormous index.
  if (position >= 0) {
    layout->setAttribute("a_position", static_cast<size_t>(position), be::VertexFormat::FLOAT2, 0, false);
  }
  const int texCoord = program->getAttributeLocation("a_texCoord");
  if (texCoord >= 0) {
    layout->setAttribute("a_texCoord", static_cast<size_t>(texCoord), be::VertexFormat::FLOAT2,
                         2 * sizeof(float), false);
  }
  // The stride is 16 bytes, with the position at offset 0 and the texture coordinate at 8.
  layout->setLayout(kQuadVertexSize);

  _customCommand.setDrawType(CustomCommand::DrawType::ARRAY);
  _customCommand.setPrimitiveType(be::PrimitiveType::TRIANGLE_STRIP);
  // Room for the four corners, which drawInRect rewrites on each call.
  _customCommand.createVertexBuffer(kQuadVertexSize, 4, be::BufferUsage::DYNAMIC);
  auto& blend = pipeline.blendDescriptor;
  blend.blendEnabled = true;
  // Premultiplied colours already contain their alpha. Half-transparent white is stored as about
  // 128, and weighting it by SRC_ALPHA again would darken it to about 64.
  const auto source = _hasPremultipliedAlpha ? be::BlendFactor::ONE : be::BlendFactor::SRC_ALPHA;
  blend.sourceRGBBlendFactor = blend.sourceAlphaBlendFactor = source;
  blend.destinationRGBBlendFactor = blend.destinationAlphaBlendFactor = be::BlendFactor::ONE_MINUS_SRC_ALPHA;
  _programState->setTexture(_textureLocation, 0, _texture);
}

void Texture2D::drawAtPoint(const Vec2& point, float globalZOrder) {
  // The size is in texture pixels, not divided by the content scale factor as in getContentSize.
  drawInRect(Rect(point.x, point.y, static_cast<float>(_pixelsWide) * _maxS,
                  static_cast<float>(_pixelsHigh) * _maxT),
             globalZOrder);
}

void Texture2D::drawInRect(const Rect& rect, float globalZOrder) {
  initProgram();
  // Still null when no program could be had, in which case nothing is drawn.
  if (_programState == nullptr) return;
  _customCommand.init(globalZOrder);
  auto* director = Director::getInstance();
  Mat4 mvp = director->getMatrix(MATRIX_STACK_TYPE::PROJECTION);
  // Projection times modelview, so a vertex passes through the modelview matrix first.
  mvp.multiply(director->getMatrix(MATRIX_STACK_TYPE::MODELVIEW));
  _programState->setUniform(_mvpMatrixLocation, mvp.m, sizeof(mvp.m));

  const float left = rect.origin.x;
  const float bottom = rect.origin.y;
  const float right = left + rect.size.width;
  const float top = bottom + rect.size.height;
  // Strip order is bottom left, bottom right, top left, top right, forming two triangles that
  // share a diagonal. The bottom corners take _maxT, which puts the first image row at the top. A
  // rect at (10, 20) sized 100 x 50 spans x 10 to 110 and y 20 to 70.
  const float vertices[] = {left, bottom, 0.0f, _maxT, right, bottom, _maxS, _maxT,
                            left, top,    0.0f, 0.0f,  right, top,    _maxS, 0.0f};
  _customCommand.updateVertexBuffer(vertices, sizeof(vertices));
  // The renderer gets the address of a member, so this texture has to outlive the renderer's use
  // of the command.
  director->getRenderer()->addCommand(&_customCommand);
}

// ---- Pixel formats ----

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) { s_defaultAlphaPixelFormat = format; }

Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return s_defaultAlphaPixelFormat; }

const be::PixelFormatInfoMap& Texture2D::getPixelFormatInfoMap() { return be::getPixelFormatInfoMap(); }

int32_t Texture2D::getBitsPerPixelForFormat(PixelFormat format) {
  return be::getBitsPerPixelForFormat(format);
}

// Answers for the format recorded at upload, so an image widened to RGBA8888 reports that format's
// bits.
int32_t Texture2D::getBitsPerPixelForFormat() const { return getBitsPerPixelForFormat(_pixelFormat); }

const char* Texture2D::getStringForFormat() const { return be::getStringForFormat(_pixelFormat); }

}  // namespace engine
