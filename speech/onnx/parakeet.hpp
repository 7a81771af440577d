// The Parakeet TDT recognizer: three ONNX models (preprocessor, encoder, decoder-joint) and a
// vocabulary, with greedy decoding of 16 kHz mono audio into text and per-token times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "speech/onnx/session.hpp"

namespace sayvel::onnx {

inline constexpr size_t kLeadingSilence = 4000;  // samples at 16 kHz
inline constexpr float kFrameSeconds = 0.08f;
inline constexpr float kLastTokenSeconds = 0.05f;
inline constexpr float kLeadingSilenceSeconds = 0.25f;
inline constexpr int kMaxSymbolsPerFrame = 10;

struct ParakeetModel {
  ModelSession encoder;
  ModelSession decoder_joint;
  ModelSession preprocessor;
  std::vector<std::string> vocab;
  size_t vocab_size = 0;
  int32_t blank_idx = 0;
};

struct TranscriptionSegment {
  std::string text;
  float start = 0;
  float end = 0;
};

struct TranscriptionResult {
  std::string text;
  std::optional<std::vector<TranscriptionSegment>> segments;
};

struct ItemTranscript {
  std::string text;
  std::vector<float> timestamps;  // seconds on the padded audio
  std::vector<std::string> tokens;
};

// Counts for benchmarks.
struct DecodeStats {
  size_t decoder_steps = 0;
  size_t frames = 0;
};

vantor::Result<ParakeetModel> load_parakeet_model(const std::filesystem::path& folder);

vantor::Result<TranscriptionResult> transcribe_samples(ParakeetModel& model,
                                                       std::span<const float> samples,
                                                       DecodeStats* stats = nullptr);

// waveforms: [batch, samples] row-major; lengths: [batch].
vantor::Result<std::vector<ItemTranscript>> run_parakeet_pipeline(ParakeetModel& model,
                                                                  std::span<const float> waveforms,
                                                                  size_t batch,
                                                                  std::span<const int64_t> lengths,
                                                                  DecodeStats* stats = nullptr);

// Token start times to segments, shifted back by the leading silence and clamped at 0.
std::vector<TranscriptionSegment> make_segments(const std::vector<float>& timestamps,
                                                const std::vector<std::string>& tokens);

// One white-space character at the very start goes; white space before a word becomes one
// space; any other white space goes.
std::string clean_spaces(std::string_view text);

}  // namespace sayvel::onnx
