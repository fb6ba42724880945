// Triangle and rectangle setup. Coverage is decided in integers on snapped vertices, so two
// triangles sharing an edge never both take, nor both miss, a pixel on it.
#include "engine/backends/headless/RasterPrimitives.h"

#include <cmath>

namespace engine::raster {
namespace {
constexpr int64_t kOne = int64_t(1) << kSubpixelBits;  // one pixel in snapped units
constexpr int64_t kHalf = kOne / 2;
// Beyond this distance from the origin a vertex is dropped with its triangle: float
// positions there no longer resolve a pixel, and snapped products must stay in 64 bits.
constexpr double kMaxCoordinate = double(1 << 20);
// Texel coordinates must stay well inside 64 bits with their fraction bits.
constexpr double kMaxTexel = double(int64_t(1) << 30);
constexpr double kTexelScale = double(int64_t(1) << kTexelFractionBits);
constexpr double kColourScale = 65536.0;

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

bool Snap(const DrawVertex& v, int64_t& x, int64_t& y) {
    const float px = v.position.x, py = v.position.y;
    if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(v.uv.x) || !std::isfinite(v.uv.y)) return false;
    if (std::fabs(px) > kMaxCoordinate || std::fabs(py) > kMaxCoordinate) return false;
    x = std::llround(double(px) * double(kOne));
    y = std::llround(double(py) * double(kOne));
    return true;
}

double Period(TexelSource::Wrap w) { return w == TexelSource::Wrap::Repeat ? 1.0 : w == TexelSource::Wrap::Mirror ? 2.0 : 0.0; }

// Shifts texture coordinates by whole periods of a repeating wrap so they start near zero:
// the same texels, and small fixed-point values.
void ShiftByPeriods(double* u, int n, TexelSource::Wrap w) {
    const double period = Period(w);
    if (period == 0) return;
    double lo = u[0];
    for (int i = 1; i < n; ++i) lo = std::min(lo, u[i]);
    const double shift = std::floor(lo / period) * period;
    for (int i = 0; i < n; ++i) u[i] -= shift;
}

// A source scaled by a colour alpha of 0 leaves every pixel as it was.
bool Invisible(BlendMode blend, uint8_t alpha) { return alpha == 0 && (blend == BlendMode::Alpha || blend == BlendMode::Additive); }

bool SameColour(const DrawVertex& a, const DrawVertex& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The fill rule's owner of pixels exactly on an edge, in y-up space for a counter-clockwise
// triangle: the "top" edges (horizontal, going left) and the "left" edges (going down).
bool Owns(int64_t ax, int64_t ay, int64_t bx, int64_t by) { return (by == ay && bx < ax) || by < ay; }

// value, d/dx, d/dy of the plane through f at the three points, at pixel centre (ox, oy).
void Plane(const double x[3], const double y[3], const double f[3], double ox, double oy, double out[3]) {
    const double d = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    const double dx = ((f[1] - f[0]) * (y[2] - y[0]) - (f[2] - f[0]) * (y[1] - y[0])) / d;
    const double dy = ((f[2] - f[0]) * (x[1] - x[0]) - (f[1] - f[0]) * (x[2] - x[0])) / d;
    out[0] = f[0] + dx * (ox - x[0]) + dy * (oy - y[0]);
    out[1] = dx;
    out[2] = dy;
}

bool Fixed(const double plane[3], double scale, double limit, int w, int h, int64_t out[3]) {
    if (std::fabs(plane[0]) + std::fabs(plane[1]) * w + std::fabs(plane[2]) * h >= limit) return false;
    for (int k = 0; k < 3; ++k) out[k] = std::llround(plane[k] * scale);
    return true;
}
}  // namespace

void Prepared::Bounds(int& minX, int& minY, int& maxX, int& maxY, const ClipRect& clip) const {
    minX = 0, minY = 0, maxX = width - 1, maxY = height - 1;
    if (clip.Enabled()) {
        minX = std::max(minX, clip.x);
        minY = std::max(minY, clip.y);
        maxX = std::min(maxX, clip.x + clip.width - 1);
        maxY = std::min(maxY, clip.y + clip.height - 1);
    }
}

void Prepared::Build(const DrawList& frame, const std::vector<const TexelSource*>& textures, int w, int h) {
    width = w, height = h;
    primitives.clear();
    triangles.clear();
    taps.clear();
    const size_t vertexCount = frame.vertices.size();
    for (size_t ci = 0; ci < frame.commands.size(); ++ci) {
        const DrawCommand& c = frame.commands[ci];
        const TexelSource* tex = ci < textures.size() ? textures[ci] : nullptr;
        const uint32_t n = c.indexCount / 3;
        auto triangle = [&](uint32_t k, const DrawVertex** out) {
            for (int j = 0; j < 3; ++j) {
                const size_t at = size_t(c.firstIndex) + 3 * size_t(k) + j;
                if (at >= frame.indices.size() || frame.indices[at] >= vertexCount) return false;
                out[j] = &frame.vertices[frame.indices[at]];
            }
            return true;
        };
        for (uint32_t k = 0; k < n;) {
            const DrawVertex* v[6];
            const bool first = triangle(k, v);
            if (first && k + 1 < n && triangle(k + 1, v + 3) && AddRect(v, tex, c.blend, c.clip)) {
                k += 2;
                continue;
            }
            if (first) AddTriangle(*v[0], *v[1], *v[2], tex, c.blend, c.clip);
            ++k;
        }
    }
}

bool Prepared::AddRect(const DrawVertex* v[6], const TexelSource* tex, BlendMode blend, const ClipRect& clip) {
    int64_t X[6], Y[6];
    for (int i = 0; i < 6; ++i)
        if (!Snap(*v[i], X[i], Y[i])) return false;
    // The four corners, each vertex's corner, and one vertex standing for each corner.
    int corner[6], count = 0;
    int64_t cx[4], cy[4];
    const DrawVertex* at[4];
    for (int i = 0; i < 6; ++i) {
        int found = -1;
        for (int j = 0; j < count; ++j)
            if (cx[j] == X[i] && cy[j] == Y[i]) found = j;
        if (found < 0) {
            if (count == 4) return false;
            cx[count] = X[i], cy[count] = Y[i], at[count] = v[i];
            found = count++;
        } else if (v[i]->uv != at[found]->uv || !SameColour(*v[i], *at[found])) {
            return false;
        }
        corner[i] = found;
    }
    if (count != 4) return false;
    const int64_t x0 = std::min({cx[0], cx[1], cx[2], cx[3]}), x1 = std::max({cx[0], cx[1], cx[2], cx[3]});
    const int64_t y0 = std::min({cy[0], cy[1], cy[2], cy[3]}), y1 = std::max({cy[0], cy[1], cy[2], cy[3]});
    if (x0 == x1 || y0 == y1) return false;
    int left = -1, right = -1, bottom = -1, top = -1;  // a corner on each side, for its u or v
    for (int j = 0; j < 4; ++j) {
        if (cx[j] != x0 && cx[j] != x1) return false;
        if (cy[j] != y0 && cy[j] != y1) return false;
        int& side = cx[j] == x0 ? left : right;
        int& end = cy[j] == y0 ? bottom : top;
        if (side < 0) side = j;
        if (end < 0) end = j;
        if (!SameColour(*at[j], *at[0])) return false;
        if (tex) {
            if (cx[j] == x0 && at[j]->uv.x != at[left]->uv.x) return false;
            if (cx[j] == x1 && at[j]->uv.x != at[right]->uv.x) return false;
            if (cy[j] == y0 && at[j]->uv.y != at[bottom]->uv.y) return false;
            if (cy[j] == y1 && at[j]->uv.y != at[top]->uv.y) return false;
        }
    }
    // Four distinct corners, so each triangle has three; they must share a diagonal, or
    // they overlap and the overlap would be drawn twice.
    int shared = 0;
    for (int i = 0; i < 3; ++i) {
        if (corner[i] == corner[(i + 1) % 3]) return false;
        if (corner[3 + i] == corner[3 + (i + 1) % 3]) return false;
        for (int j = 3; j < 6; ++j) shared += corner[i] == corner[j];
    }
    if (shared != 2) return false;
    int s0 = -1, s1 = -1;
    for (int i = 0; i < 3; ++i)
        for (int j = 3; j < 6; ++j)
            if (corner[i] == corner[j]) (s0 < 0 ? s0 : s1) = corner[i];
    if (cx[s0] == cx[s1] || cy[s0] == cy[s1]) return false;

    // The fill rule on a rectangle: the left and top edges are owned, so columns with
    // x0 <= centre < x1 and rows with y0 < centre <= y1.
    Primitive p;
    p.kind = Primitive::Kind::Rect;
    p.blend = blend;
    p.texture = tex;
    p.colour[0] = at[0]->r, p.colour[1] = at[0]->g, p.colour[2] = at[0]->b, p.colour[3] = at[0]->a;
    Bounds(p.minX, p.minY, p.maxX, p.maxY, clip);
    p.minX = int(std::max<int64_t>(p.minX, CeilDiv(x0 - kHalf, kOne)));
    p.maxX = int(std::min<int64_t>(p.maxX, CeilDiv(x1 - kHalf, kOne) - 1));
    p.minY = int(std::max<int64_t>(p.minY, FloorDiv(y0 - kHalf, kOne) + 1));
    p.maxY = int(std::min<int64_t>(p.maxY, FloorDiv(y1 - kHalf, kOne)));
    if (p.minX > p.maxX || p.minY > p.maxY || Invisible(blend, p.colour[3])) return true;  // nothing to draw
    if (tex) {
        // Texel space is separable: s follows x alone and t follows y alone.
        double u[2] = {double(at[left]->uv.x), double(at[right]->uv.x)};
        double w[2] = {double(at[bottom]->uv.y), double(at[top]->uv.y)};
        ShiftByPeriods(u, 2, tex->wrapU);
        ShiftByPeriods(w, 2, tex->wrapV);
        const double fx0 = double(x0) / kOne, fx1 = double(x1) / kOne, fy0 = double(y0) / kOne, fy1 = double(y1) / kOne;
        const double su = (u[1] - u[0]) * tex->width / (fx1 - fx0), sv = (w[1] - w[0]) * tex->height / (fy1 - fy0);
        auto s = [&](int i) { return u[0] * tex->width - 0.5 + (i + 0.5 - fx0) * su; };
        auto t = [&](int j) { return w[0] * tex->height - 0.5 + (j + 0.5 - fy0) * sv; };
        for (double e : {s(p.minX), s(p.maxX), t(p.minY), t(p.maxY)})
            if (!(std::fabs(e) < kMaxTexel)) return false;
        p.detail = uint32_t(taps.size());
        p.texelLo = tex->width, p.texelHi = 0;
        for (int i = p.minX; i <= p.maxX; ++i) {
            taps.push_back(TapOf(std::llround(s(i) * kTexelScale), tex->width, tex->wrapU, tex->bilinear));
            p.texelLo = std::min({p.texelLo, taps.back().i0, taps.back().i1});
            p.texelHi = std::max({p.texelHi, taps.back().i0, taps.back().i1});
        }
        for (int j = p.minY; j <= p.maxY; ++j)
            taps.push_back(TapOf(std::llround(t(j) * kTexelScale), tex->height, tex->wrapV, tex->bilinear));
    }
    primitives.push_back(p);
    return true;
}

void Prepared::AddTriangle(const DrawVertex& va, const DrawVertex& vb, const DrawVertex& vc, const TexelSource* tex,
                           BlendMode blend, const ClipRect& clip) {
    const DrawVertex* v[3] = {&va, &vb, &vc};
    int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i)
        if (!Snap(*v[i], X[i], Y[i])) return;
    const int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) return;
    if (area < 0) {  // make it counter-clockwise
        std::swap(v[1], v[2]);
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
    }
    Primitive p;
    p.kind = Primitive::Kind::Triangle;
    p.blend = blend;
    p.texture = tex;
    Bounds(p.minX, p.minY, p.maxX, p.maxY, clip);
    p.minX = int(std::max<int64_t>(p.minX, CeilDiv(std::min({X[0], X[1], X[2]}) - kHalf, kOne)));
    p.maxX = int(std::min<int64_t>(p.maxX, FloorDiv(std::max({X[0], X[1], X[2]}) - kHalf, kOne)));
    p.minY = int(std::max<int64_t>(p.minY, CeilDiv(std::min({Y[0], Y[1], Y[2]}) - kHalf, kOne)));
    p.maxY = int(std::min<int64_t>(p.maxY, FloorDiv(std::max({Y[0], Y[1], Y[2]}) - kHalf, kOne)));
    if (p.minX > p.maxX || p.minY > p.maxY) return;

    TriangleSetup s;
    for (int e = 0; e < 3; ++e) {  // edge e runs from vertex e + 1 to vertex e + 2
        const int i = (e + 1) % 3, j = (e + 2) % 3;
        s.a[e] = Y[i] - Y[j];
        s.b[e] = X[j] - X[i];
        s.c[e] = (Y[j] - Y[i]) * X[i] - (X[j] - X[i]) * Y[i];
        s.bias[e] = Owns(X[i], Y[i], X[j], Y[j]) ? 0 : 1;
    }
    const double x[3] = {double(X[0]) / kOne, double(X[1]) / kOne, double(X[2]) / kOne};
    const double y[3] = {double(Y[0]) / kOne, double(Y[1]) / kOne, double(Y[2]) / kOne};
    const double ox = p.minX + 0.5, oy = p.minY + 0.5;
    const int w = p.maxX - p.minX + 1, h = p.maxY - p.minY + 1;
    double plane[3];
    if (tex) {
        double u[3] = {v[0]->uv.x, v[1]->uv.x, v[2]->uv.x}, t[3] = {v[0]->uv.y, v[1]->uv.y, v[2]->uv.y};
        ShiftByPeriods(u, 3, tex->wrapU);
        ShiftByPeriods(t, 3, tex->wrapV);
        for (int k = 0; k < 3; ++k) {
            u[k] = u[k] * tex->width - 0.5;
            t[k] = t[k] * tex->height - 0.5;
        }
        Plane(x, y, u, ox, oy, plane);
        if (!Fixed(plane, kTexelScale, kMaxTexel, w, h, s.s)) return;
        Plane(x, y, t, ox, oy, plane);
        if (!Fixed(plane, kTexelScale, kMaxTexel, w, h, s.t)) return;
    }
    p.flat = SameColour(*v[0], *v[1]) && SameColour(*v[0], *v[2]);
    p.colour[0] = v[0]->r, p.colour[1] = v[0]->g, p.colour[2] = v[0]->b, p.colour[3] = v[0]->a;
    if (p.flat && Invisible(blend, p.colour[3])) return;
    if (!p.flat) {
        for (int k = 0; k < 4; ++k) {
            auto channel = [k](const DrawVertex& d) { return double(k == 0 ? d.r : k == 1 ? d.g : k == 2 ? d.b : d.a); };
            const double f[3] = {channel(*v[0]), channel(*v[1]), channel(*v[2])};
            Plane(x, y, f, ox, oy, plane);
            if (!Fixed(plane, kColourScale, double(int64_t(1) << 40), w, h, s.colour[k])) return;
        }
    }
    p.detail = uint32_t(triangles.size());
    triangles.push_back(s);
    primitives.push_back(p);
}

}  // namespace engine::raster
