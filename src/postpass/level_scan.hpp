// The level scan of a raw recording and the quality flags it yields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "core/stereo_sums.hpp"
#include "trim/energy_track.hpp"

namespace vantor::postpass {

// The quality flags, in the only order in which they appear.
inline constexpr const char* kSystemAudioMissing = "system_audio_missing";
inline constexpr const char* kMicClipping = "mic_clipping";
inline constexpr const char* kLowMicLevel = "low_mic_level";
inline constexpr const char* kNoSpeech = "no_speech";
inline constexpr const char* kMicFloorVeryLow = "mic_floor_very_low";
inline constexpr const char* kAecFailed = "aec_failed";
inline constexpr const char* kHighEchoLeakage = "high_echo_leakage";

// One channel's accumulator: whole-channel sums and a level per complete window.
struct ChannelLevels {
  explicit ChannelLevels(uint64_t window_length) : window_length(window_length) {}

  void take(int16_t s);
  // take() of `n` samples p[0], p[stride], ..., with the same sums to the last bit.
  void take_many(const int16_t* p, size_t n, size_t stride);
  // Whether a run of this many samples, within the current window, is summed exactly.
  bool sums_exactly(size_t run) const;
  // The sums of a run of samples within the current window.
  void add_run(const ChannelRun& sums, size_t run);

  std::vector<float> window_levels;
  double sum_squares = 0;
  uint64_t samples = 0;
  double peak = 0;
  uint64_t clipped = 0;
  double window_sum = 0;
  uint64_t window_count = 0;
  uint64_t window_length;
};

struct ChannelStats {
  float rms_db;
  float peak_db;
  float clip_pct;
  float active_pct;
  float secs_above_60;
  float floor_db;
  float active_median_db;
  float snr_db;
};

// take_many() of both channels of n interleaved frames (mic, sys) and, when a track is given, its
// push_frames() of them; where its windows line up with the levels' the same sums serve both.
void take_stereo(ChannelLevels& mic, ChannelLevels& sys, const int16_t* frames, size_t n,
                 trim::EnergyTrack* track = nullptr);

ChannelStats channel_stats(const ChannelLevels& levels);

struct LevelScan {
  ChannelStats mic;
  ChannelStats system;
  std::optional<trim::EnergyTrack> energies;  // open last window; the caller closes it
};

// Fails (error "scan_failed") for anything but a fully readable 2-channel 16-bit integer WAV.
Result<LevelScan> scan_levels(const std::string& path, bool with_energies);

// Flags 1 to 5 that hold, in order.
std::vector<std::string> scan_flags(const ChannelStats& mic, const ChannelStats& system);

// Whether the mic channel of the final WAV still resembles the system channel (normalised
// cross-correlation above 0.3 within +-25 ms over its first 60 s). Every problem gives false.
bool measure_echo_leakage(const std::string& path);

}  // namespace vantor::postpass
