#include "desktop/dispatcher.hpp"

#include <exception>
#include <memory>

namespace vantor::desktop {

bool Dispatcher::bind(const std::string& name, shell::CommandBody body) {
  if (!find_command(name)) return false;
  bodies_[name] = std::move(body);
  return true;
}

shell::InvokeAnswer run_command(shell::App& app, const CommandSpec& spec,
                                const shell::CommandBody* body,
                                const shell::InvokeRequest& request) {
  auto args = shell::decode_args(spec.name, spec.args, request.payload);
  if (!args) return shell::InvokeAnswer::fail(args.code());
  if (!body) return shell::InvokeAnswer::fail(kCommandNotAvailable);
  shell::CommandCall call{app, std::move(args).value(), request};
  try {
    auto out = (*body)(call);
    if (!out) return shell::InvokeAnswer::fail(out.code());
    if (auto* bytes = std::get_if<shell::Bytes>(&out.value()))
      return shell::InvokeAnswer::bytes(std::move(*bytes));
    return shell::InvokeAnswer::ok(std::move(std::get<shell::Json>(out.value())));
  } catch (const std::exception& e) {
    if (!spec.failure_code.empty()) return shell::InvokeAnswer::fail(spec.failure_code);
    return shell::InvokeAnswer::fail(std::string("task panicked: ") + e.what());
  } catch (...) {
    if (!spec.failure_code.empty()) return shell::InvokeAnswer::fail(spec.failure_code);
    return shell::InvokeAnswer::fail("task panicked");
  }
}

bool Dispatcher::invoke(shell::App& app, shell::InvokeRequest request,
                        shell::Responder responder) const {
  const CommandSpec* spec = find_command(request.command);
  if (!spec) return false;
  auto it = bodies_.find(spec->name);
  const shell::CommandBody* body = it == bodies_.end() ? nullptr : &it->second;
  if (spec->mode == Mode::Sync) {
    responder.answer(run_command(app, *spec, body, request));
    return true;
  }
  auto req = std::make_shared<shell::InvokeRequest>(std::move(request));
  bool spawned = app.pool().spawn([&app, spec, body, req, responder] {
    responder.answer(run_command(app, *spec, body, *req));
  });
  if (!spawned) responder.reject("failed to spawn task");
  return true;
}

}  // namespace vantor::desktop
