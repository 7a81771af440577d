/*
 * Binds the recording controls, clock, client and file size commands to the recording module. In
 * the command table start_recording is the one among them that runs on the blocking pool.
 */
#include "desktop/command_bindings.hpp"
#include "recording/commands.hpp"

namespace vantor::desktop {

void bind_recording_commands(Dispatcher& d) {
  d.bind("start_recording", recording::start_recording);
  d.bind("stop_recording", recording::stop_recording);
  d.bind("pause_recording", recording::pause_recording);
  d.bind("resume_recording", recording::resume_recording);
  d.bind("recording_clock", recording::recording_clock);
  d.bind("set_recording_client", recording::set_recording_client);
  d.bind("get_recording_client", recording::get_recording_client);
  d.bind("recording_file_size", recording::recording_file_size);
}

}  // namespace vantor::desktop
