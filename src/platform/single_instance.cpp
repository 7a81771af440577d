/*
 * Lets one process hold a lock file and receive messages from later launches over a Unix socket.
 * The lock alone decides the role in acquire: its holder binds the socket and runs serve on a
 * thread, while another caller delivers its message through send_to_primary and becomes Secondary.
 * Each connection carries one length-prefixed JSON message and one answering byte, 1 for accepted.
 * The destructor stops the thread before it closes the descriptors that thread uses.
 */
#include "platform/single_instance.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>

#include "core/text.hpp"

namespace vantor::platform {
namespace {

std::string errno_text(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// Succeeds only with all n bytes; end of file, an error or a timeout gives false. timeout_ms
// bounds each wait for more bytes, not the whole read.
bool read_exact(int fd, char* buf, size_t n, int timeout_ms) {
  size_t got = 0;
  while (got < n) {
    pollfd p{fd, POLLIN, 0};
    int r = ::poll(&p, 1, timeout_ms);
    if (r <= 0) return false;
    ssize_t k = ::read(fd, buf + got, n - got);
    if (k <= 0) {
      if (k < 0 && errno == EINTR) continue;
      return false;
    }
    got += static_cast<size_t>(k);
  }
  return true;
}

bool write_all(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    // MSG_NOSIGNAL makes a vanished peer a plain false instead of a SIGPIPE.
    ssize_t k = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (k < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(k);
  }
  return true;
}

bool fill_addr(const std::filesystem::path& p, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  // The >= keeps one byte for the terminating zero that memset already placed: with Linux's
  // 108-byte sun_path, 107 bytes is the longest path.
  if (p.native().size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, p.c_str(), p.native().size());
  return true;
}

Status send_to_primary(const std::filesystem::path& sock, const InstanceMessage& m) {
  sockaddr_un addr{};
  if (!fill_addr(sock, addr)) return error("single_instance_path_too_long");
  // The primary may still be binding its socket; give it a moment.
  for (int attempt = 0; attempt < 50; ++attempt) {
    // Each attempt uses a new socket. Fifty attempts with 40 ms pauses cover about two seconds,
    // enough to bridge the gap between the primary taking the lock and listening.
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return error(errno_text("socket"));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
      bool ok = write_all(fd, encode_instance_message(m));
      char ack = 0;
      // Wait for the primary to take the message, so the hand-over is complete when we exit.
      if (ok) ok = read_exact(fd, &ack, 1, 5000) && ack == 1;
      ::close(fd);
      // Once connected there is no second attempt, so a message is not delivered twice.
      return ok ? Status{} : error("single_instance_send_failed");
    }
    ::close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  return error("single_instance_unreachable");
}

}  // namespace

std::string encode_instance_message(const InstanceMessage& m) {
  // JSON holds text only: a folder or argument in another encoding travels as U+FFFD.
  nlohmann::json args = nlohmann::json::array();
  for (const auto& a : m.args) args.push_back(text::utf8_lossy(a));
  std::string body = nlohmann::json{{"cwd", text::utf8_lossy(m.cwd)}, {"args", args}}.dump();
  uint32_t n = static_cast<uint32_t>(body.size());
  std::string out(4, '\0');
  // Lowest byte first: a body of 300 bytes (0x012C) gets the prefix 2C 01 00 00.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((n >> (8 * i)) & 0xff);
  return out + body;
}

Result<InstanceMessage> decode_instance_message(const std::string& body) {
  // With exceptions turned off, broken JSON comes back as a discarded value and is reported like a
  // wrong shape.
  auto j = nlohmann::json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return error("bad_instance_message");
  auto cwd = j.find("cwd");
  auto args = j.find("args");
  if (cwd == j.end() || !cwd->is_string() || args == j.end() || !args->is_array())
    return error("bad_instance_message");
  InstanceMessage m;
  m.cwd = cwd->get<std::string>();
  for (const auto& a : *args) {
    if (!a.is_string()) return error("bad_instance_message");
    m.args.push_back(a.get<std::string>());
  }
  return m;
}

Result<std::filesystem::path> instance_dir(const std::string& app_id) {
  std::filesystem::path dir;
  const char* rt = std::getenv("XDG_RUNTIME_DIR");
  // Only an absolute path is accepted. Otherwise the folder goes to /tmp, with the uid in its name
  // to keep users apart.
  if (rt && rt[0] == '/')
    dir = std::filesystem::path(rt) / app_id;
  else
    dir = std::filesystem::path("/tmp") / (app_id + "-" + std::to_string(::getuid()));
  // An existing folder is fine at this point, since it may be left from an earlier run; the checks
  // below decide whether it is used.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return error(errno_text("mkdir"));
  struct stat st {};
  // lstat looks at a link itself rather than its target, so a link fails the directory test. Any
  // group or other permission bit fails too: 0750 & 0077 leaves 0050.
  if (::lstat(dir.c_str(), &st) != 0) return error(errno_text("stat"));
  // Someone else's folder, a link, or one others can write to is not ours to trust.
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 0077) != 0)
    return error("single_instance_dir_unsafe");
  return dir;
}

