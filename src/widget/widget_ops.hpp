// Window steps on the recording widget "widget" and the chat window beside it.
#pragma once

#include <cstdint>
#include <optional>

#include "shell/app.hpp"
#include "shell/command.hpp"

namespace vantor::widget {

inline constexpr const char* kWidgetLabel = "widget";
inline constexpr double kWidgetWidth = 232;
inline constexpr double kWidgetHeight = 80;

// The meeting overlay's geometry as the widget reads it.
struct OverlayGeometry {
  double scale = 1;
  shell::Point position;  // outer, physical
  double width = 0;       // outer, physical
};

// Where a new widget goes, in logical pixels: in the overlay's place, else the primary monitor's
// top-right corner (its origin included). Nothing leaves it to the shell.
std::optional<shell::Point> overlay_place(const OverlayGeometry& overlay);
std::optional<shell::Point> monitor_place(const std::optional<shell::Monitor>& primary);

uint64_t current_generation(shell::App& app);

// Main thread: builds and places "widget", raises the generation, starts its hover loop.
void build_widget_window(shell::App& app);
// Main thread: a new widget for a starting recording; the old one is gone first.
void rebuild_widget_window(shell::App& app);
// Main thread: shows the widget, building it when missing.
void show_or_build_widget(shell::App& app);
// Any thread: queues show_or_build_widget.
void raise_widget_on_main(shell::App& app);
// Main thread: requests the close of "widget" once for generation g.
void close_widget_once(shell::App& app, uint64_t g);
// Main thread: closes the widget of generation g and the chat window; a stale g does nothing.
void close_widget_if_current(shell::App& app, uint64_t g);
// Any thread: queues close_widget_if_current.
void close_widget_on_hidden(shell::App& app, uint64_t generation);
// Any thread: after a stop or a termination, closes the current widget once and the chat.
void refresh_widget_window(shell::App& app);

Result<shell::Reply> widget_generation_command(shell::CommandCall& call);

}  // namespace vantor::widget
