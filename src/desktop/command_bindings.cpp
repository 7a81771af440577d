/*
 * Runs the binders of the modules one after another on the same Dispatcher; a new module's binder
 * has to be added here, or its commands get no body.
 */
#include "desktop/command_bindings.hpp"

namespace vantor::desktop {

void bind_all_commands(Dispatcher& d) {
  bind_builtin_commands(d);
  bind_dictation_commands(d);
  bind_recording_commands(d);
  bind_after_stop_commands(d);
  bind_drafts_commands(d);
  bind_meeting_detect_commands(d);
  bind_theme_commands(d);
  bind_perf_telemetry_commands(d);
  bind_secure_store_commands(d);
  bind_upload_commands(d);
  bind_zoom_import_commands(d);
  bind_tray_commands(d);
  bind_widget_commands(d);
  bind_vaxo_chat_commands(d);
  bind_surface_commands(d);
}

}  // namespace vantor::desktop
