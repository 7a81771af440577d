// The model files: the completeness check by exact sizes, the resumable download in numbered
// parts, the model file state with its percentage, and "vantor-dictation-progress".
#pragma once

#include <filesystem>
#include <string>

#include "core/result.hpp"
#include "dictation/state.hpp"
#include "nlohmann/json.hpp"

namespace vantor::dictation {

inline constexpr const char* kProgressEvent = "vantor-dictation-progress";
// Empty answers on a part boundary are asked again at most this many times in a row.
inline constexpr int kMaxEmptyAnswers = 3;

// {"pct", "ready", "failed"}.
nlohmann::ordered_json progress_payload(ModelFileState state, uint8_t pct);

// Returns at once: Ready when every file is complete, else a download thread is started.
Status prepare_dictation_model(const DictationContext& ctx);

// The body of the download thread: fetches what is missing, then moves the state to Ready or
// Failed and, when Ready, asks for a model load.
void download_dictation_model(DictationContext ctx, std::filesystem::path folder);

// The download itself, without the state's end transition; the error text on failure.
Status fetch_model_files(const DictationContext& ctx, const std::filesystem::path& folder);

// Renames over an existing target, retrying five times 500 ms apart.
Status rename_with_retry(const std::filesystem::path& from, const std::filesystem::path& to,
                         const Clock& clock);

// "404 Not Found"; "<unknown status code>" for codes without a standard phrase.
std::string status_text(long code);

}  // namespace vantor::dictation
