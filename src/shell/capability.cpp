/*
 * Decides which commands a window may call and which URLs and files a command may reach.
 * Capability::check matches a command key against window label patterns, and scope_of yields the
 * allow and deny lists that url_scope_allows and file_scope_resolve judge by. Both compare a
 * parsed or canonical form instead of the raw text, let a deny match win over an allow match, and
 * refuse when nothing matches. FileScopeContext supplies the folders behind "$VAR" patterns and
 * the program's own folders, which are refused whatever the scope says.
 */
#include "shell/capability.hpp"

#include <cctype>
#include <cstdlib>

namespace vantor::shell {
namespace fs = std::filesystem;

std::string acl_refusal(const std::string& key) {
  return key + " not allowed by ACL";
}

// Matches the whole text, with "*" for any run of characters, including none and including "/".
// Only the latest star is remembered; on a mismatch it takes one more character and matching
// resumes behind it. With "a*c" and "abcc" the star first takes "b", then "bc", and the last "c"
// ends the match.
bool glob_match(std::string_view p, std::string_view t) {
  size_t pi = 0, ti = 0, star = std::string_view::npos, mark = 0;
  while (ti < t.size()) {
    if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = ti;
    } else if (pi < p.size() && p[pi] == t[ti]) {
      ++pi;
      ++ti;
    } else if (star != std::string_view::npos) {
      pi = star + 1;
      ti = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

// An unknown command and a window that no pattern covers give the same refusal, so the message
// does not tell which it was. An empty window list allows no window.
Status Capability::check(const std::string& key, const std::string& label) const {
  auto it = commands.find(key);
  if (it == commands.end()) return error(acl_refusal(key));
  for (const auto& pattern : it->second.windows)
    if (glob_match(pattern, label)) return {};
  return error(acl_refusal(key));
}

// Answers null in three cases: the command is unknown, it names no scope, or the named scope is
// not defined. The pointer refers into command_scopes and must not outlive it.
const Scope* Capability::scope_of(const std::string& key) const {
  auto it = commands.find(key);
  if (it == commands.end() || !it->second.scope) return nullptr;
  auto s = command_scopes.find(*it->second.scope);
  return s == command_scopes.end() ? nullptr : &s->second;
}

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Checks length, characters and that no label is empty, so "a..b" and ".a" fail. It lets "*"
// through, which parse_url then refuses on its own.
bool valid_host(const std::string& host) {
  if (host.empty() || host.size() > 253) return false;
  size_t label = 0;
  for (char c : host) {
    if (c == '.') {
      if (label == 0) return false;
      label = 0;
      continue;
    }
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '*')) return false;
    ++label;
  }
  return label != 0;
}

std::vector<std::string> split_labels(const std::string& host) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    auto dot = host.find('.', start);
    // On the last label dot is npos, and the resulting huge count makes substr take the rest of
    // the string.
    out.push_back(host.substr(start, dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return out;
}

// "*" stands for one or more whole labels; other labels compare exactly.
bool host_matches(const std::vector<std::string>& p, size_t pi, const std::vector<std::string>& h,
                  size_t hi) {
  if (pi == p.size()) return hi == h.size();
  if (p[pi] == "*") {
    // Starts at one label, so "*.example.com" matches "a.example.com" and "a.b.example.com" but
    // not "example.com" itself.
    for (size_t take = 1; hi + take <= h.size(); ++take)
      if (host_matches(p, pi + 1, h, hi + take)) return true;
    return false;
  }
  return hi < h.size() && p[pi] == h[hi] && host_matches(p, pi + 1, h, hi + 1);
}

}  // namespace

Result<ParsedUrl> parse_url(std::string_view url) {
  // Spaces, control characters and backslashes are refused outright, because other URL parsers
  // strip them or read a backslash as "/" and could arrive at a different host.
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x21 || c == 0x7f || c == '\\') return error("url_invalid");
  auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return error("url_invalid");
  ParsedUrl u;
  u.scheme = lower(url.substr(0, colon));
  for (char c : u.scheme)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'))
      return error("url_invalid");
  std::string_view rest = url.substr(colon + 1);
  // Without "//" the remainder is kept whole as opaque: "mailto:a@b" has scheme "mailto" and
  // opaque "a@b", with no host, port or path.
  if (rest.substr(0, 2) != "//") {
    u.opaque = std::string(rest);
    return u;
  }
  u.hierarchical = true;
  rest.remove_prefix(2);
  auto end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  u.path = end == std::string_view::npos ? "/" : std::string(rest.substr(end));
  if (!u.path.empty() && u.path.front() != '/') u.path = "/" + u.path;
  if (authority.find('@') != std::string_view::npos) return error("url_userinfo");
  auto pcolon = authority.rfind(':');
  std::string_view host = authority;
  if (pcolon != std::string_view::npos) {
    std::string_view port = authority.substr(pcolon + 1);
    host = authority.substr(0, pcolon);
    // At most five digits keeps the sum at 99999 or below, so the int cannot overflow before the
    // range check.
    if (port.empty() || port.size() > 5) return error("url_invalid");
    int value = 0;
    for (char c : port) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return error("url_invalid");
      value = value * 10 + (c - '0');
    }
    if (value > 65535) return error("url_invalid");
    u.port = value;
  }
  u.host = lower(host);
  // One trailing dot is dropped, so "example.com." and "example.com" compare as the same host.
  if (!u.host.empty() && u.host.back() == '.') u.host.pop_back();
  if (u.host.find('*') != std::string::npos || !valid_host(u.host)) return error("url_invalid");
  return u;
}

