// A small QR code encoder for tests: byte mode, error correction level L,
// versions 1 to 4 and mask 0, enough to print a code the scanner must read back.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace halcytest {

// encode picks the smallest version that holds the text, turns the text into data bytes, appends
// the error correction bytes and paints both into a square grid. The grid and the _function map
// work as a pair: set writes to both, and the codeword and mask steps touch only modules that
// _function leaves free. That fixes the order: patterns first, then codewords, then the mask.
class QrCodeEncoder {
 public:
  // The modules of the code (true is dark), row by row; empty when the text is
  // longer than a version-4 code holds (78 bytes).
  static std::vector<std::vector<bool>> encode(const std::string& text) {
    static const int kDataCodewords[] = {19, 34, 55, 80};
    static const int kEccCodewords[] = {7, 10, 15, 20};
    int version = 0;
    for (int v = 1; v <= 4; ++v) {
      // The two extra bytes hold 4 mode bits, 8 length bits and 4 closing zero bits: 17 bytes of
      // text need 19 and fit version 1, 18 need 20 and move to version 2.
      if (static_cast<int>(text.size()) + 2 <= kDataCodewords[v - 1]) {
        version = v;
        break;
      }
    }
    if (version == 0) return {};
    QrCodeEncoder code(version);
    std::vector<uint8_t> data = dataCodewords(text, kDataCodewords[version - 1]);
    std::vector<uint8_t> ecc = reedSolomon(data, kEccCodewords[version - 1]);
    data.insert(data.end(), ecc.begin(), ecc.end());
    code.drawFunctionPatterns();
    code.drawCodewords(data);
    code.applyMask();
    code.drawFormatBits();
    return code._modules;
  }

 private:
  explicit QrCodeEncoder(int version)
      : _version(version),
        _size(version * 4 + 17),
        _modules(_size, std::vector<bool>(_size, false)),
        _function(_size, std::vector<bool>(_size, false)) {}

