// Publishing capture lines: the capture-log record of a line, and the "vantor-capture-event"
// whose payload is the line itself.
#pragma once

#include <optional>
#include <string>

#include "shell/app.hpp"

namespace vantor::recording {

using OptFamily = std::optional<std::string>;

void handle_capture_status_line(const std::string& line, const OptFamily& family);
void log_capture_event(const std::string& status, const OptFamily& family);
std::string status_line_family(const std::optional<std::string>& path, const OptFamily& family);
Status emit_capture_event(shell::App& app, const std::string& line);
// The record first, then the event.
void publish_capture_status(shell::App& app, const std::string& line, const OptFamily& family);

}  // namespace vantor::recording
