// How the post-pass tells the front end what it is doing: stage names, echo-cancellation progress
// (at most one line per 500 ms) and ready lines, each handed to the injected publisher as one
// capture line.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "core/clock.hpp"

namespace vantor::postpass {

struct StageMsg {
  std::string name;
};
struct AecPctMsg {
  uint32_t pct;
};
struct LineMsg {
  std::string text;
};
using PostpassMessage = std::variant<StageMsg, AecPctMsg, LineMsg>;

class PostpassReporter {
 public:
  using Publish = std::function<void(const std::string& line)>;

  // last_progress is the start of the run, so progress within its first 500 ms is dropped.
  PostpassReporter(Publish publish, std::shared_ptr<const Clock> clock, Clock::Steady last_progress)
      : publish_(std::move(publish)), clock_(std::move(clock)), last_progress_(last_progress) {}

  void report(const PostpassMessage& message);
  void stage(const std::string& name) { report(StageMsg{name}); }
  void line(const std::string& text) { report(LineMsg{text}); }
  void aec_pct(uint32_t pct) { report(AecPctMsg{pct}); }

  const Clock& clock() const { return *clock_; }

 private:
  Publish publish_;
  std::shared_ptr<const Clock> clock_;
  Clock::Steady last_progress_;
};

}  // namespace vantor::postpass
