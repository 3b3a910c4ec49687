// The configuration readers: "settings.json" and "my-settings.json" through a
// whole start of the settings (with the proxy's credentials moved into the file
// store and the overrides written back), "contents.json" through the catalogue,
// the text documents through their row reader, and the language menu's list.
// The first byte of the input chooses the reader, the rest is the file.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzScratchHome.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/PoolManager.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "settings/TextDocumentRows.h"
#include "shell/AppDelegate.h"
#include "ui/PEBaseScene.h"

namespace {

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Scratch folders in memory for the data root and the credential file, and
// locks so that no start replaces the fuzzed copies.
bool prepare() { return halcyfuzz::useScratchHome("settings"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || !prepare()) return 0;
  const uint8_t reader = data[0] % 5;
  ++data;
  --size;
  const std::string text(reinterpret_cast<const char*>(data), size);
  switch (reader) {
    case 0:
    case 1: {
      // Either file of a start, the other one empty.
      writeFile(platform::getApplicationSupportPath(reader == 0 ? "settings.json" : "my-settings.json"), data, size);
      writeFile(platform::getApplicationSupportPath(reader == 0 ? "my-settings.json" : "settings.json"), nullptr, 0);
      Settings settings;
      settings.load();
      settings.serialize();
      settings.getProxyWithCredentials();
      settings.isApiEnabled();
      settings.setApiBaseUrl(settings.apiBaseUrl);
      break;
    }
    case 2: {
      writeFile(platform::getApplicationSupportPath("contents.json"), data, size);
      Settings settings;
      settings.loadContents();
      for (const SelectorInfo& selector : settings.getSelectors()) {
        SelectorInfo found;
        settings.findSelector(selector.name, found);
        Settings::getCourseColor(selector.color);
      }
      break;
    }
    case 3:
      parseTextDocument(text);
      break;
    default:
      PEBaseScene::readLanguageItems(text);
      break;
  }
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  return 0;
}
