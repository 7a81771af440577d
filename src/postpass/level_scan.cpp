/*
 * Measures both channels of a recording and turns the results into quality flags. Blocks of frames
 * flow from the reader through take_stereo() into one accumulator per channel and, if wanted, an
 * energy track; channel_stats() then condenses each accumulator and scan_flags() applies the
 * thresholds. Samples are summed in runs that end at window borders, with a sample-by-sample path
 * for sums too large to stay exact.
 */
#include "postpass/level_scan.hpp"

#include <algorithm>
#include <cmath>

#include "wav/wav_reader.hpp"

namespace vantor::postpass {
namespace {

// Frames read from the file at once.
constexpr size_t kReadFrames = 4096;

// Full scale is 0 dB and 0.5 about -6 dB; silence gives -120 instead of the minus infinity of
// log10(0).
float db20(double amplitude) {
  if (amplitude <= 1e-9) return -120.0f;
  return static_cast<float>(20.0 * std::log10(amplitude));
}

// Level at rank round((count - 1) * fraction) of the sorted values, in f32 arithmetic.
float rank_level(std::vector<float> values, float fraction) {
  // values must not be empty, and it is a copy because nth_element reorders it. Halves round up: 4
  // values at fraction 0.5 give 1.5, so index 2, the third smallest.
  const float idx = std::round((static_cast<float>(values.size()) - 1.0f) * fraction);
  size_t i = idx < 0.0f ? 0 : static_cast<size_t>(idx);
  i = std::min(i, values.size() - 1);
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(i), values.end());
  return values[i];
}

}  // namespace

// The run-based path must reproduce these results. A window still open at the end yields no level,
// though its samples are in the whole-channel sums.
void ChannelLevels::take(int16_t s) {
  const double x = s / 32768.0;
  sum_squares += x * x;
  ++samples;
  if (std::fabs(x) > peak) peak = std::fabs(x);
  if (s == 32767 || s == -32768 || s == -32767) ++clipped;
  window_sum += x * x;
  if (++window_count == window_length) {
    window_levels.push_back(db20(std::sqrt(window_sum / static_cast<double>(window_length))));
    window_sum = 0;
    window_count = 0;
  }
}

void ChannelLevels::take_many(const int16_t* p, size_t n, size_t stride) {
  while (n > 0) {
    // Up to the end of the current window; a square is at most 1.
    const auto run = static_cast<size_t>(std::min<uint64_t>(n, window_length - window_count));
    // Near the limit the run goes sample by sample, because adding it as one sum could round
    // differently from take().
    if (!sums_exactly(run)) {
      for (size_t i = 0; i < run; ++i, p += stride) take(*p);
      n -= run;
      continue;
    }
    ChannelRun sums;
    for (size_t i = 0; i < run; ++i, p += stride) {
      const int32_t s = *p;
      sums.squares += static_cast<double>(s * s);
      sums.top = std::max(sums.top, s < 0 ? -s : s);
      sums.clips += (s == 32767) | (s == -32768) | (s == -32767);
    }
    add_run(sums, run);
    n -= run;
  }
}

// Each square is at most 1, so run bounds what the run can add. Squares are multiples of 2^-30,
// and a double's 53 bits add such values without rounding up to 2^23, so the order of adding does
// not matter there.
bool ChannelLevels::sums_exactly(size_t run) const {
  const double bound = static_cast<double>(run);
  return sum_squares + bound < kExactSquareSumLimit && window_sum + bound < kExactSquareSumLimit;
}

// The run must not reach past the current window, since the window closes only on an equal count.
void ChannelLevels::add_run(const ChannelRun& sums, size_t run) {
  const double sum = sums.squares * kSquareUnit;
  sum_squares += sum;
  window_sum += sum;
  samples += run;
  clipped += sums.clips;
  const double top = static_cast<double>(sums.top) / 32768.0;
  if (top > peak) peak = top;
  window_count += run;
  if (window_count == window_length) {
    window_levels.push_back(db20(std::sqrt(window_sum / static_cast<double>(window_length))));
    window_sum = 0;
    window_count = 0;
  }
}

