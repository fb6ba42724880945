/*
 * Projects the scene to screen-space triangles on the CPU and appends them to a DrawList in
 * painting order. BuildFrame sorts the cameras and runs DrawCamera for each, which gathers and
 * sorts the renderers that camera sees and passes them to DrawMesh, DrawSprite or their own
 * DrawTo. The emitted vertices carry no depth, so the order of appending decides what covers what.
 * Mesh triangles travel as ClipVertex polygons, optionally clipped in texture space, and get byte
 * colours in EmitPolygon.
 */
#include "engine/gfx/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Renderers.h"
#include "engine/gfx/Screen.h"
#include "engine/gfx/Sprite.h"

namespace engine {
namespace {
// The clamp comes before the cast because a float outside the byte range can't be converted to
// uint8_t: 1.2 gives 255, -0.1 gives 0.
uint8_t ToByte(float v) { return uint8_t(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

BlendMode BlendOf(ShadingMode m) {
    switch (m) {
        case ShadingMode::Premultiplied: return BlendMode::Premultiplied;
        case ShadingMode::Opaque: return BlendMode::Opaque;
        // FillReveal lands here too: its shape comes from clipping in DrawMesh, not from a blend
        // mode.
        default: return BlendMode::Alpha;
    }
}

struct Item {
    Renderer* renderer;
    int order;
    float depth;
    size_t sequence;
};

// Colour stays in float so that clipping can interpolate it along with position and texture
// coordinates before it is rounded to bytes.
struct ClipVertex {
    glm::vec2 screen;
    glm::vec2 uv;
    glm::vec4 colour;
};

ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t) {
    return {a.screen + (b.screen - a.screen) * t, a.uv + (b.uv - a.uv) * t, a.colour + (b.colour - a.colour) * t};
}

// Keeps the part of a convex polygon inside the half-plane dot(n, uv) <= d.
std::vector<ClipVertex> ClipHalfPlane(const std::vector<ClipVertex>& in, glm::vec2 n, float d) {
    std::vector<ClipVertex> out;
    for (size_t i = 0; i < in.size(); ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % in.size()];
        // Signed distances from the line, scaled by the length of n; zero or below is inside.
        float da = glm::dot(n, a.uv) - d, db = glm::dot(n, b.uv) - d;
        if (da <= 0) out.push_back(a);
        // The edge crosses the line, so the crossing point is added. With da = -1 and db = 3, t is
        // -1 / -4 = 0.25, a quarter of the way from a to b.
        if ((da < 0) != (db < 0) && da != db) out.push_back(Lerp(a, b, da / (da - db)));
    }
    return out;
}

DrawVertex ToDraw(const ClipVertex& c) {
    return {c.screen, c.uv, ToByte(c.colour.r), ToByte(c.colour.g), ToByte(c.colour.b), ToByte(c.colour.a)};
}

void EmitPolygon(const std::vector<ClipVertex>& poly, const Texture* tex, BlendMode blend, DrawList& frame) {
    // Clipping can leave nothing or a sliver of one or two points, which has no area to draw.
    if (poly.size() < 3) return;
    std::vector<DrawVertex> v;
    std::vector<uint32_t> idx;
    for (const auto& c : poly) v.push_back(ToDraw(c));
    // A fan around vertex 0: four points give (0,1,2) and (0,2,3). It covers the shape correctly
    // only when the polygon is convex.
    for (uint32_t i = 1; i + 1 < poly.size(); ++i) idx.insert(idx.end(), {0, i, i + 1});
    frame.AddTriangles(v.data(), v.size(), idx.data(), idx.size(), tex, blend);
}

void DrawMesh(const Camera& cam, const MeshRenderer& r, DrawList& frame) {
    auto* filter = r.GetObject().GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) return;
    const Mesh& mesh = *filter->mesh;
    auto materials = r.SharedMaterials();
    if (materials.empty()) return;
    glm::mat4 toWorld = r.GetTransform().LocalToWorldMatrix();
    // Each vertex is projected once up front, since several triangles may share it.
    std::vector<glm::vec2> screen(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        screen[i] = glm::vec2(cam.WorldToScreenPoint(glm::vec3(toWorld * glm::vec4(mesh.vertices[i], 1))));
    std::vector<SubMesh> parts = mesh.subMeshes;
    // A mesh without sub-meshes is treated as a single part spanning the whole index list.
    if (parts.empty()) parts.push_back({0, uint32_t(mesh.triangles.size())});
    for (size_t p = 0; p < parts.size(); ++p) {
        // Parts beyond the material list reuse its last entry: three parts with two materials take
        // 0, 1, 1. The empty check above keeps size() - 1 from wrapping around.
        const Material* mat = materials[std::min(p, materials.size() - 1)].get();
        if (!mat) continue;
        const Texture* tex = mat->MainTexture().get();
        glm::vec4 tint = mat->Color();
        bool reveal = mat->mode == ShadingMode::FillReveal;
        if (reveal && !tex) continue;  // an empty overlay shows the canvas behind it
        float fill = std::clamp(mat->GetFloat("_FillValue", 0.0f), 0.0f, 1.0f);
        if (reveal && fill <= 0.0f) continue;
        // The centre of the reveal, in texture coordinates like the vertices it is compared with.
        glm::vec2 mouse = glm::vec2(mat->GetVector("_Mouse"));
        BlendMode blend = BlendOf(mat->mode);
        const SubMesh& sm = parts[p];
        uint32_t end = std::min<uint32_t>(sm.firstIndex + sm.indexCount, uint32_t(mesh.triangles.size()));
        // Stops before an incomplete trailing triangle: with end = 7 the triangles start at 0 and
        // 3, and index 6 is left out.
        for (uint32_t t = sm.firstIndex; t + 2 < end; t += 3) {
            std::vector<ClipVertex> tri;
            bool ok = true;
            for (int k = 0; k < 3; ++k) {
                uint32_t i = mesh.triangles[t + k];
                // An index past the vertex list drops this triangle alone; the rest of the part is
                // still drawn.
                if (i >= mesh.vertices.size()) {
                    ok = false;
                    break;
                }
                // Per-vertex colours count only when there is one for each vertex; otherwise white
                // leaves the tint unchanged. Texture coordinates follow the same rule and fall
                // back to zero.
                glm::vec4 c = (mesh.colors.size() == mesh.vertices.size() ? mesh.colors[i] : glm::vec4(1.0f)) * tint;
                glm::vec2 uv = mesh.uv.size() == mesh.vertices.size() ? mesh.uv[i] : glm::vec2(0.0f);
                tri.push_back({screen[i], uv, c});
            }
            if (!ok) continue;
            // At a fill of 1 the whole triangle shows, so clipping is skipped.
            if (reveal && fill < 1.0f) {
                // The disc grows from the tap until, at 1, it reaches the farthest corner of
                // the plane's texture space; a 48-sided polygon whose inner radius is the
                // disc's stands in for the circle.
                float reach = 0;
                // For a centre at (0,0) the farthest corner is (1,1), so reach is about 1.414 and
                // a fill of 0.5 gives a radius of about 0.707.
                for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(1, 1)})
                    reach = std::max(reach, glm::length(corner - mouse));
                for (int s = 0; s < 48 && tri.size() >= 3; ++s) {
                    float a = float(s) * glm::two_pi<float>() / 48.0f;
                    glm::vec2 n(std::cos(a), std::sin(a));
                    // Each pass cuts with one side of the polygon, whose outward normal is n and
                    // whose distance from the centre is the radius.
                    tri = ClipHalfPlane(tri, n, glm::dot(n, mouse) + fill * reach);
                }
            }
            EmitPolygon(tri, tex, blend, frame);
        }
    }
}

