// Turning the temporary tracks an interrupted recording left behind into its stereo WAV with the
// capture helper's recovery mode, and recording the result in the drafts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "shell/app.hpp"

namespace vantor::recovery {

enum class FinalizeOutcome { Spawn, ExitCode, NoOutput, Unplayable, Success, Skip };

// Exit code 0 with an output of no duration is empty only when no audio data follows its
// header; otherwise the tracks are gone and the file is all there is, so it is kept.
FinalizeOutcome classify_finalize(std::optional<int> exit_code, const std::filesystem::path& out);

// The output path as text on success; every failure is counted on the family's draft.
std::optional<std::string> finalize_family(shell::App& app, const std::string& family,
                                           const std::filesystem::path& out);

}  // namespace vantor::recovery
