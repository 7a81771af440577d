// The body of a dictation session's microphone thread: opens the default microphone, reports
// once on the ready channel, captures until stopped (at most 120 s) and returns every sample.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/clock.hpp"
#include "core/result.hpp"
#include "dictation/channels.hpp"
#include "dictation/microphone.hpp"
#include "nlohmann/json.hpp"

namespace vantor::dictation {

inline constexpr auto kMaxCapture = std::chrono::seconds(120);

struct CapturedAudio {
  std::vector<float> samples;  // mono
  uint32_t rate = 0;
};

using EventEmitter = std::function<void(std::string event, nlohmann::ordered_json payload)>;

struct MicThreadStart {
  std::shared_ptr<Microphone> microphone;
  std::shared_ptr<const Clock> clock;
  EventEmitter emit;
  std::shared_ptr<StopChannel> stop;
  ReadySender ready;
};

Result<CapturedAudio> open_dictation_stream(MicThreadStart start);

}  // namespace vantor::dictation
