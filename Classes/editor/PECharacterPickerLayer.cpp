#include "editor/PECharacterPickerLayer.h"

namespace {

bool dropAreaVisible = false;
int dropAreaChanges = 0;

}  // namespace

void PECharacterPickerLayer::setDropAreaVisible(bool visible) {
  if (visible == dropAreaVisible) return;
  dropAreaVisible = visible;
  ++dropAreaChanges;
}

bool PECharacterPickerLayer::isDropAreaVisible() { return dropAreaVisible; }

int PECharacterPickerLayer::getDropAreaChangeCount() { return dropAreaChanges; }

void PECharacterPickerLayer::resetDropArea() {
  dropAreaVisible = false;
  dropAreaChanges = 0;
}
