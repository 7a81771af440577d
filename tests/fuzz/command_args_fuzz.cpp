// libFuzzer target: an IPC body decoded as the arguments of every command of the program. What
// the decoder accepts, the accessors of its type read without an exception, and a recording
// client reads the same through the recording commands as through the drafts store's reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "desktop/command_table.hpp"
#include "drafts/client_arg.hpp"
#include "recording/capture_link.hpp"
#include "shell/invoke_body.hpp"

using namespace vantor;

namespace {

void read_back(const shell::Args& args, const shell::ArgSpec& spec) {
  if (!args.has(spec.key)) {
    if (!spec.optional) std::abort();
    return;
  }
  const shell::Json& v = args.get(spec.key);
  switch (spec.type) {
    case shell::ArgType::String:
      (void)args.str(spec.key);
      break;
    case shell::ArgType::Bool:
      (void)args.boolean(spec.key);
      break;
    case shell::ArgType::F64:
      (void)args.f64(spec.key);
      break;
    case shell::ArgType::U64:
      (void)args.u64(spec.key);
      break;
    case shell::ArgType::StringArray:
      (void)args.strings(spec.key);
      break;
    case shell::ArgType::BoolMap:
      for (const auto& [key, flag] : v.items()) (void)flag.get<bool>();
      break;
    case shell::ArgType::StringStruct: {
      const auto stored = drafts::deserialize_recording_client(v);
      const auto held = recording::client_from_json(v);
      if (!stored.ok() || !held || !(*held == *stored)) std::abort();
      break;
    }
    case shell::ArgType::Object:
      if (!v.is_object()) std::abort();
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  shell::InvokeRequest call;
  if (!shell::decode_invoke_body(shell::Bytes(data, data + size), "application/json", call).ok())
    return 0;
  for (const auto& command : desktop::command_table()) {
    const auto args = shell::decode_args(command.name, command.args, call.payload);
    if (!args.ok()) {
      if (args.code().rfind("invalid args `", 0) != 0) std::abort();
      continue;
    }
    for (const auto& spec : command.args) read_back(*args, spec);
  }
  return 0;
}
