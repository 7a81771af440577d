// A 30 s call recording made of real synthetic speech, for measuring echo cancellation: two
// espeak-ng voices resampled to 48 kHz (or another rate), the far end leaking into the microphone
// through a seeded synthetic room. 0-10 s the far end alone, 10-20 s the near end alone, 20-30 s
// both.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio_fixtures.hpp"

namespace fixtures {

inline constexpr uint32_t kSessionRate = 48000;
inline constexpr size_t kSessionSeconds = 30;

// espeak-ng speaking `text` with `voice`, resampled to `rate` by sox, scaled to a peak of `peak`
// (full scale 1.0). Throws std::runtime_error when a tool is missing or fails.
std::vector<float> synth_speech(const TempDir& dir, const std::string& voice,
                                const std::string& text, float peak, uint32_t rate);

// The two parties' speech, at least 20 s each; made once per process and rate.
struct SessionVoices {
  uint32_t rate;
  std::vector<float> far;   // the client, heard through the loudspeakers
  std::vector<float> near;  // the therapist, in the room
};
const SessionVoices& session_voices(uint32_t rate = kSessionRate);

// One path from the loudspeakers to the microphone: the direct sound `delay_ms` late at -6 dB,
// then 150 ms of reflections (seeded taps about one per millisecond, decaying by 60 dB over the
// 150 ms, together 6 dB below the direct sound).
struct EchoTap {
  size_t at;
  float gain;
};
std::vector<EchoTap> room_echo_path(uint32_t rate, double delay_ms, uint32_t seed);
std::vector<float> through_path(const std::vector<float>& x, const std::vector<EchoTap>& path);

struct EchoSession {
  uint32_t rate;
  std::vector<float> near;   // the near end's own voice as it reaches the microphone
  std::vector<int16_t> mic;  // near end plus echo
  std::vector<int16_t> sys;  // far end
};
// echo_scale multiplies the whole path (0: no echo, headphones); noise_amp adds a seeded white
// noise floor of that peak to the microphone.
EchoSession echo_session(const SessionVoices& voices, double delay_ms, uint32_t seed,
                         float echo_scale = 1.0f, float noise_amp = 0.0f);

struct EchoQuality {
  // Echo removed over seconds 1-10 (far end alone), dB.
  double erle_db;
  // Output level less input level over seconds 11-20 (near end alone), dB.
  double near_change_db;
  // Output level less the near end's own level over seconds 21-30 (both talking), in the 10 ms
  // windows where the near end talks, dB. What is left of the near end's voice in double talk.
  double double_talk_db;
};
EchoQuality measure_echo_quality(const EchoSession& session, const std::vector<int16_t>& out_mic);

}  // namespace fixtures
