/*
 * Opens, closes and places the chat window and keeps the widget attached to it. Opening places the
 * chat from the widget's position; after that, each move of the chat places the widget by the
 * reverse formula. The widget's page hears true from vaxo_chat_ready_command and false once the
 * chat is destroyed. The toggle and close commands pass their window work to run_on_main and reply
 * null whatever its outcome.
 */
#include "vaxo_chat/chat_window.hpp"

#include <algorithm>

#include "surface/surface_window.hpp"

namespace vantor::vaxo_chat {

// The widget's page draws its pill 12 pixels inside the window; the chat window's corner sits
// 8 pixels up and right of the pill's corner.
namespace {
constexpr double kMargin = 12;
constexpr double kOverhang = 8;
}  // namespace

// Physical values are divided by the scale before the logical margins apply. A widget at (1600,
// 200), 400 wide, at scale 2 gives x = 1000 - 12 + 8 - 376 = 620 and y = 100 + 12 - 8 = 104.
// Negative results become 0.
shell::Point chat_position(shell::Point widget_pos, double widget_width, double scale) {
  return {std::max(0.0, (widget_pos.x + widget_width) / scale - kMargin + kOverhang - kChatWidth),
          std::max(0.0, widget_pos.y / scale + kMargin - kOverhang)};
}

// Undoes chat_position: a chat at physical (1240, 208) with the same widget gives (800, 100),
// which is (1600, 200) at scale 2. Nothing is clamped here, so the two agree only where
// chat_position did not clamp.
shell::Point widget_position_for_chat(shell::Point chat_pos, double widget_width, double scale) {
  return {chat_pos.x / scale - kOverhang + kChatWidth - widget_width / scale + kMargin,
          chat_pos.y / scale + kOverhang - kMargin};
}

void toggle_vaxo_chat_on_main(shell::App& app, bool auto_open) {
  if (auto chat = app.get_window(kChatLabel)) {
    if (!auto_open) (void)chat->close();
    return;
  }
  auto widget = app.get_window(kWidgetLabel);
  if (!widget) return;
  auto created = app.create_window(surface::surface_window(
      kChatLabel, "/vaxo-chat/", "Ваксо", {kChatWidth, kChatHeight}, true, !auto_open));
  if (!created) return;
  auto& chat = **created;
  const double s = surface::window_scale(*widget);
  auto p = widget->outer_position();
  auto size = widget->outer_size();
  // The window exists by now; if the widget's geometry cannot be read, it stays where it was
  // created.
  if (p && size && s > 0)
    (void)surface::set_logical_position(chat, chat_position(*p, size->width, s));
  if (!auto_open) (void)chat.set_focus();
}

void close_vaxo_chat_on_main(shell::App& app) {
  (void)app.run_on_main([&app] { surface::close_if_open(app, kChatLabel); });
}

void on_vaxo_chat_window_event(shell::App& app, const shell::WindowEvent& event) {
  if (event.label != kChatLabel) return;
  switch (event.kind) {
    case shell::WindowEvent::Kind::Moved: {
      auto chat = app.get_window(kChatLabel);
      auto widget = app.get_window(kWidgetLabel);
      if (!chat || !widget) return;
      auto q = chat->outer_position();
      if (!q) return;
      const double s = surface::window_scale(*widget);
      auto size = widget->outer_size();
      if (!size || s <= 0) return;
      (void)surface::set_logical_position(*widget, widget_position_for_chat(*q, size->width, s));
      break;
    }
    case shell::WindowEvent::Kind::Destroyed:
      (void)app.emit_to(kWidgetLabel, kChatOpenEvent, shell::Json(false));
      break;
    default:
      break;
  }
}

Result<shell::Reply> toggle_vaxo_chat_command(shell::CommandCall& call) {
  // A missing "auto" counts as false, the toggle that closes an open chat.
  const bool auto_open = call.args.opt_bool("auto").value_or(false);
  // The queued work holds a reference to the app but its own copy of the flag, so it does not
  // depend on the call object.
  auto& app = call.app;
  (void)app.run_on_main([&app, auto_open] { toggle_vaxo_chat_on_main(app, auto_open); });
  return shell::Reply{shell::Json(nullptr)};
}

Result<shell::Reply> close_vaxo_chat_command(shell::CommandCall& call) {
  close_vaxo_chat_on_main(call.app);
  return shell::Reply{shell::Json(nullptr)};
}

Result<shell::Reply> vaxo_chat_ready_command(shell::CommandCall& call) {
  (void)call.app.emit_to(kWidgetLabel, kChatOpenEvent, shell::Json(true));
  return shell::Reply{shell::Json(nullptr)};
}

}  // namespace vantor::vaxo_chat
