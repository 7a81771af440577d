// Plain data shared by the shell interface and its backends.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace vantor::shell {

// Objects keep their keys in insertion order: payloads are read by people and compared as bytes.
using Json = nlohmann::ordered_json;
using Bytes = std::vector<uint8_t>;

// The origin our pages are served from, and the scheme IPC requests use.
inline constexpr const char* kPageScheme = "app";
inline constexpr const char* kPageOrigin = "app://localhost";
inline constexpr const char* kIpcScheme = "ipc";

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0;
  double height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool operator==(const Rect&) const = default;
};

struct Monitor {
  std::string name;
  Rect frame;      // physical pixels, origin included (it need not be 0,0 on X11)
  Rect work_area;  // the frame less panels and docks
  double scale = 1.0;
};

struct WindowOptions {
  std::string label;
  std::string url = "/";  // a page path on our origin
  std::string title = "Vantor";
  Size size{800, 600};
  std::optional<Size> min_size;
  std::optional<Point> position;  // logical pixels; absent = let the window manager place it
  bool center = false;
  bool decorations = true;
  bool transparent = false;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool visible_on_all_workspaces = false;
  bool focus = true;  // take focus when shown
  bool resizable = true;
  bool minimizable = true;  // the window manager offers to minimize it
  bool closable = true;     // the window manager offers to close it
  // A click on the unfocused window also reaches the page. X11 always delivers that click, so
  // the GTK backend has nothing to set for it.
  bool accepts_first_click = false;
  bool visible = true;
  bool shadow = true;
};

inline WindowOptions window_options(std::string label) {
  WindowOptions o;
  o.label = std::move(label);
  return o;
}

// An IPC call as the shell hands it to the program. The window label and origin come from the
// web view that made the request, never from the page's own claims.
struct InvokeRequest {
  std::string command;
  std::variant<Json, Bytes> payload = Json::object();
  std::map<std::string, std::string> headers;  // names in lower case
  std::string window_label;
  std::string origin;
  bool top_frame = true;
  // JSON pointers of keys that stood twice in the body's objects (the payload keeps the last).
  std::vector<std::string> duplicate_keys;

  bool is_raw() const { return std::holds_alternative<Bytes>(payload); }
  const Json* json() const { return std::get_if<Json>(&payload); }
  const Bytes* bytes() const { return std::get_if<Bytes>(&payload); }
  std::optional<std::string> header(const std::string& lower_name) const {
    auto it = headers.find(lower_name);
    if (it == headers.end()) return std::nullopt;
    return it->second;
  }
};

// The answer to an IPC call: a JSON value, raw bytes, or an error string.
struct InvokeAnswer {
  enum class Kind { Json, Raw, Error } kind = Kind::Json;
  Json json;
  Bytes raw;
  std::string error;

  static InvokeAnswer ok(Json v) { return {Kind::Json, std::move(v), {}, {}}; }
  static InvokeAnswer bytes(Bytes b) { return {Kind::Raw, nullptr, std::move(b), {}}; }
  static InvokeAnswer fail(std::string e) { return {Kind::Error, nullptr, {}, std::move(e)}; }
  bool is_error() const { return kind == Kind::Error; }
};

}  // namespace vantor::shell