bool url_matches(std::string_view pattern, std::string_view url) {
  auto colon = pattern.find(':');
  if (colon == std::string_view::npos) return false;
  auto parsed = parse_url(url);
  if (!parsed) return false;
  std::string scheme = lower(pattern.substr(0, colon));
  if (scheme != parsed->scheme) return false;
  std::string_view rest = pattern.substr(colon + 1);
  // Opaque URLs match only opaque patterns: "mailto:*" covers "mailto:a@b" but no URL with "//"
  // after the scheme.
  if (rest.substr(0, 2) != "//") return !parsed->hierarchical && glob_match(rest, parsed->opaque);
  if (!parsed->hierarchical) return false;
  rest.remove_prefix(2);
  auto slash = rest.find('/');
  std::string authority = lower(rest.substr(0, slash));
  std::string_view path = slash == std::string_view::npos ? "/" : rest.substr(slash);
  std::optional<int> port;
  if (auto pc = authority.rfind(':'); pc != std::string::npos) {
    port = std::atoi(authority.c_str() + pc + 1);
    authority.resize(pc);
  }
  if (port != parsed->port) return false;
  if (!host_matches(split_labels(authority), 0, split_labels(parsed->host), 0)) return false;
  return glob_match(path, parsed->path);
}

bool url_scope_allows(const Scope& scope, std::string_view url) {
  auto pattern_of = [](const Json& entry) -> std::string {
    if (entry.is_object() && entry.contains("url") && entry["url"].is_string())
      return entry["url"].get<std::string>();
    return {};
  };
  // The deny list is searched first, so its match wins over an allow entry. Entries without a
  // string "url" are skipped.
  for (const auto& d : scope.deny)
    if (auto p = pattern_of(d); !p.empty() && url_matches(p, url)) return false;
  for (const auto& a : scope.allow)
    if (auto p = pattern_of(a); !p.empty() && url_matches(p, url)) return true;
  return false;
}

// ---------------- files ----------------

namespace {

fs::path env_dir(const char* name, const fs::path& fallback) {
  const char* v = std::getenv(name);
  // Unset, empty and relative values all give the fallback, so the folders built from this stay
  // absolute.
  if (v && *v == '/') return v;
  return fallback;
}

// weakly_canonical resolves symbolic links in the part of the path that exists and normalises the
// rest, so a file yet to be created can be judged too. On an error the path is only normalised as
// text.
fs::path canonical_or_self(const fs::path& p) {
  std::error_code ec;
  auto c = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : c;
}

// Compares whole path components, so "/a/bc" is not within "/a/b", which a plain string prefix
// test would claim. A path counts as within itself.
bool is_within(const fs::path& child, const fs::path& root) {
  auto c = child.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++c) {
    if (r->empty()) continue;
    if (c == child.end() || *c != *r) return false;
  }
  return true;
}

