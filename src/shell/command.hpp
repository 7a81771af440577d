// Named commands: argument specs, their decoding with the shell's exact error texts, and the call
// a command body receives.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/result.hpp"
#include "shell/types.hpp"

namespace vantor::shell {

class App;

enum class ArgType {
  String,
  Bool,
  F64,
  U64,
  StringArray,
  BoolMap,
  StringStruct,  // an object whose listed fields are all strings
  Object,        // any object; the body reads it (tagged reports)
};

struct ArgSpec {
  std::string key;
  ArgType type = ArgType::String;
  bool optional = false;
  // StringStruct: the struct's name in errors and its required string fields, in order.
  std::string struct_name;
  std::vector<std::string> fields;
};

// Decoded, type-checked arguments. Absent optional arguments (missing or null) are not present.
class Args {
 public:
  bool has(const std::string& key) const { return values_.count(key) != 0; }
  const Json& get(const std::string& key) const;
  std::string str(const std::string& key) const { return get(key).get<std::string>(); }
  bool boolean(const std::string& key) const { return get(key).get<bool>(); }
  double f64(const std::string& key) const { return get(key).get<double>(); }
  uint64_t u64(const std::string& key) const { return get(key).get<uint64_t>(); }
  std::vector<std::string> strings(const std::string& key) const {
    return get(key).get<std::vector<std::string>>();
  }
  std::optional<std::string> opt_str(const std::string& key) const;
  std::optional<bool> opt_bool(const std::string& key) const;
  std::optional<uint64_t> opt_u64(const std::string& key) const;
  std::optional<Json> opt(const std::string& key) const;
  void set(const std::string& key, Json v) { values_[key] = std::move(v); }

 private:
  std::map<std::string, Json> values_;
};

// "invalid args `key` for command `name`: reason"
std::string invalid_args(const std::string& command, const std::string& key,
                         const std::string& reason);
// The JSON reader's words for a value: "integer `5`", "string \"x\"", "null", "map", ...
std::string describe_json(const Json& v);

// Decodes the arguments in the order given; the first failing one ends decoding with its text.
Result<Args> decode_args(const std::string& command, const std::vector<ArgSpec>& specs,
                         const std::variant<Json, Bytes>& payload);

// What a command body answers: JSON, or raw bytes.
using Reply = std::variant<Json, Bytes>;

struct CommandCall {
  App& app;
  Args args;
  const InvokeRequest& request;
};

using CommandBody = std::function<Result<Reply>(CommandCall&)>;

}  // namespace vantor::shell