void take_stereo(ChannelLevels& mic, ChannelLevels& sys, const int16_t* frames, size_t n,
                 trim::EnergyTrack* track) {
  // The shared pass needs all accumulators at the same place in equally long windows. Each run
  // then advances them equally, so one check before the loop is enough.
  if (mic.window_length != sys.window_length || mic.window_count != sys.window_count ||
      (track &&
       (track->window() != mic.window_length || track->window_fill() != mic.window_count))) {
    mic.take_many(frames, n, 2);
    sys.take_many(frames + 1, n, 2);
    if (track) track->push_frames(frames, n);
    return;
  }
  while (n > 0) {
    const auto run =
        static_cast<size_t>(std::min<uint64_t>(n, mic.window_length - mic.window_count));
    const bool levels_exact = mic.sums_exactly(run) && sys.sums_exactly(run);
    const bool track_exact = track && track->sums_exactly(run);
    // One pass over the frames serves whichever side can take exact sums; the other side goes
    // through the run again by its own path.
    if (levels_exact || track_exact) {
      ChannelRun m, s;
      add_stereo_run<true>(frames, run, m, s);
      if (levels_exact) {
        mic.add_run(m, run);
        sys.add_run(s, run);
      }
      if (track_exact) track->add_run(m.squares, s.squares, run);
    }
    if (!levels_exact) {
      mic.take_many(frames, run, 2);
      sys.take_many(frames + 1, run, 2);
    }
    if (track && !track_exact) track->push_frames(frames, run);
    frames += 2 * run;
    n -= run;
  }
}

ChannelStats channel_stats(const ChannelLevels& levels) {
  const std::vector<float>& w = levels.window_levels;
  ChannelStats st{};
  std::vector<float> active;
  uint64_t above_60 = 0;
  for (float l : w) {
    if (l > -50.0f) active.push_back(l);
    if (l > -60.0f) ++above_60;
  }
  // Has to come before the median below, which moves active away.
  st.active_pct =
      w.empty() ? 0.0f : static_cast<float>(active.size()) * 100.0f / static_cast<float>(w.size());
  st.floor_db = w.empty() ? -120.0f : rank_level(w, 0.1f);
  st.active_median_db = active.empty() ? -120.0f : rank_level(std::move(active), 0.5f);
  const double n = static_cast<double>(std::max<uint64_t>(levels.samples, 1));
  st.rms_db = db20(std::sqrt(levels.sum_squares / n));
  st.peak_db = db20(levels.peak);
  st.clip_pct = static_cast<float>(levels.clipped) * 100.0f /
                static_cast<float>(std::max<uint64_t>(levels.samples, 1));
  // A window lasts about 10 ms, so 100 of them make a second: 250 give 2.5 s.
  st.secs_above_60 = static_cast<float>(above_60) / 100.0f;
  // With no active window the median is only the -120 placeholder and the difference means
  // nothing; scan_flags() therefore tests active_pct as well.
  st.snr_db = st.active_median_db - st.floor_db;
  return st;
}

Result<LevelScan> scan_levels(const std::string& path, bool with_energies) {
  auto reader = wav::WavReader::open(path);
  if (!reader) return error("scan_failed");
  const wav::WavFormat fmt = (*reader)->format();
  if (fmt.channels != 2 || !fmt.is_pcm16()) return error("scan_failed");
  // At least 1, because a window length of 0 would keep take_many() from ever advancing.
  const uint64_t window = std::max<uint64_t>(fmt.rate / 100, 1);
  ChannelLevels mic(window), sys(window);
  std::optional<trim::EnergyTrack> track;
  if (with_energies && fmt.rate >= 1000) track.emplace(fmt.rate);
  // A lone mic sample at the end is not measured.
  for (;;) {
    const int16_t* frames = nullptr;
    size_t count = 0;
    const wav::ReadStatus st = (*reader)->view_frames(kReadFrames, frames, count);
    if (st == wav::ReadStatus::error) return error("scan_failed");
    if (st == wav::ReadStatus::end) break;
    take_stereo(mic, sys, frames, count, track ? &*track : nullptr);
  }
  return LevelScan{channel_stats(mic), channel_stats(sys), std::move(track)};
}

std::vector<std::string> scan_flags(const ChannelStats& mic, const ChannelStats& system) {
  std::vector<std::string> flags;
  if (system.rms_db < -55.0f) flags.emplace_back(kSystemAudioMissing);
  if (mic.clip_pct > 0.5f) flags.emplace_back(kMicClipping);
  if (mic.active_pct > 5.0f && mic.snr_db < 6.0f) flags.emplace_back(kLowMicLevel);
  // A mic floor of -120, digital silence, does not count as missing speech. With 4 s and 2 s above
  // -60 dB, a floor of -85 gives this flag and the next, a floor of -70 only this one.
  const bool no_speech =
      mic.secs_above_60 < 10.0f && system.secs_above_60 < 10.0f && mic.floor_db > -100.0f;
  if (no_speech) flags.emplace_back(kNoSpeech);
  if (no_speech && mic.floor_db < -80.0f) flags.emplace_back(kMicFloorVeryLow);
  return flags;
}

}  // namespace vantor::postpass
