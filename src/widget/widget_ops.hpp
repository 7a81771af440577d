// Window steps on the recording widget and the assistant chat window beside it.
#pragma once

#include <cstdint>

#include "shell/app.hpp"

namespace vantor::widget {

uint64_t current_generation(shell::App& app);
// Main thread: builds the window "widget" (page "/widget/", or "/widget-lite/" in light mode)
// and raises the generation.
void build_widget_window(shell::App& app);
// Shows the widget, building it when missing; dispatched to the main thread.
void raise_widget_on_main(shell::App& app);
// Main thread: the close request that ends the widget, once per generation.
void apply_widget_end_op(shell::App& app, uint64_t generation);
// Dispatches the same close request for the window "vaxo-chat".
void dispatch_chat_window_op(shell::App& app);
// Dispatches the end-of-flow close, which does nothing once the widget was rebuilt.
void close_widget_on_hidden(shell::App& app, uint64_t generation);

}  // namespace vantor::widget
