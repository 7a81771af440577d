/*
 * Binds the steps for persisting imported audio and the two zoom commands to zoom_import; in the
 * command table, finish and abort identify an import by its handle.
 */
#include "desktop/command_bindings.hpp"
#include "zoom_import/commands.hpp"

namespace vantor::desktop {

void bind_zoom_import_commands(Dispatcher& d) {
  using namespace vantor::zoom_import;
  d.bind("persist_imported_audio_begin", cmd_persist_imported_audio_begin);
  d.bind("persist_imported_audio_chunk", cmd_persist_imported_audio_chunk);
  d.bind("persist_imported_audio_finish", cmd_persist_imported_audio_finish);
  d.bind("persist_imported_audio_abort", cmd_persist_imported_audio_abort);
  d.bind("zoom_scan", cmd_zoom_scan);
  d.bind("zoom_read", cmd_zoom_read);
}

}  // namespace vantor::desktop
