#include "engine/backends/headless/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Texture.h"

namespace engine {
namespace {
float WrapCoord(float t, int size, TexelSource::Wrap w, int& i0, int& i1) {
    // t is in texel space with texel centres at +0.5.
    float f = t - 0.5f;
    float fl = std::floor(f);
    int a = int(fl), b = a + 1;
    auto wrap = [&](int i) {
        switch (w) {
            case TexelSource::Wrap::Repeat: return ((i % size) + size) % size;
            case TexelSource::Wrap::Clamp: return std::clamp(i, 0, size - 1);
            case TexelSource::Wrap::Mirror: {
                int period = 2 * size;
                int m = ((i % period) + period) % period;
                return m < size ? m : period - 1 - m;
            }
        }
        return 0;
    };
    i0 = wrap(a);
    i1 = wrap(b);
    return f - fl;
}

void Fetch(const TexelSource& t, int x, int y, float out[4]) {
    const uint8_t* p = t.pixels + (size_t(y) * t.width + x) * t.channels;
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
    out[3] = t.channels == 4 ? p[3] : 255.0f;
}

void Sample(const TexelSource& t, float u, float v, float out[4]) {
    if (t.width <= 0 || t.height <= 0 || !t.pixels) {
        out[0] = out[1] = out[2] = out[3] = 255.0f;
        return;
    }
    int x0, x1, y0, y1;
    float fx = WrapCoord(u * t.width, t.width, t.wrapU, x0, x1);
    float fy = WrapCoord(v * t.height, t.height, t.wrapV, y0, y1);
    if (!t.bilinear) {
        Fetch(t, fx < 0.5f ? x0 : x1, fy < 0.5f ? y0 : y1, out);
        return;
    }
    float a[4], b[4], c[4], d[4];
    Fetch(t, x0, y0, a);
    Fetch(t, x1, y0, b);
    Fetch(t, x0, y1, c);
    Fetch(t, x1, y1, d);
    for (int k = 0; k < 4; ++k) {
        float top = a[k] + (b[k] - a[k]) * fx, bottom = c[k] + (d[k] - c[k]) * fx;
        out[k] = top + (bottom - top) * fy;
    }
}

float EdgeRaw(glm::vec2 a, glm::vec2 b, glm::vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Evaluated from the same end whichever way the edge runs, so the two triangles sharing an
// edge get exactly opposite values and no pixel on it falls between them.
float Edge(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    bool ordered = a.x < b.x || (a.x == b.x && a.y < b.y);
    return ordered ? EdgeRaw(a, b, p) : -EdgeRaw(b, a, p);
}

// Top-left rule in a y-up space: an edge owns the pixels exactly on it when it is a
// "top" edge (horizontal, going left in a counter-clockwise triangle) or a "left" edge.
bool Owns(glm::vec2 a, glm::vec2 b) {
    glm::vec2 d = b - a;
    return (d.y == 0 && d.x < 0) || d.y < 0;
}
}  // namespace

TexelSource TexelSourceOf(const Texture& t) {
    auto wrap = [](TextureWrapMode m) {
        switch (m) {
            case TextureWrapMode::Repeat: return TexelSource::Wrap::Repeat;
            case TextureWrapMode::Mirror: return TexelSource::Wrap::Mirror;
            default: return TexelSource::Wrap::Clamp;
        }
    };
    TexelSource s;
    s.pixels = t.GetRawTextureData().data();
    s.width = t.Width();
    s.height = t.Height();
    s.channels = BytesPerPixel(t.Format());
    s.bilinear = t.filterMode != FilterMode::Point;
    s.wrapU = wrap(t.wrapModeU);
    s.wrapV = wrap(t.wrapModeV);
    return s;
}

void SoftwareRasterizer::Resize(int w, int h) {
    width = std::max(w, 1);
    height = std::max(h, 1);
    pixels.assign(size_t(width) * height * 4, 0);
}

void SoftwareRasterizer::Render(const DrawList& frame, const Resolver& resolve) {
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = frame.clearR;
        pixels[i + 1] = frame.clearG;
        pixels[i + 2] = frame.clearB;
        pixels[i + 3] = frame.clearA;
    }
    for (const DrawCommand& c : frame.commands) {
        TexelSource src;
        const TexelSource* tex = nullptr;
        if (c.texture && resolve) {
            src = resolve(c.texture);
            tex = &src;
        }
        for (uint32_t i = 0; i + 2 < c.indexCount; i += 3) {
            uint32_t i0 = frame.indices[c.firstIndex + i], i1 = frame.indices[c.firstIndex + i + 1],
                     i2 = frame.indices[c.firstIndex + i + 2];
            if (i0 >= frame.vertices.size() || i1 >= frame.vertices.size() || i2 >= frame.vertices.size()) continue;
            DrawTriangle(frame.vertices[i0], frame.vertices[i1], frame.vertices[i2], tex, c.blend, c.clip);
        }
    }
}

void SoftwareRasterizer::DrawTriangle(const DrawVertex& va, const DrawVertex& vb, const DrawVertex& vc,
                                      const TexelSource* tex, BlendMode blend, const ClipRect& clip) {
    const DrawVertex* v[3] = {&va, &vb, &vc};
    float area = Edge(va.position, vb.position, vc.position);
    if (area == 0 || !std::isfinite(area)) return;
    if (area < 0) {  // make it counter-clockwise
        std::swap(v[1], v[2]);
        area = -area;
    }
    glm::vec2 p0 = v[0]->position, p1 = v[1]->position, p2 = v[2]->position;
    int minX = 0, minY = 0, maxX = width - 1, maxY = height - 1;
    if (clip.Enabled()) {
        minX = std::max(minX, clip.x);
        minY = std::max(minY, clip.y);
        maxX = std::min(maxX, clip.x + clip.width - 1);
        maxY = std::min(maxY, clip.y + clip.height - 1);
    }
    float lo_x = std::min({p0.x, p1.x, p2.x}), hi_x = std::max({p0.x, p1.x, p2.x});
    float lo_y = std::min({p0.y, p1.y, p2.y}), hi_y = std::max({p0.y, p1.y, p2.y});
    minX = std::max(minX, int(std::floor(lo_x)));
    maxX = std::min(maxX, int(std::ceil(hi_x)));
    minY = std::max(minY, int(std::floor(lo_y)));
    maxY = std::min(maxY, int(std::ceil(hi_y)));
    bool own0 = Owns(p1, p2), own1 = Owns(p2, p0), own2 = Owns(p0, p1);
    float inv = 1.0f / area;
    for (int y = minY; y <= maxY; ++y) {
        for (int x = minX; x <= maxX; ++x) {
            glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            float w0 = Edge(p1, p2, p), w1 = Edge(p2, p0, p), w2 = Edge(p0, p1, p);
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            if ((w0 == 0 && !own0) || (w1 == 0 && !own1) || (w2 == 0 && !own2)) continue;
            float b0 = w0 * inv, b1 = w1 * inv, b2 = w2 * inv;
            float col[4] = {b0 * v[0]->r + b1 * v[1]->r + b2 * v[2]->r, b0 * v[0]->g + b1 * v[1]->g + b2 * v[2]->g,
                            b0 * v[0]->b + b1 * v[1]->b + b2 * v[2]->b, b0 * v[0]->a + b1 * v[1]->a + b2 * v[2]->a};
            if (tex) {
                float u = b0 * v[0]->uv.x + b1 * v[1]->uv.x + b2 * v[2]->uv.x;
                float vv = b0 * v[0]->uv.y + b1 * v[1]->uv.y + b2 * v[2]->uv.y;
                float t[4];
                Sample(*tex, u, vv, t);
                for (int k = 0; k < 4; ++k) col[k] = col[k] * t[k] / 255.0f;
            }
            uint8_t* d = &pixels[(size_t(y) * width + x) * 4];
            float sa = col[3] / 255.0f;
            for (int k = 0; k < 4; ++k) {
                float dst = d[k], src = col[k], out;
                switch (blend) {
                    case BlendMode::Opaque: out = src; break;
                    case BlendMode::Alpha: out = k < 3 ? src * sa + dst * (1 - sa) : src + dst * (1 - sa); break;
                    case BlendMode::Premultiplied: out = src + dst * (1 - sa); break;
                    case BlendMode::Additive: out = k < 3 ? dst + src * sa : dst; break;
                    default: out = src;
                }
                d[k] = uint8_t(std::clamp(std::nearbyint(out), 0.0f, 255.0f));
            }
        }
    }
}

}  // namespace engine
