/*
 * Reads a RecordingClient from JSON, by position from an array or by name from an object. Both
 * ways write through a table of pointers to the three fields, and the first problem found is
 * returned as text.
 */
#include "drafts/client_arg.hpp"

#include "shell/command.hpp"

namespace vantor::drafts {
namespace {

Error invalid_type(const shell::Json& v, const char* expected) {
  return error("invalid type: " + shell::describe_json(v) + ", expected " + expected);
}

}  // namespace

Result<RecordingClient> deserialize_recording_client(const shell::Json& value) {
  static const char* kKeys[3] = {"id", "label", "avatar"};
  RecordingClient c;
  std::string* parts[3] = {&c.id, &c.label, &c.avatar};
  if (value.is_array()) {
    // Types are checked before the length, so an array of "a" and 5 is refused for the 5, not for
    // having two elements.
    for (size_t i = 0; i < value.size() && i < 3; ++i) {
      if (!value[i].is_string()) return invalid_type(value[i], "a string");
      *parts[i] = value[i].get<std::string>();
    }
    if (value.size() < 3)
      return error("invalid length " + std::to_string(value.size()) +
                   ", expected struct RecordingClient with 3 elements");
    if (value.size() > 3)
      return error("invalid length " + std::to_string(value.size()) +
                   ", expected fewer elements in array");
    return c;
  }
  if (!value.is_object()) return invalid_type(value, "struct RecordingClient");
  // A wrong type, null included, is reported before a missing field. Other keys are ignored.
  for (int k = 0; k < 3; ++k) {
    auto it = value.find(kKeys[k]);
    if (it == value.end()) continue;
    if (!it->is_string()) return invalid_type(*it, "a string");
    *parts[k] = it->get<std::string>();
  }
  for (int k = 0; k < 3; ++k)
    if (value.find(kKeys[k]) == value.end())
      return error(std::string("missing field `") + kKeys[k] + "`");
  return c;
}

}  // namespace vantor::drafts
