/*
 * Turns uniform and attribute numbers into shader names through fixed tables; a number past a
 * table's end gives null.
 */
#include "engine/renderer/backend/Types.h"

#include <array>
#include <cstddef>

namespace engine::backend {

namespace {

// Position is the enum's number: TEXT_COLOR is 5, so u_textColor comes sixth, after the nulls for
// 3 and 4.
constexpr std::array<const char*, static_cast<size_t>(Uniform::UNIFORM_MAX)> kUniformNames = {
    "u_MVPMatrix", "u_texture",   "u_texture1",   nullptr,
    nullptr,       "u_textColor", "u_effectType", "u_effectColor",
};

constexpr std::array<const char*, static_cast<size_t>(Attribute::ATTRIBUTE_MAX)> kAttributeNames = {
    "a_position",
    "a_color",
    "a_texCoord",
};

}  // namespace

const char* getUniformName(Uniform uniform) {
  const auto index = static_cast<size_t>(uniform);
  return index < kUniformNames.size() ? kUniformNames[index] : nullptr;
}

const char* getAttributeName(Attribute attribute) {
  const auto index = static_cast<size_t>(attribute);
  return index < kAttributeNames.size() ? kAttributeNames[index] : nullptr;
}

}  // namespace engine::backend
