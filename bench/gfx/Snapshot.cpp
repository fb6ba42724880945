// Draws the snapshot with coverage-based anti-aliasing: each shape's coverage of a pixel
// (from its distance to the edge, over one pixel) blends its colour in, like a brush.
#include "bench/gfx/Snapshot.h"

#include <algorithm>
#include <cmath>

namespace bench {

namespace {

struct Rgb { float r, g, b; };

void Blend(uint8_t* p, Rgb c, float coverage, float alpha = 1.0f) {
    if (coverage <= 0) return;
    const float t = std::min(coverage, 1.0f);
    p[0] = uint8_t(std::lround(p[0] + (c.r - p[0]) * t));
    p[1] = uint8_t(std::lround(p[1] + (c.g - p[1]) * t));
    p[2] = uint8_t(std::lround(p[2] + (c.b - p[2]) * t));
    p[3] = uint8_t(std::lround(p[3] + (alpha * 255 - p[3]) * t));
}

}  // namespace

std::vector<uint8_t> MakeSnapshot(int n) {
    std::vector<uint8_t> px(size_t(n) * n * 4, 0);
    const float cx = 0.5f * n, cy = 0.5f * n, rx = 0.45f * n, ry = 0.38f * n;
    std::vector<float> inside(size_t(n) * n);  // coverage of the paintable interior

    // Ellipse: white interior, grey outline 3 px wide, transparent outside.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            const float d = (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);  // ~ px from the edge
            uint8_t* p = &px[(size_t(y) * n + x) * 4];
            Blend(p, {255, 255, 255}, 0.5f - d);
            Blend(p, {76, 76, 76}, 2.0f - std::abs(d + 1.5f));
            inside[size_t(y) * n + x] = std::clamp(-3.5f - d, 0.0f, 1.0f);
        }

    // Radial-gradient ring (a bucket fill with the gradient pattern).
    const float gx = 0.62f * n, gy = 0.42f * n, r1 = 0.08f * n, r2 = 0.19f * n;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float r = std::hypot(x + 0.5f - gx, y + 0.5f - gy);
            const float cover = std::min(r - r1 + 0.5f, r2 - r + 0.5f) * inside[size_t(y) * n + x];
            const float t = std::clamp((r - r1) / (r2 - r1), 0.0f, 1.0f);
            Blend(&px[(size_t(y) * n + x) * 4], {255, 220 - 140 * t, 40 * t}, cover);
        }

    // Round-brush strokes: wavy lines stamped with a disc, coverage kept per stroke.
    const Rgb colours[5] = {{230, 30, 40}, {40, 160, 60}, {30, 80, 220}, {250, 200, 20}, {150, 60, 180}};
    std::vector<float> cover(size_t(n) * n);
    for (int s = 0; s < 5; ++s) {
        std::fill(cover.begin(), cover.end(), 0.0f);
        const float radius = n * (0.012f + 0.004f * s);
        const float baseY = n * (0.25f + 0.11f * s), amp = n * (0.04f + 0.01f * s);
        for (float t = 0.1f * n; t < 0.9f * n; t += 1.0f) {
            const float px0 = t, py0 = baseY + amp * std::sin(t / n * 6.2832f * (1.5f + 0.3f * s));
            const int x0 = std::max(0, int(px0 - radius - 1)), x1 = std::min(n - 1, int(px0 + radius + 1));
            const int y0 = std::max(0, int(py0 - radius - 1)), y1 = std::min(n - 1, int(py0 + radius + 1));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const float c = radius + 0.5f - std::hypot(x + 0.5f - px0, y + 0.5f - py0);
                    float& k = cover[size_t(y) * n + x];
                    k = std::max(k, std::clamp(c, 0.0f, 1.0f));
                }
        }
        for (size_t i = 0; i < cover.size(); ++i) Blend(&px[i * 4], colours[s], cover[i] * inside[i]);
    }
    return px;
}

}  // namespace bench
