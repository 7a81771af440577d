/*
 * Connects the dictation commands to a DictationContext kept among the app's states. The context
 * is built from the app's clock, events and data folder, a PulseAudio microphone and a model
 * source, either at start-up through register_dictation or on the first command that needs it.
 */
#include <memory>

#include "config/app_config.hpp"
#include "desktop/command_bindings.hpp"
#include "dictation/commands.hpp"
#include "dictation/pulse_microphone.hpp"

namespace vantor::desktop {
namespace {

// The registered dictation state and the program's surroundings for it.
struct DictationService {
  dictation::DictationContext ctx;
};

// The reference points into the registered service, so it is valid as long as the app's states
// keep that service.
dictation::DictationContext& context(shell::App& app) {
  auto svc = app.states().try_get<DictationService>();
  if (!svc) {
    register_dictation(app, program_dictation_context(app, dictation_model_source()));
    // Read back instead of using the context just built, because register_dictation drops that one
    // if a service is already there.
    svc = app.states().try_get<DictationService>();
  }
  return svc->ctx;
}

// An error passes through unchanged; a value is moved into the reply.
Result<shell::Reply> reply(Result<nlohmann::ordered_json> r) {
  if (!r) return r.error();
  return shell::Reply(std::move(r).value());
}

}  // namespace

dictation::ModelSource dictation_model_source() {
  return dictation::ModelSource::production(config::build_settings().storage_host);
}

dictation::DictationContext program_dictation_context(shell::App& app,
                                                      dictation::ModelSource models) {
  dictation::DictationContext ctx;
  ctx.state = std::make_shared<dictation::DictationState>(app.clock()->now());
  ctx.clock = app.clock();
  // This callback and local_data hold the app by reference, so the context must not outlive it.
  ctx.emit = [&app](const std::string& event, const nlohmann::ordered_json& payload) {
    (void)app.emit(event, payload);
  };
  ctx.local_data = [&app]() -> Result<std::filesystem::path> {
    if (app.paths().local_data().empty()) return error("could not resolve the local data folder");
    return app.paths().local_data();
  };
  ctx.models = std::move(models);
  ctx.microphone = std::make_shared<dictation::PulseMicrophone>();
  return ctx;
}

void register_dictation(shell::App& app, dictation::DictationContext ctx) {
  // The first registration wins, which lets a caller put in its own context before the default one
  // is made.
  if (app.states().try_get<DictationService>()) return;
  auto made = std::make_shared<DictationService>();
  made->ctx = std::move(ctx);
  app.states().manage(made);
}

void register_dictation(shell::App& app) {
  (void)context(app);
}

void bind_dictation_commands(Dispatcher& d) {
  d.bind("dictation_prepare",
         [](shell::CommandCall& c) { return reply(dictation::dictation_prepare(context(c.app))); });
  d.bind("dictation_start",
         [](shell::CommandCall& c) { return reply(dictation::dictation_start(context(c.app))); });
  d.bind("dictation_stop",
         [](shell::CommandCall& c) { return reply(dictation::dictation_stop(context(c.app))); });
}

}  // namespace vantor::desktop
