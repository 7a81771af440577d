// The bodies of the three dictation commands. Each returns the command's JSON answer or its
// rejection text; the dispatcher runs `dictation_prepare` inline and the other two on the
// blocking pool.
#pragma once

#include <string>

#include "core/result.hpp"
#include "dictation/state.hpp"
#include "nlohmann/json.hpp"

namespace vantor::dictation {

inline constexpr auto kReadyWait = std::chrono::seconds(5);
inline constexpr auto kModelWait = std::chrono::seconds(900);
inline constexpr size_t kMinSamples = 4800;  // 0.3 s at 16 kHz

// null, or the error text of the model preparation.
Result<nlohmann::ordered_json> dictation_prepare(const DictationContext& ctx);
// null, or "mic: timeout" / "mic: <microphone error>".
Result<nlohmann::ordered_json> dictation_start(const DictationContext& ctx);
// The recognized text (a JSON string, trimmed), or one of the stop's rejection texts.
Result<nlohmann::ordered_json> dictation_stop(const DictationContext& ctx);

// The bodies without the command's log line.
Status start_dictation_session(const DictationContext& ctx);
Result<std::string> stop_dictation_session(const DictationContext& ctx);

}  // namespace vantor::dictation