void DrawSprite(const Camera& cam, const SpriteRenderer& r, DrawList& frame) {
    if (!r.sprite) return;
    const Sprite& s = *r.sprite;
    glm::vec2 size = s.SizeInUnits();
    // Local corners relative to the pivot: a 2 x 1 unit sprite with a centred pivot runs from
    // (-1,-0.5) to (1,0.5).
    glm::vec2 lo = -s.pivot * size, hi = lo + size;
    // Swapping positions while the texture coordinates stay put mirrors the image within the same
    // rectangle.
    if (r.flipX) std::swap(lo.x, hi.x);
    if (r.flipY) std::swap(lo.y, hi.y);
    glm::vec2 uv0 = s.UvMin(), uv1 = s.UvMax();
    glm::mat4 toWorld = r.GetTransform().LocalToWorldMatrix();
    glm::vec4 c = r.color * (r.material ? r.material->Color() : glm::vec4(1.0f));
    // Both arrays list the corners in the same order, so entry i of one belongs to entry i of the
    // other.
    const glm::vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    const glm::vec2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    DrawVertex v[4];
    for (int i = 0; i < 4; ++i) {
        glm::vec2 p = glm::vec2(cam.WorldToScreenPoint(glm::vec3(toWorld * glm::vec4(local[i], 0, 1))));
        v[i] = {p, uvs[i], ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    }
    BlendMode blend = r.material ? BlendOf(r.material->mode) : BlendMode::Alpha;
    frame.AddQuad(v, s.texture.get(), blend);
}
}  // namespace