  static std::vector<uint8_t> dataCodewords(const std::string& text, int capacity) {
    std::vector<bool> bits;
    auto append = [&bits](uint32_t value, int count) {
      for (int i = count - 1; i >= 0; --i) bits.push_back(((value >> i) & 1) != 0);
    };
    append(0x4, 4);
    append(static_cast<uint32_t>(text.size()), 8);
    for (unsigned char c : text) append(c, 8);
    const size_t capacityBits = static_cast<size_t>(capacity) * 8;
    append(0, static_cast<int>(std::min<size_t>(4, capacityBits - bits.size())));
    while (bits.size() % 8 != 0) bits.push_back(false);
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < bits.size(); i += 8) {
      uint8_t byte = 0;
      for (size_t j = 0; j < 8; ++j) byte = static_cast<uint8_t>(byte << 1 | (bits[i + j] ? 1 : 0));
      bytes.push_back(byte);
    }
    // The xor turns 0xEC into 0x11 and back, so the padding alternates. The text "A" gives 0x40
    // 0x14 0x10 and then sixteen pad bytes.
    for (uint8_t pad = 0xEC; static_cast<int>(bytes.size()) < capacity; pad ^= 0xEC ^ 0x11)
      bytes.push_back(pad);
    return bytes;
  }

  static uint8_t multiply(uint8_t x, uint8_t y) {
    int z = 0;
    for (int i = 7; i >= 0; --i) {
      // Doubles z in the field of 256 elements. When bit 7 was set, the xor with 0x11D removes the
      // ninth bit again, so z stays below 256: 0x80 times 2 gives 0x100 ^ 0x11D = 0x1D.
      z = (z << 1) ^ ((z >> 7) * 0x11D);
      z ^= ((y >> i) & 1) * x;
    }
    return static_cast<uint8_t>(z);
  }

  static std::vector<uint8_t> reedSolomon(const std::vector<uint8_t>& data, int degree) {
    std::vector<uint8_t> divisor(static_cast<size_t>(degree), 0);
    divisor.back() = 1;
    uint8_t root = 1;
    for (int i = 0; i < degree; ++i) {
      // Multiplies the polynomial by (x + root), highest power first with the leading 1 left out.
      // j must ascend, because divisor[j + 1] has to be the old value: for degree 2, {0, 1}
      // becomes {1, 1} and then {3, 2}.
      for (int j = 0; j < degree; ++j) {
        divisor[j] = multiply(divisor[j], root);
        if (j + 1 < degree) divisor[j] ^= divisor[j + 1];
      }
      root = multiply(root, 0x02);
    }
    std::vector<uint8_t> result(static_cast<size_t>(degree), 0);
    for (uint8_t byte : data) {
      const uint8_t factor = byte ^ result.front();
      result.erase(result.begin());
      result.push_back(0);
      for (int i = 0; i < degree; ++i) result[i] ^= multiply(divisor[i], factor);
    }
    return result;
  }

  void set(int x, int y, bool dark) {
    _modules[y][x] = dark;
    _function[y][x] = true;
  }

  void drawFinder(int cx, int cy) {
    for (int dy = -4; dy <= 4; ++dy) {
      for (int dx = -4; dx <= 4; ++dx) {
        const int x = cx + dx;
        const int y = cy + dy;
        if (x < 0 || y < 0 || x >= _size || y >= _size) continue;
        const int distance = std::max(std::abs(dx), std::abs(dy));
        set(x, y, distance != 2 && distance != 4);
      }
    }
  }

  void drawFunctionPatterns() {
    // The timing lines cross the whole grid, so the finders have to come after them to overwrite
    // their ends.
    for (int i = 0; i < _size; ++i) {
      set(6, i, i % 2 == 0);
      set(i, 6, i % 2 == 0);
    }
    drawFinder(3, 3);
    drawFinder(_size - 4, 3);
    drawFinder(3, _size - 4);
    if (_version >= 2) {
      const int c = _size - 7;
      for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) set(c + dx, c + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
      }
    }
    // Reserves the format modules before the codewords are placed, so the data goes around them.
    drawFormatBits();
  }

  void drawCodewords(const std::vector<uint8_t>& data) {
    size_t i = 0;
    for (int right = _size - 1; right >= 1; right -= 2) {
      // Column 6 is a timing line. Stepping over it gives the pairs 5/4, 3/2 and 1/0, where 6/5,
      // 4/3 and 2/1 would leave out column 0.
      if (right == 6) right = 5;
      for (int vert = 0; vert < _size; ++vert) {
        for (int j = 0; j < 2; ++j) {
          const int x = right - j;
          const bool upward = ((right + 1) & 2) == 0;
          const int y = upward ? _size - 1 - vert : vert;
          // Versions 2 to 4 have seven free modules more than codeword bits; these stay light here
          // and are masked like the rest.
          if (!_function[y][x] && i < data.size() * 8) {
            _modules[y][x] = ((data[i >> 3] >> (7 - (i & 7))) & 1) != 0;
            ++i;
          }
        }
      }
    }
  }

  void applyMask() {
    for (int y = 0; y < _size; ++y) {
      for (int x = 0; x < _size; ++x) {
        if (!_function[y][x] && (x + y) % 2 == 0) _modules[y][x] = !_modules[y][x];
      }
    }
  }

  // Level L (01) with mask 0, protected by its BCH code.
  void drawFormatBits() {
    const int data = 1 << 3 | 0;
    int remainder = data;
    // Ten steps of division leave the remainder: 8 gives 0x3D6, so bits becomes 0x23D6 ^ 0x5412 =
    // 0x77C4.
    for (int i = 0; i < 10; ++i) remainder = (remainder << 1) ^ ((remainder >> 9) * 0x537);
    const int bits = (data << 10 | remainder) ^ 0x5412;
    auto bit = [bits](int i) { return ((bits >> i) & 1) != 0; };
    for (int i = 0; i <= 5; ++i) set(8, i, bit(i));
    set(8, 7, bit(6));
    set(8, 8, bit(7));
    set(7, 8, bit(8));
    for (int i = 9; i < 15; ++i) set(14 - i, 8, bit(i));
    for (int i = 0; i < 8; ++i) set(_size - 1 - i, 8, bit(i));
    for (int i = 8; i < 15; ++i) set(8, _size - 15 + i, bit(i));
    set(8, _size - 8, true);
  }

  int _version;
  // Declared before both grids, whose initialisers use it.
  int _size;
  std::vector<std::vector<bool>> _modules;
  std::vector<std::vector<bool>> _function;
};

}  // namespace halcytest
