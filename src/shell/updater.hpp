// The updater: fetches the manifest, downloads the package its link names and keeps it only when
// its minisign signature verifies against the configured key.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "core/result.hpp"
#include "shell/minisign.hpp"
#include "shell/types.hpp"

namespace vantor::shell {

struct UpdateManifest {
  std::string version;
  std::string notes;
  std::string pub_date;
  std::string url;        // the package
  std::string signature;  // Base64 of the minisign signature file
};

// The platform key a manifest lists our package under.
inline constexpr const char* kUpdatePlatform = "linux-x86_64";
// Whether this build can install a downloaded update. Linux builds ship no package format, so a
// check answers "installable": false and the page tells the user where to get the new version.
inline constexpr bool kCanInstallUpdates = false;

// {"version", "notes", "pub_date", "platforms": {"linux-x86_64": {"url", "signature"}}}
Result<UpdateManifest> parse_update_manifest(const Json& manifest);
// Semantic versions ("v" prefix allowed); pre-release parts compare as text.
bool version_is_newer(const std::string& candidate, const std::string& current);
// Checks a package against the configured key (Base64 of the key file) and the manifest's
// signature (Base64 of the signature file).
Status verify_update(const std::string& pubkey_b64, const std::string& signature_b64,
                     const Bytes& package);

// Blocking HTTP(S) GET; on_chunk sees every received piece (the total when the server sent it).
using HttpChunk = std::function<void(size_t chunk, std::optional<uint64_t> total)>;
Result<Bytes> http_get(const std::string& url, const HttpChunk& on_chunk = nullptr);

// The updater's state between check, download and install (a registered state).
class UpdaterState {
 public:
  void remember(UpdateManifest m);
  std::optional<UpdateManifest> manifest() const;
  void set_verified(std::string version, std::filesystem::path file);
  std::optional<std::filesystem::path> verified(const std::string& version) const;

 private:
  mutable std::mutex mu_;
  std::optional<UpdateManifest> manifest_;
  std::string verified_version_;
  std::filesystem::path verified_file_;
};

}  // namespace vantor::shell
