// A device's mix format, which of them we take, and the downmix of a frame to one sample.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vantor::capture {

inline constexpr uint16_t kFormatPcm = 1;
inline constexpr uint16_t kFormatIeeeFloat = 3;
inline constexpr uint16_t kFormatExtensible = 0xFFFE;

enum class SubFormat : uint8_t { None, Pcm, IeeeFloat, Other };

struct MixFormat {
  uint16_t format_tag = kFormatIeeeFloat;
  uint16_t channels = 2;
  uint32_t sample_rate = 48000;
  uint16_t bits_per_sample = 32;
  uint16_t block_align = 8;
  SubFormat sub_format = SubFormat::None;  // only for the extensible tag
  uint32_t channel_mask = 0;               // only for the extensible tag
};

enum class SampleFormat : uint8_t { Float32 = 0, Int16 = 1, Int32 = 2 };

// The sample type of an accepted format; nothing for a refused one.
std::optional<SampleFormat> accept_format(const MixFormat& f);

// One weight per channel; the mono value of a frame is the weighted sum of its samples.
std::vector<float> downmix_weights(uint16_t channels, uint32_t channel_mask);

inline uint32_t bytes_per_sample(SampleFormat f) {
  return f == SampleFormat::Int16 ? 2 : 4;
}

// Appends one mono value per whole frame of `data` (little-endian samples).
void downmix(std::span<const uint8_t> data, uint32_t channels, SampleFormat format,
             std::span<const float> weights, std::vector<float>& out);

}  // namespace vantor::capture
