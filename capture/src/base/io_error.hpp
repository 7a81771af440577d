// I/O failures as values: the errno and the name of its kind, as the protocol prints it.
#pragma once

#include <string_view>
#include <utility>
#include <variant>

namespace vantor::capture {

struct IoError {
  int errnum = 0;
  std::string_view kind;  // "StorageFull", "NotFound", ...
};

// The kind name of an errno value.
std::string_view io_error_kind(int errnum);
inline IoError io_error(int errnum) {
  return IoError{errnum, io_error_kind(errnum)};
}
// Failures that carry no errno.
inline IoError io_error_named(std::string_view kind) {
  return IoError{0, kind};
}

template <class T>
class [[nodiscard]] IoResult {
 public:
  IoResult(T v) : v_(std::in_place_index<0>, std::move(v)) {}  // NOLINT(implicit)
  IoResult(IoError e) : v_(std::in_place_index<1>, e) {}       // NOLINT(implicit)
  bool ok() const { return v_.index() == 0; }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  const IoError& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, IoError> v_;
};

using IoStatus = IoResult<std::monostate>;
inline IoStatus io_ok() {
  return IoStatus(std::monostate{});
}

}  // namespace vantor::capture
