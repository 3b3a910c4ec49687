// Colours as hexadecimal texts and packed numbers.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Color.h"

// Six lower-case hexadecimal digits: red, green, blue.
std::string toHexColor(const engine::Color3B& color);

// Six hexadecimal digits (no '#') to a colour; any other length gives black. A
// pair that is not hexadecimal reads as far as it is (zz reads as 0).
engine::Color3B parseHexColor(const std::string& text);

// Exchanges the lowest and the third byte of a 24-bit colour number.
uint32_t swapRedBlue(uint32_t color);

// 0xRRGGBB to a colour.
engine::Color3B toColor3B(uint32_t rgb);
