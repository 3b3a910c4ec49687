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
  // A stable sort takes a heap buffer even for a queue in order, as most are
  // every frame; checking the order first keeps such frames free of allocation.
  const auto sortStable = [](std::vector<RenderCommand*>& commands, auto before) {
    if (!std::is_sorted(commands.begin(), commands.end(), before)) {
      std::stable_sort(commands.begin(), commands.end(), before);
    }
  };
  // Transparent 3D draws far to near so that blending sees what lies behind.
  sortStable(_commands[TRANSPARENT_3D],
             [](const RenderCommand* a, const RenderCommand* b) { return a->getDepth() > b->getDepth(); });
  const auto byGlobalOrder = [](const RenderCommand* a, const RenderCommand* b) {
    return a->getGlobalOrder() < b->getGlobalOrder();
  };
  sortStable(_commands[GLOBALZ_NEG], byGlobalOrder);
  sortStable(_commands[GLOBALZ_POS], byGlobalOrder);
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
