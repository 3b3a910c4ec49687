/*
 * Picks the Metal pipeline state for a draw, reusing an earlier one when the settings hash alike.
 * update first works out the attachment formats from the render pass, then hashes them with the
 * shaders, vertex layout and blending and looks the hash up in the cache; only on a miss does
 * makeState build a new state. The formats sit in members that both hashOf and makeState read, so
 * they must be chosen before either runs. A new setting used in makeState needs a field in
 * PipelineKey as well, or a cached state built with another value would be returned.
 */
#include "engine/renderer/metal/RenderPipelineMTL.h"

#include <xxhash.h>

#include <array>
#include <cstring>

#include "engine/base/SystemLog.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/TextureBackend.h"
#include "engine/renderer/metal/ProgramMTL.h"
#include "engine/renderer/metal/ShaderModuleMTL.h"
#include "engine/renderer/metal/Utils.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Error.h"
#include "platform/gpu/RenderPipelineDescriptor.h"
#include "platform/gpu/RenderPipelineState.h"

namespace engine::backend {

namespace {

// Room reserved in the cache up front; it is a starting size, not a limit, and entries are not
// evicted here.
constexpr std::size_t kCacheCapacity = 100;
constexpr std::size_t kMaxKeyAttributes = 32;

// What makes two pipeline states differ, hashed as raw bytes: the record is
// zero-filled first so padding never changes the hash.
struct PipelineKey {
  uint64_t vertexShaderId;
  uint64_t fragmentShaderId;
  std::array<uint32_t, kMaxKeyAttributes> attributes;
  int32_t colorAttachmentFormat;
  int32_t depthAttachmentFormat;
  int32_t stencilAttachmentFormat;
  bool blendEnabled;
  uint8_t padding[3];
  uint32_t writeMask;
  uint32_t rgbBlendOperation;
  uint32_t alphaBlendOperation;
  uint32_t sourceRGBBlendFactor;
  uint32_t destinationRGBBlendFactor;
  uint32_t sourceAlphaBlendFactor;
  uint32_t destinationAlphaBlendFactor;
  uint32_t end;
};
// 16 bytes of shader ids, 128 of attributes, 12 of formats, 4 for the flag with its padding and 32
// for the eight words after it make 192. A new field that changes the size stops the build here,
// which is the moment to check for hidden padding.
static_assert(sizeof(PipelineKey) == 192);

// Normalised flag, format, offset, stride and step mode of one attribute.
uint32_t attributeWord(const VertexLayout::Attribute& attribute, const VertexLayout& layout) {
  // Bit 0 is the flag, bits 1 to 5 the format, 6 to 15 the offset, 16 to 30 the stride and 31 the
  // step mode. Format 2 at offset 12 with stride 20, flag and step mode both 0, gives 4 + 768 +
  // 1310720, or 0x140304.
  return (attribute.needToBeNormallized ? 1u : 0u) |
         ((static_cast<uint32_t>(attribute.format) & 0x1Fu) << 1) |
         ((static_cast<uint32_t>(attribute.offset) & 0x3FFu) << 6) |
         ((static_cast<uint32_t>(layout.getStride()) & 0x7FFFu) << 16) |
         ((static_cast<uint32_t>(layout.getVertexStepMode()) & 1u) << 31);
}

using MtlVertex = mtl::VertexFormat;

// Indexed by backend vertex format; UBYTE4 depends on normalisation.
constexpr std::array<MtlVertex, 10> kVertexFormats = {
    MtlVertex::Float4, MtlVertex::Float3, MtlVertex::Float2, MtlVertex::Float,   MtlVertex::Int4,
    MtlVertex::Int3,   MtlVertex::Int2,   MtlVertex::Int,    MtlVertex::UShort4, MtlVertex::UShort2,
};

MtlVertex toMetal(VertexFormat format, bool normalized) {
  if (format == VertexFormat::UBYTE4) {
    return normalized ? MtlVertex::UChar4Normalized : MtlVertex::UChar4;
  }
  // For formats in the table the normalised flag has no effect. A value past the table's end falls
  // back to Float4.
  const auto index = static_cast<std::size_t>(format);
  return index < kVertexFormats.size() ? kVertexFormats[index] : MtlVertex::Float4;
}

// Only single channels and all of them have a Metal mask here; any other
// combination writes nothing.
uint32_t toMetal(ColorWriteMask mask) {
  switch (mask) {
    case ColorWriteMask::RED:
      return mtl::ColorWriteMaskRed;
    case ColorWriteMask::GREEN:
      return mtl::ColorWriteMaskGreen;
    case ColorWriteMask::BLUE:
      return mtl::ColorWriteMaskBlue;
    case ColorWriteMask::ALPHA:
      return mtl::ColorWriteMaskAlpha;
    case ColorWriteMask::ALL:
      return mtl::ColorWriteMaskAll;
    default:
      return mtl::ColorWriteMaskNone;
  }
}

mtl::BlendOperation toMetal(BlendOperation operation) {
  switch (operation) {
    case BlendOperation::SUBTRACT:
      return mtl::BlendOperation::Subtract;
    case BlendOperation::REVERSE_SUBTRACT:
      return mtl::BlendOperation::ReverseSubtract;
    default:
      return mtl::BlendOperation::Add;
  }
}

using MtlBlend = mtl::BlendFactor;

// Indexed by backend blend factor; the constant-alpha factors have no Metal
// counterpart here and blend with zero.
constexpr std::array<MtlBlend, 14> kBlendFactors = {
    MtlBlend::Zero,
    MtlBlend::One,
    MtlBlend::SourceColor,
    MtlBlend::OneMinusSourceColor,
    MtlBlend::SourceAlpha,
    MtlBlend::OneMinusSourceAlpha,
    MtlBlend::DestinationColor,
    MtlBlend::OneMinusDestinationColor,
    MtlBlend::DestinationAlpha,
    MtlBlend::OneMinusDestinationAlpha,
    MtlBlend::Zero,
    MtlBlend::SourceAlphaSaturated,
    MtlBlend::Zero,
    MtlBlend::BlendColor,
};

MtlBlend toMetal(BlendFactor factor) {
  const auto index = static_cast<std::size_t>(factor);
  return index < kBlendFactors.size() ? kBlendFactors[index] : MtlBlend::Zero;
}

mtl::PixelFormat toMetalAttachmentFormat(int32_t format) {
  // Negative means no attachment, as chooseAttachmentFormats stores it for depth and stencil; it
  // is caught before the cast, so -1 never reaches the format conversion.
  return format < 0 ? mtl::PixelFormat::Invalid : Utils::toMetalPixelFormat(static_cast<PixelFormat>(format));
}

int32_t formatOf(const TextureBackend* texture, int32_t fallback) {
  return texture ? static_cast<int32_t>(texture->getTextureFormat()) : fallback;
}

const ProgramMTL* programOf(const PipelineDescriptor& descriptor) {
  // A program set on the descriptor itself wins over the one in the program state. A program that
  // is not a ProgramMTL fails the cast and counts as none.
  if (descriptor.program != nullptr) return dynamic_cast<const ProgramMTL*>(descriptor.program);
  const ProgramState* state = descriptor.programState;
  return state ? dynamic_cast<const ProgramMTL*>(state->getProgram()) : nullptr;
}

}  // namespace

RenderPipelineMTL::RenderPipelineMTL(const std::shared_ptr<mtl::Device>& device) : _mtlDevice(device) {
  _cache.reserve(kCacheCapacity);
}

RenderPipelineMTL::~RenderPipelineMTL() = default;

void RenderPipelineMTL::update(const PipelineDescriptor& pipelineDescriptor,
                               const RenderPassDescriptor& renderPassDescriptor) {
  chooseAttachmentFormats(renderPassDescriptor);
  const uint32_t hash = hashOf(pipelineDescriptor);
  if (const auto found = _cache.find(hash); found != _cache.end()) {
    _mtlRenderPipelineState = found->second;
    return;
  }
  _mtlRenderPipelineState = makeState(pipelineDescriptor);
  // A failed build is not cached, so the member stays null and the next update with the same
  // settings tries, and logs, again.
  if (_mtlRenderPipelineState) {
    _cache.emplace(hash, _mtlRenderPipelineState);
  }
}

void RenderPipelineMTL::chooseAttachmentFormats(const RenderPassDescriptor& descriptor) {
  // Color has no -1 case: without a color texture the format is 0, which still goes through
  // Utils::toMetalPixelFormat in makeState.
  _colorAttachmentFormat =
      descriptor.needColorAttachment ? formatOf(descriptor.colorAttachmentsTexture, 0) : 0;
  // One enabled test is enough to set both formats, since the default texture packs depth and
  // stencil together. With only the stencil test on and no textures given, both become D24S8.
  if (descriptor.depthTestEnabled || descriptor.stencilTestEnabled) {
    // Passes without textures of their own use the default depth-stencil texture.
    const auto defaultFormat = static_cast<int32_t>(PixelFormat::D24S8);
    _depthAttachmentFormat = formatOf(descriptor.depthAttachmentTexture, defaultFormat);
    _stencilAttachmentFormat = formatOf(descriptor.stencilAttachmentTexture, defaultFormat);
  } else {
    _depthAttachmentFormat = -1;
    _stencilAttachmentFormat = -1;
  }
}

uint32_t RenderPipelineMTL::hashOf(const PipelineDescriptor& descriptor) const {
  PipelineKey key;
  // Fields left unset below, such as the ids without a program or the slots after the last
  // attribute, then hash as zero rather than as leftover stack bytes.
  std::memset(&key, 0, sizeof(key));
  if (const ProgramMTL* program = programOf(descriptor)) {
    if (program->getVertexShader()) key.vertexShaderId = program->getVertexShader()->getHashValue();
    if (program->getFragmentShader()) key.fragmentShaderId = program->getFragmentShader()->getHashValue();
  }
  if (descriptor.programState) {
    const VertexLayout& layout = *descriptor.programState->getVertexLayout();
    std::size_t i = 0;
    for (const auto& entry : layout.getAttributes()) {
      // Stops at the end of the key's array, so at most 32 attributes enter the hash.
      if (i == kMaxKeyAttributes) break;
      key.attributes[i++] = attributeWord(entry.second, layout);
    }
  }
  key.colorAttachmentFormat = _colorAttachmentFormat;
  key.depthAttachmentFormat = _depthAttachmentFormat;
  key.stencilAttachmentFormat = _stencilAttachmentFormat;
  // The blend factors are hashed even while blending is off, so descriptors that differ only there
  // are hashed as different settings.
  const BlendDescriptor& blend = descriptor.blendDescriptor;
  key.blendEnabled = blend.blendEnabled;
  key.writeMask = static_cast<uint32_t>(blend.writeMask);
  key.rgbBlendOperation = static_cast<uint32_t>(blend.rgbBlendOperation);
  key.alphaBlendOperation = static_cast<uint32_t>(blend.alphaBlendOperation);
  key.sourceRGBBlendFactor = static_cast<uint32_t>(blend.sourceRGBBlendFactor);
  key.destinationRGBBlendFactor = static_cast<uint32_t>(blend.destinationRGBBlendFactor);
  key.sourceAlphaBlendFactor = static_cast<uint32_t>(blend.sourceAlphaBlendFactor);
  key.destinationAlphaBlendFactor = static_cast<uint32_t>(blend.destinationAlphaBlendFactor);
  return XXH32(&key, sizeof(key), 0);
}

std::shared_ptr<mtl::RenderPipelineState> RenderPipelineMTL::makeState(
    const PipelineDescriptor& descriptor) const {
  mtl::RenderPipelineDescriptor metal;
  if (const ProgramMTL* program = programOf(descriptor)) {
    if (program->getVertexShader()) metal.vertexFunction = program->getVertexShader()->getMTLFunction();
    if (program->getFragmentShader()) metal.fragmentFunction = program->getFragmentShader()->getMTLFunction();
  }
  // Without a valid layout the vertex descriptor is left as the pipeline descriptor's default.
  if (descriptor.programState && descriptor.programState->getVertexLayout()->isValid()) {
    const VertexLayout& layout = *descriptor.programState->getVertexLayout();
    mtl::VertexDescriptor vertices;
    // The attributes all read from vertex buffer slot 0, so one stride and one step function serve
    // the whole layout.
    vertices.layouts[0].stride = layout.getStride();
    vertices.layouts[0].stepFunction = layout.getVertexStepMode() == VertexStepMode::VERTEX
                                           ? mtl::VertexStepFunction::PerVertex
                                           : mtl::VertexStepFunction::PerInstance;
    for (const auto& [name, attribute] : layout.getAttributes()) {
      // An index beyond Metal's attribute array is skipped, which keeps the write below within
      // bounds.
      if (attribute.index >= vertices.attributes.size()) continue;
      auto& target = vertices.attributes[attribute.index];
      target.format = toMetal(attribute.format, attribute.needToBeNormallized);
      target.offset = attribute.offset;
      target.bufferIndex = 0;
    }
    metal.vertexDescriptor = vertices;
  }
  auto& color = metal.colorAttachments[0];
  color.pixelFormat = toMetalAttachmentFormat(_colorAttachmentFormat);
  const BlendDescriptor& blend = descriptor.blendDescriptor;
  color.blendingEnabled = blend.blendEnabled;
  color.writeMask = toMetal(blend.writeMask);
  color.rgbBlendOperation = toMetal(blend.rgbBlendOperation);
  color.alphaBlendOperation = toMetal(blend.alphaBlendOperation);
  color.sourceRGBBlendFactor = toMetal(blend.sourceRGBBlendFactor);
  color.destinationRGBBlendFactor = toMetal(blend.destinationRGBBlendFactor);
  color.sourceAlphaBlendFactor = toMetal(blend.sourceAlphaBlendFactor);
  color.destinationAlphaBlendFactor = toMetal(blend.destinationAlphaBlendFactor);
  metal.depthAttachmentPixelFormat = toMetalAttachmentFormat(_depthAttachmentFormat);
  metal.stencilAttachmentPixelFormat = toMetalAttachmentFormat(_stencilAttachmentFormat);

  std::shared_ptr<mtl::Error> error;
  // Without a device no build is tried and error stays null, which the log below reports as "no
  // device". The null state then goes back to update.
  auto state = _mtlDevice ? _mtlDevice->newRenderPipelineState(metal, &error) : nullptr;
  if (!state) {
    systemLog("Can not create renderpipeline state: %s",
              error ? error->localizedDescription().c_str() : "no device");
  }
  return state;
}

}  // namespace engine::backend
