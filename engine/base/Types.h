// Shared value types and constants of the engine: colours, blend functions,
// the shared empty string and the "no index" value.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/BlendFunc.h"
#include "engine/base/Color.h"

namespace engine {

// Returned by reference where a text is asked for and none exists.
extern const std::string EMPTY_STRING;

// Result of index searches that find nothing.
inline constexpr int64_t INVALID_INDEX = -1;

}  // namespace engine
