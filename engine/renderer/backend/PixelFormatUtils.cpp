/*
 * Converts pixel buffers by decoding each source pixel into a common Pixel and encoding that for
 * the target, so a format needs one codec rather than a routine per pair. The header's list of
 * pairs is expanded twice here, once into table rows and once into the public routines those rows
 * point to. A request by format searches the table, then either fills a newly allocated buffer,
 * hands the input back under the new format, or hands it back unchanged. Ownership of the result
 * depends on which of these happened.
 */
#include "engine/renderer/backend/PixelFormatUtils.h"

#include <cstdint>
#include <cstdlib>

namespace engine::backend::PixelFormatUtils {

namespace {

// One source pixel as the target encoders see it: colour, alpha and intensity.
struct Pixel {
  uint8_t r, g, b, a, i;
};

// Rounded BT.601 luminance in integer arithmetic.
inline uint8_t luminance(uint32_t r, uint32_t g, uint32_t b) {
  // The weights add up to 1000, so grey keeps its value and white stays 255; pure red gives (76245
  // + 500) / 1000 = 76.
  return static_cast<uint8_t>((299 * r + 587 * g + 114 * b + 500) / 1000);
}

// Going byte by byte gives the little-endian layout on any host and needs no 2-byte alignment of
// the data.
inline uint16_t load16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

inline void store16(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v & 0xFF);
  p[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

// Pixel is filled with braces, which reject an implicit narrowing from uint32_t, hence the
// explicit cast.
inline uint8_t u8(uint32_t v) { return static_cast<uint8_t>(v); }

// How each format is read from and written to memory. Formats only read or
// only written define just that half.
template <PixelFormat F>
struct Codec;

template <>
struct Codec<PixelFormat::RGBA8888> {
  static constexpr std::size_t kBytes = 4;
  static Pixel read(const unsigned char* p) { return {p[0], p[1], p[2], p[3], luminance(p[0], p[1], p[2])}; }
  static void write(unsigned char* p, const Pixel& px) {
    p[0] = px.r;
    p[1] = px.g;
    p[2] = px.b;
    p[3] = px.a;
  }
};

template <>
struct Codec<PixelFormat::BGRA8888> {
  static constexpr std::size_t kBytes = 4;
  // Intensity can stay 0 because the one listed target, RGBA8888, does not write it. A new pair
  // from here to I8 or AI88 would need the luminance.
  static Pixel read(const unsigned char* p) { return {p[2], p[1], p[0], p[3], 0}; }
};

template <>
struct Codec<PixelFormat::RGB888> {
  static constexpr std::size_t kBytes = 3;
  static Pixel read(const unsigned char* p) { return {p[0], p[1], p[2], 255, luminance(p[0], p[1], p[2])}; }
  static void write(unsigned char* p, const Pixel& px) {
    p[0] = px.r;
    p[1] = px.g;
    p[2] = px.b;
  }
};

template <>
struct Codec<PixelFormat::I8> {
  static constexpr std::size_t kBytes = 1;
  static Pixel read(const unsigned char* p) { return {p[0], p[0], p[0], 255, p[0]}; }
  static void write(unsigned char* p, const Pixel& px) { p[0] = px.i; }
};

template <>
struct Codec<PixelFormat::A8> {
  static constexpr std::size_t kBytes = 1;
  // Alpha alone carries no colour, so the RGBA8888 result is black with this alpha.
  static Pixel read(const unsigned char* p) { return {0, 0, 0, p[0], 0}; }
  static void write(unsigned char* p, const Pixel& px) { p[0] = px.a; }
};

template <>
struct Codec<PixelFormat::AI88> {
  static constexpr std::size_t kBytes = 2;
  static Pixel read(const unsigned char* p) { return {p[0], p[0], p[0], p[1], p[0]}; }
  static void write(unsigned char* p, const Pixel& px) {
    p[0] = px.i;
    p[1] = px.a;
  }
};

// Packing into 16 bits keeps the high bits of each channel.
struct Pack565 {
  static constexpr std::size_t kBytes = 2;
  static Pixel read(const unsigned char* p) {
    const uint32_t v = load16(p);
    // The freed low bits are left zero, so full red 31 becomes 248 and full green 63 becomes 252,
    // not 255.
    return {u8((v >> 8) & 0xF8), u8((v >> 3) & 0xFC), u8((v << 3) & 0xF8), 255, 0};
  }
  static void write(unsigned char* p, const Pixel& px) {
    // For example (255, 128, 0) packs as 31 << 11 | 32 << 5 | 0, which is 0xFC00.
    store16(p, ((px.r >> 3u) << 11) | ((px.g >> 2u) << 5) | (px.b >> 3u));
  }
};

struct Pack4444 {
  static constexpr std::size_t kBytes = 2;
  static Pixel read(const unsigned char* p) {
    const uint32_t v = load16(p);
    // Multiplying by 17 repeats the four bits in both halves of the byte, so 0xF becomes 255 and
    // 0x8 becomes 0x88.
    return {u8(((v >> 12) & 0xF) * 17), u8(((v >> 8) & 0xF) * 17), u8(((v >> 4) & 0xF) * 17),
            u8((v & 0xF) * 17), 0};
  }
  static void write(unsigned char* p, const Pixel& px) {
    store16(p, ((px.r >> 4u) << 12) | ((px.g >> 4u) << 8) | ((px.b >> 4u) << 4) | (px.a >> 4u));
  }
};

template <>
struct Codec<PixelFormat::RGB565> : Pack565 {};
// Sharing one codec keeps the two layouts identical, which the table relies on when it renames
// RGB565 data without a copy.
template <>
struct Codec<PixelFormat::MTL_RGB565> : Pack565 {};
template <>
struct Codec<PixelFormat::RGBA4444> : Pack4444 {};
template <>
struct Codec<PixelFormat::MTL_ABGR4> : Pack4444 {};

template <>
struct Codec<PixelFormat::RGB5A1> {
  static constexpr std::size_t kBytes = 2;
  static Pixel read(const unsigned char* p) {
    const uint32_t v = load16(p);
    return {u8((v >> 8) & 0xF8), u8((v >> 3) & 0xF8), u8((v << 2) & 0xF8), u8((v & 1) ? 255 : 0), 0};
  }
  static void write(unsigned char* p, const Pixel& px) {
    // One bit of alpha remains: 128 and above is opaque, anything lower is transparent.
    store16(p, ((px.r >> 3u) << 11) | ((px.g >> 3u) << 6) | ((px.b >> 3u) << 1) | (px.a >> 7u));
  }
};

// There is no read half, so listing this format as a source would not compile.
template <>
struct Codec<PixelFormat::MTL_BGR5A1> {
  static constexpr std::size_t kBytes = 2;
  static void write(unsigned char* p, const Pixel& px) {
    store16(p, ((px.a >> 7u) << 15) | ((px.r >> 3u) << 10) | ((px.g >> 3u) << 5) | (px.b >> 3u));
  }
};

template <PixelFormat From, PixelFormat To>
void convertPixels(const unsigned char* data, std::size_t dataLen, unsigned char* outData) {
  using Source = Codec<From>;
  using Target = Codec<To>;
  // Division drops a partial pixel at the end, so neither buffer is touched past the last whole
  // pixel.
  const std::size_t count = dataLen / Source::kBytes;
  for (std::size_t n = 0; n < count; ++n) {
    Target::write(outData + n * Target::kBytes, Source::read(data + n * Source::kBytes));
  }
}

// An RGB888 source gives its luminance even as alpha.
template <>
void convertPixels<PixelFormat::RGB888, PixelFormat::A8>(const unsigned char* data, std::size_t dataLen,
                                                         unsigned char* outData) {
  // The general route would write 255 throughout, the alpha an RGB888 pixel is read with. This
  // specialisation must be declared before the macro below instantiates the pair.
  convertPixels<PixelFormat::RGB888, PixelFormat::I8>(data, dataLen, outData);
}

// The alpha bit moves from the bottom to the top; the colour fields move down.
template <>
void convertPixels<PixelFormat::RGB5A1, PixelFormat::MTL_BGR5A1>(const unsigned char* data,
                                                                 std::size_t dataLen,
                                                                 unsigned char* outData) {
  const std::size_t count = dataLen / 2;
  for (std::size_t n = 0; n < count; ++n) {
    const uint32_t v = load16(data + n * 2);
    // Opaque red 0xF801 becomes 0x7C00 | 0x8000 = 0xFC00, the same bits the two codecs would give
    // without unpacking the channels.
    store16(outData + n * 2, (v >> 1) | ((v & 1) << 15));
  }
}

using ConvertFunction = void (*)(const unsigned char*, std::size_t, unsigned char*);

struct Conversion {
  PixelFormat from;
  PixelFormat to;
  std::size_t fromBytes;
  std::size_t toBytes;
  ConvertFunction convert;  // Null: the input is handed back under the new format.
};

// Sizes come from the codecs, so the length allocated for a row agrees with what its routine
// writes.
#define HALCY_CONVERSION_ROW(from, to)                                             \
  Conversion{PixelFormat::from, PixelFormat::to, Codec<PixelFormat::from>::kBytes, \
             Codec<PixelFormat::to>::kBytes, &convert##from##To##to},

// The same bytes read under another name need no copy.
constexpr std::size_t kSameBytes = 0;

// Rows without a routine return before their target size is read, so the zero there never reaches
// the length calculation.
const Conversion kConversions[] = {
    HALCY_PIXEL_CONVERSIONS(HALCY_CONVERSION_ROW)  //
    Conversion{PixelFormat::I8, PixelFormat::A8, 1, kSameBytes, nullptr},
    Conversion{PixelFormat::RGB565, PixelFormat::MTL_RGB565, 2, kSameBytes, nullptr},
    Conversion{PixelFormat::RGBA4444, PixelFormat::MTL_ABGR4, 2, kSameBytes, nullptr},
};

#undef HALCY_CONVERSION_ROW

// The output aliases the caller's data, and the cast only fits the out parameter's type; nothing
// here writes through it.
PixelFormat keepInput(const unsigned char* data, std::size_t dataLen, PixelFormat origin,
                      unsigned char** outData, std::size_t* outDataLen) {
  *outData = const_cast<unsigned char*>(data);
  *outDataLen = dataLen;
  return origin;
}

PixelFormat convertFrom(PixelFormat origin, const unsigned char* data, std::size_t dataLen,
                        PixelFormat format, unsigned char** outData, std::size_t* outDataLen) {
  const Conversion* found = nullptr;
  for (const auto& row : kConversions) {
    if (row.from == origin && row.to == format) {
      found = &row;
      break;
    }
  }
  if (found == nullptr) return keepInput(data, dataLen, origin, outData, outDataLen);
  if (found->convert == nullptr) {
    keepInput(data, dataLen, origin, outData, outDataLen);
    // The target format comes back with the caller's own pointer, so outData equal to data is what
    // marks a buffer that must not be freed.
    return format;
  }
  // Seven bytes of RGB888 hold two whole pixels, so RGBA8888 output takes 8 bytes.
  const std::size_t count = dataLen / found->fromBytes;
  // Swapping channels keeps the input length, partial pixel included.
  const std::size_t length = origin == PixelFormat::BGRA8888 ? dataLen : count * found->toBytes;
  // Input shorter than one pixel counts as converted, with a null buffer of length 0. Leaving here
  // also keeps malloc from being asked for zero bytes, where null would not mean failure.
  if (count == 0 || length == 0) {
    *outData = nullptr;
    *outDataLen = 0;
    return format;
  }
  auto* converted = static_cast<unsigned char*>(std::malloc(length));
  // Without memory the data goes up unconverted, in its own format.
  if (converted == nullptr) return keepInput(data, dataLen, origin, outData, outDataLen);
  found->convert(data, dataLen, converted);
  *outData = converted;
  *outDataLen = length;
  return format;
}

}  // namespace

// These stay outside the unnamed namespace so that they define the functions the header declares,
// whose addresses the table already holds.
#define HALCY_DEFINE_PIXEL_CONVERSION(from, to)                                                        \
  void convert##from##To##to(const unsigned char* data, std::size_t dataLen, unsigned char* outData) { \
    convertPixels<PixelFormat::from, PixelFormat::to>(data, dataLen, outData);                         \
  }
HALCY_PIXEL_CONVERSIONS(HALCY_DEFINE_PIXEL_CONVERSION)
#undef HALCY_DEFINE_PIXEL_CONVERSION

#define HALCY_DEFINE_SOURCE_ENTRY(from)                                                                   \
  PixelFormat convert##from##ToFormat(const unsigned char* data, std::size_t dataLen, PixelFormat format, \
                                      unsigned char** outData, std::size_t* outDataLen) {                 \
    return convertFrom(PixelFormat::from, data, dataLen, format, outData, outDataLen);                    \
  }
HALCY_PIXEL_SOURCES(HALCY_DEFINE_SOURCE_ENTRY)
#undef HALCY_DEFINE_SOURCE_ENTRY

PixelFormat convertDataToFormat(const unsigned char* data, std::size_t dataLen, PixelFormat originFormat,
                                PixelFormat format, unsigned char** outData, std::size_t* outDataLen) {
  // No row has AUTO or its own source as the target, so the search would end in the same answer;
  // this only skips it.
  if (format == originFormat || format == PixelFormat::AUTO) {
    return keepInput(data, dataLen, originFormat, outData, outDataLen);
  }
  // Sources other than the nine uncompressed ones have no conversions in the
  // table, so they come back unchanged.
  return convertFrom(originFormat, data, dataLen, format, outData, outDataLen);
}

}  // namespace engine::backend::PixelFormatUtils
