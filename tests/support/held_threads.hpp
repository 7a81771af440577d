// Thread bodies a component would start, held until the test runs them on its own thread in
// the order it chooses, so "threads that finish out of order" is a fact, not a hope.
#pragma once

#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>

namespace vantor::testing {

class HeldThreads {
 public:
  // What the component calls instead of starting a thread.
  std::function<void(std::function<void()>)> spawner() {
    return [this](std::function<void()> body) {
      std::lock_guard lock(mu_);
      bodies_.push_back(std::move(body));
    };
  }
  size_t held() const {
    std::lock_guard lock(mu_);
    return bodies_.size();
  }
  void run_in_order() { run(false); }
  void run_newest_first() { run(true); }

 private:
  void run(bool newest_first) {
    std::vector<std::function<void()>> bodies;
    {
      std::lock_guard lock(mu_);
      bodies.swap(bodies_);
    }
    if (newest_first) std::reverse(bodies.begin(), bodies.end());
    for (auto& b : bodies) b();
  }
  mutable std::mutex mu_;
  std::vector<std::function<void()>> bodies_;
};

}  // namespace vantor::testing
