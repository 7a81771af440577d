// Follows one recording's helper: levels, status lines, the saved file, and the helper's end.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/child_process.hpp"
#include "shell/app.hpp"

namespace vantor::recording {

// Runs until the helper's termination was handled or its event stream ends.
void run_capture_listener(shell::App& app, std::shared_ptr<platform::ChildEvents> events,
                          std::optional<std::string> family, bool postpass);

// "LEVEL 0.250" → 0.25; nothing when the number does not parse. `prefix` is "LEVEL " or
// "SYSLEVEL ".
std::optional<float> parse_level(const std::string& line, std::string_view prefix);

}  // namespace vantor::recording
