/*
 * Tests the hand-over from a second launch to the running instance, first as a message codec and a
 * folder check inside this process, then with real processes. The process tests fork a probe or
 * the program itself, capture its output in a file, and wait until a text or the socket appears
 * before they start the second process. That wait matters: started too early, the second process
 * could become the primary. Results are read from exit codes and from files, and the child
 * processes are reaped before their temporary folder is removed.
 */
#include "platform/single_instance.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;
using namespace vantor::platform;

namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    char tmpl[] = "/tmp/vantor-si-XXXXXX";
    path = mkdtemp(tmpl);
    chmod(path.c_str(), 0700);
  }
  ~TempDir() { vantor::testing::remove_tree(path); }
};

// Starts a process with stdout captured to a file (in `cwd` when given); answers its pid.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const fs::path& out, const fs::path& cwd = {}) {
  // Past this point the child leaves through execv or _exit, so it does not return into the test
  // runner or run its exit handlers. Codes 126 and 127 keep a failed start apart from the codes 0,
  // 3, 4 and 64 that the probe returns.
  pid_t pid = fork();
  if (pid == 0) {
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    // putenv keeps the pointer it is given instead of copying, so the string is duplicated and
    // left to the process.
    for (const auto& e : env) putenv(strdup(e.c_str()));
    FILE* f = std::fopen(out.c_str(), "w");
    // Descriptor 1 stays open across execv, which is how the new program's output ends up in the
    // file.
    dup2(fileno(f), 1);
    std::vector<char*> a;
    for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    // execv finds the end of the argument list by its null pointer.
    a.push_back(nullptr);
    execv(a[0], a.data());
    _exit(127);
  }
  return pid;
}

// Folds both endings into one number: an exit gives its own code, a signal gives 128 plus its
// number, so SIGTERM (15) gives 143.
int wait_exit(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Waits until the check holds, as long as the real program may need to start on a loaded machine
// (the whole suite in parallel); whether it did.
template <class F>
bool eventually(F check) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!check()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The outcome of the wait is dropped, so a timeout passes silently here and callers have to check
// the text themselves afterwards.
void wait_for_text(const fs::path& p, const std::string& text) {
  eventually([&] { return read_file(p).find(text) != std::string::npos; });
}

}  // namespace

TEST(SingleInstance, MessageCodecRefusesMalformedBodies) {
  InstanceMessage m{"/home/u", {"vantor", "vantor://auth/callback?code=1", "ünï"}};
  std::string wire = encode_instance_message(m);
  // Decoding takes the body alone, so the four bytes that encoding puts in front of it are cut
  // off.
  auto back = decode_instance_message(wire.substr(4));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back->cwd, m.cwd);
  EXPECT_EQ(back->args, m.args);
  // Bytes in another encoding (a Latin-1 folder name, a stray byte) still make a message.
  InstanceMessage latin{"/home/caf\xe9", {"vantor", "\xff", "--autostarted"}};
  auto lossy = decode_instance_message(encode_instance_message(latin).substr(4));
  ASSERT_TRUE(lossy.ok());
  // The lone byte E9 is not valid UTF-8 and comes back as EF BF BD, the encoding of the
  // replacement character U+FFFD. The bytes around it are kept.
  EXPECT_EQ(lossy->cwd, "/home/caf\xEF\xBF\xBD");
  EXPECT_EQ(lossy->args, (std::vector<std::string>{"vantor", "\xEF\xBF\xBD", "--autostarted"}));
  for (std::string bad : {"", "[]", "{\"cwd\":1,\"args\":[]}", "{\"cwd\":\"/\",\"args\":[1]}",
                          "{\"cwd\":\"/\"}", "not json"})
    EXPECT_FALSE(decode_instance_message(bad).ok()) << bad;
}

