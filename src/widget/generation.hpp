// The widget window's generation: raised each time the widget is built, so that work meant for
// one widget never touches its successor.
#pragma once

#include <atomic>
#include <cstdint>

namespace vantor::widget {

// A registered shared state.
struct WidgetGeneration {
  std::atomic<uint64_t> current{0};
  // The generation whose end-of-flow close was last applied (once per generation).
  std::atomic<uint64_t> last_end_applied{0};
};

}  // namespace vantor::widget
