/*
 * Checks the performance flags from file to memory to window: loading at start, the get and set
 * commands, the stored text and the event that announces a change. The flags are global to the
 * process, so the fixture resets them before each test. Commands go through a real dispatcher on a
 * headless app. A set replaces all flags at once, and if that changes something it writes the file
 * and sends one event with the same content.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "desktop/dispatcher.hpp"
#include "perf_telemetry/commands.hpp"
#include "perf_telemetry/perf_flags.hpp"
#include "shell/headless/headless_app.hpp"

namespace vantor::perf_telemetry {
namespace {

namespace fs = std::filesystem;

// The full text with nothing on: all eight names in alphabetical order and no spaces. File,
// command answer and event use the same form, so one string serves for all three.
const std::string kAllOff =
    "{\"vantor-perf-async-start\":false,\"vantor-perf-idle-surfaces\":false,"
    "\"vantor-perf-light-widget\":false,\"vantor-perf-lowmem\":false,"
    "\"vantor-perf-postpass\":false,\"vantor-perf-postpass-fused\":false,"
    "\"vantor-perf-telemetry\":false,\"vantor-perf-upload-call\":false}";

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Names come in the map's order, which is alphabetical, so expected lists have to be written that
// way too.
std::vector<std::string> flags_on() {
  std::vector<std::string> on;
  for (const auto& [name, v] : perf_flags_map())
    if (v) on.push_back(name);
  return on;
}

class PerfFlagsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Flags left on by an earlier test in the same process would otherwise leak into this one.
    apply_perf_flags(std::nullopt);
    // Process id and test name keep parallel runs apart, and the removal clears what a crashed run
    // with the same id may have left.
    root = fs::temp_directory_path() /
           ("vantor-perf-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    app = std::make_unique<shell::HeadlessApp>(std::vector<std::string>{"vantor"},
                                               AppPaths::at(root / "com.vantor.desktop"));
    // Commands are invoked as coming from `main`, and events are read from what was delivered to
    // it, so the window has to exist.
    EXPECT_TRUE(app->create_window(shell::window_options("main")).ok());
    d.bind("set_perf_flags", set_perf_flags_command);
    d.bind("get_perf_flags", get_perf_flags_command);
    // Sends each request to the dispatcher, which answers through the responder.
    shell::Handlers h;
    h.invoke = [this](shell::App& a, shell::InvokeRequest r, shell::Responder resp) {
      return d.invoke(a, std::move(r), std::move(resp));
    };
    // Installed before `build`, so the handlers are in place when the app starts.
    app->set_handlers(std::move(h));
    EXPECT_TRUE(app->build({}).ok());
  }
  void TearDown() override {
    // The handler refers to this fixture and its dispatcher. `d` is declared after `app` and so
    // would be destroyed first, which is why the app is ended here.
    app.reset();
    fs::remove_all(root);
  }
  fs::path file() const { return root / "com.vantor.desktop" / "perf-flags.json"; }
  void write_file(const std::string& text) {
    fs::create_directories(file().parent_path());
    std::ofstream(file(), std::ios::binary) << text;
  }
  // Wraps the flags in the argument object that the command expects. By the time the answer is
  // back, the tests read the file without waiting.
  shell::InvokeAnswer set(const shell::Json& flags) {
    return app->invoke_wait("main", "set_perf_flags", shell::Json{{"flags", flags}});
  }
  // Keeps the order of delivery and leaves the record as it is. Tests that count events call
  // `clear_delivered` first.
  std::vector<shell::Json> events() const {
    std::vector<shell::Json> out;
    for (const auto& e : app->delivered("main"))
      if (e.event == "vantor-perf-flags") out.push_back(e.payload);
    return out;
  }

  fs::path root;
  std::unique_ptr<shell::HeadlessApp> app;
  desktop::Dispatcher d;
};

// Each load starts from everything off. A member that is unknown or not a boolean is skipped while
// the valid ones beside it still count, but text that is not a JSON object turns on nothing.
TEST_F(PerfFlagsTest, StartupLoadTable) {
  struct Case {
    std::optional<std::string> file;
    std::vector<std::string> on;
  };
  const Case cases[] = {
      {std::nullopt, {}},
      {"{\"vantor-perf-lowmem\":true,\"x\":true,\"vantor-perf-postpass\":\"yes\"}",
       {"vantor-perf-lowmem"}},
      {"[true]", {}},
      {"{\"vantor-perf-telemetry\":tru", {}},
      {"", {}},
      {"{\"vantor-perf-telemetry\":true,\"vantor-perf-async-start\":true,"
       "\"vantor-perf-upload-call\":false}",
       {"vantor-perf-async-start", "vantor-perf-telemetry"}},
  };
  for (const auto& c : cases) {
    // Something on before the load, so the load must turn it off.
    apply_perf_flags(FlagsMap{{"vantor-perf-idle-surfaces", true}});
    // Makes sure the case without a file has none left from the case before. Removing a file that
    // does not exist is no error.
    fs::remove(file());
    if (c.file) write_file(*c.file);
    load_perf_flags(app->paths());
    EXPECT_EQ(flags_on(), c.on) << c.file.value_or("<no file>");
    if (c.file) {
      EXPECT_EQ(slurp(file()), *c.file);  // never rewritten on load
    }
  }
}

// Names that are off are listed too, so the page gets the complete set without knowing the names
// beforehand.
TEST_F(PerfFlagsTest, GetAnswersAllEightNames) {
  auto a = app->invoke_wait("main", "get_perf_flags");
  EXPECT_EQ(a.json.dump(), kAllOff);
  EXPECT_EQ(serialize_perf_flags(perf_flags_map()), kAllOff);
}

TEST_F(PerfFlagsTest, SetReplacesTheWholeSetWritesAndAnnounces) {
  // `lowmem` is switched on through the file and is absent from the set below, so it must end up
  // off.
  write_file("{\"vantor-perf-lowmem\":true}");
  load_perf_flags(app->paths());
  ASSERT_TRUE(perf_flag(PerfFlag::Lowmem));

  auto a = set({{"vantor-perf-telemetry", true}});
  ASSERT_FALSE(a.is_error()) << a.error;
  EXPECT_TRUE(a.json.is_null());
  EXPECT_EQ(flags_on(), std::vector<std::string>{"vantor-perf-telemetry"});
  const std::string expected =
      "{\"vantor-perf-async-start\":false,\"vantor-perf-idle-surfaces\":false,"
      "\"vantor-perf-light-widget\":false,\"vantor-perf-lowmem\":false,"
      "\"vantor-perf-postpass\":false,\"vantor-perf-postpass-fused\":false,"
      "\"vantor-perf-telemetry\":true,\"vantor-perf-upload-call\":false}";
  EXPECT_EQ(slurp(file()), expected);
  auto ev = events();
  // Exactly one event for the whole change, not one per flag, although two flags change here.
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].dump(), expected);
  EXPECT_FALSE(fs::exists(file().string() + ".tmp"));
}

// Whether something changed is judged by the known flags after the set, so the extra name `other`
// makes no difference.
TEST_F(PerfFlagsTest, SameValuesAgainWriteNothingAndSendNothing) {
  ASSERT_FALSE(set({{"vantor-perf-postpass", true}}).is_error());
  // With the file gone, even a rewrite with identical content would be noticed.
  fs::remove(file());
  app->clear_delivered();
  ASSERT_FALSE(set({{"vantor-perf-postpass", true}, {"other", false}}).is_error());
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_TRUE(events().empty());
}

// An unknown name is not an error. It is dropped, which leaves an empty set, and that turns off
// whatever was on.
TEST_F(PerfFlagsTest, UnknownOrEmptyTurnsEverythingOff) {
  for (const auto& flags : {shell::Json{{"unknown", true}}, shell::Json::object()}) {
    // Turns two flags on in each round, since going from all off to all off would be no change and
    // would neither write nor announce.
    ASSERT_FALSE(set({{"vantor-perf-postpass", true}, {"vantor-perf-lowmem", true}}).is_error());
    // Drops the event of the set just made, so the count below belongs to the one under test.
    app->clear_delivered();
    ASSERT_FALSE(set(flags).is_error());
    EXPECT_TRUE(flags_on().empty()) << flags.dump();
    EXPECT_EQ(slurp(file()), kAllOff);
    EXPECT_EQ(events().size(), 1u);
  }
}

// The number 1 is not taken for true, and leaving out `flags` altogether is an error as well,
// unlike an empty object. Arguments are checked before anything is applied, so memory, file and
// events all stay as they were.
TEST_F(PerfFlagsTest, NonBooleanValueIsRejectedAndChangesNothing) {
  ASSERT_FALSE(set({{"vantor-perf-postpass", true}}).is_error());
  const auto before = slurp(file());
  app->clear_delivered();
  auto a = set({{"vantor-perf-lowmem", 1}});
  ASSERT_TRUE(a.is_error());
  EXPECT_NE(a.error.find("invalid args `flags`"), std::string::npos) << a.error;
  auto missing = app->invoke_wait("main", "set_perf_flags", shell::Json::object());
  EXPECT_TRUE(missing.is_error());
  EXPECT_EQ(flags_on(), std::vector<std::string>{"vantor-perf-postpass"});
  EXPECT_EQ(slurp(file()), before);
  EXPECT_TRUE(events().empty());
}

// The second set names just one flag, so the file must show that one on and the first one off
// again. A late first write, or a merge of the two, would leave `upload-call` on.
TEST_F(PerfFlagsTest, TwoQuickSetsLeaveTheNewerFile) {
  ASSERT_FALSE(set({{"vantor-perf-upload-call", true}}).is_error());
  ASSERT_FALSE(set({{"vantor-perf-light-widget", true}}).is_error());
  // Read back with the loader's own parser, which gives nothing for broken text, so a half-written
  // file would fail here too.
  auto stored = read_perf_flags(slurp(file()));
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->at("vantor-perf-light-widget"));
  EXPECT_FALSE(stored->at("vantor-perf-upload-call"));
}

}  // namespace
}  // namespace vantor::perf_telemetry
