// Which plugin commands ("plugin:<group>|<command>") a window may call, and the scopes that
// narrow URL opening and file writing. The program's own commands are outside it.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "shell/types.hpp"

namespace vantor::shell {

struct AllowedCommand {
  std::vector<std::string> windows;  // label patterns ("*" matches any run of characters)
  std::optional<std::string> scope;  // a command scope id
};

struct Scope {
  Json allow = Json::array();
  Json deny = Json::array();
};

struct Capability {
  std::map<std::string, AllowedCommand> commands;
  std::map<std::string, Scope> command_scopes;  // by id
  std::map<std::string, Scope> plugin_scopes;   // by plugin name ("fs")

  // Refused: "<key> not allowed by ACL".
  Status check(const std::string& key, const std::string& label) const;
  const Scope* scope_of(const std::string& key) const;
};

std::string acl_refusal(const std::string& key);
bool glob_match(std::string_view pattern, std::string_view text);

// A URL taken apart. Parsing refuses what a pattern could be fooled by: userinfo, a backslash,
// control characters, percent signs or empty labels in the host.
struct ParsedUrl {
  std::string scheme;  // lower case
  bool hierarchical = false;
  std::string host;  // lower case, no trailing dot
  std::optional<int> port;
  std::string path;    // hierarchical: from the first "/" on, query and fragment included
  std::string opaque;  // non-hierarchical: everything after "scheme:"
};
Result<ParsedUrl> parse_url(std::string_view url);

// Matched part by part: scheme exactly, a "*" label in the host matches one or more whole
// labels, "*" in the path matches any run of characters. A URL with a port matches only a
// pattern with that port.
bool url_matches(std::string_view pattern, std::string_view url);
// Allowed by one {"url": pattern} of allow and none of deny.
bool url_scope_allows(const Scope& scope, std::string_view url);

// Paths the file scope resolves: "$HOME", "$DOWNLOAD", "$DESKTOP", "$DOCUMENT", and the
// program's own folders no scope ever reaches.
struct FileScopeContext {
  std::map<std::string, std::filesystem::path> variables;
  std::vector<std::filesystem::path> own_folders;
  // From the environment (XDG user dirs) and the program's identifier.
  static FileScopeContext from_environment(const std::string& identifier,
                                           const std::filesystem::path& local_data);
};

// The canonical path when `path` is absolute, free of "..", and after resolving symlinks lies
// below one {"path": pattern} of allow and no deny pattern, outside the program's folders.
Result<std::filesystem::path> file_scope_resolve(const Scope& scope, const FileScopeContext& ctx,
                                                 const std::filesystem::path& path);

}  // namespace vantor::shell
