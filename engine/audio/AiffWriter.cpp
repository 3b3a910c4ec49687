/*
 * Writes a mono 16-bit AIFF in three stages: create() puts down a header with zero sizes, write()
 * appends samples and counts frames, and close() rewrites the header from that count. A complete
 * file therefore needs close(); the destructor only releases the handle.
 */
#include "engine/audio/AiffWriter.h"

#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

void putU16(std::string& out, uint32_t value) {
  out.push_back(static_cast<char>(value >> 8));
  out.push_back(static_cast<char>(value));
}

void putU32(std::string& out, uint32_t value) {
  putU16(out, value >> 16);
  putU16(out, value & 0xffffu);
}

// The sample rate as the 80-bit extended float the COMM chunk holds.
void putExtended(std::string& out, uint32_t value) {
  // Zero has no leading one bit to normalise, so it is stored as ten zero bytes.
  if (value == 0) {
    out.append(10, '\0');
    return;
  }
  int exponent = 0;
  const double mantissa = std::frexp(static_cast<double>(value), &exponent);  // [0.5, 1)
  // frexp gives a mantissa below 1 while the format counts from 1 to 2, hence the minus one: 44100
  // has exponent 16, stored as 16398, with 0xAC44 as the top mantissa bits.
  putU16(out, static_cast<uint32_t>(16383 + exponent - 1));
  const uint64_t bits = static_cast<uint64_t>(std::ldexp(mantissa, 64));
  putU32(out, static_cast<uint32_t>(bits >> 32));
  putU32(out, static_cast<uint32_t>(bits & 0xffffffffu));
}

}  // namespace

AiffWriter::~AiffWriter() {
  if (_file != nullptr) std::fclose(_file);
}

bool AiffWriter::create(const std::string& path, uint32_t sampleRate) {
  if (_file != nullptr) std::fclose(_file);
  _sampleRate = sampleRate;
  _frames = 0;
  _file = std::fopen(path.c_str(), "wb");
  return _file != nullptr && writeHeader();
}

bool AiffWriter::writeHeader() {
  const uint32_t dataBytes = _frames * 2;
  std::string header;
  header += "FORM";
  // Form type 4, COMM chunk 8 + 18, SSND fields 8 + 8, then the samples: 1000 frames give 2046.
  putU32(header, 4 + 26 + 16 + dataBytes);
  header += "AIFF";
  header += "COMM";
  putU32(header, 18);
  putU16(header, 1);  // channels
  putU32(header, _frames);
  putU16(header, 16);  // bits per sample
  putExtended(header, _sampleRate);
  header += "SSND";
  putU32(header, 8 + dataBytes);
  putU32(header, 0);  // offset
  putU32(header, 0);  // block size
  // The header is 54 bytes whatever the sizes, so rewriting it never touches the samples behind
  // it.
  return std::fseek(_file, 0, SEEK_SET) == 0 &&
         std::fwrite(header.data(), 1, header.size(), _file) == header.size();
}

bool AiffWriter::write(const int16_t* samples, size_t frames) {
  if (_file == nullptr) return false;
  std::vector<unsigned char> bytes(frames * 2);
  for (size_t index = 0; index < frames; ++index) {
    const uint16_t value = static_cast<uint16_t>(samples[index]);
    bytes[index * 2] = static_cast<unsigned char>(value >> 8);
    bytes[index * 2 + 1] = static_cast<unsigned char>(value);
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), _file) != bytes.size()) return false;
  // Counted only after a full write, so the header never claims frames from a failed call.
  _frames += static_cast<uint32_t>(frames);
  return true;
}

bool AiffWriter::close() {
  if (_file == nullptr) return false;
  const bool ok = writeHeader() && std::fflush(_file) == 0;
  // Closed even when the header failed; clearing the pointer then keeps the destructor from
  // closing twice.
  const bool closed = std::fclose(_file) == 0;
  _file = nullptr;
  return ok && closed;
}

}  // namespace engine
