#include "engine/platform/Device.h"

#include <utility>

namespace engine {

namespace {

Device::TextRenderer& textRenderer() {
  static Device::TextRenderer renderer;
  return renderer;
}

}  // namespace

Data Device::getTextureDataForText(const char* text, const FontDefinition& definition, int align, int& width,
                                   int& height, bool& hasPremultipliedAlpha) {
  if (!textRenderer()) return {};
  return textRenderer()(text, definition, align, width, height, hasPremultipliedAlpha);
}

void Device::setTextRenderer(TextRenderer renderer) { textRenderer() = std::move(renderer); }

}  // namespace engine
