#include "desktop/plugins.hpp"

#include <unistd.h>

#include <climits>

namespace vantor::desktop {

std::optional<std::string> deep_link_from_args(const std::vector<std::string>& args,
                                               const std::vector<std::string>& schemes) {
  if (args.size() < 2) return std::nullopt;
  const std::string& url = args[1];
  auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  std::string scheme = url.substr(0, colon);
  for (char ch : scheme)
    if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '+' || ch == '-' || ch == '.'))
      return std::nullopt;
  for (auto& ch : scheme) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (const auto& s : schemes)
    if (s == scheme) return url;
  return std::nullopt;
}

Status SingleInstancePlugin::setup(shell::App& app) {
  auto dir = platform::instance_dir(app.config().identifier);
  if (!dir) return dir.error();
  char cwd[PATH_MAX] = {0};
  if (!::getcwd(cwd, sizeof cwd)) cwd[0] = '\0';
  platform::InstanceMessage mine{cwd, app.args()};
  auto cb = cb_;
  auto acquired = platform::SingleInstance::acquire(
      *dir, mine,
      [&app, cb](platform::InstanceMessage m) {
        app.run_on_main([&app, cb, m = std::move(m)] {
          DeepLinkPlugin::handle_args(app, m.args);
          if (cb) cb(app, m.args, m.cwd);
        });
      },
      ::geteuid());
  if (!acquired) return acquired.error();
  if ((*acquired)->role() == platform::SingleInstance::Role::Secondary) app.exit_process(0);
  instance_ = std::move(acquired).value();
  return {};
}

Status LogPlugin::setup(shell::App& app) {
  // The first to touch the data folder makes it, and every folder in it, private.
  if (!app.paths().local_data().empty())
    if (auto st = app.paths().secure_local_data(); !st)
      std::fprintf(stderr, "data folder: %s\n", st.code().c_str());
  auto dir = app.paths().log_dir();
  if (!AppPaths::create_private_dirs(dir))
    std::fprintf(stderr, "capture log: cannot create %s\n", dir.c_str());
  log::install(std::make_shared<log::CaptureLogFile>(app.paths().capture_log_file(), app.clock()));
  return {};
}

Status DeepLinkPlugin::setup(shell::App& app) {
  app.states().emplace<DeepLinkState>();
  auto link = deep_link_from_args(app.args(), app.config().deep_link_schemes);
  if (link) app.states().get<DeepLinkState>().with([&](auto& cur) { cur = *link; });
  app.add_plugin_command("plugin:deep-link|get_current",
                         [](shell::App& a, const shell::InvokeRequest&, shell::Responder resp) {
                           auto cur = a.states().get<DeepLinkState>().snapshot();
                           resp.resolve(cur ? shell::Json::array({*cur}) : shell::Json(nullptr));
                         });
  return {};
}

void DeepLinkPlugin::handle_args(shell::App& app, const std::vector<std::string>& args) {
  auto link = deep_link_from_args(args, app.config().deep_link_schemes);
  if (!link) return;
  if (auto st = app.states().try_get<DeepLinkState>()) st->with([&](auto& cur) { cur = *link; });
  (void)app.emit("deep-link://new-url", shell::Json::array({*link}));
}

}  // namespace vantor::desktop
