/*
 * Builds the WAV header field by field, with numbers stored low byte first: 48000, or 0xBB80,
 * becomes 80 BB 00 00.
 */
#include "wav/header.hpp"

#include <algorithm>

namespace vantor::capture {
namespace {

void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void put_tag(uint8_t* p, const char* tag) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(tag[i]);
}

}  // namespace

std::array<uint8_t, kWavHeaderBytes> wav_header(uint16_t channels, uint64_t data_bytes) {
  const auto data = static_cast<uint32_t>(std::min(data_bytes, kMaxDataBytes));
  std::array<uint8_t, kWavHeaderBytes> h{};
  put_tag(&h[0], "RIFF");
  // Counts what follows the first 8 bytes: 36 more header bytes and the data. The largest data
  // size gives exactly 0xFFFFFFFF.
  put32(&h[4], data + 36);
  put_tag(&h[8], "WAVE");
  put_tag(&h[12], "fmt ");
  put32(&h[16], 16);
  put16(&h[20], 1);
  put16(&h[22], channels);
  put32(&h[24], 48000);
  // Bytes per second: 192000 for two channels.
  put32(&h[28], static_cast<uint32_t>(channels) * 2 * 48000);
  put16(&h[32], static_cast<uint16_t>(channels * 2));
  put16(&h[34], 16);
  put_tag(&h[36], "data");
  put32(&h[40], data);
  return h;
}

}  // namespace vantor::capture
