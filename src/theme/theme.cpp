/*
 * Keeps the light or dark choice in memory as ThemeState, on disk as a small JSON file, and tells
 * the pages of changes by an event. At setup the stored text and the system's preference are
 * weighed by decide_dark, and the result goes to the state and the window's background. Later
 * changes come through set_theme_command, which updates the state, hands the file text to the
 * settings writer and emits the value. A state or path that is absent skips only its own step.
 */
#include "theme/theme.hpp"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "recording/states.hpp"
#include "settings/settings_writer.hpp"

namespace vantor::theme {

namespace {

std::optional<std::string> read_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return s;
}

}  // namespace

std::optional<std::filesystem::path> theme_path(const AppPaths& paths) {
  if (paths.local_data().empty()) return std::nullopt;
  return paths.local_data() / kThemeFile;
}

std::string theme_file_text(bool dark, bool explicit_choice) {
  return std::string("{\"dark\":") + (dark ? "true" : "false") +
         ",\"explicit\":" + (explicit_choice ? "true" : "false") + "}";
}

bool decide_dark(const std::optional<std::string>& file_text,
                 const std::function<Result<bool>()>& system_prefers_dark) {
  // Kept as a lambda so the system is asked only when the file does not decide; an empty callback
  // ends as light, like a failed query.
  auto system = [&] {
    auto r = system_prefers_dark ? system_prefers_dark() : Result<bool>(error("no_query"));
    return r.ok() && *r;
  };
  if (!file_text) return system();
  // Invalid UTF-8 fails the parse like any other bad text.
  auto v = nlohmann::json::parse(*file_text, nullptr, false);
  // The parse runs with exceptions off, so bad text arrives here as a discarded value.
  if (v.is_discarded() || !v.is_object()) return system();
  auto dark = v.find("dark");
  if (dark == v.end() || !dark->is_boolean()) return system();
  auto ex = v.find("explicit");
  // A missing or non-boolean "explicit" counts as true: {"dark":true} is dark whatever the system
  // says, while {"dark":true,"explicit":false} follows the system.
  bool explicit_choice = ex == v.end() || !ex->is_boolean() || ex->get<bool>();
  return explicit_choice ? dark->get<bool>() : system();
}

void apply_stored_theme(shell::App& app, shell::Window& main) {
  std::optional<std::string> text;
  if (auto path = theme_path(app.paths())) text = read_text(*path);
  bool dark = decide_dark(text, [&app] { return app.system_prefers_dark(); });
  if (auto st = app.states().try_get<recording::ThemeState>()) st->with([&](bool& d) { d = dark; });
  const Rgb c = dark ? kDarkBackground : kLightBackground;
  // The window and its web view share one colour setting in this shell.
  (void)main.set_background_color(c.r, c.g, c.b, 255);
}

Result<shell::Reply> set_theme_command(shell::CommandCall& call) {
  const bool dark = call.args.boolean("dark");
  const bool explicit_choice = call.args.boolean("explicit");
  // The state changes before the event goes out, so a page that answers the event with
  // get_theme_command reads the new value.
  if (auto st = call.app.states().try_get<recording::ThemeState>())
    st->with([&](bool& d) { d = dark; });
  if (auto path = theme_path(call.app.paths())) {
    if (auto writer = call.app.states().try_get<settings::SettingsWriter>())
      writer->spawn_detached(*path, theme_file_text(dark, explicit_choice));
  }
  (void)call.app.emit(kThemeEvent, shell::Json(dark));
  return shell::Reply(shell::Json(nullptr));
}

Result<shell::Reply> get_theme_command(shell::CommandCall& call) {
  auto st = call.app.states().try_get<recording::ThemeState>();
  return shell::Reply(shell::Json(st ? st->snapshot() : false));
}

}  // namespace vantor::theme
