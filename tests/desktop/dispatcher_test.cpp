/*
 * Runs the command dispatcher inside a headless app and compares its answers, down to the exact
 * error texts, with a command list written out by hand. The list is parsed into records, and
 * sample values of the right and the wrong type are picked from the type word in each record. A
 * fixture binds an echoing body to every command in the program's table and counts the runs, so a
 * test can tell a refusal from a call that got through. Handlers have to be set before a call is
 * made, and the calling thread pumps the app until the answer is ready. The later tests build
 * their own app to try unbound, throwing and raw-byte commands.
 */
#include "desktop/dispatcher.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>

#include "desktop/command_table.hpp"
#include "shell/headless/headless_app.hpp"

using namespace vantor;
using namespace vantor::desktop;
using shell::Json;

namespace {

// name, mode (s/a), arguments as key:type with '?' for optional. Written from the command
// list the front end relies on, independently of the table in the program.
const char* kExpected = R"(
quit_app s
restart_app s
is_autostart_launch s
reveal_recordings_dir s
log_recording_recovery s message:str
launch_elapsed_ms s
set_theme s dark:bool explicit:bool
get_theme s
set_perf_flags s flags:boolmap
get_perf_flags s
perf_snapshot a
secure_store_get a key:str
secure_store_set a key:str value:str
secure_store_remove a key:str
start_recording a mode?:str client?:client
stop_recording s
pause_recording s
resume_recording s
recording_clock s
set_recording_client s client?:client
get_recording_client s
recording_file_size s path:str
after_stop_get s
after_stop_report a report:obj generation?:u64
list_drafts a
delete_draft a id:str force?:bool
cleanup_recording a path:str reason?:str
set_draft_notes a id:str notes:strs
get_draft_notes a id:str
set_draft_title a id:str title:str
get_draft_title a id:str
set_draft_methodology a id:str methodologyId:str
get_draft_methodology a id:str
set_draft_client a id:str client:client
set_draft_session a path:str sessionId:str therapistId:str
unbind_draft_session a path:str
mark_draft_uploaded a path:str
set_draft_server_status a id:str status?:str failureCode?:str
mark_draft_quality_reported a id:str
upload_recording a path:str endpoint:str token:str bucket:str object:str contentType:str
cancel_recording_upload s path:str
persist_imported_audio_begin a ext:str
persist_imported_audio_chunk a
persist_imported_audio_finish a handle:str sessionId:str therapistId:str client?:client
persist_imported_audio_abort a handle:str
zoom_scan a pick:bool
zoom_read a root:str rel:str offset?:u64 length?:u64
dictation_prepare s
dictation_start a
dictation_stop a
get_meeting_detection_enabled s
set_meeting_detection_enabled s enabled:bool
set_meeting_detection_onboarding s active:bool
get_detected_meeting s
dismiss_meeting_overlay s
close_meeting_overlay s
answer_meeting_mute_ask s mute:bool
answer_meeting_ended s ended:bool
mute_meeting_source s
get_muted_meeting_sources s
unmute_meeting_source s key:str
save_meeting_overlay_position s x:f64 y:f64
get_recording_end_ask s
answer_recording_end_ask s answer:str
set_recording_planned_end s startedAtMs:f64 endMs:f64 fromSchedule:bool
open_permission_settings s kind:str
request_permission a kind:str
check_permissions a
tray_panel_snapshot s
widget_generation s
reveal_main_window s
toggle_vaxo_chat a auto?:bool
close_vaxo_chat s
vaxo_chat_ready s
show_privacy_reminder_toast a
hide_privacy_reminder_toast s
)";

// The type word serves to choose sample values and error texts. The table comparison looks at key
// and optional alone, so a wrong type shows up in the decoding test instead.
struct ExpectedArg {
  std::string key, type;
  bool optional;
};
struct Expected {
  std::string name;
  bool async;
  std::vector<ExpectedArg> args;
};

