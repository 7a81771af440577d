// The assistant chat window "vaxo-chat": opened from the widget over its top-right corner,
// dragging it drags the widget along, and the widget page learns whether it is open.
#pragma once

#include "shell/app.hpp"
#include "shell/command.hpp"

namespace vantor::vaxo_chat {

inline constexpr const char* kChatLabel = "vaxo-chat";
inline constexpr const char* kWidgetLabel = "widget";
inline constexpr double kChatWidth = 376;
inline constexpr double kChatHeight = 516;
inline constexpr const char* kChatOpenEvent = "vantor-vaxo-chat-open";

// Logical position of the chat window from the widget's outer position and width (physical).
shell::Point chat_position(shell::Point widget_pos, double widget_width, double scale);
// Logical position of the widget when the chat window is at q (physical).
shell::Point widget_position_for_chat(shell::Point chat_pos, double widget_width, double scale);

// Main thread. With auto an open chat window stays open and the new one takes no focus.
void toggle_vaxo_chat_on_main(shell::App& app, bool auto_open);
// Any thread: queues the close of the chat window.
void close_vaxo_chat_on_main(shell::App& app);
// Window events of "vaxo-chat" (moved, destroyed).
void on_vaxo_chat_window_event(shell::App& app, const shell::WindowEvent& event);

Result<shell::Reply> toggle_vaxo_chat_command(shell::CommandCall& call);
Result<shell::Reply> close_vaxo_chat_command(shell::CommandCall& call);
Result<shell::Reply> vaxo_chat_ready_command(shell::CommandCall& call);

}  // namespace vantor::vaxo_chat
