/*
 * Takes the JSON list of links from a deep-link event and raises the main window if one of them
 * has a listed host. on_deep_link parses the whole list with parse_url before acting, so one bad
 * entry drops the event; host_reveals_main then decides for each host.
 */
#include "desktop/deep_links.hpp"

#include <cctype>
#include <vector>

#include "desktop/reveal.hpp"

namespace vantor::desktop {

namespace {

// Takes an unsigned char because isalnum is undefined for negative values.
bool is_scheme_char(unsigned char c) {
  return std::isalnum(c) || c == '+' || c == '-' || c == '.';
}

// Hosts that must be lower-cased and present, as browsers treat them.
bool special_scheme(const std::string& s) {
  return s == "http" || s == "https" || s == "ws" || s == "wss" || s == "ftp" || s == "file";
}

}  // namespace

std::optional<ParsedUrl> parse_url(const std::string& text) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return std::nullopt;
  for (unsigned char c : text)
    if (c <= 0x20 || c == 0x7f) return std::nullopt;
  size_t colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  ParsedUrl u;
  for (size_t i = 0; i < colon; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (!is_scheme_char(c)) return std::nullopt;
    u.scheme += static_cast<char>(std::tolower(c));
  }
  const std::string rest = text.substr(colon + 1);
  if (rest.rfind("//", 0) == 0) {
    // Without a delimiter the count is npos - 2, which substr cuts to the end of the text.
    std::string authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    // Searching from the right drops the whole user part even if it contains an '@'.
    if (auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    std::string host = authority;
    // Colons inside brackets belong to an IPv6 address, so this case must come before the port
    // search.
    if (!host.empty() && host[0] == '[') {
      auto close = host.find(']');
      if (close == std::string::npos) return std::nullopt;
      host = host.substr(0, close + 1);
    } else if (auto port = host.find(':'); port != std::string::npos) {
      const std::string digits = host.substr(port + 1);
      for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      host.erase(port);
    }
    if (special_scheme(u.scheme)) {
      if (host.empty() && u.scheme != "file") return std::nullopt;
      for (auto& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (!host.empty()) u.host = host;
  } else if (special_scheme(u.scheme) && u.scheme != "file") {
    return std::nullopt;
  }
  return u;
}

// Exact comparison, so "Open" does not match "open".
bool host_reveals_main(const std::string& host) {
  static const char* const kHosts[] = {"auth",    "open",     "record",
                                       "session", "settings", "meeting-connect"};
  for (const char* h : kHosts)
    if (host == h) return true;
  return false;
}

void on_deep_link(shell::App& app, const shell::Json& payload) {
  if (!payload.is_array()) return;
  std::vector<ParsedUrl> urls;
  for (const auto& el : payload) {
    if (!el.is_string()) return;
    auto u = parse_url(el.get<std::string>());
    if (!u) return;
    urls.push_back(std::move(*u));
  }
  for (const auto& u : urls) {
    if (!u.host) continue;
    if (host_reveals_main(*u.host)) {
      (void)app.run_on_main([&app] { reveal_main(app); });
      return;
    }
  }
}

}  // namespace vantor::desktop
