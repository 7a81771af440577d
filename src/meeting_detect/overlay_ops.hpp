// Hiding and dismissing the meeting overlay.
#pragma once

#include "shell/app.hpp"

namespace vantor::meeting_detect {

// Queues the hide and close of the window "overlay" on the main thread.
void hide_meeting_overlay(shell::App& app);
// Marks the live detection dismissed (it stays), then hides the overlay.
void meeting_overlay_dismiss(shell::App& app);

}  // namespace vantor::meeting_detect
