// The tray panel window "tray": opened above the icon by a left click, hidden when it loses
// focus, created ahead of time, and in low-memory mode destroyed after 180 s hidden.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "shell/app.hpp"

namespace vantor::tray {

inline constexpr const char* kPanelLabel = "tray";
inline constexpr double kPanelWidth = 344;
inline constexpr double kPanelHeight = 484;
inline constexpr std::chrono::milliseconds kWarmUpDelay{2500};
inline constexpr std::chrono::milliseconds kReclaimDelay{180'000};
inline constexpr std::chrono::milliseconds kRefocusGuard{300};

// The icon's rectangle as last reported by the tray (physical pixels).
struct TrayRect {
  std::mutex mu;
  std::optional<shell::Rect> rect;
};

// Physical position of the panel centred above the icon (below it when the icon is at the top).
shell::Point panel_position(const shell::Rect& tray, shell::Size panel_outer);

// Main thread: the existing panel, or a new hidden one.
Result<std::shared_ptr<shell::Window>> build_tray_panel_window(shell::App& app);
// Main thread: every event of the tray icon.
void on_tray_icon_event(shell::App& app, const shell::TrayEvent& event);
// Window events of "tray" (focus loss hides it).
void on_tray_panel_window_event(shell::App& app, const shell::WindowEvent& event);
// Pool thread: after 2.5 s builds the panel unless in low-memory mode.
void warm_up_tray_panel(shell::App& app);

void schedule_tray_reclaim(shell::App& app);
void cancel_tray_reclaim(shell::App& app);
// Main thread.
void reclaim_tray_panel(shell::App& app, uint64_t token);

}  // namespace vantor::tray
