// The meeting overlay window "overlay": building and placing it, closing it, and its remembered
// position "meeting-overlay-pill-position.json".
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/app.hpp"

namespace vantor::meeting_detect {

inline constexpr const char* kOverlayLabel = "overlay";
inline constexpr double kOverlayWidth = 232;
inline constexpr double kOverlayHeight = 80;
// Saved positions are stored this much further right and down than the page passed them.
inline constexpr double kSavedOffset = 12;

struct SavedPosition {
  double x = 0;
  double y = 0;
};

shell::WindowOptions overlay_window_options();

std::optional<std::filesystem::path> overlay_position_path(shell::App& app);
// {"x":..,"y":..} in any order (other members skipped, none twice) or [x, y]; none otherwise.
std::optional<SavedPosition> parse_saved_position(std::string_view text);
std::string saved_position_text(double x, double y);

// Where a new overlay goes on `monitor`, in logical pixels: the saved place (clamped onto the
// monitor), else the top right corner.
shell::Point place_overlay(const shell::Monitor& monitor,
                           const std::optional<SavedPosition>& saved);

// Main thread: shows an existing overlay, or builds and places a new one.
void build_overlay_window(shell::App& app);
// Main thread: hides and closes the overlay; a main window that was hidden stays hidden.
void close_overlay_window(shell::App& app);
// On a thread of its own: after 300 ms, hides "main" if it came up meanwhile.
void restore_main_after_overlay(shell::App& app);

// From any thread: queue the build or the close on the main thread.
void show_meeting_overlay(shell::App& app);
void hide_meeting_overlay(shell::App& app);
// Marks the live detection dismissed (it stays), then hides the overlay.
void meeting_overlay_dismiss(shell::App& app);

// The command: stores the page's position (plus the offset); non-finite values are not stored.
void save_meeting_overlay_position(shell::App& app, double x, double y);

}  // namespace vantor::meeting_detect
