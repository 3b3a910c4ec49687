/*
 * Gets ZBar's functions through loadOnce, with libzbar.so.0 as the one candidate library.
 */
#include "platform/Zbar.h"

namespace platform {

std::vector<std::string> zbarLibraries() { return {"libzbar.so.0"}; }

const ZbarFunctions& zbarFunctions() { return loadOnce<ZbarFunctions>("ZBar", zbarLibraries()); }

}  // namespace platform
