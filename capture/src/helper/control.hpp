// The words the desktop program sends on standard input.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/channel.hpp"

namespace vantor::capture {

enum class Control : uint8_t { Stop = 0, Pause = 1, Resume = 2 };

// One input line (without its line feed): lossy UTF-8, trimmed of Unicode white space,
// then exactly "stop", "pause" or "resume".
std::optional<Control> parse_control_line(std::string_view raw);

// Reads lines from `fd` until its end, then sends Stop once.
void read_commands(int fd, Sender<Control> control);

}  // namespace vantor::capture
