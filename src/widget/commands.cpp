/*
 * Answers a shell command with the current widget generation, wrapped as JSON.
 */
#include "widget/generation.hpp"
#include "widget/widget_ops.hpp"

namespace vantor::widget {

Result<shell::Reply> widget_generation_command(shell::CommandCall& call) {
  return shell::Reply{shell::Json(current_generation(call.app))};
}

}  // namespace vantor::widget
