// Meeting detection against a real sound server: a private PulseAudio started for these tests.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fixture.hpp"
#include "meeting_detect/linux_consent_store.hpp"
#include "meeting_detect/pulse_streams.hpp"

extern char** environ;

namespace {

// Starts `args[0]`, which must be a full path as no PATH search is done, with this process's
// environment plus `extra_env`. Output goes to `out_file` and errors to the same name with ".err"
// added. Returns -1 if the start fails. The caller has to `stop` the process, which also reaps it.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extra_env,
            const std::string& out_file) {
  std::vector<std::string> env_store;
  for (char** e = environ; *e; ++e) env_store.emplace_back(*e);
  for (const auto& e : extra_env) env_store.push_back(e);
  // Pointers into the strings are taken only once the string vectors are complete, because growing
  // a vector moves its strings and would leave the pointers dangling.
  std::vector<char*> envp, argv;
  for (auto& e : env_store) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args_copy = args;
  for (auto& a : args_copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&fa, 2, (out_file + ".err").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  return rc == 0 ? pid : -1;
}

void stop(pid_t pid) {
  // `kill` gives special meaning to such values: 0 signals the whole process group and -1 every
  // process it may reach. A failed `spawn` returns -1 and must end here.
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

// How long a server, a recording client or its stream may take to show up: a loaded machine
// (the whole suite in parallel) makes that many times slower than alone.
constexpr std::chrono::seconds kServerPatience{120};
constexpr std::chrono::seconds kPatience{60};

// Polls every 50 ms in real time. The limit is not exact, as a call of `f` already under way is
// left to finish.
template <class F>
bool within(std::chrono::milliseconds limit, F&& f) {
  auto clock = vantor::real_clock();
  auto deadline = clock->now() + limit;
  while (clock->now() < deadline) {
    if (f()) return true;
    clock->sleep_for(std::chrono::milliseconds(50));
  }
  // One last try, so a condition that came true during the final sleep still counts.
  return f();
}

// One server serves the whole suite, since starting it is slow. It offers a silent output, whose
// monitor can be recorded, and a silent microphone, so no sound hardware is needed. Each test
// starts its own recording clients and has to stop them, or their streams would show up in the
// next test.
class PulseServer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir();
    auto runtime = dir_->path / "runtime";
    fs::create_directories(runtime);
    socket_ = (dir_->path / "native").string();
    std::vector<std::string> env = {"HOME=" + dir_->path.string(),
                                    "XDG_RUNTIME_DIR=" + runtime.string(),
                                    "XDG_CONFIG_HOME=" + (dir_->path / "config").string()};
    // `-n` skips the default start script, so just the modules listed here exist, and the idle
    // time of -1 keeps the server up while no client is connected.
    server_ = spawn(
        {"/usr/bin/pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
         "--disable-shm=yes", "--realtime=no", "--high-priority=no", "--log-target=stderr", "-L",
         "module-native-protocol-unix socket=" + socket_ + " auth-anonymous=1", "-L",
         "module-null-sink sink_name=vantor_out", "-L",
         "module-null-source source_name=vantor_mic"},
        env, (dir_->path / "server.log").string());
    ::setenv("PULSE_SERVER", ("unix:" + socket_).c_str(), 1);
    ::setenv("PULSE_RUNTIME_PATH", runtime.c_str(), 1);
    // Our client must not read the user's own client.conf or cookie.
    ::setenv("PULSE_CLIENTCONFIG", (dir_->path / "client.conf").c_str(), 1);
    // A running process is not enough: the server counts as ready once it answers a stream listing
    // through the same client code the tests use.
    ready_ =
        server_ > 0 && within(kServerPatience, [] {
          return md::list_recording_streams(*vantor::real_clock(), std::chrono::milliseconds(500))
              .ok();
        });
  }
  static void TearDownTestSuite() {
    // The server goes first, since its socket and logs live in the folder.
    stop(server_);
    delete dir_;
  }
  void SetUp() override {
    // A fatal failure in `SetUp` keeps the test body from running, so a missing server is reported
    // once per test along with its log.
    ASSERT_TRUE(ready_) << "private PulseAudio did not come up: "
                        << read_file(dir_->path / "server.log.err");
  }

  // A recording client whose executable is called `name`, reading from `device`.
  pid_t record_as(const std::string& name, const std::string& device) {
    auto exe = dir_->path / name;
    // Detection goes by the name of the executable, so the recorder is copied under the wanted
    // name. The folder lasts for the whole suite, so a second use finds the copy.
    if (!fs::exists(exe)) fs::copy_file("/usr/bin/parecord", exe);
    return spawn({exe.string(), "--record", "--device=" + device, "--raw"}, {},
                 (dir_->path / (name + ".out")).string());
  }

  // Static because googletest makes a new fixture object for each test.
  static inline TempDir* dir_ = nullptr;
  static inline std::string socket_;
  static inline pid_t server_ = -1;
  static inline bool ready_ = false;
};

