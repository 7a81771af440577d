/*
 * Holds the fixed list of commands with their mode, arguments and failure code, and finds an entry
 * by name. build() writes the list out with small helpers for the argument specs; command_table()
 * keeps the one copy, and find_command() keeps a hash index of pointers into it. Both are made on
 * first use and not changed afterwards, so references and pointers handed out stay valid until the
 * statics are destroyed at exit.
 */
#include "desktop/command_table.hpp"

#include <unordered_map>

namespace vantor::desktop {
namespace {

using shell::ArgSpec;
using shell::ArgType;

// The third field of ArgSpec is the optional flag; false here means that the argument must be
// given. The two empty fields are used for struct arguments, as in client().
ArgSpec req(const char* key, ArgType t) {
  return ArgSpec{key, t, false, {}, {}};
}
// Same as req() but with the flag set, so the argument may be left out: zoom_read takes root and
// rel as required, offset and length as optional.
ArgSpec opt(const char* key, ArgType t) {
  return ArgSpec{key, t, true, {}, {}};
}
// Describes a struct of strings, with its type name and the field names id, label and avatar.
// Whether it may be missing depends on the command: set_draft_client requires it, while
// start_recording accepts a call without it.
ArgSpec client(const char* key, bool optional) {
  return ArgSpec{
      key, ArgType::StringStruct, optional, "RecordingClient", {"id", "label", "avatar"}};
}

// Short names that keep the table rows readable; less common types such as BoolMap, Object and
// StringArray are spelled out in their rows.
constexpr ArgType S = ArgType::String;
constexpr ArgType B = ArgType::Bool;
constexpr ArgType F = ArgType::F64;
constexpr ArgType U = ArgType::U64;

// Called once, from the initializer of the static in command_table(); calling it elsewhere would
// produce a second table whose addresses the index does not know.
std::vector<CommandSpec> build() {
  const Mode sync = Mode::Sync;
  const Mode async = Mode::Async;
  // Each row gives name, mode, arguments and failure code, in the field order of CommandSpec. The
  // names are the same strings the bind functions use, so a rename has to be made in both places.
  // An empty last field leaves the runtime's text as the answer to an abnormal end;
  // upload_recording, the persist_imported_audio commands and dictation_stop set their own.
  return {
      {"quit_app", sync, {}, {}},
      {"restart_app", sync, {}, {}},
      {"is_autostart_launch", sync, {}, {}},
      {"reveal_recordings_dir", sync, {}, {}},
      {"log_recording_recovery", sync, {req("message", S)}, {}},
      {"launch_elapsed_ms", sync, {}, {}},
      {"set_theme", sync, {req("dark", B), req("explicit", B)}, {}},
      {"get_theme", sync, {}, {}},
      {"set_perf_flags", sync, {req("flags", ArgType::BoolMap)}, {}},
      {"get_perf_flags", sync, {}, {}},
      {"perf_snapshot", async, {}, {}},
      {"secure_store_get", async, {req("key", S)}, {}},
      {"secure_store_set", async, {req("key", S), req("value", S)}, {}},
      {"secure_store_remove", async, {req("key", S)}, {}},
      {"start_recording", async, {opt("mode", S), client("client", true)}, {}},
      {"stop_recording", sync, {}, {}},
      {"pause_recording", sync, {}, {}},
      {"resume_recording", sync, {}, {}},
      {"recording_clock", sync, {}, {}},
      {"set_recording_client", sync, {client("client", true)}, {}},
      {"get_recording_client", sync, {}, {}},
      {"recording_file_size", sync, {req("path", S)}, {}},
      {"after_stop_get", sync, {}, {}},
      {"after_stop_report", async, {req("report", ArgType::Object), opt("generation", U)}, {}},
      {"list_drafts", async, {}, {}},
      {"delete_draft", async, {req("id", S), opt("force", B)}, {}},
      {"cleanup_recording", async, {req("path", S), opt("reason", S)}, {}},
      {"set_draft_notes", async, {req("id", S), req("notes", ArgType::StringArray)}, {}},
      {"get_draft_notes", async, {req("id", S)}, {}},
      {"set_draft_title", async, {req("id", S), req("title", S)}, {}},
      {"get_draft_title", async, {req("id", S)}, {}},
      {"set_draft_methodology", async, {req("id", S), req("methodologyId", S)}, {}},
      {"get_draft_methodology", async, {req("id", S)}, {}},
      {"set_draft_client", async, {req("id", S), client("client", false)}, {}},
      {"set_draft_session",
       async,
       {req("path", S), req("sessionId", S), req("therapistId", S)},
       {}},
      {"unbind_draft_session", async, {req("path", S)}, {}},
      {"mark_draft_uploaded", async, {req("path", S)}, {}},
      {"set_draft_server_status",
       async,
       {req("id", S), opt("status", S), opt("failureCode", S)},
       {}},
      {"mark_draft_quality_reported", async, {req("id", S)}, {}},
      {"upload_recording",
       async,
       {req("path", S), req("endpoint", S), req("token", S), req("bucket", S), req("object", S),
        req("contentType", S)},
       "upload_task_failed"},
      {"cancel_recording_upload", sync, {req("path", S)}, {}},
      {"persist_imported_audio_begin", async, {req("ext", S)}, "persist_task_failed"},
      {"persist_imported_audio_chunk", async, {}, "persist_task_failed"},
      {"persist_imported_audio_finish",
       async,
       {req("handle", S), req("sessionId", S), req("therapistId", S), client("client", true)},
       "persist_task_failed"},
      {"persist_imported_audio_abort", async, {req("handle", S)}, "persist_task_failed"},
      {"zoom_scan", async, {req("pick", B)}, {}},
      {"zoom_read", async, {req("root", S), req("rel", S), opt("offset", U), opt("length", U)}, {}},
      {"dictation_prepare", sync, {}, {}},
      {"dictation_start", async, {}, {}},
      {"dictation_stop", async, {}, "transcription panicked"},
      {"get_meeting_detection_enabled", sync, {}, {}},
      {"set_meeting_detection_enabled", sync, {req("enabled", B)}, {}},
      {"set_meeting_detection_onboarding", sync, {req("active", B)}, {}},
      {"get_detected_meeting", sync, {}, {}},
      {"dismiss_meeting_overlay", sync, {}, {}},
      {"close_meeting_overlay", sync, {}, {}},
      {"answer_meeting_mute_ask", sync, {req("mute", B)}, {}},
      {"answer_meeting_ended", sync, {req("ended", B)}, {}},
      {"mute_meeting_source", sync, {}, {}},
      {"get_muted_meeting_sources", sync, {}, {}},
      {"unmute_meeting_source", sync, {req("key", S)}, {}},
      {"save_meeting_overlay_position", sync, {req("x", F), req("y", F)}, {}},
      {"get_recording_end_ask", sync, {}, {}},
      {"answer_recording_end_ask", sync, {req("answer", S)}, {}},
      {"set_recording_planned_end",
       sync,
       {req("startedAtMs", F), req("endMs", F), req("fromSchedule", B)},
       {}},
      {"open_permission_settings", sync, {req("kind", S)}, {}},
      {"request_permission", async, {req("kind", S)}, {}},
      {"check_permissions", async, {}, {}},
      {"tray_panel_snapshot", sync, {}, {}},
      {"widget_generation", sync, {}, {}},
      {"reveal_main_window", sync, {}, {}},
      {"toggle_vaxo_chat", async, {opt("auto", B)}, {}},
      {"close_vaxo_chat", sync, {}, {}},
      {"vaxo_chat_ready", sync, {}, {}},
      {"show_privacy_reminder_toast", async, {}, {}},
      {"hide_privacy_reminder_toast", sync, {}, {}},
  };
}

}  // namespace

const std::vector<CommandSpec>& command_table() {
  // A function-local static is initialized once even if several threads make the first call
  // together, so no lock is needed here.
  static const std::vector<CommandSpec> table = build();
  return table;
}

const CommandSpec* find_command(const std::string& name) {
  // Building the index calls command_table(), so the table exists before pointers into it are
  // taken.
  static const auto index = [] {
    std::unordered_map<std::string, const CommandSpec*> m;
    // The loop variable must stay a reference: the address of a copy would dangle once the loop
    // moves on. emplace keeps the first entry, so a second row with the same name would not be
    // found.
    for (const auto& c : command_table()) m.emplace(c.name, &c);
    return m;
  }();
  auto it = index.find(name);
  return it == index.end() ? nullptr : it->second;
}

}  // namespace vantor::desktop
