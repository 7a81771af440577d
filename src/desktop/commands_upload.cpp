/*
 * Binds uploading and its cancellation.
 */
#include "desktop/command_bindings.hpp"
#include "upload/commands.hpp"

namespace vantor::desktop {

void bind_upload_commands(Dispatcher& d) {
  // upload_recording_command runs at bind time and returns the body, with its dependencies already
  // supplied.
  d.bind("upload_recording", upload::upload_recording_command(upload::system_upload_deps()));
  d.bind("cancel_recording_upload", upload::cmd_cancel_recording_upload);
}

}  // namespace vantor::desktop
