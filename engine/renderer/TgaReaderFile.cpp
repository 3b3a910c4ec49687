// Reading a TGA image from a file: through FileUtils, so the name resolves as
// for any other resource. Kept apart from the decoder, which works on bytes alone.
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TgaReader.h"

namespace engine {

tImageTGA* tgaLoad(const std::string& fileName) {
  const Data data = FileUtils::getInstance()->getDataFromFile(fileName);
  if (data.isNull()) {
    return nullptr;
  }
  return tgaLoadBuffer(data.getBytes(), static_cast<size_t>(data.getSize()));
}

}  // namespace engine