Result<std::unique_ptr<SingleInstance>> SingleInstance::acquire(const std::filesystem::path& dir,
                                                                const InstanceMessage& mine,
                                                                OnMessage on_message,
                                                                uid_t allowed_uid) {
  // Owned from the start, so on each early return the destructor closes whatever has been opened
  // so far.
  std::unique_ptr<SingleInstance> si(new SingleInstance());
  si->allowed_uid_ = allowed_uid;
  si->on_message_ = std::move(on_message);
  si->socket_path_ = dir / "instance.sock";
  auto lock_path = dir / "instance.lock";
  // The lock belongs to the open file, so the kernel drops it even after a crash. Close-on-exec
  // keeps a started program from holding it on.
  si->lock_fd_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (si->lock_fd_ < 0) return error(errno_text("open lock"));
  if (::flock(si->lock_fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) return error(errno_text("flock"));
    si->role_ = Role::Secondary;
    auto sent = send_to_primary(si->socket_path_, mine);
    if (!sent) return sent.error();
    return si;
  }
  // We hold the lock: any socket file left is stale.
  ::unlink(si->socket_path_.c_str());
  sockaddr_un addr{};
  if (!fill_addr(si->socket_path_, addr)) return error("single_instance_path_too_long");
  si->listen_fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (si->listen_fd_ < 0) return error(errno_text("socket"));
  if (::bind(si->listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
    return error(errno_text("bind"));
  ::chmod(si->socket_path_.c_str(), 0600);
  if (::listen(si->listen_fd_, 8) != 0) return error(errno_text("listen"));
  if (::pipe2(si->wake_fd_, O_CLOEXEC) != 0) return error(errno_text("pipe"));
  si->role_ = Role::Primary;
  // Started last, when the fields serve reads are set. The raw pointer stays valid because the
  // destructor joins the thread.
  si->server_ = std::thread([p = si.get()] { p->serve(); });
  return si;
}

void SingleInstance::serve() {
  for (;;) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_fd_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Checked before the listening socket, so a shutdown wins over a waiting connection.
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // The peer's uid comes from the kernel, not from anything the peer writes.
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != allowed_uid_) {
      refused_->fetch_add(1);
      ::close(fd);
      continue;
    }
    char hdr[4];
    // Connections are handled one at a time, so the timeout keeps a silent peer from holding up
    // the others for good.
    if (!read_exact(fd, hdr, 4, 2000)) {
      ::close(fd);
      continue;
    }
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
      n |= static_cast<uint32_t>(static_cast<unsigned char>(hdr[i])) << (8 * i);
    // Tested before the buffer is allocated. The sender of an oversized message gets no answer
    // byte and reports single_instance_send_failed.
    if (n > kMaxInstanceMessage) {
      ::close(fd);
      continue;
    }
    std::string body(n, '\0');
    if (!read_exact(fd, body.data(), n, 2000)) {
      ::close(fd);
      continue;
    }
    auto msg = decode_instance_message(body);
    // Answered before the callback runs, so the other launch waits for decoding only, not for the
    // work its message causes.
    char ack = msg ? 1 : 0;
    (void)!::send(fd, &ack, 1, MSG_NOSIGNAL);
    ::close(fd);
    // Runs on the server thread: the next connection waits until it returns, and it must not
    // destroy this object, whose destructor joins that thread.
    if (msg && on_message_) on_message_(std::move(msg).value());
  }
}

SingleInstance::~SingleInstance() {
  if (server_.joinable()) {
    char b = 1;
    (void)!::write(wake_fd_[1], &b, 1);
    // The join comes before the closes, so serve never polls a closed descriptor.
    server_.join();
  }
  if (listen_fd_ >= 0) {
    ::close(listen_fd_);
    ::unlink(socket_path_.c_str());
  }
  for (int fd : wake_fd_)
    if (fd >= 0) ::close(fd);
  // Released last: a new primary could otherwise bind its socket before the unlink above and lose
  // the file.
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

}  // namespace vantor::platform
