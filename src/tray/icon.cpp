/*
 * Draws the tray image pixel by pixel and formats the recording time for its tooltip. The glyph is
 * drawn once and kept; tray_icon_image copies it and paints the badge on the copy, so the shared
 * glyph stays unchanged. Pixels lie row by row from the top, four bytes each.
 */
#include "tray/icon.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vantor::tray {
namespace {

double segment_distance(double px, double py, double ax, double ay, double bx, double by) {
  const double vx = bx - ax, vy = by - ay;
  // t is the point's projection as a fraction of the segment, clamped so that a point past an end
  // is measured to that end. The two ends must differ, or this divides by zero.
  const double t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
  return std::hypot(px - (ax + t * vx), py - (ay + t * vy));
}

shell::Rgba draw_glyph() {
  // A round deep-blue badge with a white "V".
  shell::Rgba img{32, 32, std::vector<uint8_t>(32 * 32 * 4, 0)};
  for (uint32_t y = 0; y < 32; ++y) {
    for (uint32_t x = 0; x < 32; ++x) {
      // Sampling at pixel centres makes the disc symmetric about (16, 16).
      const double cx = x + 0.5, cy = y + 0.5;
      uint8_t* px = &img.pixels[(y * 32 + x) * 4];
      // Pixels outside the disc keep their initial zeros and so stay fully transparent.
      if (std::hypot(cx - 16, cy - 16) > 15) continue;
      const bool stroke = segment_distance(cx, cy, 9.5, 9, 16, 24) <= 1.8 ||
                          segment_distance(cx, cy, 22.5, 9, 16, 24) <= 1.8;
      const uint8_t c[4] = {uint8_t(stroke ? 255 : 43), uint8_t(stroke ? 255 : 58),
                            uint8_t(stroke ? 255 : 103), 255};
      std::copy(c, c + 4, px);
    }
  }
  return img;
}

}  // namespace

const shell::Rgba& tray_glyph() {
  static const shell::Rgba glyph = draw_glyph();
  return glyph;
}

void paint_badge(shell::Rgba& image) {
  const uint32_t w = image.width, h = image.height;
  // An image whose buffer is too short for its stated size is left unpainted, as the writes below
  // would run past its end.
  if (w == 0 || h == 0 || image.pixels.size() < size_t(w) * h * 4) return;
  // For 32 x 32 this gives r = 8 and the centre (24, 24), so the badge touches the right and
  // bottom edges: red up to 6.5 from the centre, then a white ring 1.5 wide.
  const double r = 0.25 * std::min(w, h);
  const double cx = w - r, cy = h - r;
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      uint8_t* px = &image.pixels[(size_t(y) * w + x) * 4];
      if (d <= r - 1.5) {
        px[0] = 229, px[1] = 72, px[2] = 77, px[3] = 255;
      } else if (d <= r) {
        px[0] = 255, px[1] = 255, px[2] = 255, px[3] = 255;
      }
    }
  }
}

shell::Rgba tray_icon_image(bool recording) {
  shell::Rgba img = tray_glyph();
  if (recording) paint_badge(img);
  return img;
}

std::string elapsed_text(uint64_t s) {
  char buf[48];
  if (s >= 3600) {
    // Hours are not padded: 3725 gives "1:02:05".
    std::snprintf(buf, sizeof buf, "%llu:%02llu:%02llu", (unsigned long long)(s / 3600),
                  (unsigned long long)(s % 3600 / 60), (unsigned long long)(s % 60));
  } else {
    std::snprintf(buf, sizeof buf, "%02llu:%02llu", (unsigned long long)(s / 60),
                  (unsigned long long)(s % 60));
  }
  return buf;
}

std::string tooltip_for(std::optional<uint64_t> recording_seconds) {
  if (!recording_seconds) return "Vantor";
  return "Vantor \u00b7 " + elapsed_text(*recording_seconds);
}

}  // namespace vantor::tray
