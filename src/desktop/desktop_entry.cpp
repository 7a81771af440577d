/*
 * Registers the program as the handler of URL schemes on a Linux desktop. install_url_handler
 * builds the desktop entry, compares it with the one on disk, and just when they differ writes the
 * file and then runs xdg-mime, which refers to the file by name and so has to come second.
 */
#include "desktop/desktop_entry.hpp"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/atomic_file.hpp"
#include "core/paths.hpp"

extern char** environ;

namespace vantor::desktop {

namespace {

// Empty PATH entries are skipped, not read as the current directory. For "/a:/b" the loop tries
// "/a" and "/b", then stops at position 6, past the length of 5.
std::optional<std::filesystem::path> find_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  std::string all = path;
  size_t pos = 0;
  while (pos <= all.size()) {
    size_t end = all.find(':', pos);
    if (end == std::string::npos) end = all.size();
    std::filesystem::path dir = all.substr(pos, end - pos);
    if (!dir.empty()) {
      auto candidate = dir / name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    pos = end + 1;
  }
  return std::nullopt;
}

// Returns the exit code, or -1 if the fork or wait failed or a signal ended the child. The
// argument array is built before fork, since a child of a threaded process should not allocate
// memory.
int run_and_wait(const std::filesystem::path& prog, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string p = prog.string();
  argv.push_back(p.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // The registration must not outlive the program (nor write into its folders afterwards).
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no signal would come; a changed parent id
    // reveals that.
    if (getppid() != parent) _exit(127);
    execve(argv[0], argv.data(), environ);
    // Reached when execve fails; _exit leaves the parent's exit handlers and stdio buffers alone.
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// Plain arguments come back unchanged; an empty one becomes a pair of quotes. A percent sign is
// doubled because Exec uses it for field codes: a$b%c becomes "a\$b%%c", quotes included.
std::string desktop_exec_quote(const std::string& arg) {
  static const std::string reserved = " \t\n\"'\\><~|&;$*?#()`=%";
  if (!arg.empty() && arg.find_first_of(reserved) == std::string::npos) return arg;
  std::string out = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') {
      out += "%%";
      continue;
    }
    out += c;
  }
  out += '"';
  return out;
}

std::string desktop_entry_text(const std::filesystem::path& exe,
                               const std::vector<std::string>& schemes) {
  // Inside a string value a backslash is itself escaped, on top of the Exec quoting.
  std::string exec;
  // For /opt/a$b the quoting gives "/opt/a\$b", and the file then holds "/opt/a\\$b".
  for (char c : desktop_exec_quote(exe.string())) {
    if (c == '\\') exec += '\\';
    exec += c;
  }
  std::string mime;
  for (const auto& s : schemes) mime += "x-scheme-handler/" + s + ";";
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Vantor\n"
         "Exec=" +
         exec +
         " %u\n"
         "Terminal=false\n"
         "NoDisplay=true\n"
         "MimeType=" +
         mime + "\n";
}

// True means the entry was written, false that there was nothing to do. A system without xdg-mime
// still counts as success.
Result<bool> install_url_handler(const std::filesystem::path& data_home,
                                 const std::filesystem::path& exe,
                                 const std::vector<std::string>& schemes) {
  if (schemes.empty()) return false;
  const auto dir = data_home / "applications";
  const auto file = dir / kDesktopFileName;
  const std::string text = desktop_entry_text(exe, schemes);
  std::optional<std::string> current;
  if (std::ifstream in(file, std::ios::binary); in)
    current = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A missing or unreadable file leaves current without a value, which never equals the text, so
  // the entry is written.
  if (current == text) return false;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return error("desktop_entry_failed");
  if (auto st = replace_file_atomically(file, text, 0644); !st) return st.error();
  if (auto xdg_mime = find_on_path("xdg-mime")) {
    std::vector<std::string> args = {"default", kDesktopFileName};
    for (const auto& s : schemes) args.push_back("x-scheme-handler/" + s);
    if (run_and_wait(*xdg_mime, args) != 0) return error("desktop_entry_register_failed");
  }
  return true;
}

}  // namespace vantor::desktop
