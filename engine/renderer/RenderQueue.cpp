#include "engine/renderer/RenderQueue.h"

#include <algorithm>

#include "engine/renderer/RenderCommand.h"

namespace engine {

void RenderQueue::push_back(RenderCommand* command) {
  const float z = command->getGlobalOrder();
  if (z < 0) {
    _commands[GLOBALZ_NEG].push_back(command);
  } else if (z > 0) {
    _commands[GLOBALZ_POS].push_back(command);
  } else if (command->is3D()) {
    _commands[command->isTransparent() ? TRANSPARENT_3D : OPAQUE_3D].push_back(command);
  } else {
    _commands[GLOBALZ_ZERO].push_back(command);
  }
}

void RenderQueue::sort() {
  // Transparent 3D draws far to near so that blending sees what lies behind.
  std::stable_sort(
      _commands[TRANSPARENT_3D].begin(), _commands[TRANSPARENT_3D].end(),
      [](const RenderCommand* a, const RenderCommand* b) { return a->getDepth() > b->getDepth(); });
  const auto byGlobalOrder = [](const RenderCommand* a, const RenderCommand* b) {
    return a->getGlobalOrder() < b->getGlobalOrder();
  };
  std::stable_sort(_commands[GLOBALZ_NEG].begin(), _commands[GLOBALZ_NEG].end(), byGlobalOrder);
  std::stable_sort(_commands[GLOBALZ_POS].begin(), _commands[GLOBALZ_POS].end(), byGlobalOrder);
}

void RenderQueue::clear() {
  for (auto& commands : _commands) {
    commands.clear();
  }
}

void RenderQueue::realloc(std::size_t reserveSize) {
  for (auto& commands : _commands) {
    commands = std::vector<RenderCommand*>();
    if (reserveSize > 0) {
      commands.reserve(reserveSize);
    }
  }
}

std::size_t RenderQueue::size() const {
  std::size_t total = 0;
  for (const auto& commands : _commands) {
    total += commands.size();
  }
  return total;
}

RenderCommand* RenderQueue::operator[](std::size_t index) const {
  for (const auto& commands : _commands) {
    if (index < commands.size()) {
      return commands[index];
    }
    index -= commands.size();
  }
  return nullptr;
}

}  // namespace engine
