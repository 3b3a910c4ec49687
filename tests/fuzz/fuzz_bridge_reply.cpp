// A server reply to the program editor's bridge: the first byte picks the
// folder the reply was written to (attachment lists, products, board builds)
// and whether it failed; the rest is the body. It goes through the bridge's
// routing with a lookup, a registration, an attachment look-up and a board
// build waiting, and a board build writes its files as a real one would.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzScratchHome.h"
#include "editor/PEProgramHelper.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/PoolManager.h"
#include "platform/Platform.h"
#include "settings/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = halcyfuzz::useScratchHome("bridge-reply") && Settings::getInstance() != nullptr;
  if (!ready || size == 0) return 0;
  static const std::string project = platform::getApplicationSupportPath("project");
  platform::createDirectories(project);
  PEProgramHelper helper;
  helper.setHelperFolders(project);
  helper.answeredByHand = true;
  const auto ignoreText = [](PEProgramHelper::Result, const std::string&) {};
  helper.findProductByBarcode("4901234567894", ignoreText);
  helper.registerProductByBarcode("4901234567894", "tea", 1, "[]", [](PEProgramHelper::Result) {});
  helper.download("kai", "a", ignoreText);
  helper.buildMiniBoard(project + "/project.json", [](PEProgramHelper::Result, const picojson::value&) {});
  const std::string* folders[] = {&helper.downloadFolder, &helper.productFolder, &helper.buildFolder};
  const std::string& folder = *folders[data[0] % 3];
  const PEProgramHelper::Result result = data[0] & 0x80 ? PEProgramHelper::SERVER_ERROR : PEProgramHelper::OK;
  platform::createDirectories(folder);
  helper.dispatchJsonResponse(folder, result, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  helper.interruptAll(PEProgramHelper::INTERRUPTED);
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  return 0;
}
