// The tray's recording clock: the tooltip counts the recording time and the icon wears the
// badge while a capture is active.
#pragma once

#include <memory>

#include "shell/app.hpp"
#include "tray/states.hpp"

namespace vantor::tray {

// Any thread: builds the tooltip from the timer state and queues it to the icon.
void refresh_tray_tooltip(shell::App& app);
// Main thread: sets the tooltip; swaps the image when the badge state changed.
void apply_tray_tooltip(shell::App& app, const std::string& tooltip, bool active);
// Any thread: a capture started (true) or ended (false).
void set_tray_capture_active(shell::App& app, bool active);
// The timer thread: a refresh a second while active, asleep otherwise; ends when stopped.
void run_tray_timer(shell::App& app, std::shared_ptr<const Clock> clock,
                    std::shared_ptr<TrayTimerWake::Pair> pair);
// Ends the timer thread and waits for it (program exit, tests).
void stop_tray_timer(shell::App& app);

}  // namespace vantor::tray
