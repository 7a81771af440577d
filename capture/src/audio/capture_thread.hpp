// The capture thread of one track: opens the default device, turns its packets into 48 kHz
// mono blocks on the recording timeline, meters them, and reopens when the device goes away.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio_system.hpp"
#include "base/channel.hpp"
#include "base/shared_state.hpp"
#include "base/track.hpp"

namespace vantor::capture {

struct StartError {
  std::string code;  // "mic_permission" or "engine_start"
  std::string message;
};

// What the capture thread reports once about its start: nothing for success.
using StartResult = std::optional<StartError>;

StartError start_error_for(TrackKind kind, const DeviceError& err);

// One open device in a form the capture loop can use.
struct CaptureStream {
  std::vector<float> weights;
  uint32_t channels = 0;
  std::string device_id;
  std::unique_ptr<InputStream> stream;
  uint16_t block_align = 0;
  uint32_t sample_rate = 0;
  SampleFormat format = SampleFormat::Float32;
};

// Opens the default device, giving up on a slow server at `until_ticks`.
DeviceResult<CaptureStream> open_capture_stream(AudioSystem& audio, TrackKind kind,
                                                int64_t until_ticks);

inline constexpr int64_t kLevelSpacingTicks = 1'000'000;
inline constexpr int64_t kReopenDelayTicks = 500 * kTicksPerMs;
// How long one reopen may wait for the server in all.
inline constexpr int64_t kReopenWaitTicks = 2 * kTicksPerSecond;
inline constexpr int64_t kPacketWaitTicks = 100 * kTicksPerMs;
inline constexpr int64_t kDeviceCheckTicks = kTicksPerSecond;
inline constexpr float kSignalRms = 1e-5f;

// The first open gives up at `first_open_by`, so the start is reported within its limit.
// `pace` is shared with the writer of `blocks`.
void run_capture_thread(TrackKind kind, SharedState& shared, Sender<CapturedBlock> blocks,
                        std::shared_ptr<WriterPace> pace, Sender<StartResult> start,
                        AudioSystemFactory& factory, int64_t first_open_by);

}  // namespace vantor::capture
