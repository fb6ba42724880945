// librsvg + cairo rendering. Cairo hands back premultiplied native-endian ARGB; this file
// turns it into straight RGBA bytes.
#include "content/tools/SvgRaster.h"

#include <algorithm>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>

#include "content/tools/ContentError.h"

namespace content {
namespace {

// With every shape drawn without anti-aliasing, a pixel is either inside a shape or not,
// so the picture holds only the colours the document names.
constexpr char kCrispStyle[] = "* { shape-rendering: crispEdges !important; text-rendering: optimizeSpeed !important; }";

struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

std::string TakeMessage(GError* error) {
    std::string text = error && error->message ? error->message : "unknown error";
    if (error) g_error_free(error);
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

Handle Open(std::string_view svg, const std::string& file) {
    GError* error = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), gsize(svg.size()), &error);
    if (!h) Fail(file, "is not a drawable SVG: " + TakeMessage(error));
    return Handle(h);
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Renders the document laid into `viewport` onto a width x height surface whose origin is
// the document's point (x0, y0).
Surface Render(RsvgHandle* h, const RsvgRectangle& viewport, int width, int height, double x0, double y0, bool crisp,
               const std::string& file) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cr = cairo_create(surface.get());
    if (crisp) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_translate(cr, -x0, -y0);
    GError* error = nullptr;
    bool ok = rsvg_handle_render_document(h, cr, &viewport, &error);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    if (!ok) Fail(file, "failed to render: " + TakeMessage(error));
    return surface;
}

}  // namespace

SvgSize SvgIntrinsicSize(std::string_view svg, const std::string& file) {
    Handle h = Open(svg, file);
    gdouble w = 0, hgt = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(h.get(), &w, &hgt) || !(w > 0) || !(hgt > 0))
        Fail(file, "needs a width and a height in pixels (or a viewBox)");
    return {w, hgt};
}

SvgBox SvgInkBox(std::string_view svg, const std::string& file) {
    Handle h = Open(svg, file);
    SvgSize size = SvgIntrinsicSize(svg, file);
    RsvgRectangle viewport{0, 0, size.width, size.height}, ink{}, logical{};
    GError* error = nullptr;
    if (!rsvg_handle_get_geometry_for_layer(h.get(), nullptr, &viewport, &ink, &logical, &error))
        Fail(file, "cannot be measured: " + TakeMessage(error));
    // librsvg's ink rectangle holds everything drawn but stretches to the document's origin
    // for a path made only of straight segments, leaving parts with wide transparent
    // margins. So render what it covers and keep only the pixels actually drawn.
    const double x0 = std::floor(ink.x) - 1, y0 = std::floor(ink.y) - 1;
    const int w = int(std::ceil(ink.x + ink.width) - x0) + 1, h2 = int(std::ceil(ink.y + ink.height) - y0) + 1;
    if (!(ink.width > 0) || !(ink.height > 0) || w > 8192 || h2 > 8192) return {ink.x, ink.y, ink.width, ink.height};
    Surface surface = Render(h.get(), viewport, w, h2, x0, y0, false, file);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    int minX = w, minY = h2, maxX = -1, maxY = -1;
    for (int y = 0; y < h2; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x)
            if (row[x] >> 24) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    }
    if (maxX < 0) return {};
    return {x0 + minX, y0 + minY, double(maxX - minX + 1), double(maxY - minY + 1)};
}

RgbaImage RenderSvg(std::string_view svg, const std::string& file, int width, int height, bool crisp) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        Fail(file, "cannot be rendered at " + std::to_string(width) + "x" + std::to_string(height));
    Handle h = Open(svg, file);
    GError* error = nullptr;
    if (crisp && !rsvg_handle_set_stylesheet(h.get(), reinterpret_cast<const guint8*>(kCrispStyle), sizeof(kCrispStyle) - 1, &error))
        Fail(file, "crisp style refused: " + TakeMessage(error));

    Surface surface = Render(h.get(), {0, 0, double(width), double(height)}, width, height, 0, 0, crisp, file);

    RgbaImage image(width, height);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        uint8_t* out = image.At(0, y);
        for (int x = 0; x < width; ++x, out += 4) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            if (a == 0) continue;  // stays (0, 0, 0, 0)
            uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (a != 255) {  // undo the premultiplication, rounding to nearest
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            out[0] = uint8_t(r > 255 ? 255 : r);
            out[1] = uint8_t(g > 255 ? 255 : g);
            out[2] = uint8_t(b > 255 ? 255 : b);
            out[3] = uint8_t(a);
        }
    }
    return image;
}

}  // namespace content
