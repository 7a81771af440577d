// The tray icon's image (the product glyph with the recording badge) and its tooltip text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shell/app.hpp"

namespace vantor::tray {

inline constexpr const char* kTrayId = "vantor-tray";

// The 32 x 32 product glyph, RGBA.
const shell::Rgba& tray_glyph();
// Paints the red badge with its white ring in the bottom-right quarter.
void paint_badge(shell::Rgba& image);
shell::Rgba tray_icon_image(bool recording);

// "MM:SS", or "H:MM:SS" from one hour on.
std::string elapsed_text(uint64_t seconds);
// The whole tooltip: "Vantor · 01:05" while recording (seconds given), else "Vantor".
std::string tooltip_for(std::optional<uint64_t> recording_seconds);

}  // namespace vantor::tray
