// The registry of process-wide shared states, looked up by type. States are registered at
// start-up (before windows and tasks exist) and never removed or replaced.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace vantor {

class StateRegistry {
 public:
  // Registers the value once; a second registration of the same type keeps the first and
  // answers false.
  template <class T>
  bool manage(std::shared_ptr<T> value) {
    std::unique_lock lock(mu_);
    return states_.emplace(std::type_index(typeid(T)), std::shared_ptr<void>(std::move(value)))
        .second;
  }
  template <class T, class... A>
  bool emplace(A&&... args) {
    return manage(std::make_shared<T>(std::forward<A>(args)...));
  }

  template <class T>
  std::shared_ptr<T> try_get() const {
    std::shared_lock lock(mu_);
    auto it = states_.find(std::type_index(typeid(T)));
    if (it == states_.end()) return nullptr;
    return std::static_pointer_cast<T>(it->second);
  }

  // A lookup before registration is a programming error: the program stops naming the type.
  template <class T>
  T& get() const {
    auto p = try_get<T>();
    if (!p) {
      std::fprintf(stderr, "state not managed for field `%s`\n", typeid(T).name());
      std::abort();
    }
    return *p;
  }

  size_t size() const {
    std::shared_lock lock(mu_);
    return states_.size();
  }

 private:
  mutable std::shared_mutex mu_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
};

// A value behind a mutex. A holder that ended abnormally leaves the value as it was; the next
// user takes it as is (C++ mutexes have no poisoning, which is the behaviour wanted).
template <class T>
class Locked {
 public:
  Locked() = default;
  explicit Locked(T value) : value_(std::move(value)) {}

  template <class F>
  auto with(F&& f) {
    std::lock_guard lock(mu_);
    return f(value_);
  }
  template <class F>
  auto with(F&& f) const {
    std::lock_guard lock(mu_);
    return f(value_);
  }
  T snapshot() const {
    std::lock_guard lock(mu_);
    return value_;
  }

 private:
  mutable std::mutex mu_;
  T value_{};
};

}  // namespace vantor
