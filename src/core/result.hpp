// A value or a short snake_case error code. Errors cross module and command boundaries this way.
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace vantor {

struct Error {
  std::string code;
  bool operator==(const Error&) const = default;
};

inline Error error(std::string code) {
  return Error{std::move(code)};
}

template <class T>
class [[nodiscard]] Result {
 public:
  // The index, not the type, picks the alternative, so 0 means success even when T could be built
  // from an Error.
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}  // NOLINT(implicit)
  Result(Error e) : v_(std::in_place_index<1>, std::move(e)) {}      // NOLINT(implicit)

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // Check ok() first: std::get throws std::bad_variant_access when the other alternative is held,
  // and the same goes for error() on a success.
  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  // On a temporary or moved Result the value is moved out; ok() still answers true afterwards.
  T&& value() && { return std::get<0>(std::move(v_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const Error& error() const { return std::get<1>(v_); }
  const std::string& code() const { return error().code; }

  template <class U>
  T value_or(U&& fallback) const& {
    return ok() ? value() : static_cast<T>(std::forward<U>(fallback));
  }

 private:
  std::variant<T, Error> v_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  // Default construction is success, so a Status function ends with "return {}" and fails by
  // returning an Error.
  Result() = default;
  Result(Error e) : err_(std::move(e)), failed_(true) {}  // NOLINT(implicit)

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  // Unlike the general template, this does not throw on success but gives an Error with an empty
  // code.
  const Error& error() const { return err_; }
  const std::string& code() const { return err_.code; }

 private:
  Error err_;
  bool failed_ = false;
};

using Status = Result<void>;

inline Status ok_status() {
  return Status{};
}

}  // namespace vantor
