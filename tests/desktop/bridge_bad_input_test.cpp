// Hostile input through the IPC bridge to the program's real command bodies: every command of the
// table gets bodies that are not JSON, arguments of every wrong JSON kind, oversized bodies and
// values, and deep nesting. Each call is refused with a clear text, and nothing the program keeps
// (its files, what its getters answer, what reached the pages) changes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "desktop/command_table.hpp"
#include "tests/support/program.hpp"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using shell::ArgType;
using shell::Bytes;
using shell::Json;

constexpr size_t kOversized = 8u << 20;  // beyond one upload or import chunk (6 MiB)

// A minimal value each argument type accepts.
Json good_value(const shell::ArgSpec& spec) {
  switch (spec.type) {
    case ArgType::String:
      return "x";
    case ArgType::Bool:
      return false;
    case ArgType::F64:
      return 1.0;
    case ArgType::U64:
      return 1;
    case ArgType::StringArray:
      return Json::array({"a"});
    case ArgType::BoolMap:
      return Json::object();
    case ArgType::StringStruct: {
      Json o = Json::object();
      for (const auto& f : spec.fields) o[f] = "";
      return o;
    }
    case ArgType::Object:
      return Json::object();
  }
  return nullptr;
}

// Every JSON kind; those a type accepts are left out per argument.
std::vector<std::pair<std::string, Json>> every_kind() {
  return {
      {"null", nullptr},
      {"bool", true},
      {"negative", -1},
      {"float", 2.5},
      {"unsigned", 7},
      {"string", "7"},
      {"int array", Json::array({1, 2})},
      {"empty object", Json::object()},
      {"object of ints", Json{{"a", 1}}},
  };
}

bool accepted(const shell::ArgSpec& spec, const Json& v) {
  return shell::decode_args("probe", {spec}, Json{{spec.key, v}}).ok();
}

Json args_with(const desktop::CommandSpec& c, const std::string& key, Json value) {
  Json o = Json::object();
  for (const auto& a : c.args) o[a.key] = a.key == key ? value : good_value(a);
  return o;
}

Bytes text_body(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// What the program keeps, as seen from outside its bodies.
struct Snapshot {
  std::map<std::string, std::string> files;
  std::map<std::string, std::string> answers;
  size_t delivered = 0;
  bool operator==(const Snapshot&) const = default;
};

// What differs, for the failure message.
std::string difference(const Snapshot& a, const Snapshot& b) {
  std::string out;
  for (const auto& [k, v] : a.files)
    if (!b.files.count(k) || b.files.at(k) != v) out += " file " + k;
  for (const auto& [k, v] : b.files)
    if (!a.files.count(k)) out += " new file " + k;
  for (const auto& [k, v] : a.answers)
    if (b.answers.at(k) != v)
      out += " " + k + ": " + v.substr(0, 200) + " -> " + b.answers.at(k).substr(0, 200);
  if (a.delivered != b.delivered)
    out += " events " + std::to_string(a.delivered) + " -> " + std::to_string(b.delivered);
  return out;
}

// Commands that read state and change nothing.
const char* const kGetters[] = {
    "get_theme",
    "get_perf_flags",
    "get_recording_client",
    "recording_clock",
    "after_stop_get",
    "get_meeting_detection_enabled",
    "list_drafts",
    "get_muted_meeting_sources",
    "get_recording_end_ask",
    "get_detected_meeting",
    "tray_panel_snapshot",
    "widget_generation",
};

class Bridge {
 public:
  testing::HeadlessProgram program;

  // The getters' first answers make the folders and lock files they read through.
  Bridge() { (void)snapshot(); }

  Snapshot snapshot() {
    Snapshot s;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(program.dir.path, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_regular_file())
        s.files[it->path().string()] = testing::read_file(it->path());
      else
        s.files[it->path().string()] = "<dir>";
    }
    for (const char* getter : kGetters) {
      auto a = program.call(getter);
      s.answers[getter] = a.is_error() ? "error " + a.error : a.json.dump();
    }
    s.delivered = program.app->delivered().size();
    return s;
  }

  shell::InvokeAnswer call(const std::string& name, std::variant<Json, Bytes> payload,
                           std::map<std::string, std::string> headers = {}) {
    auto a = program.app->invoke_wait("main", name, std::move(payload), std::move(headers));
    program.drain();
    return a;
  }
  shell::InvokeAnswer call_text(const std::string& name, const std::string& text) {
    return call(name, text_body(text), {{"content-type", "application/json"}});
  }
};

// "invalid args `key` for command `name`: " followed by the reader's reason.
void expect_refused(const shell::InvokeAnswer& a, const std::string& command,
                    const std::string& key) {
  ASSERT_TRUE(a.is_error()) << command << " " << key << " ran";
  const std::string prefix = "invalid args `" + key + "` for command `" + command + "`: ";
  EXPECT_EQ(a.error.rfind(prefix, 0), 0u) << a.error.substr(0, 200);
  EXPECT_GT(a.error.size(), prefix.size());
}

