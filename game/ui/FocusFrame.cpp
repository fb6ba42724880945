/*
 * Draws a hollow frame as up to eight textured quads around an empty middle. The corners keep one
 * size while the edges between them stretch.
 */
#include "game/ui/FocusFrame.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace daubly {

void FocusFrame::Draw(const engine::UiDrawContext& ctx) {
    engine::RectTransform* rt = GetRectTransform();
    if (!rt || !texture) return;
    const engine::Rect r = rt->GetRect();
    // Half of each side caps the corner so that opposite corners never overlap: a 60 by 200
    // rectangle gets 30, not 48.
    const float c = std::max(0.0f, std::min({corner, r.width / 2, r.height / 2}));
    // Three columns and rows: corner, stretched middle (the texture's centre line), corner.
    const float xs[4] = {r.x, r.x + c, r.x + r.width - c, r.x + r.width};
    const float ys[4] = {r.y, r.y + c, r.y + r.height - c, r.y + r.height};
    const float uv[4] = {0.0f, 0.5f, 0.5f, 1.0f};
    const engine::Color colour = DrawColor();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1) continue;  // the ring is hollow
            const engine::Rect cell{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // At that cap the middle column has no width, so its quads are skipped.
            if (cell.width <= 0 || cell.height <= 0) continue;
            ctx.AddQuad(*rt, cell, {uv[col], uv[row]}, {uv[col + 1], uv[row + 1]}, texture.get(), colour);
        }
}

}  // namespace daubly
