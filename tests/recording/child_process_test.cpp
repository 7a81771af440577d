/*
 * Runs a scripted helper through the spawner and checks its whole life: output lines arrive in
 * order before the exit code, input reaches it, and a missing executable comes back as an error.
 * Two tests pin down whose death ends the helper: it outlives the thread that spawned it but not
 * the process.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fixture.hpp"
#include "platform/child_process.hpp"

using namespace vantor;
using namespace vantor::testing;

namespace {
// Signal 0 delivers nothing and only tests that the pid exists, so this also holds for a zombie.
bool alive(pid_t pid) { return ::kill(pid, 0) == 0; }

// Our own children become zombies until reaped; a zombie is dead for this purpose.
bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string all;
  std::getline(stat, all);
  // The state letter is two characters after the parenthesis that closes the command name. The
  // name may itself contain one, so the search runs from the end: in "7 (a) b) S" the last one
  // leads to S.
  auto close = all.rfind(')');
  return !all.empty() && close != std::string::npos && all.size() > close + 2 &&
         all[close + 2] != 'Z';
}
}  // namespace

TEST(ChildProcess, LinesInOrderThenTermination) {
  TempDir d;
  std::ofstream(d.path / "s") << "out one\nout two\nwait stop\nexit 3\n";
  setenv("FAKE_SCRIPT", (d.path / "s").c_str(), 1);
  setenv("FAKE_LOG", (d.path / "log").c_str(), 1);
  platform::Spawner spawner;
  auto s = spawner.spawn(FAKE_CAPTURE, {"--out", "x.wav"});
  ASSERT_TRUE(s.ok()) << s.code();
  // Sent before any event is read; it waits in the pipe until the script reaches its wait step.
  ASSERT_TRUE(s->child->write_stdin("stop\n").ok());
  std::vector<std::string> lines;
  std::optional<int> code;
  while (auto e = s->events->next()) {
    if (e->kind == platform::ChildEvent::Kind::Stdout) lines.push_back(e->line);
    if (e->kind == platform::ChildEvent::Kind::Terminated) code = e->code;
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(code, 3);
  // The pipe is closed now: writing is an error, not a crash.
  signal(SIGPIPE, SIG_IGN);
  EXPECT_FALSE(s->child->write_stdin("stop\n").ok());
}

TEST(ChildProcess, SurvivesTheThreadThatAskedForIt) {
  TempDir d;
  std::ofstream(d.path / "s") << "wait stop\nexit 0\n";
  setenv("FAKE_SCRIPT", (d.path / "s").c_str(), 1);
  platform::Spawner spawner;
  std::optional<platform::Spawned> spawned;
  std::thread([&] { spawned = spawner.spawn(FAKE_CAPTURE, {}).value(); }).join();
  // Linux ties a parent-death signal to the spawning thread, not the whole process, so a helper
  // bound to the ended thread would be gone after this pause.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(running(spawned->child->pid()));
  (void)spawned->child->write_stdin("stop\n");
  // Reads until the event stream ends, so the helper has finished before the test's folder is
  // removed.
  while (spawned->events->next()) {
  }
}

TEST(ChildProcess, DiesWithTheProgram) {
  TempDir d;
  std::ofstream(d.path / "s") << "wait stop\nexit 0\n";
  auto pidfile = d.path / "pid";
  // The forked copy plays the program, so it can be killed without ending the test; it reports the
  // helper's pid through a file.
  pid_t program = fork();
  if (program == 0) {
    setenv("FAKE_SCRIPT", (d.path / "s").c_str(), 1);
    platform::Spawner spawner;
    auto s = spawner.spawn(FAKE_CAPTURE, {});
    std::ofstream(pidfile) << (s ? s->child->pid() : -1);
    pause();
    _exit(0);
  }
  for (int i = 0; i < 500 && read_file(pidfile).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  pid_t helper = std::stoi(read_file(pidfile));
  // Also stops a failed spawn's -1 from reaching kill, where it would address every process the
  // test may signal.
  ASSERT_GT(helper, 0);
  ASSERT_TRUE(alive(helper));
  // SIGKILL lets no destructor or handler run, so the helper's end can't depend on cleanup in the
  // program.
  kill(program, SIGKILL);
  waitpid(program, nullptr, 0);
  // Waits up to 5 seconds (500 times 10 ms). A zombie counts as ended, because the orphan's new
  // parent may be slow to reap it.
  for (int i = 0; i < 500 && running(helper); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(running(helper));
}

TEST(ChildProcess, MissingProgramIsAnError) {
  platform::Spawner spawner;
  auto s = spawner.spawn("/nonexistent/vantor-capture", {});
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.code(), "No such file or directory (os error 2)");
}
