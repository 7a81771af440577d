// Reading a RecordingClient from a command's JSON argument: an object with "id", "label" and
// "avatar", or an array of the three strings in that order.
#pragma once

#include "core/result.hpp"
#include "drafts/draft.hpp"
#include "shell/types.hpp"

namespace vantor::drafts {

// The JSON reader's reason on refusal, for the shell's argument error.
Result<RecordingClient> deserialize_recording_client(const shell::Json& value);

}  // namespace vantor::drafts
