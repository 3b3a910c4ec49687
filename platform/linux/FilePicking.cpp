// Picking one sound, movie or image file for the sound editor and programs.
#include <map>

#include "platform/Capture.h"
#include "platform/linux/OpenPanel.h"

namespace platform {
namespace {

// Read and changed on the main thread only. A pick stays pending until its
// panel ends, also when its asker went meanwhile.
bool pickPending = false;
DelegateHandle<PEPickFileDelegate> pendingPick;

std::vector<std::string> extensionsFor(int kind) {
  static const std::map<int, std::vector<std::string>> table = {
      {PEPickFileKindSound, {"m4a", "mp3", "wav"}},
      {PEPickFileKindMovie, {"mp4", "mov"}},
      {PEPickFileKindImage, {"png", "jpeg", "jpg"}},
  };
  auto found = table.find(kind);
  return found == table.end() ? std::vector<std::string>() : found->second;
}

}  // namespace

bool canPickFile(int kind) { return kind != PEPickFileKindFont; }

void pickFile(PEPickFileDelegate* delegate, int kind) {
  if (delegate == nullptr) return;
  if (pickPending) {
    delegate->onPickFile("");
    return;
  }
  pickPending = true;
  pendingPick = DelegateHandle<PEPickFileDelegate>(delegate);
  showOpenPanel(extensionsFor(kind), [](const std::string& path) {
    // Still pending during the answer, so a pick made from inside it is
    // refused; an asker that went hears nothing.
    if (PEPickFileDelegate* live = pendingPick.get()) live->onPickFile(path);
    pickPending = false;
    pendingPick = {};
  });
}

}  // namespace platform
