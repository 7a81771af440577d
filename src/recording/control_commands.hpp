// The synchronous commands that steer a running recording.
#pragma once

#include "shell/command.hpp"

namespace vantor::recording {

Result<shell::Reply> stop_recording(shell::CommandCall& c);
Result<shell::Reply> pause_recording(shell::CommandCall& c);
Result<shell::Reply> resume_recording(shell::CommandCall& c);
Result<shell::Reply> recording_clock(shell::CommandCall& c);
Result<shell::Reply> set_recording_client(shell::CommandCall& c);
Result<shell::Reply> get_recording_client(shell::CommandCall& c);
// The size of a file in the recordings folder.
Result<shell::Reply> recording_file_size(shell::CommandCall& c);

}  // namespace vantor::recording
