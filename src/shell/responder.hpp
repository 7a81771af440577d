// Answers one IPC call exactly once, from any thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "shell/types.hpp"

namespace vantor::shell {

class Responder {
 public:
  using Deliver = std::function<void(InvokeAnswer)>;
  explicit Responder(Deliver deliver);

  // Later answers after the first are dropped. Answering is non-blocking.
  void answer(InvokeAnswer a) const;
  void resolve(Json v) const { answer(InvokeAnswer::ok(std::move(v))); }
  void resolve_raw(Bytes b) const { answer(InvokeAnswer::bytes(std::move(b))); }
  void reject(std::string e) const { answer(InvokeAnswer::fail(std::move(e))); }
  bool answered() const;

 private:
  struct State {
    std::atomic<bool> done{false};
    Deliver deliver;
  };
  std::shared_ptr<State> s_;
};

}  // namespace vantor::shell
