// The shape of a PCM WAV stream.
#pragma once

#include <cstdint>

namespace vantor::wav {

struct WavFormat {
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;
  bool is_float = false;

  bool is_pcm16() const { return bits == 16 && !is_float; }
  bool operator==(const WavFormat&) const = default;
};

// Buffer sizes the post-pass stages use: 1 MiB for the big passes, 8 KiB for header reads.
inline constexpr size_t kStageBuffer = 1 << 20;
inline constexpr size_t kSmallBuffer = 8 << 10;

}  // namespace vantor::wav
