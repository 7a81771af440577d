/*
 * Binds the draft commands to their functions in the drafts module, which take the call directly,
 * so no adapters are needed.
 */
#include "desktop/command_bindings.hpp"
#include "drafts/commands.hpp"

namespace vantor::desktop {

void bind_drafts_commands(Dispatcher& d) {
  using namespace vantor::drafts;
  d.bind("list_drafts", cmd_list_drafts);
  d.bind("delete_draft", cmd_delete_draft);
  d.bind("cleanup_recording", cmd_cleanup_recording);
  d.bind("set_draft_notes", cmd_set_draft_notes);
  d.bind("get_draft_notes", cmd_get_draft_notes);
  d.bind("set_draft_title", cmd_set_draft_title);
  d.bind("get_draft_title", cmd_get_draft_title);
  d.bind("set_draft_methodology", cmd_set_draft_methodology);
  d.bind("get_draft_methodology", cmd_get_draft_methodology);
  d.bind("set_draft_client", cmd_set_draft_client);
  // In the command table this command, unbind_draft_session, mark_draft_uploaded and
  // cleanup_recording take a path, whereas the commands that get or set notes, title and
  // methodology take an id.
  d.bind("set_draft_session", cmd_set_draft_session);
  d.bind("unbind_draft_session", cmd_unbind_draft_session);
  d.bind("mark_draft_uploaded", cmd_mark_draft_uploaded);
  d.bind("set_draft_server_status", cmd_set_draft_server_status);
  d.bind("mark_draft_quality_reported", cmd_mark_draft_quality_reported);
}

}  // namespace vantor::desktop