// Splits a line on blanks: name, mode, then arguments up to the end of the line. "start_recording
// a mode?:str client?:client" becomes an async command with two optional arguments, keyed "mode"
// and "client".
std::vector<Expected> expected_table() {
  std::vector<Expected> out;
  std::istringstream in(kExpected);
  std::string line;
  while (std::getline(in, line)) {
    // The raw string starts with a line break, so its first line is empty and must not become a
    // command.
    if (line.empty()) continue;
    std::istringstream ls(line);
    Expected e;
    std::string mode;
    ls >> e.name >> mode;
    e.async = mode == "a";
    std::string a;
    while (ls >> a) {
      auto colon = a.find(':');
      std::string key = a.substr(0, colon);
      bool opt = key.back() == '?';
      // The question mark is a marker of this list, not part of the key; left in place, it would
      // be sent as part of the argument's name.
      if (opt) key.pop_back();
      e.args.push_back({key, a.substr(colon + 1), opt});
    }
    out.push_back(e);
  }
  return out;
}

// A value of the right type, and one of the wrong type with the reader's words for it.
Json good_value(const std::string& type) {
  if (type == "str") return "x";
  if (type == "bool") return true;
  if (type == "f64") return 1.5;
  if (type == "u64") return 7;
  if (type == "strs") return Json::array({"a"});
  if (type == "boolmap") return Json{{"vantor-perf-lowmem", true}};
  if (type == "client") return Json{{"id", "c1"}, {"label", "Ann"}, {"avatar", ""}};
  return Json{{"type", "dismiss"}};
}

// Pairs a bad value with the text that follows the "invalid args" prefix. For lists the array
// itself is fine and its element is wrong, and for a client a field is left out, so these cases
// show that decoding looks inside the value.
std::pair<Json, std::string> bad_value(const std::string& type) {
  if (type == "str") return {5, "invalid type: integer `5`, expected a string"};
  if (type == "bool") return {"yes", "invalid type: string \"yes\", expected a boolean"};
  if (type == "f64") return {"1", "invalid type: string \"1\", expected f64"};
  // A negative number is still an integer, so the text speaks of an invalid value and not of an
  // invalid type.
  if (type == "u64") return {-1, "invalid value: integer `-1`, expected u64"};
  if (type == "strs") return {Json::array({1}), "invalid type: integer `1`, expected a string"};
  if (type == "boolmap") return {Json::array(), "invalid type: sequence, expected a map"};
  if (type == "client") return {Json{{"id", "c1"}, {"label", "Ann"}}, "missing field `avatar`"};
  return {"dismiss", "invalid type: string \"dismiss\", expected a map"};
}

// Null fails at the outer value, so a list reports "a sequence" here, while the bad element in
// bad_value reports "a string".
std::string expected_name_for_null(const std::string& type) {
  if (type == "str") return "a string";
  if (type == "bool") return "a boolean";
  if (type == "f64") return "f64";
  if (type == "u64") return "u64";
  if (type == "strs") return "a sequence";
  if (type == "boolmap") return "a map";
  if (type == "client") return "struct RecordingClient";
  return "a map";
}

// Fills in the optional arguments too, so a test can then remove or spoil one key and leave the
// rest valid.
Json full_args(const Expected& e) {
  Json o = Json::object();
  for (const auto& a : e.args) o[a.key] = good_value(a.type);
  return o;
}

