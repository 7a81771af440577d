// The privacy reminder toast "privacy-reminder-toast": bottom centre of the primary screen,
// without focus, hidden by the page or after 60 s. A token per show keeps a late auto-hide from
// closing a newer toast.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "shell/app.hpp"
#include "shell/command.hpp"

namespace vantor::surface {

inline constexpr const char* kToastLabel = "privacy-reminder-toast";
inline constexpr double kToastWidth = 560;
inline constexpr double kToastHeight = 220;
inline constexpr std::chrono::milliseconds kToastAutoHide{60'000};

// A registered shared state.
struct ToastTokens {
  std::atomic<uint64_t> counter{1};
  // The token of the toast shown last; 0 when none is shown.
  std::atomic<uint64_t> current{0};
};

// Logical position of the toast in a work area (physical pixels) at a scale factor.
shell::Point toast_position(const shell::Rect& work_area, double scale);

// Main thread: replaces any toast with a new one and places it.
void build_privacy_toast_window(shell::App& app);

// Any thread: a new toast with its 60 s auto-hide; the token it took.
uint64_t show_privacy_reminder_toast(shell::App& app);
void hide_privacy_reminder_toast(shell::App& app);
// The end of a toast's 60 s: closes it unless a hide or a newer toast came meanwhile.
void toast_auto_hide(shell::App& app, uint64_t token);

Result<shell::Reply> show_privacy_reminder_toast_command(shell::CommandCall& call);
Result<shell::Reply> hide_privacy_reminder_toast_command(shell::CommandCall& call);

}  // namespace vantor::surface
