/*
 * Decides which device formats are usable and folds their interleaved frames into mono floats. The
 * pieces are used in order: accept_format yields the sample type, downmix_weights one factor per
 * channel, and downmix applies both to raw bytes. The type and channel count are resolved once per
 * call, outside the frame loop.
 */
#include "dsp/mix_format.hpp"

#include <cstring>

namespace vantor::capture {

std::optional<SampleFormat> accept_format(const MixFormat& f) {
  std::optional<SampleFormat> kind;
  const uint16_t bits = f.bits_per_sample;
  if (f.format_tag == kFormatPcm) {
    if (bits == 16) kind = SampleFormat::Int16;
    if (bits == 32) kind = SampleFormat::Int32;
  } else if (f.format_tag == kFormatIeeeFloat) {
    if (bits == 32) kind = SampleFormat::Float32;
  } else if (f.format_tag == kFormatExtensible) {
    if (f.sub_format == SubFormat::IeeeFloat && bits == 32) kind = SampleFormat::Float32;
    if (f.sub_format == SubFormat::Pcm && bits == 16) kind = SampleFormat::Int16;
    if (f.sub_format == SubFormat::Pcm && bits == 32) kind = SampleFormat::Int32;
  }
  if (!kind || f.channels == 0) return std::nullopt;
  // The downmix steps through samples with no padding between them, so the frame size must match
  // exactly: 16 bits in 2 channels needs a block_align of 4.
  if (static_cast<uint32_t>(bits) * f.channels / 8 != f.block_align) return std::nullopt;
  return kind;
}

// Channels are stored in the order of the mask's set bits, so each channel takes the next set bit
// and its weight. Six channels with a zero mask use bits 0 to 5 and get 0.5, 0.5, 0.707, 0, 0.354,
// 0.354.
std::vector<float> downmix_weights(uint16_t channels, uint32_t channel_mask) {
  if (channels == 1) return {1.0f};
  if (channels == 2) return {0.5f, 0.5f};
  uint32_t mask = channel_mask == 0 ? 0x63F : channel_mask;
  std::vector<float> w;
  w.reserve(channels);
  int bit = 0;
  for (uint16_t c = 0; c < channels; ++c) {
    while (bit < 32 && !(mask & (1u << bit))) ++bit;
    // More channels than mask bits: the remaining ones still need a weight, since the loops read
    // one for every channel.
    if (bit >= 32) {
      w.push_back(0.354f);
      continue;
    }
    if (bit <= 1) {
      w.push_back(0.5f);
    } else if (bit == 2) {
      w.push_back(0.707f);
    } else if (bit == 3) {
      w.push_back(0.0f);
    } else {
      w.push_back(0.354f);
    }
    // Steps past the bit just used, or the next channel would match it again.
    ++bit;
  }
  return w;
}

namespace {

template <SampleFormat F>
float sample_at(const uint8_t* p) {
  if constexpr (F == SampleFormat::Float32) {
    float v;
    // Copied rather than cast, because the byte pointer need not be aligned for a float.
    std::memcpy(&v, p, 4);
    return v;
  } else if constexpr (F == SampleFormat::Int16) {
    int16_t s;
    std::memcpy(&s, p, 2);
    // Maps the integer range to -1.0 up to just below 1.0: -32768 gives -1.0 and 16384 gives 0.5.
    return static_cast<float>(s) * (1.0f / 32768.0f);
  } else {
    int32_t s;
    std::memcpy(&s, p, 4);
    return static_cast<float>(s) * (1.0f / 2147483648.0f);
  }
}

// One loop per sample type and for the common channel counts, with the same sums in the same
// order as the general loop: it runs for every frame captured. Written through a pointer into
// storage sized beforehand, so the compiler turns the fixed-count loops into vector code.
template <SampleFormat F, uint32_t C>
void downmix_frames(const uint8_t* __restrict p, size_t frames, uint32_t channels,
                    const float* __restrict weights, float* __restrict out) {
  constexpr size_t bps = F == SampleFormat::Int16 ? 2 : 4;
  if constexpr (C != 0) {
    float w[C];
    // A local copy of fixed size; `weights` must hold at least C entries.
    for (uint32_t c = 0; c < C; ++c) w[c] = weights[c];
    for (size_t i = 0; i < frames; ++i) {
      float acc = 0.0f;
      for (uint32_t c = 0; c < C; ++c) acc += sample_at<F>(p + (i * C + c) * bps) * w[c];
      out[i] = acc;
    }
  } else {
    for (size_t i = 0; i < frames; ++i) {
      float acc = 0.0f;
      for (uint32_t c = 0; c < channels; ++c, p += bps) acc += sample_at<F>(p) * weights[c];
      out[i] = acc;
    }
  }
}

template <SampleFormat F>
void downmix_as(const uint8_t* p, size_t frames, uint32_t channels, const float* weights,
                float* out) {
  if (channels == 1) return downmix_frames<F, 1>(p, frames, channels, weights, out);
  if (channels == 2) return downmix_frames<F, 2>(p, frames, channels, weights, out);
  downmix_frames<F, 0>(p, frames, channels, weights, out);
}

}  // namespace

void downmix(std::span<const uint8_t> data, uint32_t channels, SampleFormat format,
             std::span<const float> weights, std::vector<float>& out) {
  const size_t frame_bytes = static_cast<size_t>(bytes_per_sample(format)) * channels;
  if (frame_bytes == 0) return;
  // Integer division leaves out an incomplete last frame: 20 bytes of 8-byte frames give 2 frames.
  const size_t frames = data.size() / frame_bytes;
  const size_t at = out.size();
  out.resize(at + frames);
  // Taken after the resize, which may move the storage.
  float* dst = out.data() + at;
  switch (format) {
    case SampleFormat::Float32:
      downmix_as<SampleFormat::Float32>(data.data(), frames, channels, weights.data(), dst);
      break;
    case SampleFormat::Int16:
      downmix_as<SampleFormat::Int16>(data.data(), frames, channels, weights.data(), dst);
      break;
    case SampleFormat::Int32:
      downmix_as<SampleFormat::Int32>(data.data(), frames, channels, weights.data(), dst);
      break;
  }
}

}  // namespace vantor::capture