// The bodies and the invoke handler capture this object's address, so it has to stay where it was
// built for as long as the app may call them.
struct Fixture {
  shell::HeadlessApp app;
  Dispatcher dispatcher;
  std::atomic<int> body_runs{0};
  Fixture() {
    app.create_window(shell::window_options("main")).value();
    app.create_window(shell::window_options("widget")).value();
    // Every command gets a body that records it ran and echoes its decoded arguments.
    for (const auto& spec : command_table()) {
      // The spec is captured by reference, so the command table has to outlive the dispatcher.
      dispatcher.bind(spec.name, [this, &spec](shell::CommandCall& c) -> Result<shell::Reply> {
        // Async bodies run off the main thread, which is why the counter is atomic.
        body_runs++;
        Json echo = Json::object();
        // Absent arguments are left out of the echo, which lets a test see that an explicit null
        // was treated as absent.
        for (const auto& a : spec.args)
          if (c.args.has(a.key)) echo[a.key] = c.args.get(a.key);
        echo["main"] = c.app.is_main_thread();
        return shell::Reply(echo);
      });
    }
    shell::Handlers h;
    h.invoke = [this](shell::App& a, shell::InvokeRequest r, shell::Responder resp) {
      return dispatcher.invoke(a, std::move(r), std::move(resp));
    };
    app.set_handlers(h);
  }
  // Pumps between waits of one millisecond instead of blocking on the future, so work queued for
  // this thread can run while the answer is pending. The payload is either JSON or raw bytes.
  shell::InvokeAnswer call(const std::string& name, std::variant<Json, shell::Bytes> payload,
                           const std::string& label = "main") {
    auto f = app.invoke(label, name, std::move(payload));
    while (f.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) app.pump();
    return f.get();
  }
};

}  // namespace

TEST(CommandTable, MatchesTheCommandList) {
  auto expected = expected_table();
  ASSERT_EQ(expected.size(), 76u);
  // Equal sizes, together with the lookup of each listed name below, mean the program's table
  // cannot hold an extra command unnoticed.
  ASSERT_EQ(command_table().size(), 76u);
  int sync = 0;
  for (const auto& e : expected) {
    const CommandSpec* spec = find_command(e.name);
    ASSERT_NE(spec, nullptr) << e.name;
    EXPECT_EQ(spec->mode == Mode::Async, e.async) << e.name;
    // Has to stop the test on a mismatch, because the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(spec->args.size(), e.args.size()) << e.name;
    for (size_t i = 0; i < e.args.size(); ++i) {
      EXPECT_EQ(spec->args[i].key, e.args[i].key) << e.name;
      EXPECT_EQ(spec->args[i].optional, e.args[i].optional) << e.name << " " << e.args[i].key;
    }
    sync += e.async ? 0 : 1;
  }
  // Of the 76 commands 42 are sync, which leaves 34 async. A command whose mode changes has to be
  // updated in the list and in this number.
  EXPECT_EQ(sync, 42);
}

