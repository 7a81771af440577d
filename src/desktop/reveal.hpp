// Bringing the main window into view: once after launch (page load or 3 s, whichever comes
// first, never for an autostart launch or after the quit item), and on request.
#pragma once

#include <atomic>
#include <chrono>

#include "shell/app.hpp"

namespace vantor::desktop {

inline constexpr std::chrono::milliseconds kRevealDelay{3000};

// True once the one automatic reveal happened or was given up (quit item).
std::atomic<bool>& main_window_revealed();

// The page-load handler of every web view.
void on_main_page_load(shell::App& app, const shell::PageLoad& load);

// Sleeps the reveal delay, then on the main thread shows and focuses "main" unless revealed.
void reveal_main_after_delay(shell::App& app);

// Un-minimizes, shows and focuses "main"; tells the front end when it had been hidden.
// Main thread.
void reveal_main(shell::App& app);

// {"action":"main_revealed"} to the main window.
void emit_main_reveal_action(shell::App& app);

}  // namespace vantor::desktop
