// One running instance per user: the first process listens on a Unix socket in a private
// runtime folder; a later launch hands its working directory and arguments over and ends.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/result.hpp"

namespace vantor::platform {

struct InstanceMessage {
  std::string cwd;
  std::vector<std::string> args;
};

// Wire form: 4-byte little-endian length, then JSON {"cwd","args"}; bounded in size. Bytes that
// are not UTF-8 arrive as U+FFFD (the folder is unused; links and switches are ASCII).
inline constexpr size_t kMaxInstanceMessage = 1 << 20;
std::string encode_instance_message(const InstanceMessage& m);
Result<InstanceMessage> decode_instance_message(const std::string& body);

// $XDG_RUNTIME_DIR/<app id>, else /tmp/<app id>-<uid>; created 0700 and checked to be ours.
Result<std::filesystem::path> instance_dir(const std::string& app_id);

class SingleInstance {
 public:
  using OnMessage = std::function<void(InstanceMessage)>;

  enum class Role { Primary, Secondary };

  // Becomes the primary (listening) or, when another process holds the instance, sends it the
  // message and answers Secondary. `allowed_uid` is the only peer accepted (default: ours).
  static Result<std::unique_ptr<SingleInstance>> acquire(const std::filesystem::path& dir,
                                                         const InstanceMessage& mine,
                                                         OnMessage on_message, uid_t allowed_uid);
  ~SingleInstance();

  Role role() const { return role_; }
  // Messages refused because the peer was another user (for diagnostics and tests).
  uint64_t refused_peers() const { return refused_->load(); }

 private:
  SingleInstance() = default;
  void serve();

  Role role_ = Role::Secondary;
  int lock_fd_ = -1;
  int listen_fd_ = -1;
  int wake_fd_[2] = {-1, -1};
  uid_t allowed_uid_ = 0;
  OnMessage on_message_;
  std::thread server_;
  std::shared_ptr<std::atomic<uint64_t>> refused_ = std::make_shared<std::atomic<uint64_t>>(0);
  std::filesystem::path socket_path_;
};

}  // namespace vantor::platform