TEST(Dispatcher, EveryCommandDecodesAndRefusesWithExactTexts) {
  Fixture fx;
  for (const auto& e : expected_table()) {
    SCOPED_TRACE(e.name);
    // Full arguments: the body runs and sees every argument; sync on the main thread only.
    auto ok = fx.call(e.name, full_args(e));
    ASSERT_FALSE(ok.is_error()) << ok.error;
    for (const auto& a : e.args) EXPECT_EQ(ok.json[a.key], good_value(a.type)) << a.key;
    EXPECT_EQ(ok.json["main"].get<bool>(), !e.async);

    // Stays null for a command without required arguments, such as start_recording, and the check
    // with non-object payloads is then skipped.
    const ExpectedArg* first_required = nullptr;
    for (const auto& a : e.args)
      if (!a.optional && !first_required) first_required = &a;

    for (size_t i = 0; i < e.args.size(); ++i) {
      const auto& a = e.args[i];
      std::string prefix = "invalid args `" + a.key + "` for command `" + e.name + "`: ";
      Json missing = full_args(e);
      missing.erase(a.key);
      Json null_arg = full_args(e);
      null_arg[a.key] = nullptr;
      Json wrong = full_args(e);
      auto [bad, bad_text] = bad_value(a.type);
      wrong[a.key] = bad;
      // The count is taken before the refused calls, so that the comparison at the end of the loop
      // covers them.
      int before = fx.body_runs;
      if (a.optional) {
        EXPECT_FALSE(fx.call(e.name, missing).is_error());
        auto r = fx.call(e.name, null_arg);
        EXPECT_FALSE(r.is_error());
        EXPECT_FALSE(r.json.contains(a.key)) << "null means absent";
        // The two calls above are valid and ran the body twice, so the count is taken again;
        // otherwise the final comparison would be off by two.
        before = fx.body_runs;
      } else {
        EXPECT_EQ(fx.call(e.name, missing).error,
                  prefix + "command " + e.name + " missing required key " + a.key);
        EXPECT_EQ(fx.call(e.name, null_arg).error,
                  prefix + "invalid type: null, expected " + expected_name_for_null(a.type));
      }
      // The wrong type is refused for optional arguments as well: being optional excuses absence
      // and null, not a bad value.
      EXPECT_EQ(fx.call(e.name, wrong).error, prefix + bad_text);
      EXPECT_EQ(fx.body_runs, before) << "no body runs after an argument error";
    }

    // Arguments that are not an object, and raw bytes.
    if (first_required) {
      std::string prefix =
          "invalid args `" + first_required->key + "` for command `" + e.name + "`: ";
      // A payload that is no object counts as having no keys, so the answer is the same as for a
      // missing required argument.
      for (Json not_object : {Json(nullptr), Json::array({1}), Json("text"), Json(3)})
        EXPECT_EQ(fx.call(e.name, not_object).error,
                  prefix + "command " + e.name + " missing required key " + first_required->key);
    }
    if (!e.args.empty()) {
      // For raw bytes the error names the first argument even when it is optional. start_recording
      // complains about "mode" here, although a JSON call may leave it out.
      const auto& a0 = e.args.front();
      EXPECT_EQ(fx.call(e.name, shell::Bytes{1, 2, 3}).error,
                "invalid args `" + a0.key + "` for command `" + e.name + "`: command " + e.name +
                    " expected a value for key " + a0.key +
                    " but the IPC call used a bytes payload");
    } else {
      // With no arguments to decode, the payload is not looked at and bytes reach the body.
      // persist_imported_audio_chunk depends on this.
      EXPECT_FALSE(fx.call(e.name, shell::Bytes{1, 2, 3}).is_error());
    }
  }
}

TEST(Dispatcher, UnknownAndMiscasedNamesAreNotCommands) {
  Fixture fx;
  // Names are matched exactly, so a change of case or a trailing blank makes an unknown name. The
  // name is repeated unchanged, which for the empty one leaves two blanks in a row in the text.
  for (std::string name : {"Quit_app", "LIST_DRAFTS", "list_drafts ", "nope", ""}) {
    auto r = fx.call(name, Json::object());
    EXPECT_EQ(r.error, "Command " + name + " not found");
  }
  EXPECT_EQ(fx.body_runs, 0);
}

TEST(Dispatcher, CallersOutsideOurWindowsReachNoBody) {
  Fixture fx;
  // A row spoils one thing and keeps the rest valid: the first three the origin, the fourth the
  // top-level flag, the last two the window label. The second origin begins with the real one and
  // the third contains it, so a prefix or substring comparison would let them in.
  struct Case {
    std::string label, origin;
    bool top;
  } cases[] = {
      {"main", "https://evil.example", true},
      {"main", "app://localhost.evil.example", true},
      {"main", "http://app://localhost", true},
      {"main", "app://localhost", false},  // an iframe inside our page
      {"ghost", "app://localhost", true},  // no such window
      {"", "app://localhost", true},
  };
  for (const auto& c : cases) {
    auto f = fx.app.invoke(c.label, "list_drafts", Json::object(), {}, c.origin, c.top);
    fx.app.pump();
    auto r = f.get();
    EXPECT_TRUE(r.is_error()) << c.origin;
    EXPECT_EQ(r.error, "ipc_caller_refused");
  }
  // A body started by mistake on the pool could still be running, so the pool is drained before
  // the count is read.
  fx.app.pool().wait_idle();
  EXPECT_EQ(fx.body_runs, 0);
}

