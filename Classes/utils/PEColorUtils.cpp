/*
 * Converts colours to and from texts and packed numbers by plain byte arithmetic, without
 * reporting malformed input.
 */
#include "utils/PEColorUtils.h"

#include <cstdio>
#include <cstdlib>

namespace {

uint8_t readPair(const std::string& text, size_t start) {
  return static_cast<uint8_t>(std::strtol(text.substr(start, 2).c_str(), nullptr, 16));
}

}  // namespace

std::string toHexColor(const engine::Color3B& color) {
  // Six digits and the terminating zero fit in the eight bytes.
  char text[8];
  std::snprintf(text, sizeof(text), "%02x%02x%02x", color.r, color.g, color.b);
  return text;
}

engine::Color3B parseHexColor(const std::string& text) {
  if (text.size() != 6) return engine::Color3B(0, 0, 0);
  return engine::Color3B(readPair(text, 0), readPair(text, 2), readPair(text, 4));
}

uint32_t swapRedBlue(uint32_t color) {
  // Bits 8 to 15 and 24 to 31 stay: 0x112233 becomes 0x332211.
  return (color & 0xFF00FF00u) | (color & 0xFFu) << 16 | (color >> 16 & 0xFFu);
}

engine::Color3B toColor3B(uint32_t rgb) {
  return engine::Color3B(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                         static_cast<uint8_t>(rgb));
}
