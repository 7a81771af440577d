#include "desktop/run.hpp"

#include <pthread.h>

#include <atomic>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "after_stop/flow.hpp"
#include "core/log.hpp"
#include "desktop/app_menu.hpp"
#include "desktop/builtin_commands.hpp"
#include "desktop/plugins.hpp"
#include "desktop/reveal.hpp"
#include "desktop/setup.hpp"
#include "desktop/window_events.hpp"
#include "desktop/wiring.hpp"
#include "drafts/drafts_lock.hpp"
#include "meeting_detect/state.hpp"
#include "recording/capture_link.hpp"
#include "recording/exit_deferral.hpp"
#include "recording/states.hpp"
#include "settings/settings_writer.hpp"
#include "surface/toast.hpp"
#include "tray/icon.hpp"
#include "tray/panel.hpp"
#include "widget/generation.hpp"
#include "zoom_import/zoom_roots.hpp"

namespace vantor::desktop {

const std::vector<std::string>& plugin_order() {
  static const std::vector<std::string> order = {
      "single-instance", "log",     "deep-link", "opener",     "os",       "shell", "dialog", "fs",
      "notification",    "updater", "process",   "positioner", "autostart"};
  return order;
}

void on_second_instance(shell::App& app, const std::vector<std::string>& args,
                        const std::string& /*cwd*/) {
  bool autostarted = has_autostarted_arg(args);
  log::info(log::kSingleInstance, std::string("second_instance_rejected autostarted=") +
                                      (autostarted ? "true" : "false"));
  if (autostarted) return;
  if (auto w = app.get_window("main")) {
    (void)w->show();
    (void)w->set_focus();
  }
}

void register_states(shell::App& app) {
  // The eight shared states, in order, with their initial values.
  auto& s = app.states();
  s.emplace<recording::RecordingState>();
  s.emplace<recording::RecordingClockState>();
  s.emplace<recording::PendingExitState>();
  s.emplace<recording::RecordingClientState>();
  s.emplace<recording::ThemeState>();
  s.emplace<drafts::DraftsLock>();
  s.emplace<meeting_detect::MeetingDetectState>();
  s.emplace<zoom_import::ZoomRoots>();
  s.emplace<meeting_detect::RecordingEndAskState>();
  s.emplace<settings::SettingsWriter>();
  recording::register_capture_link(app);
  s.emplace<widget::WidgetGeneration>();
  s.emplace<surface::ToastTokens>();
  after_stop::register_after_stop(app);
  register_dictation(app);
  wire_modules(app);
}

void assemble(shell::App& app, const Dispatcher& dispatcher) {
  // Plugins, in this order: a second launch ends inside the first one's set-up.
  app.add_plugin(std::make_unique<SingleInstancePlugin>(on_second_instance));
  app.add_plugin(std::make_unique<LogPlugin>());
  app.add_plugin(std::make_unique<DeepLinkPlugin>());
  for (size_t i = 3; i < plugin_order().size(); ++i)
    app.add_plugin(std::make_unique<NamedPlugin>(plugin_order()[i]));

  register_states(app);

  shell::Handlers h;
  h.invoke = [&dispatcher](shell::App& a, shell::InvokeRequest r, shell::Responder resp) {
    return dispatcher.invoke(a, std::move(r), std::move(resp));
  };
  h.page_load = on_main_page_load;
  h.setup = [](shell::App& a) { return setup_app(a); };
  h.menu = on_menu_event;
  h.window_event = on_window_event;
  h.tray = [](shell::App& a, const std::string& id, const shell::TrayEvent& ev) {
    if (id == tray::kTrayId) tray::on_tray_icon_event(a, ev);
  };
  app.set_handlers(std::move(h));
}

namespace {

struct ContextJob {
  const std::function<shell::AppConfig()>* fn;
  std::optional<shell::AppConfig> out;
  bool failed = false;
};

void* context_thread(void* p) {
  auto* job = static_cast<ContextJob*>(p);
  try {
    job->out = (*job->fn)();
  } catch (...) {
    job->failed = true;
  }
  return nullptr;
}

}  // namespace

Result<shell::AppConfig> build_context_on_big_stack(const std::function<shell::AppConfig()>& fn) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 8u * 1024u * 1024u);
  ContextJob job{&fn, std::nullopt, false};
  pthread_t t;
  int rc = pthread_create(&t, &attr, context_thread, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0)
    return error(std::string("unable to create thread with 8MiB stack: ") + std::strerror(rc));
  pthread_setname_np(t, "context-create");
  pthread_join(t, nullptr);
  if (job.failed || !job.out)
    return error("the creation of the generated application context ended abnormally");
  return std::move(*job.out);
}

}  // namespace vantor::desktop
