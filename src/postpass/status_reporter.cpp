/*
 * Turns each message into at most one published line, passing stage names and ready lines on at
 * once and holding progress to a minimum spacing.
 */
#include "postpass/status_reporter.hpp"

#include <chrono>

namespace vantor::postpass {

void PostpassReporter::report(const PostpassMessage& message) {
  if (const auto* stage = std::get_if<StageMsg>(&message)) {
    publish_("STATUS " + stage->name);
  } else if (const auto* pct = std::get_if<AecPctMsg>(&message)) {
    const Clock::Steady now = clock_->now();
    // A dropped message leaves last_progress_ alone: after a line at 600 ms, 900 is dropped and
    // 1100 goes out.
    if (now < last_progress_ || now - last_progress_ < std::chrono::milliseconds(500)) return;
    last_progress_ = now;
    publish_("STATUS postpass_aec_pct " + std::to_string(pct->pct));
  } else if (const auto* line = std::get_if<LineMsg>(&message)) {
    publish_(line->text);
  }
}

}  // namespace vantor::postpass
