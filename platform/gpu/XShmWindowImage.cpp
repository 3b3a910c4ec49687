/*
 * Puts pixel rows into an X window through a memory segment shared with the server. It opens its
 * own display connection, checks the window's pixel layout once, and then keeps one image and
 * segment that are reused while the size stays the same. Callers ask for the rows, write into
 * them, then put the changed parts. Any failure on the way releases what was made and yields null,
 * so the caller can take another route.
 */
#include "platform/gpu/XShmWindowImage.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

#include "platform/gpu/XErrorTrap.h"

namespace mtl {

struct XShmWindowImage::Native {
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  XImage* image = nullptr;
  XShmSegmentInfo segment{};
  // True only once the server has accepted the segment, so a refused one is not detached from the
  // server.
  bool attached = false;
};

namespace {

// Shared memory reaches only a server on this machine: one named by a display
// number alone or through its local socket.
bool isLocalDisplay(const char* name) {
  return name != nullptr && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

// These masks, with the 32-bit little-endian pixels checked when the image is made, mean the bytes
// in memory run blue, green, red, unused.
bool isBgrx(const XWindowAttributes& attributes) {
  const Visual* visual = attributes.visual;
  return visual != nullptr && (attributes.depth == 24 || attributes.depth == 32) &&
         visual->red_mask == 0xff0000 && visual->green_mask == 0x00ff00 && visual->blue_mask == 0x0000ff;
}

}  // namespace

std::unique_ptr<XShmWindowImage> XShmWindowImage::create(const char* displayName, unsigned long window) {
  if (!isLocalDisplay(displayName) || window == 0) return nullptr;
  auto native = std::make_unique<Native>();
  native->display = XOpenDisplay(displayName);
  if (native->display == nullptr) return nullptr;
  // From here the object owns the connection, so each early return below closes it through the
  // destructor.
  std::unique_ptr<XShmWindowImage> image(new XShmWindowImage(std::move(native)));
  Native& n = *image->native_;
  XWindowAttributes attributes{};
  if (!XShmQueryExtension(n.display) || !XGetWindowAttributes(n.display, window, &attributes) ||
      !isBgrx(attributes)) {
    return nullptr;
  }
  n.window = window;
  n.visual = attributes.visual;
  n.depth = attributes.depth;
  n.gc = XCreateGC(n.display, window, 0, nullptr);
  if (n.gc == nullptr) return nullptr;
  return image;
}

XShmWindowImage::XShmWindowImage(std::unique_ptr<Native> native) : native_(std::move(native)) {}

XShmWindowImage::~XShmWindowImage() {
  // Must come before the display is closed, as detaching sends a request on it.
  releaseImage();
  if (native_->gc != nullptr) XFreeGC(native_->display, native_->gc);
  XCloseDisplay(native_->display);
}

void XShmWindowImage::releaseImage() {
  Native& n = *native_;
  if (n.attached) {
    XShmDetach(n.display, &n.segment);
    // Waits until the server has handled the detach before the local mapping and the segment
    // record go.
    XSync(n.display, False);
    n.attached = false;
  }
  // shmat reports failure as -1, not null, so both values mean there is nothing to unmap.
  if (n.segment.shmaddr != nullptr && n.segment.shmaddr != reinterpret_cast<char*>(-1))
    shmdt(n.segment.shmaddr);
  n.segment = {};
  if (n.image != nullptr) {
    // The pixels are the segment's, already detached above.
    n.image->data = nullptr;
    XDestroyImage(n.image);
    n.image = nullptr;
  }
}

// Returns the same pointer for as long as the size is unchanged. Another size, zero included,
// frees the old segment first, so pointers from earlier calls are then dead and the old pixels are
// lost.
uint8_t* XShmWindowImage::pixels(size_t width, size_t height) {
  Native& n = *native_;
  if (n.image != nullptr && static_cast<size_t>(n.image->width) == width &&
      static_cast<size_t>(n.image->height) == height) {
    return reinterpret_cast<uint8_t*>(n.image->data);
  }
  releaseImage();
  if (width == 0 || height == 0) return nullptr;
  n.image = XShmCreateImage(n.display, n.visual, static_cast<unsigned>(n.depth), ZPixmap, nullptr, &n.segment,
                            static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (n.image == nullptr) return nullptr;
  if (n.image->bits_per_pixel != 32 || n.image->byte_order != LSBFirst) {
    releaseImage();
    return nullptr;
  }
  // Sized by the image's own row length, which may include padding: rows of 400 bytes and a height
  // of 50 take 20000 bytes.
  const size_t bytes = static_cast<size_t>(n.image->bytes_per_line) * height;
  n.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (n.segment.shmid < 0) {
    releaseImage();
    return nullptr;
  }
  n.segment.shmaddr = static_cast<char*>(shmat(n.segment.shmid, nullptr, 0));
  // Concerns the server's side only: it reads the pixels, while this process keeps its writable
  // mapping.
  n.segment.readOnly = True;
  n.image->data = n.segment.shmaddr;
  const bool mapped = n.segment.shmaddr != reinterpret_cast<char*>(-1);
  if (mapped) {
    // A server that cannot reach this process's memory (another IPC namespace)
    // refuses the segment with an X error.
    XErrorTrap trap(n.display);
    n.attached = XShmAttach(n.display, &n.segment);
    trap.sync();
    // XShmAttach returns before the server has answered, so its result counts only if no error
    // arrived by the sync.
    if (trap.failed()) n.attached = false;
  }
  // Marked for removal at once: the segment goes when both sides let go, even
  // if this process ends without tidying.
  shmctl(n.segment.shmid, IPC_RMID, nullptr);
  if (!n.attached) {
    releaseImage();
    return nullptr;
  }
  return reinterpret_cast<uint8_t*>(n.image->data);
}

size_t XShmWindowImage::bytesPerRow() const {
  return native_->image != nullptr ? static_cast<size_t>(native_->image->bytes_per_line) : 0;
}

void XShmWindowImage::put() {
  if (native_->image == nullptr) return;
  const ScissorRect whole{0, 0, static_cast<size_t>(native_->image->width), static_cast<size_t>(native_->image->height)};
  put(std::span<const ScissorRect>(&whole, 1));
}

// Each part has the same position in the image and in the window, so a part at (10, 20) is taken
// from and drawn at (10, 20).
void XShmWindowImage::put(std::span<const ScissorRect> parts) {
  Native& n = *native_;
  if (n.image == nullptr) return;
  const auto at = [](size_t value) { return static_cast<int>(value); };
  for (const ScissorRect& part : parts) {
    XShmPutImage(n.display, n.window, n.gc, n.image, at(part.x), at(part.y), at(part.x), at(part.y),
                 static_cast<unsigned>(part.width), static_cast<unsigned>(part.height), False);
  }
  // No completion event is requested, so this wait is what tells that the server has finished
  // reading the rows; after it the caller may overwrite them.
  XSync(n.display, False);
}

}  // namespace mtl
