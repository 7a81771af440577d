/*
 * Copies of a responder share one state, and its atomic exchange lets a single answer through to
 * the callback.
 */
#include "shell/responder.hpp"

namespace vantor::shell {

Responder::Responder(Deliver deliver) : s_(std::make_shared<State>()) {
  s_->deliver = std::move(deliver);
}

void Responder::answer(InvokeAnswer a) const {
  if (s_->done.exchange(true)) return;
  if (s_->deliver) s_->deliver(std::move(a));
}

bool Responder::answered() const {
  return s_->done.load();
}

}  // namespace vantor::shell
