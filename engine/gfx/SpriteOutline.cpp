#include "engine/gfx/SpriteOutline.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Directions of pixel edges: 0 right, 1 up, 2 left, 3 down.
constexpr int kDx[4] = {1, 0, -1, 0};
constexpr int kDy[4] = {0, 1, 0, -1};

float PerpendicularDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 d = b - a;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len == 0) return std::sqrt((p - a).x * (p - a).x + (p - a).y * (p - a).y);
    return std::abs(d.x * (a.y - p.y) - d.y * (a.x - p.x)) / len;
}

void Simplify(const Path2D& pts, size_t first, size_t last, float tol, std::vector<char>& keep) {
    // Iterative Ramer-Douglas-Peucker between two kept points.
    std::vector<std::pair<size_t, size_t>> stack{{first, last}};
    while (!stack.empty()) {
        auto [a, b] = stack.back();
        stack.pop_back();
        float worst = 0;
        size_t at = a;
        for (size_t i = a + 1; i < b; ++i) {
            float d = PerpendicularDistance(pts[i], pts[a], pts[b]);
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        if (worst > tol) {
            keep[at] = 1;
            stack.push_back({a, at});
            stack.push_back({at, b});
        }
    }
}

Path2D SimplifyClosed(const Path2D& pts, float tol) {
    if (pts.size() <= 4 || tol <= 0) return pts;
    // Split at the point farthest from point 0 so both halves are open chains.
    size_t far = 0;
    float best = -1;
    for (size_t i = 1; i < pts.size(); ++i) {
        glm::vec2 d = pts[i] - pts[0];
        float dd = d.x * d.x + d.y * d.y;
        if (dd > best) {
            best = dd;
            far = i;
        }
    }
    Path2D ring = pts;
    ring.push_back(pts[0]);
    std::vector<char> keep(ring.size(), 0);
    keep[0] = keep[far] = keep[ring.size() - 1] = 1;
    Simplify(ring, 0, far, tol, keep);
    Simplify(ring, far, ring.size() - 1, tol, keep);
    Path2D out;
    for (size_t i = 0; i + 1 < ring.size(); ++i)
        if (keep[i]) out.push_back(ring[i]);
    return out.size() >= 3 ? out : pts;
}
}  // namespace

float SignedArea(const Path2D& p) {
    double a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const glm::vec2& u = p[(i + n - 1) % n];
        const glm::vec2& v = p[i];
        a += double(u.x) * v.y - double(v.x) * u.y;
    }
    return float(a * 0.5);
}

std::vector<Path2D> TraceOutlines(const uint8_t* rgba, int w, int h, const OutlineOptions& opt) {
    std::vector<Path2D> paths;
    if (!rgba || w <= 0 || h <= 0) return paths;
    auto solid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && rgba[(size_t(y) * w + x) * 4 + 3] >= opt.minAlpha;
    };
    // Outgoing boundary edges per lattice vertex, one bit per direction; the opaque side
    // is always on the left of an edge, so outer paths run counter-clockwise.
    const int vw = w + 1;
    std::vector<uint8_t> out(size_t(vw) * (h + 1), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!solid(x, y)) continue;
            if (!solid(x, y - 1)) out[size_t(y) * vw + x] |= 1 << 0;            // bottom, going right
            if (!solid(x + 1, y)) out[size_t(y) * vw + x + 1] |= 1 << 1;        // right, going up
            if (!solid(x, y + 1)) out[size_t(y + 1) * vw + x + 1] |= 1 << 2;    // top, going left
            if (!solid(x - 1, y)) out[size_t(y + 1) * vw + x] |= 1 << 3;        // left, going down
        }
    }
    for (size_t start = 0; start < out.size(); ++start) {
        while (out[start]) {
            int dir = 0;
            while (!(out[start] & (1 << dir))) ++dir;
            int x = int(start % vw), y = int(start / vw);
            Path2D corners;
            int prevDir = -1;
            size_t at = start;
            for (;;) {
                out[at] &= uint8_t(~(1 << dir));
                if (dir != prevDir) corners.push_back({float(x), float(y)});
                prevDir = dir;
                x += kDx[dir];
                y += kDy[dir];
                at = size_t(y) * vw + x;
                if (!out[at]) break;  // back at the start (or a broken chain)
                // Prefer a left turn, then straight, then right: keeps diagonal neighbours apart.
                int next = -1;
                for (int turn : {1, 0, 3}) {
                    int d = (prevDir + turn) % 4;
                    if (out[at] & (1 << d)) {
                        next = d;
                        break;
                    }
                }
                if (next < 0) break;
                dir = next;
            }
            // The first corner may be mid-run when the path started on a straight edge.
            if (corners.size() >= 3) {
                Path2D simple = SimplifyClosed(corners, opt.tolerance);
                if (simple.size() >= opt.minPoints) paths.push_back(std::move(simple));
            }
        }
    }
    std::stable_sort(paths.begin(), paths.end(), [](const Path2D& a, const Path2D& b) {
        float aa = SignedArea(a), ab = SignedArea(b);
        if ((aa > 0) != (ab > 0)) return aa > 0;  // outer paths before holes
        return std::abs(aa) > std::abs(ab);
    });
    return paths;
}

}  // namespace engine
