// The fifteen draft commands of the front end. Arguments arrive decoded and type-checked.
#pragma once

#include <string_view>

#include "core/result.hpp"
#include "drafts/store.hpp"
#include "shell/command.hpp"

namespace vantor::drafts {

Result<shell::Reply> cmd_list_drafts(shell::CommandCall& c);
Result<shell::Reply> cmd_delete_draft(shell::CommandCall& c);
Result<shell::Reply> cmd_cleanup_recording(shell::CommandCall& c);
Result<shell::Reply> cmd_set_draft_notes(shell::CommandCall& c);
Result<shell::Reply> cmd_get_draft_notes(shell::CommandCall& c);
Result<shell::Reply> cmd_set_draft_title(shell::CommandCall& c);
Result<shell::Reply> cmd_get_draft_title(shell::CommandCall& c);
Result<shell::Reply> cmd_set_draft_methodology(shell::CommandCall& c);
Result<shell::Reply> cmd_get_draft_methodology(shell::CommandCall& c);
Result<shell::Reply> cmd_set_draft_client(shell::CommandCall& c);
Result<shell::Reply> cmd_set_draft_session(shell::CommandCall& c);
Result<shell::Reply> cmd_unbind_draft_session(shell::CommandCall& c);
Result<shell::Reply> cmd_mark_draft_uploaded(shell::CommandCall& c);
Result<shell::Reply> cmd_set_draft_server_status(shell::CommandCall& c);
Result<shell::Reply> cmd_mark_draft_quality_reported(shell::CommandCall& c);

// Drafts of the path's family first, then (for a guarded path) the family's files to the
// trash. Shared by delete_draft and cleanup_recording.
Status remove_recording(shell::App& app, DraftsStore& store, std::string_view path,
                        std::string_view reason);

}  // namespace vantor::drafts
