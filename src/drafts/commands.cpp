/*
 * Answers the shell's draft commands. The handlers open the app's DraftsStore, then either read a
 * record or pass the arguments to a store operation, whose Status becomes a null reply or an
 * error. Deleting a draft and cleaning up a recording share remove_recording, which lets the path
 * guard decide whether files may be touched or only draft records.
 */
#include "drafts/commands.hpp"
#include "core/text.hpp"

#include "drafts/client_arg.hpp"
#include "drafts/draft_json.hpp"
#include "drafts/operations.hpp"
#include "recording/delete_family.hpp"
#include "recording/family.hpp"
#include "recording/path_guard.hpp"
#include "shell/app.hpp"

namespace vantor::drafts {
namespace {

using shell::Json;
using shell::Reply;

Result<Reply> done(const Status& s) {
  if (!s) return s.error();
  return Reply(Json(nullptr));
}

// A draft that does not exist and a draft without the value both end up as null.
Result<Reply> opt_string_reply(const std::optional<std::string>& v) {
  if (!v) return Reply(Json(nullptr));
  return Reply(Json(*v));
}

// The guarded path as text (bytes that are not UTF-8 become U+FFFD).
Result<std::string> guarded_text(shell::CommandCall& c) {
  // The text comes from the path the guard returns, not from the argument, so store operations get
  // the guard's form of it.
  auto guarded = recording::guard_recording_path(c.app, c.args.str("path"));
  if (!guarded) return guarded.error();
  return text::utf8_lossy(guarded->string());
}

}  // namespace

Status remove_recording(shell::App& app, DraftsStore& store, std::string_view path,
                        std::string_view reason) {
  auto guarded = recording::guard_recording_path(app, path);
  if (!guarded) {
    // Not a file we may touch: only its drafts go.
    auto family = recording::recording_family(path);
    // A refused path that belongs to no recording family counts as success with nothing removed.
    if (!family) return {};
    return remove_family(store, *family);
  }
  auto family = recording::recording_family_for_path(text::utf8_lossy(guarded->string()));
  if (!family) return family.error();
  // The draft records go first; if that fails, the files stay where they are and the error is
  // returned.
  if (auto s = remove_family(store, *family); !s) return s;
  // The outcome of this step is not part of the returned status: success here means that the
  // drafts were removed.
  recording::delete_recording_family(*guarded, *family, reason, *recording::app_trash(app));
  return {};
}

Result<Reply> cmd_list_drafts(shell::CommandCall& c) {
  auto store = DraftsStore::for_app(c.app);
  // The records exactly as the file holds them.
  auto text = store.snapshot_text();
  // Sent as raw bytes, with no parsing or rewriting on the way.
  return Reply(shell::Bytes(text.begin(), text.end()));
}

Result<Reply> cmd_delete_draft(shell::CommandCall& c) {
  auto store = DraftsStore::for_app(c.app);
  auto draft = store.find_by_id(c.args.str("id"));
  if (!draft) return error("draft_not_found");
  // A missing "force" counts as false, so a draft bound to a session is kept unless the caller
  // asks explicitly.
  bool force = c.args.opt_bool("force").value_or(false);
  if (draft->session_id && !force) return error("draft_session_bound");
  // The path comes from the stored draft, yet it still passes through the guard like one given by
  // a caller.
  return done(remove_recording(c.app, store, draft->path, "user"));
}

Result<Reply> cmd_cleanup_recording(shell::CommandCall& c) {
  auto store = DraftsStore::for_app(c.app);
  auto reason = c.args.opt_str("reason").value_or("cleanup");
  return done(remove_recording(c.app, store, c.args.str("path"), reason));
}

Result<Reply> cmd_set_draft_notes(shell::CommandCall& c) {
  auto store = DraftsStore::for_app(c.app);
  return done(set_notes(store, c.args.str("id"), c.args.strings("notes")));
}

Result<Reply> cmd_get_draft_notes(shell::CommandCall& c) {
  auto store = DraftsStore::for_app(c.app);
  auto draft = store.find_by_id(c.args.str("id"));
  Json notes = Json::array();
  // An unknown id gives an empty array, the same reply as for a draft without notes, whereas
  // cmd_delete_draft reports it as an error.
  if (draft)
    for (const auto& n : draft->notes) notes.push_back(n);
  return Reply(std::move(notes));
}

Result<Reply> cmd_set_draft_title(shell::CommandCall& c) {
  auto store = DraftsStore::for_app(c.app);
  return done(set_title(store, c.args.str("id"), c.args.str("title")));
}

Result<Reply> cmd_get_draft_title(shell::CommandCall& c) {
  auto store = DraftsStore::for_app(c.app);
  auto draft = store.find_by_id(c.args.str("id"));
  return opt_string_reply(draft ? draft->title : std::nullopt);
}

Result<Reply> cmd_set_draft_methodology(shell::CommandCall& c) {
  auto store = DraftsStore::for_app(c.app);
  return done(set_methodology(store, c.args.str("id"), c.args.str("methodologyId")));
}

Result<Reply> cmd_get_draft_methodology(shell::CommandCall& c) {
  auto store = DraftsStore::for_app(c.app);
  auto draft = store.find_by_id(c.args.str("id"));
  return opt_string_reply(draft ? draft->methodology_id : std::nullopt);
}

Result<Reply> cmd_set_draft_client(shell::CommandCall& c) {
  // The client is decoded before the store is opened, so a malformed one is refused without
  // touching any draft. The reader's reason is wrapped with the command and argument names.
  auto client = deserialize_recording_client(c.args.get("client"));
  if (!client) return error(shell::invalid_args("set_draft_client", "client", client.code()));
  auto store = DraftsStore::for_app(c.app);
  return done(set_client(store, c.args.str("id"), std::move(client).value()));
}

Result<Reply> cmd_set_draft_session(shell::CommandCall& c) {
  // A path the guard refuses ends the command here, before the store is opened.
  auto path = guarded_text(c);
  if (!path) return path.error();
  auto store = DraftsStore::for_app(c.app);
  return done(set_session(store, *path, c.args.str("sessionId"), c.args.str("therapistId")));
}

Result<Reply> cmd_unbind_draft_session(shell::CommandCall& c) {
  auto store = DraftsStore::for_app(c.app);
  // The path is passed on as given, without the guard that cmd_set_draft_session applies.
  return done(clear_binding(store, c.args.str("path")));
}

Result<Reply> cmd_mark_draft_uploaded(shell::CommandCall& c) {
  auto path = guarded_text(c);
  if (!path) return path.error();
  auto store = DraftsStore::for_app(c.app);
  return done(mark_uploaded(store, *path));
}

Result<Reply> cmd_set_draft_server_status(shell::CommandCall& c) {
  auto store = DraftsStore::for_app(c.app);
  // Both "status" and "failureCode" may be left out; the store operation then receives an empty
  // optional for them.
  return done(set_server_status(store, c.args.str("id"), c.args.opt_str("status"),
                                c.args.opt_str("failureCode")));
}

Result<Reply> cmd_mark_draft_quality_reported(shell::CommandCall& c) {
  auto store = DraftsStore::for_app(c.app);
  return done(mark_quality_reported(store, c.args.str("id")));
}

}  // namespace vantor::drafts