void RenderSystem::DrawCamera(Engine& engine, const Camera& cam, DrawList& frame, bool first) {
    glm::vec4 bg = cam.backgroundColor;
    if (cam.clearToBackground) {
        if (first) {
            frame.clearR = ToByte(bg.r);
            frame.clearG = ToByte(bg.g);
            frame.clearB = ToByte(bg.b);
            frame.clearA = ToByte(bg.a);
        } else {
            // The clear colour applies to the whole frame, so a later camera paints its background
            // as a full-screen opaque quad over what earlier cameras drew.
            glm::vec2 s = Screen::Size();
            DrawVertex v[4] = {{{0, 0}, {0, 0}, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255},
                               {{s.x, 0}, {0, 0}, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255},
                               {{s.x, s.y}, {0, 0}, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255},
                               {{0, s.y}, {0, 0}, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255}};
            frame.AddQuad(v, nullptr, BlendMode::Opaque);
        }
    }
    std::vector<Item> items;
    size_t seq = 0;
    for (Renderer* r : engine.FindObjectsOfType<Renderer>()) {
        ++seq;
        if (!r->Visible() || !cam.SeesLayer(r->GetObject().layer)) continue;
        // One depth per object, taken at its position, so a large mesh sorts as a single point.
        float depth = cam.WorldToScreenPoint(r->GetTransform().Position()).z;
        items.push_back({r, r->sortingOrder, depth, seq});
    }
    // Sorting order outranks depth: order 1 at depth 50 is drawn after order 0 at depth 2.
    // Stability keeps full ties in the order they were found.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;  // far first
    });
    for (const Item& it : items) {
        if (auto* m = dynamic_cast<MeshRenderer*>(it.renderer)) DrawMesh(cam, *m, frame);
        else if (auto* s = dynamic_cast<SpriteRenderer*>(it.renderer)) DrawSprite(cam, *s, frame);
        else it.renderer->DrawTo(cam, frame);
    }
}

void RenderSystem::BuildFrame(Engine& engine, DrawList& frame) {
    std::vector<Camera*> cams;
    for (Camera* c : engine.FindObjectsOfType<Camera>())
        if (c->Enabled()) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // The index is taken after sorting, so the camera with the lowest depth is the one that may
    // set the clear colour.
    for (size_t i = 0; i < cams.size(); ++i) DrawCamera(engine, *cams[i], frame, i == 0);
    std::vector<OverlayDrawer*> overlays;
    for (OverlayDrawer* o : engine.FindObjectsOfType<OverlayDrawer>())
        if (o->Enabled()) overlays.push_back(o);
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](OverlayDrawer* a, OverlayDrawer* b) { return a->overlayOrder < b->overlayOrder; });
    // Runs even when no camera is enabled, so overlays don't depend on one.
    for (OverlayDrawer* o : overlays) o->DrawOverlay(frame);
}

}  // namespace engine
