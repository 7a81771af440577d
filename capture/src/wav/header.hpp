// The 44-byte header of a 16-bit 48 kHz PCM WAV file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vantor::capture {

inline constexpr size_t kWavHeaderBytes = 44;
inline constexpr uint64_t kMaxDataBytes = 0xFFFFFFDB;  // keeps the RIFF size within 32 bits

std::array<uint8_t, kWavHeaderBytes> wav_header(uint16_t channels, uint64_t data_bytes);

}  // namespace vantor::capture
