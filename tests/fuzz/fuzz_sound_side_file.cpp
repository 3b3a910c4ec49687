// A sound folder's side file "voice.json": the object, the envelope, the
// decoded flag and the resource name read from it, and the sound editor's
// strict reading of its waveform cache.
#include <string>
#include <vector>

#include "sound/PESoundSideFile.h"
#include "utils/PEPathUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  PESoundSideFile side = readSoundSideFile(text);
  // A name handed out is always one that stays inside its folder.
  if (!side.resource.empty() && !isRelativePathInside(side.resource)) __builtin_trap();
  side.object["resource"] = picojson::value(side.resource);
  picojson::value(side.object).serialize();
  std::vector<float> samples;
  bool decoded = false;
  bool listFound = false;
  const bool whole = readSoundSampleCache(text, &samples, &decoded, &listFound);
  // A whole list is always a list that was found.
  if (whole && !listFound) __builtin_trap();
  return 0;
}