TEST(BridgeBadInput, BodiesThatAreNotJsonReachNoCommand) {
  Bridge b;
  const auto before = b.snapshot();
  const std::string cases[] = {
      "{",
      "{\"id\": ",
      "[1, 2,]",
      "{\"id\": \"a\"} trailing",
      "{'id': 'a'}",
      "{\"id\": NaN}",
      "\xff\xfe{}",
      "{\"id\": \"\xc3\x28\"}",
      std::string(20000, '['),
      std::string(1u << 20, '{'),
  };
  for (const auto& command : desktop::command_table()) {
    for (const auto& text : cases) {
      auto a = b.call_text(command.name, text);
      EXPECT_EQ(a.error, "invalid JSON body") << command.name << " " << text.substr(0, 20);
    }
  }
  {
    const auto after = b.snapshot();
    EXPECT_TRUE(after == before) << difference(before, after);
  }
}

TEST(BridgeBadInput, EveryArgumentOfEveryWrongKindIsRefusedBeforeTheBody) {
  Bridge b;
  const auto before = b.snapshot();
  int refused = 0;
  for (const auto& command : desktop::command_table()) {
    for (const auto& spec : command.args) {
      for (const auto& [kind, value] : every_kind()) {
        if (accepted(spec, value)) continue;
        SCOPED_TRACE(command.name + " " + spec.key + " " + kind);
        expect_refused(b.call(command.name, args_with(command, spec.key, value)), command.name,
                       spec.key);
        // The same through the text body the web view sends.
        expect_refused(b.call_text(command.name, args_with(command, spec.key, value).dump()),
                       command.name, spec.key);
        ++refused;
      }
    }
    const auto after = b.snapshot();
    ASSERT_TRUE(after == before) << "state changed by " << command.name
                                 << difference(before, after);
  }
  EXPECT_GT(refused, 300);
}

TEST(BridgeBadInput, OversizedBodiesAndValuesAreRefusedWhole) {
  Bridge b;
  const auto before = b.snapshot();
  // Values of 1 MiB keep the table quick; whole bodies go beyond the chunk size.
  const std::string big_value(1u << 20, 'v');
  Json deep = Json::array();
  for (int i = 0; i < 5000; ++i) deep = Json::array({std::move(deep)});
  Json long_list = Json::array();
  for (int i = 0; i < 200000; ++i) long_list.push_back(i);

  for (const auto& command : desktop::command_table()) {
    if (command.args.empty()) continue;
    const auto& first = command.args.front();
    SCOPED_TRACE(command.name);
    // Raw bytes where JSON arguments belong.
    auto raw = b.call(command.name, Bytes(kOversized, 0xAB));
    EXPECT_EQ(raw.error,
              shell::invalid_args(command.name, first.key,
                                  "command " + command.name + " expected a value for key " +
                                      first.key + " but the IPC call used a bytes payload"));
    // A wrong-kind argument next to a huge unknown key, sent as text.
    for (const auto& spec : command.args) {
      Json wrong = spec.type == ArgType::String ? Json(long_list) : Json(big_value);
      if (accepted(spec, wrong)) continue;
      Json args = args_with(command, spec.key, wrong);
      args["padding"] = big_value;
      expect_refused(b.call_text(command.name, args.dump()), command.name, spec.key);
      if (!accepted(spec, deep))
        expect_refused(b.call(command.name, args_with(command, spec.key, deep)), command.name,
                       spec.key);
    }
  }
  {
    const auto after = b.snapshot();
    EXPECT_TRUE(after == before) << difference(before, after);
  }
}

TEST(BridgeBadInput, ImportChunksWithoutAStartedImportWriteNothing) {
  Bridge b;
  const auto before = b.snapshot();
  const std::string command = "persist_imported_audio_chunk";
  const Bytes chunk(kOversized, 0x5A);
  struct Case {
    std::variant<Json, Bytes> payload;
    std::map<std::string, std::string> headers;
    std::string error;
  } cases[] = {
      {Json::object(), {{"x-handle", "1.wav"}}, "expected_raw_body"},
      {Json{{"bytes", "AAAA"}}, {}, "expected_raw_body"},
      {chunk, {}, "missing_import_handle"},
      {chunk, {{"x-handle", "1.wav\n"}}, "missing_import_handle"},
      {chunk, {{"x-handle", ""}}, "bad_import_handle"},
      {chunk, {{"x-handle", "../../drafts.json"}}, "bad_import_handle"},
      {chunk, {{"x-handle", "12.exe"}}, "bad_import_handle"},
      // Well formed, but never begun: nothing to append to, and no file is made for it.
      {chunk, {{"x-handle", std::string(4096, '1') + ".wav"}}, "imported_write_failed"},
      {chunk, {{"x-handle", "1700000000000.wav"}}, "imported_write_failed"},
  };
  for (const auto& c : cases) {
    auto a = b.call(command, c.payload, c.headers);
    EXPECT_EQ(a.error, c.error) << (c.headers.empty() ? "" : c.headers.begin()->second);
  }
  {
    const auto after = b.snapshot();
    EXPECT_TRUE(after == before) << difference(before, after);
  }
}

}  // namespace
}  // namespace vantor
