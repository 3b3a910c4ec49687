// A sound folder's side file "voice.json": the object, the envelope, the
// decoded flag and the resource name read from it.
#include <string>

#include "sound/PESoundSideFile.h"
#include "utils/PEPathUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  PESoundSideFile side = readSoundSideFile(text);
  // A name handed out is always one that stays inside its folder.
  if (!side.resource.empty() && !isRelativePathInside(side.resource)) __builtin_trap();
  side.object["resource"] = picojson::value(side.resource);
  picojson::value(side.object).serialize();
  return 0;
}
