// Our audio layer: what a capture thread needs of the operating system's audio. One
// AudioSystem per capture thread, made and used on that thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "base/track.hpp"
#include "dsp/mix_format.hpp"

namespace vantor::capture {

// A failure of the audio system. The code 0 means a refused mix format; kAccessDenied is a
// refused permission; `no_code` marks a failure that has no code at all.
struct DeviceError {
  uint32_t code = 0;
  bool no_code = false;
};

inline constexpr uint32_t kAccessDenied = 0x80070005;
inline DeviceError no_code_error() {
  return DeviceError{0, true};
}

template <class T>
using DeviceResult = std::variant<T, DeviceError>;

inline constexpr uint32_t kPacketDiscontinuity = 1;
inline constexpr uint32_t kPacketSilent = 2;
inline constexpr uint32_t kPacketTimestampError = 4;

struct Packet {
  const uint8_t* data = nullptr;  // null: the packet is silence
  uint32_t frames = 0;
  uint32_t flags = 0;
  int64_t position_ticks = 0;  // capture time of the first frame, on the monotonic clock
};

// A started capture stream of one device.
class InputStream {
 public:
  virtual ~InputStream() = default;
  // Returns when a packet may be waiting or after `timeout_ticks`.
  virtual void wait(int64_t timeout_ticks) = 0;
  // Frames in the next packet (0: none waiting); nothing when the stream failed.
  virtual std::optional<uint32_t> next_packet_size() = 0;
  virtual bool get_buffer(Packet& out) = 0;
  virtual bool release_buffer(uint32_t frames) = 0;
};

// The current default device of a track, not yet started.
class Endpoint {
 public:
  virtual ~Endpoint() = default;
  virtual std::string id() const = 0;
  virtual MixFormat mix_format() const = 0;
  // Opens the device in its mix format and starts it.
  virtual DeviceResult<std::unique_ptr<InputStream>> start() = 0;
};

class AudioSystem {
 public:
  virtual ~AudioSystem() = default;
  // The default microphone (Mic) or the loopback of the default output (System).
  virtual DeviceResult<std::unique_ptr<Endpoint>> default_endpoint(TrackKind kind) = 0;
  // Id of the current default device; nothing when the lookup fails.
  virtual std::optional<std::string> default_device_id(TrackKind kind) = 0;
  // From now on every wait for the server ends by `until_ticks` (monotonic) at the latest;
  // nothing lifts the bound. A system that never waits has nothing to bound.
  virtual void bound_waits(std::optional<int64_t> until_ticks) { (void)until_ticks; }
};

class AudioSystemFactory {
 public:
  virtual ~AudioSystemFactory() = default;
  // Called on the capture thread; its AudioSystem stays on that thread.
  virtual DeviceResult<std::unique_ptr<AudioSystem>> create(TrackKind kind) = 0;
};

}  // namespace vantor::capture
