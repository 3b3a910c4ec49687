// The camera through Video4Linux2: the first capture device that delivers YUYV
// pictures, read through memory-mapped buffers without blocking the frame loop.
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/CameraSource.h"
#include "platform/Capture.h"

namespace platform {
namespace {

// Repeats a request that a signal interrupted; other failures come back as a negative result with
// errno set.
int retrying(int descriptor, unsigned long request, void* argument) {
  int result;
  do {
    result = ::ioctl(descriptor, request, argument);
  } while (result < 0 && errno == EINTR);
  return result;
}

uint8_t clampByte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

// Two pixels from one Y0 U Y1 V group (BT.601, studio range).
void yuyvToRgba(const uint8_t* source, int width, int height, RgbaImage& frame) {
  frame.width = width;
  frame.height = height;
  frame.pixels.resize(static_cast<size_t>(width) * height * 4);
  uint8_t* out = frame.pixels.data();
  const size_t pairs = static_cast<size_t>(width) * height / 2;
  for (size_t i = 0; i < pairs; ++i, source += 4) {
    const int u = source[1] - 128;
    const int v = source[3] - 128;
    for (int k = 0; k < 2; ++k) {
      // Studio range puts black at 16 and white at 235. The factors are scaled by 256, and 128
      // rounds before the shift: with u and v at 0, a luma of 235 gives (298 * 219 + 128) >> 8 =
      // 255.
      const int y = 298 * (source[k * 2] - 16);
      *out++ = clampByte((y + 409 * v + 128) >> 8);
      *out++ = clampByte((y - 100 * u - 208 * v + 128) >> 8);
      *out++ = clampByte((y + 516 * u + 128) >> 8);
      *out++ = 255;
    }
  }
}

// A _descriptor of -1 means no device is open, and readFrame() and stop() then do nothing.
class V4l2Camera final : public CameraSource {
 public:
  ~V4l2Camera() override { stop(); }

  CameraStart start() override {
    bool refused = false;
    for (int index = 0; index < 10; ++index) {
      const std::string path = "/dev/video" + std::to_string(index);
      int descriptor = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      if (descriptor < 0) {
        // A denied node is remembered while the search goes on, so Refused is the answer only if
        // no later device starts. A node that opens but cannot be configured does not count as
        // refused.
        refused = refused || errno == EACCES || errno == EPERM;
        continue;
      }
      _descriptor = descriptor;
      if (configure()) return CameraStart::Started;
      // Undoes a half-finished configure(), with the buffers it had already mapped, before the
      // next node is tried.
      stop();
    }
    return refused ? CameraStart::Refused : CameraStart::Absent;
  }

  bool readFrame(RgbaImage& frame) override {
    if (_descriptor < 0) return false;
    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    // The descriptor is non-blocking, so with no picture ready this fails at once and frame stays
    // as it was.
    if (retrying(_descriptor, VIDIOC_DQBUF, &buffer) < 0) return false;
    const Mapping& mapping = _mappings[buffer.index];
    const size_t needed = static_cast<size_t>(_width) * _height * 2;
    // A short picture is not converted: 1280 x 720 needs 1843200 bytes at two a pixel.
    const bool whole = buffer.bytesused >= needed && mapping.length >= needed;
    if (whole) yuyvToRgba(static_cast<const uint8_t*>(mapping.start), _width, _height, frame);
    // Comes after the conversion, since the driver may refill a queued buffer. Short pictures are
    // returned too, or the stream would run out of buffers.
    retrying(_descriptor, VIDIOC_QBUF, &buffer);
    return whole;
  }

  void stop() override {
    if (_descriptor < 0) return;
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    retrying(_descriptor, VIDIOC_STREAMOFF, &type);
    for (const Mapping& mapping : _mappings) ::munmap(mapping.start, mapping.length);
    _mappings.clear();
    ::close(_descriptor);
    // Makes a later stop(), such as the destructor's, do nothing.
    _descriptor = -1;
  }

 private:
  struct Mapping {
    void* start = nullptr;
    size_t length = 0;
  };

  bool configure() {
    v4l2_capability capability{};
    if (retrying(_descriptor, VIDIOC_QUERYCAP, &capability) < 0) return false;
    // device_caps describes this node alone; capabilities covers the whole device, whose other
    // nodes may be the ones that capture.
    const uint32_t caps =
        (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps : capability.capabilities;
    if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) return false;
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = 1280;
    format.fmt.pix.height = 720;
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
    format.fmt.pix.field = V4L2_FIELD_NONE;
    // A driver may adjust the format and size instead of failing, so the format is checked and the
    // size read back.
    if (retrying(_descriptor, VIDIOC_S_FMT, &format) < 0 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_YUYV) {
      return false;
    }
    _width = static_cast<int>(format.fmt.pix.width) & ~1;
    _height = static_cast<int>(format.fmt.pix.height);
    v4l2_requestbuffers request{};
    request.count = 4;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    // The driver may grant a different number of buffers than asked for and writes it to
    // request.count.
    if (retrying(_descriptor, VIDIOC_REQBUFS, &request) < 0 || request.count == 0) return false;
    for (uint32_t i = 0; i < request.count; ++i) {
      v4l2_buffer buffer{};
      buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      buffer.memory = V4L2_MEMORY_MMAP;
      buffer.index = i;
      if (retrying(_descriptor, VIDIOC_QUERYBUF, &buffer) < 0) return false;
      void* start =
          ::mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, _descriptor, buffer.m.offset);
      if (start == MAP_FAILED) return false;
      // Recorded before queueing, so stop() unmaps it if the next call fails. Its position equals
      // the driver's buffer index, by which readFrame() finds it.
      _mappings.push_back({start, buffer.length});
      if (retrying(_descriptor, VIDIOC_QBUF, &buffer) < 0) return false;
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    return retrying(_descriptor, VIDIOC_STREAMON, &type) == 0;
  }

  int _descriptor = -1;
  int _width = 0;
  int _height = 0;
  std::vector<Mapping> _mappings;
};

}  // namespace

std::unique_ptr<CameraSource> makeDefaultCamera() { return std::make_unique<V4l2Camera>(); }

// Checks only that a node exists, without opening it, so start() may still answer Refused or
// Absent.
bool hasCamera() {
  for (int index = 0; index < 10; ++index) {
    const std::string path = "/dev/video" + std::to_string(index);
    if (::access(path.c_str(), F_OK) == 0) return true;
  }
  return false;
}

}  // namespace platform