TEST(Dispatcher, UnboundCommandSaysItIsNotAvailable) {
  shell::HeadlessApp app;
  app.create_window(shell::window_options("main")).value();
  Dispatcher d;
  shell::Handlers h;
  h.invoke = [&](shell::App& a, shell::InvokeRequest r, shell::Responder resp) {
    return d.invoke(a, std::move(r), std::move(resp));
  };
  app.set_handlers(h);
  // The command is in the table but has no body bound, which gives a different answer from an
  // unknown name.
  EXPECT_EQ(app.invoke_wait("main", "list_drafts").error, kCommandNotAvailable);
  // Arguments are still checked first.
  EXPECT_EQ(app.invoke_wait("main", "get_draft_notes").error,
            "invalid args `id` for command `get_draft_notes`: command get_draft_notes missing "
            "required key id");
}

TEST(Dispatcher, AbnormalBodyEndAnswersTheCommandsCodeOrTheRuntimeText) {
  shell::HeadlessApp app;
  app.create_window(shell::window_options("main")).value();
  Dispatcher d;
  auto thrower = [](shell::CommandCall&) -> Result<shell::Reply> {
    throw std::runtime_error("boom");
  };
  // The same exception is answered in two ways: upload_recording has its own failure code, while
  // list_drafts falls back to a general text that carries the exception's message.
  d.bind("upload_recording", thrower);
  d.bind("list_drafts", thrower);
  shell::Handlers h;
  h.invoke = [&](shell::App& a, shell::InvokeRequest r, shell::Responder resp) {
    return d.invoke(a, std::move(r), std::move(resp));
  };
  app.set_handlers(h);
  // All six arguments are required and must be valid, since an argument error would be answered
  // before the throwing body is reached.
  Json upload = {{"path", "p"},   {"endpoint", "e"}, {"token", "t"},
                 {"bucket", "b"}, {"object", "o"},   {"contentType", "c"}};
  EXPECT_EQ(app.invoke_wait("main", "upload_recording", upload).error, "upload_task_failed");
  EXPECT_EQ(app.invoke_wait("main", "list_drafts").error, "task panicked: boom");
}

TEST(Dispatcher, RawBodiesAndRawAnswersPassThrough) {
  shell::HeadlessApp app;
  app.create_window(shell::window_options("main")).value();
  Dispatcher d;
  // Answers the received bytes with the header's value appended, so a single reply proves that
  // both the body and the header arrived.
  d.bind("persist_imported_audio_chunk", [](shell::CommandCall& c) -> Result<shell::Reply> {
    if (!c.request.is_raw()) return error("expected_raw_body");
    auto handle = c.request.header("x-handle");
    if (!handle) return error("missing_import_handle");
    shell::Bytes b = *c.request.bytes();
    b.insert(b.end(), handle->begin(), handle->end());
    return shell::Reply(b);
  });
  shell::Handlers h;
  h.invoke = [&](shell::App& a, shell::InvokeRequest r, shell::Responder resp) {
    return d.invoke(a, std::move(r), std::move(resp));
  };
  app.set_handlers(h);
  shell::Bytes body(1 << 20);
  // The cast keeps the low eight bits, so index 9 gives 279 - 256 = 23. As 31 is odd, a run of 256
  // bytes holds each byte value once, zero included.
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 31);
  auto r = app.invoke_wait("main", "persist_imported_audio_chunk", body, {{"x-handle", "h1"}});
  ASSERT_EQ(r.kind, shell::InvokeAnswer::Kind::Raw);
  // The two extra bytes are the handle "h1". The size is asserted first because the comparison
  // below reads as many bytes from the answer as were sent.
  ASSERT_EQ(r.raw.size(), body.size() + 2);
  EXPECT_TRUE(std::equal(body.begin(), body.end(), r.raw.begin()));
  EXPECT_EQ(app.invoke_wait("main", "persist_imported_audio_chunk", Json::object()).error,
            "expected_raw_body");
}
