/*
 * Compares folder paths and converts file URLs by their text alone. Nothing here asks the file
 * system, so links and ".." stay unresolved and a caller that needs them resolved must do it
 * first.
 */
#include "zoom_import/root_paths.hpp"

#include <cctype>
#include <vector>

namespace vantor::zoom_import {
namespace {

// The leading "/" is a component of its own, so "/a" gives "/" and "a" and differs from the
// relative "a".
std::vector<std::string> components(const std::filesystem::path& p) {
  std::vector<std::string> out;
  for (const auto& part : p) {
    if (part.empty()) continue;  // a trailing separator
    out.push_back(part.string());
  }
  return out;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool same_root(const std::filesystem::path& a, const std::filesystem::path& b) {
  return components(a) == components(b);
}

bool starts_with_root(const std::filesystem::path& inner, const std::filesystem::path& root) {
  auto in = components(inner);
  auto r = components(root);
  // Keeps the loop from reading past the end of `in`. Whole components are compared, so /a/Zoom2
  // is not below /a/Zoom, while a path does count as below itself.
  if (r.size() > in.size()) return false;
  for (size_t i = 0; i < r.size(); ++i)
    if (in[i] != r[i]) return false;
  return true;
}

bool looks_like_url(std::string_view text) {
  auto colon = text.find("://");
  if (colon == std::string_view::npos || colon == 0) return false;
  for (char c : text.substr(0, colon)) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '+' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::optional<std::filesystem::path> file_url_to_path(std::string_view url) {
  constexpr std::string_view kScheme = "file://";
  if (url.size() < kScheme.size()) return std::nullopt;
  for (size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return std::nullopt;
  std::string_view rest = url.substr(kScheme.size());
  auto slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  std::string_view host = rest.substr(0, slash);
  if (!host.empty() && host != "localhost") return std::nullopt;
  std::string_view encoded = rest.substr(slash);
  // Cut before decoding, so an escaped %3F or %23 stays in the name as "?" or "#".
  auto end = encoded.find_first_of("?#");
  if (end != std::string_view::npos) encoded = encoded.substr(0, end);
  std::string path;
  for (size_t i = 0; i < encoded.size(); ++i) {
    // "%41" becomes 4 * 16 + 1 = 65, the letter A. A "%" without two hex digits after it is kept
    // as it stands.
    if (encoded[i] == '%' && i + 2 < encoded.size()) {
      int hi = hex_value(encoded[i + 1]), lo = hex_value(encoded[i + 2]);
      if (hi >= 0 && lo >= 0) {
        char byte = static_cast<char>(hi * 16 + lo);
        if (byte == '\0') return std::nullopt;
        path += byte;
        i += 2;
        continue;
      }
    }
    // The system would read the path only up to a NUL byte.
    if (encoded[i] == '\0') return std::nullopt;
    path += encoded[i];
  }
  return std::filesystem::path(path);
}

}  // namespace vantor::zoom_import
