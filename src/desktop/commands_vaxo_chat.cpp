/*
 * Binds the chat window's toggle, close and ready commands to their functions in the vaxo_chat
 * module.
 */
#include "desktop/command_bindings.hpp"
#include "vaxo_chat/chat_window.hpp"

namespace vantor::desktop {

void bind_vaxo_chat_commands(Dispatcher& d) {
  d.bind("toggle_vaxo_chat", vaxo_chat::toggle_vaxo_chat_command);
  d.bind("close_vaxo_chat", vaxo_chat::close_vaxo_chat_command);
  d.bind("vaxo_chat_ready", vaxo_chat::vaxo_chat_ready_command);
}

}  // namespace vantor::desktop
