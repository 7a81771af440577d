// Starting a recording: claim the slot, name the file, start the helper, publish the new
// recording and hand the helper's output to its listener.
#pragma once

#include <optional>
#include <string>

#include "recording/hooks.hpp"
#include "shell/command.hpp"

namespace vantor::recording {

struct ModeChoice {
  std::string extension;
  std::vector<std::string> options;  // after "--out" and the path
  bool postpass = false;
};
// The mode table (exact, case-sensitive); unknown or absent modes record to "m4a".
ModeChoice choose_mode(const std::optional<std::string>& mode, bool fused_drift);

// The whole start on one thread; the output path or the error text.
Result<std::string> start_recording_session(shell::App& app, const std::optional<std::string>& mode,
                                            const OptClient& client);

// The async command: runs the session on the main thread (or, with the async-start perf flag,
// on the calling pool thread) and answers its outcome.
Result<shell::Reply> start_recording(shell::CommandCall& c);

}  // namespace vantor::recording
