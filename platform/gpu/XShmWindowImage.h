// A window's picture put straight into the X server through shared memory.
//
// The caller writes a frame's rows into a segment the server reads from, then puts
// it: one copy, made by the server, as the GL driver itself does when it swaps a
// software-drawn window. Its own connection to the server keeps these round trips
// apart from the window's events.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/gpu/Types.h"

namespace mtl {

class XShmWindowImage {
 public:
  // Null when the display cannot be opened, is not on this machine, lacks the
  // shared-memory extension, or the window's pixels are not 32-bit B, G, R, X.
  static std::unique_ptr<XShmWindowImage> create(const char* displayName, unsigned long window);
  ~XShmWindowImage();
  XShmWindowImage(const XShmWindowImage&) = delete;
  XShmWindowImage& operator=(const XShmWindowImage&) = delete;

  // The rows of a width x height picture, top row first, four bytes a pixel in
  // the order B, G, R, X, each row bytesPerRow() long. Made again when the size
  // changes; null when no segment of that size can be had.
  uint8_t* pixels(size_t width, size_t height);
  size_t bytesPerRow() const;
  // Puts the picture into the window's top-left corner and waits until the
  // server has read it, so the rows can be written again.
  void put();
  // The same for these parts of it (origin at the top left): the rest of the
  // window keeps what it shows.
  void put(std::span<const ScissorRect> parts);

 private:
  struct Native;
  explicit XShmWindowImage(std::unique_ptr<Native> native);
  void releaseImage();

  std::unique_ptr<Native> native_;
};

}  // namespace mtl
