// The widget window's generation: raised each time the widget is built, so that work meant for
// one widget never touches its successor.
#pragma once

#include <atomic>
#include <cstdint>

namespace vantor::widget {

// A registered shared state.
struct WidgetGeneration {
  std::atomic<uint64_t> current{0};
  // The generation whose window was last closed (once per generation); 0 after a build.
  std::atomic<uint64_t> last_closed{0};
};

}  // namespace vantor::widget
