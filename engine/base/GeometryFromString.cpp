#include "engine/base/GeometryFromString.h"

#include "engine/base/Utils.h"

namespace engine {
namespace {

// The two numbers of a {a,b} text: the part between the first "{" and the first "}"
// cut at its commas into exactly two non-empty pieces. Text outside the braces is
// ignored and white space stays in the pieces for atof to skip.
bool readPair(const std::string& text, float& first, float& second) {
  if (text.empty()) return false;
  size_t open = text.find('{');
  size_t close = text.find('}');
  if (open == std::string::npos || close == std::string::npos || open > close) return false;
  std::string inner = text.substr(open + 1, close - open - 1);
  if (inner.empty() || inner.find('{') != std::string::npos) return false;
  size_t comma = inner.find(',');
  if (comma == std::string::npos || inner.find(',', comma + 1) != std::string::npos) return false;
  std::string a = inner.substr(0, comma);
  std::string b = inner.substr(comma + 1);
  if (a.empty() || b.empty()) return false;
  first = static_cast<float>(utils::atof(a.c_str()));
  second = static_cast<float>(utils::atof(b.c_str()));
  return true;
}

}  // namespace

Rect RectFromString(const std::string& str) {
  if (str.empty()) return Rect::ZERO;
  size_t open = str.find('{');
  size_t close1 = str.find('}');
  if (open == std::string::npos || close1 == std::string::npos) return Rect::ZERO;
  size_t close2 = str.find('}', close1 + 1);
  if (close2 == std::string::npos) return Rect::ZERO;
  size_t close3 = str.find('}', close2 + 1);
  if (close3 == std::string::npos) return Rect::ZERO;

  std::string content = close3 > open ? str.substr(open + 1, close3 - open - 1) : str.substr(open + 1);
  size_t innerClose = content.find('}');
  if (innerClose == std::string::npos) return Rect::ZERO;
  size_t comma = content.find(',', innerClose);
  if (comma == std::string::npos) return Rect::ZERO;

  float x = 0, y = 0, width = 0, height = 0;
  if (!readPair(content.substr(0, comma), x, y) || !readPair(content.substr(comma + 1), width, height)) {
    return Rect::ZERO;
  }
  return Rect(x, y, width, height);
}

Vec2 PointFromString(const std::string& str) {
  float x = 0, y = 0;
  return readPair(str, x, y) ? Vec2(x, y) : Vec2::ZERO;
}

Size SizeFromString(const std::string& str) {
  float width = 0, height = 0;
  return readPair(str, width, height) ? Size(width, height) : Size::ZERO;
}

}  // namespace engine
