/*
 * Turns a command's raw payload into checked arguments and words the refusals. decode_args walks
 * the specs in order, finds the value for each key, lets check judge it and copies a fitting value
 * into Args; the first misfit ends the walk. check answers with a reason text, empty for a fit,
 * and builds that text from describe_json and expected_for. The getters of Args then read without
 * checking again, so a command body must ask for the type its spec named.
 */
#include "shell/command.hpp"

#include <cmath>
#include <cstdio>

namespace vantor::shell {
namespace {

// Tries growing precision until the text reads back as the same double: 2.5 gives "2" at one
// digit, then "2.5" at two. Seventeen digits are enough for a finite double.
std::string format_float(double d) {
  // The reader prints floats the shortest way that reads back, always with a fraction.
  char buf[64];
  for (int prec = 1; prec <= 17; ++prec) {
    std::snprintf(buf, sizeof buf, "%.*g", prec, d);
    if (std::strtod(buf, nullptr) == d) break;
  }
  std::string s = buf;
  // A whole number such as 5.0 prints as "5" and gets ".0", so an error text can tell it from an
  // integer. Text with an exponent stays as it is.
  if (std::isfinite(d) && s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

std::string expected_for(const ArgSpec& spec) {
  switch (spec.type) {
    case ArgType::String:
      return "a string";
    case ArgType::Bool:
      return "a boolean";
    case ArgType::F64:
      return "f64";
    case ArgType::U64:
      return "u64";
    case ArgType::StringArray:
      return "a sequence";
    case ArgType::BoolMap:
      return "a map";
    case ArgType::StringStruct:
      return "struct " + spec.struct_name;
    case ArgType::Object:
      return "a map";
  }
  return "a value";
}

std::string invalid_type(const Json& v, const std::string& expected) {
  return "invalid type: " + describe_json(v) + ", expected " + expected;
}

// Empty string: the value fits.
std::string check(const ArgSpec& spec, const Json& v) {
  switch (spec.type) {
    case ArgType::String:
      return v.is_string() ? "" : invalid_type(v, "a string");
    case ArgType::Bool:
      return v.is_boolean() ? "" : invalid_type(v, "a boolean");
    case ArgType::F64:
      // Integers pass too, since is_number covers them; f64() converts on reading.
      return v.is_number() ? "" : invalid_type(v, "f64");
    case ArgType::U64:
      if (v.is_number_unsigned()) return "";
      // A signed value can still be non-negative, for instance when built in C++ from an int. A
      // negative one has the right type but a wrong value, hence the other wording. 5.0 falls
      // through to "invalid type: floating point `5.0`, expected u64".
      if (v.is_number_integer()) {
        if (v.get<int64_t>() >= 0) return "";
        return "invalid value: " + describe_json(v) + ", expected u64";
      }
      return invalid_type(v, "u64");
    case ArgType::StringArray:
      if (!v.is_array()) return invalid_type(v, "a sequence");
      // The error describes the offending element, not the list: ["a", 5] gives "invalid type:
      // integer `5`, expected a string".
      for (const auto& e : v)
        if (!e.is_string()) return invalid_type(e, "a string");
      return "";
    case ArgType::BoolMap:
      if (!v.is_object()) return invalid_type(v, "a map");
      for (const auto& [k, e] : v.items())
        if (!e.is_boolean()) return invalid_type(e, "a boolean");
      return "";
    case ArgType::StringStruct:
      if (v.is_array()) {
        // The struct's fields in order; the reader checks each element before the count.
        for (size_t i = 0; i < v.size() && i < spec.fields.size(); ++i)
          if (!v[i].is_string()) return invalid_type(v[i], "a string");
        // With two fields, ["x"] gives "invalid length 1, expected struct <name> with 2 elements".
        // An accepted list is stored as a list, so the body may meet either shape.
        if (v.size() < spec.fields.size())
          return "invalid length " + std::to_string(v.size()) + ", expected " + expected_for(spec) +
                 " with " + std::to_string(spec.fields.size()) + " elements";
        if (v.size() > spec.fields.size())
          return "invalid length " + std::to_string(v.size()) +
                 ", expected fewer elements in array";
        return "";
      }
      if (!v.is_object()) return invalid_type(v, expected_for(spec));
      // Wrong types are reported before missing fields, and a null field counts as a wrong type.
      // Keys outside the spec are ignored.
      for (const auto& f : spec.fields) {
        auto it = v.find(f);
        if (it != v.end() && !it->is_string()) return invalid_type(*it, "a string");
      }
      for (const auto& f : spec.fields)
        if (v.find(f) == v.end()) return "missing field `" + f + "`";
      return "";
    case ArgType::Object:
      return v.is_object() ? "" : invalid_type(v, "a map");
  }
  return "";
}

}  // namespace

// A missing key yields a shared null, so the reference is valid either way. The typed getters
// throw on that null; use has() or the opt_ forms for optional arguments.
const Json& Args::get(const std::string& key) const {
  static const Json null_value;
  auto it = values_.find(key);
  return it == values_.end() ? null_value : it->second;
}

std::optional<std::string> Args::opt_str(const std::string& key) const {
  if (!has(key)) return std::nullopt;
  return str(key);
}
std::optional<bool> Args::opt_bool(const std::string& key) const {
  if (!has(key)) return std::nullopt;
  return boolean(key);
}
std::optional<uint64_t> Args::opt_u64(const std::string& key) const {
  if (!has(key)) return std::nullopt;
  return u64(key);
}
std::optional<Json> Args::opt(const std::string& key) const {
  if (!has(key)) return std::nullopt;
  return get(key);
}

std::string invalid_args(const std::string& command, const std::string& key,
                         const std::string& reason) {
  return "invalid args `" + key + "` for command `" + command + "`: " + reason;
}

std::string describe_json(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return std::string("boolean `") + (v.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::number_integer:
      return "integer `" + std::to_string(v.get<int64_t>()) + "`";
    // Read as unsigned, so values above the int64_t maximum keep their digits.
    case Json::value_t::number_unsigned:
      return "integer `" + std::to_string(v.get<uint64_t>()) + "`";
    case Json::value_t::number_float:
      return "floating point `" + format_float(v.get<double>()) + "`";
    case Json::value_t::string:
      return "string " + Json(v.get<std::string>()).dump();
    case Json::value_t::array:
      return "sequence";
    case Json::value_t::object:
      return "map";
    default:
      return "value";
  }
}

Result<Args> decode_args(const std::string& command, const std::vector<ArgSpec>& specs,
                         const std::variant<Json, Bytes>& payload) {
  Args args;
  const Json* obj = std::get_if<Json>(&payload);
  for (const auto& spec : specs) {
    // A bytes payload fails at the first spec, even an optional one; a command without specs
    // accepts it.
    if (!obj) {
      return error(invalid_args(command, spec.key,
                                "command " + command + " expected a value for key " + spec.key +
                                    " but the IPC call used a bytes payload"));
    }
    const Json* v = nullptr;
    // JSON that is not an object leaves v null, so required keys are reported as missing and
    // optional ones are skipped.
    if (obj->is_object()) {
      auto it = obj->find(spec.key);
      if (it != obj->end()) v = &*it;
    }
    if (!v || v->is_null()) {
      if (spec.optional) continue;
      // An explicit null for a required key is a type error; an absent key gets the "missing
      // required key" text.
      if (v && v->is_null())
        return error(invalid_args(command, spec.key, invalid_type(*v, expected_for(spec))));
      return error(invalid_args(command, spec.key,
                                "command " + command + " missing required key " + spec.key));
    }
    auto reason = check(spec, *v);
    if (!reason.empty()) return error(invalid_args(command, spec.key, reason));
    args.set(spec.key, *v);
  }
  return args;
}

}  // namespace vantor::shell
