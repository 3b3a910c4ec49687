#include "engine/base/Types.h"

namespace engine {

const std::string EMPTY_STRING;

}  // namespace engine
