// Our Metal-compatible GPU layer over OpenGL 3.3 core, namespace `mtl`.
//
// It offers the Metal objects and calls the engine's Metal backend uses, with Metal's
// numeric enum values, implemented over GL (functions loaded through libepoxy).
// Objects are reference counted through std::shared_ptr. Textures keep Metal's
// orientation (row 0 on top); encoders issue GL calls at once; commit presents and
// runs completion handlers in order on the calling thread. The shader translator
// (glslang + SPIRV-Cross) turns GLSL ES 1.0 into the source libraries compile.
// Never includes engine headers.
#pragma once

#include "platform/gpu/BlitCommandEncoder.h"
#include "platform/gpu/Buffer.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/DepthStencilState.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Drawable.h"
#include "platform/gpu/Error.h"
#include "platform/gpu/Function.h"
#include "platform/gpu/Layer.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/RenderCommandEncoder.h"
#include "platform/gpu/RenderPassDescriptor.h"
#include "platform/gpu/RenderPipelineDescriptor.h"
#include "platform/gpu/RenderPipelineState.h"
#include "platform/gpu/SamplerState.h"
#include "platform/gpu/ScissorRegion.h"
#include "platform/gpu/ShaderReflection.h"
#include "platform/gpu/ShaderTranslator.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/TextureDescriptor.h"
#include "platform/gpu/Types.h"