// "$VAR/**" or "$VAR/sub/**" into the root folder; nullopt for a pattern of another form.
std::optional<fs::path> pattern_root(const std::string& pattern, const FileScopeContext& ctx) {
  std::string p = pattern;
  if (p.size() < 3 || p.compare(p.size() - 3, 3, "/**") != 0) return std::nullopt;
  p.resize(p.size() - 3);
  if (!p.empty() && p.front() == '$') {
    auto slash = p.find('/');
    std::string var = p.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    auto it = ctx.variables.find(var);
    if (it == ctx.variables.end() || it->second.empty()) return std::nullopt;
    fs::path root = it->second;
    if (slash != std::string::npos) root /= p.substr(slash + 1);
    return root;
  }
  if (p.empty() || p.front() != '/') return std::nullopt;
  return fs::path(p);
}

}  // namespace

FileScopeContext FileScopeContext::from_environment(const std::string& identifier,
                                                    const fs::path& local_data) {
  FileScopeContext c;
  fs::path home = env_dir("HOME", "/nonexistent");
  c.variables["HOME"] = home;
  // XDG user dirs, read from user-dirs.dirs when present.
  std::map<std::string, fs::path> user_dirs = {{"DOWNLOAD", home / "Downloads"},
                                               {"DESKTOP", home / "Desktop"},
                                               {"DOCUMENTS", home / "Documents"}};
  fs::path config_home = env_dir("XDG_CONFIG_HOME", home / ".config");
  if (FILE* f = std::fopen((config_home / "user-dirs.dirs").c_str(), "r")) {
    char line[1024];
    while (std::fgets(line, sizeof line, f)) {
      std::string s(line);
      for (auto& [name, dir] : user_dirs) {
        std::string key = "XDG_" + name + "_DIR=\"";
        // Only a line that starts exactly with the key counts, so commented or indented lines
        // leave the default in place.
        if (s.rfind(key, 0) != 0) continue;
        std::string v = s.substr(key.size());
        v = v.substr(0, v.find('"'));
        if (v.rfind("$HOME", 0) == 0)
          dir = home / v.substr(std::min<size_t>(6, v.size()));
        else if (!v.empty() && v.front() == '/')
          dir = v;
      }
    }
    std::fclose(f);
  }
  c.variables["DOWNLOAD"] = user_dirs["DOWNLOAD"];
  c.variables["DESKTOP"] = user_dirs["DESKTOP"];
  // The pattern variable is the singular DOCUMENT, while the key in user-dirs.dirs is the plural
  // DOCUMENTS.
  c.variables["DOCUMENT"] = user_dirs["DOCUMENTS"];
  fs::path data_home = env_dir("XDG_DATA_HOME", home / ".local/share");
  fs::path cache_home = env_dir("XDG_CACHE_HOME", home / ".cache");
  fs::path state_home = env_dir("XDG_STATE_HOME", home / ".local/state");
  c.own_folders = {local_data, data_home / identifier, config_home / identifier,
                   cache_home / identifier, state_home / identifier};
  return c;
}

Result<fs::path> file_scope_resolve(const Scope& scope, const FileScopeContext& ctx,
                                    const fs::path& path) {
  if (!path.is_absolute()) return error("path_not_absolute");
  // Any ".." component is refused, even if the path would end up in an allowed folder. A name such
  // as "..notes" passes, since whole components are compared.
  for (const auto& part : path)
    if (part == "..") return error("path_not_allowed");
  fs::path real = canonical_or_self(path);
  for (const auto& own : ctx.own_folders) {
    if (own.empty()) continue;
    // Each own folder is compared in its resolved form and as written, so the test does not depend
    // on resolving the folder alone. It runs before the scope, so an allow entry cannot open these
    // folders.
    if (is_within(real, canonical_or_self(own)) || is_within(real, own.lexically_normal()))
      return error("path_not_allowed");
  }
  auto pattern_of = [](const Json& entry) -> std::string {
    if (entry.is_object() && entry.contains("path") && entry["path"].is_string())
      return entry["path"].get<std::string>();
    return {};
  };
  auto hit = [&](const Json& list) {
    for (const auto& e : list) {
      auto root = pattern_root(pattern_of(e), ctx);
      if (!root) continue;
      fs::path croot = canonical_or_self(*root);
      if (real != croot && is_within(real, croot)) return true;
    }
    return false;
  };
  if (hit(scope.deny) || !hit(scope.allow)) return error("path_not_allowed");
  // Returns the resolved path, the one that was judged; opening the caller's original would follow
  // its links again.
  return real;
}

}  // namespace vantor::shell