bool has_stream(const std::string& binary, bool from_monitor) {
  // A failed listing counts as not there yet, so `within` simply tries again.
  auto streams = md::list_recording_streams(*vantor::real_clock(), std::chrono::seconds(2));
  if (!streams) return false;
  for (const auto& s : *streams)
    if (s.binary == binary && s.from_monitor == from_monitor) return true;
  return false;
}

}  // namespace

TEST_F(PulseServer, MeetingAppRecordingMakesACallActiveUntilItEnds) {
  vantor::shell::HeadlessApp app({"vantor"}, vantor::AppPaths::at(dir_->path / "data"));
  EXPECT_FALSE(md::is_call_active(app));
  EXPECT_EQ(md::meeting_scanner(app).last_summary(), "mic=[] camera=unread call=none");

  pid_t zoom = record_as("zoom", "vantor_mic");
  ASSERT_GT(zoom, 0);
  // Each call scans anew, and `last_summary` then describes the latest scan.
  EXPECT_TRUE(within(kPatience, [&] { return md::is_call_active(app); }));
  EXPECT_EQ(md::meeting_scanner(app).last_summary(), "mic=[zoom] camera=unread call=zoom");

  // Its own stream never counts for the process that owns it.
  md::LinuxConsentStore as_if_ours(vantor::real_clock(), zoom);
  // `zoom` is still recording at this point. The list is empty only because the store was told
  // that the process is its own.
  EXPECT_EQ(md::in_use_consent_apps(as_if_ours, md::kMicrophone), std::vector<std::string>{});

  stop(zoom);
  // The process is gone, but the server may need a moment to drop its stream.
  EXPECT_TRUE(within(kPatience, [&] { return !md::is_call_active(app); }));
  EXPECT_EQ(md::meeting_scanner(app).last_summary(), "mic=[] camera=unread call=none");
}

TEST_F(PulseServer, RecordingTheOutputMonitorIsNoMicrophoneUse) {
  vantor::shell::HeadlessApp app({"vantor"}, vantor::AppPaths::at(dir_->path / "data"));
  pid_t zoom = record_as("zoom", "vantor_out.monitor");
  ASSERT_GT(zoom, 0);
  // Waits until the server lists the stream. Otherwise the check below could pass merely because
  // recording had not begun.
  ASSERT_TRUE(within(kPatience, [] { return has_stream("zoom", true); }));
  EXPECT_FALSE(md::is_call_active(app));
  // An unknown application on the microphone is listed but is no call.
  pid_t other = record_as("recorder", "vantor_mic");
  ASSERT_TRUE(within(kPatience, [] { return has_stream("recorder", false); }));
  EXPECT_FALSE(md::is_call_active(app));
  // `zoom` is still recording the monitor here, yet the list names just `recorder`.
  EXPECT_EQ(md::meeting_scanner(app).last_summary(), "mic=[recorder] camera=unread call=none");
  stop(other);
  stop(zoom);
}

// Points the client at a socket that does not exist. The listing has to fail, and a failed listing
// means no call rather than an error for the caller. It needs no server, so it does not use the
// fixture.
TEST(PulseClient, NoServerIsAnErrorNotAHang) {
  TempDir dir;
  ::setenv("PULSE_SERVER", ("unix:" + (dir.path / "none").string()).c_str(), 1);
  auto r = md::list_recording_streams(*vantor::real_clock(), std::chrono::seconds(2));
  EXPECT_FALSE(r.ok());
  vantor::shell::HeadlessApp app({"vantor"}, vantor::AppPaths::at(dir.path));
  EXPECT_FALSE(md::is_call_active(app));
  ::unsetenv("PULSE_SERVER");
}
