/*
 * Describes one sprite vertex to a shader program by looking up each attribute's location and
 * giving its byte offset: position at 0, colour at 12, texture coordinates at 16. The offsets must
 * match the field order of V3F_C4B_T2F, whose size is the stride.
 */
#include "engine/2d/SpriteVertexLayout.h"

#include "engine/base/VertexTypes.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"

namespace engine {

void setSpriteVertexLayout(backend::ProgramState* programState) {
  if (programState == nullptr) return;
  auto* program = programState->getProgram();
  auto* layout = programState->getVertexLayout();
  auto location = [program](backend::Attribute attribute) {
    return static_cast<size_t>(program->getAttributeLocation(attribute));
  };
  layout->setAttribute("a_position", location(backend::Attribute::POSITION), backend::VertexFormat::FLOAT3, 0,
                       false);
  layout->setAttribute("a_texCoord", location(backend::Attribute::TEXCOORD), backend::VertexFormat::FLOAT2,
                       16, false);
  // Normalised, so a colour byte of 255 reaches the shader as 1.0.
  layout->setAttribute("a_color", location(backend::Attribute::COLOR), backend::VertexFormat::UBYTE4, 12,
                       true);
  layout->setLayout(sizeof(V3F_C4B_T2F));
}

}  // namespace engine
