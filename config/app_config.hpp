// The application configuration compiled into the program.
#pragma once

#include <string>

#include "shell/app.hpp"

namespace vantor::config {

// Values fixed when the program is built (CMake cache settings).
struct BuildSettings {
  std::string cloud_domain;    // the cloud service's domain; its hosts are below it
  std::string storage_host;    // the cloud storage host the update manifest lives on
  std::string api_host;        // the product's API host
  std::string web_host;        // the product's main web host
  std::string booking_host;    // the product's booking host
  std::string updater_pubkey;  // Base64 of the minisign public-key file
};
const BuildSettings& build_settings();

inline constexpr const char* kVersion = "0.39.0";

// Builds the configuration once per process (on the context thread); the pages are the given
// embedded table, which must outlive the program.
shell::AppConfig generate_context(const shell::EmbeddedAssetTable* assets = nullptr);

// The capability of the six windows, and the URL scope of open_url.
shell::Capability capability(const BuildSettings& b);
shell::Scope open_url_scope(const BuildSettings& b);

}  // namespace vantor::config
