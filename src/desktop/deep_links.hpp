// "vantor://" links: the hosts that bring the main window up. What a link means beyond that is
// the front end's business.
#pragma once

#include <optional>
#include <string>

#include "shell/app.hpp"

namespace vantor::desktop {

inline constexpr const char* kDeepLinkEvent = "deep-link://new-url";

struct ParsedUrl {
  std::string scheme;
  std::optional<std::string> host;  // only for URLs with an authority ("scheme://host...")
};

// Nothing when the text is not a URL: no valid scheme, or spaces or control characters inside.
std::optional<ParsedUrl> parse_url(const std::string& text);

// Whether a link of this host raises the main window.
bool host_reveals_main(const std::string& host);

// The listener of the deep-link event: at most one reveal per event.
void on_deep_link(shell::App& app, const shell::Json& payload);

}  // namespace vantor::desktop
