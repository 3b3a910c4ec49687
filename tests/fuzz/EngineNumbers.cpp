// The engine's reading of numbers in text, for the fuzz targets that take
// values without the rest of the utilities and the file services they bring.
#include <cstdlib>

#include "engine/base/Utils.h"

namespace engine::utils {

double atof(const char* text) { return text != nullptr ? std::strtod(text, nullptr) : 0.0; }

}  // namespace engine::utils