TEST(SingleInstance, TwoProcessesSecondHandsItsArgumentsOverAndExitsZero) {
  TempDir dir;
  std::vector<std::string> env = {"PROBE_DIR=" + dir.path.string()};
  auto out1 = dir.path / "primary.out";
  // The 2 makes the primary exit after two messages, which matches the two launches below. The
  // probe also sends its whole argument list, so the same 2 turns up in the expected lines.
  pid_t primary = spawn({PROBE_BIN, "2"}, env, out1);
  wait_for_text(out1, "primary");
  ASSERT_NE(read_file(out1).find("primary"), std::string::npos);

  auto out2 = dir.path / "second.out";
  EXPECT_EQ(wait_exit(spawn({PROBE_BIN, "2", "vantor://open/x", "--autostarted"}, env, out2)), 0);
  EXPECT_EQ(wait_exit(spawn({PROBE_BIN, "2", "plain"}, env, out2)), 0);
  // The primary is waited for before its output is read, because the refused count is printed
  // last.
  EXPECT_EQ(wait_exit(primary), 0);
  auto text = read_file(out1);
  EXPECT_NE(text.find("/probe|" PROBE_BIN "|2|vantor://open/x|--autostarted\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("/probe|" PROBE_BIN "|2|plain\n"), std::string::npos) << text;
  EXPECT_NE(text.find("refused=0"), std::string::npos);
}

TEST(SingleInstance, PeerOfAnotherUserIsRefused) {
  TempDir dir;
  // The primary accepts only uid 4242; we are someone else, so our message must not arrive.
  std::vector<std::string> env = {"PROBE_DIR=" + dir.path.string(), "PROBE_ALLOWED_UID=4242"};
  auto out1 = dir.path / "primary.out";
  pid_t primary = spawn({PROBE_BIN, "1"}, env, out1);
  wait_for_text(out1, "primary");
  auto out2 = dir.path / "second.out";
  EXPECT_EQ(wait_exit(spawn({PROBE_BIN, "1", "intruder"}, env, out2)), 3);
  // No message is ever accepted, so the primary would otherwise sit out its wait of twenty
  // seconds.
  kill(primary, SIGTERM);
  wait_exit(primary);
  EXPECT_EQ(read_file(out1).find("intruder"), std::string::npos);
}

TEST(SingleInstance, UnsafeRuntimeFolderIsRefused) {
  TempDir dir;
  setenv("XDG_RUNTIME_DIR", dir.path.c_str(), 1);
  fs::create_directories(dir.path / "com.vantor.test");
  // The mode is set in a separate step because the umask would strip bits from the mode given at
  // creation.
  chmod((dir.path / "com.vantor.test").c_str(), 0777);
  auto r = instance_dir("com.vantor.test");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.code(), "single_instance_dir_unsafe");
  auto ok = instance_dir("com.vantor.fresh");
  ASSERT_TRUE(ok.ok());
  struct stat st {};
  stat(ok->c_str(), &st);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// The real program: a second launch ends with 0 before any window or log of its own, and the
// running instance logs the hand-over once.
TEST(SingleInstance, RealProgramSecondLaunch) {
  TempDir dir;
  fs::create_directories(dir.path / "run");
  chmod((dir.path / "run").c_str(), 0700);
  std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + (dir.path / "run").string(),
                                  "XDG_DATA_HOME=" + (dir.path / "data").string(),
                                  "HOME=" + dir.path.string()};
  auto out1 = dir.path / "first.out";
  pid_t first = spawn({VANTOR_BIN}, env, out1);
  auto log = dir.path / "data/com.vantor.desktop/logs/capture.log";
  auto sock = dir.path / "run/com.vantor.desktop/instance.sock";
  // The socket is the sign that the first process has become the primary and can be reached by the
  // second.
  ASSERT_TRUE(eventually([&] { return fs::exists(sock); }));
  auto out2 = dir.path / "second.out";
  EXPECT_EQ(wait_exit(spawn({VANTOR_BIN, "--autostarted"}, env, out2)), 0);
  wait_for_text(log, "second_instance_rejected");
  kill(first, SIGKILL);
  wait_exit(first);
  auto text = read_file(log);
  EXPECT_NE(text.find("[vantor::capture::single_instance][INFO] second_instance_rejected "
                      "autostarted=true\n"),
            std::string::npos)
      << text;
  // Counts the lines of the whole log, so a further record from either process would fail the
  // test, not just a repeated hand-over.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

// A second launch from a folder whose name is not UTF-8, with such an argument, still hands over
// and ends with 0.
TEST(SingleInstance, RealProgramSecondLaunchFromANonUtf8Folder) {
  TempDir dir;
  fs::create_directories(dir.path / "run");
  chmod((dir.path / "run").c_str(), 0700);
  fs::path latin = dir.path / "caf\xe9";
  fs::create_directories(latin);
  std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + (dir.path / "run").string(),
                                  "XDG_DATA_HOME=" + (dir.path / "data").string(),
                                  "HOME=" + dir.path.string()};
  pid_t first = spawn({VANTOR_BIN}, env, dir.path / "first.out");
  auto log = dir.path / "data/com.vantor.desktop/logs/capture.log";
  auto sock = dir.path / "run/com.vantor.desktop/instance.sock";
  ASSERT_TRUE(eventually([&] { return fs::exists(sock); }));
  // Both the argument and the working folder hold bytes that are not UTF-8, so the message has to
  // survive the replacement in both of its fields.
  EXPECT_EQ(wait_exit(spawn({VANTOR_BIN, "\xff\xfe"}, env, dir.path / "second.out", latin)), 0);
  wait_for_text(log, "second_instance_rejected");
  kill(first, SIGKILL);
  wait_exit(first);
  // The odd argument is not the autostart flag, so the hand-over is logged as an ordinary launch.
  EXPECT_NE(read_file(log).find("second_instance_rejected autostarted=false\n"), std::string::npos);
}
