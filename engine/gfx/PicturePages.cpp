/*
 * Builds the PDF in memory: cairo streams its output through a callback that appends to a byte
 * vector, while each picture is converted to a cairo image and painted on a page of its own. Sizes
 * are checked before cairo is started, because the pixel conversion reads the buffer without
 * bounds checks. Cairo's errors are sticky, so drawing runs to the end and the statuses are read
 * once afterwards.
 */
#include "engine/gfx/PicturePages.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>

namespace engine {
namespace {
constexpr double kMarginPoints = 36;     // half an inch: inside what home printers reach

// The closure is the caller's byte vector, which must outlive the PDF surface.
cairo_status_t Collect(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// cairo's image surfaces hold premultiplied native-endian ARGB words.
cairo_surface_t* SurfaceOf(const PagePicture& picture) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    // A failed surface is returned as it is; using it as a source puts the context into an error
    // state, which the caller finds after the loop.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return surface;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < picture.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        const uint8_t* in = picture.rgba.data() + size_t(y) * size_t(picture.width) * 4;
        for (int x = 0; x < picture.width; ++x, in += 4) {
            const uint32_t a = in[3];
            // Adding 127 rounds to nearest: colour 200 at alpha 128 gives (25600 + 127) / 255 =
            // 100.
            auto pre = [a](uint8_t c) { return (uint32_t(c) * a + 127) / 255; };
            row[x] = (a << 24) | (pre(in[0]) << 16) | (pre(in[1]) << 8) | pre(in[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}
}  // namespace

PaperPoints PointsOf(PaperSize paper) {
    return paper == PaperSize::Letter ? PaperPoints{612, 792} : PaperPoints{595.276, 841.89};  // 8.5 x 11 in; 210 x 297 mm
}

std::vector<uint8_t> PicturePagesPdf(const std::vector<PagePicture>& pages, PaperSize paper, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return std::vector<uint8_t>{};
    };
    if (pages.empty()) return fail("no pages");
    for (const PagePicture& p : pages)
        if (p.width <= 0 || p.height <= 0 || p.rgba.size() != size_t(p.width) * size_t(p.height) * 4)
            return fail("a picture's pixels do not match its size");

    std::vector<uint8_t> bytes;
    const PaperPoints size = PointsOf(paper);
    cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(Collect, &bytes, size.width, size.height);
    cairo_t* cr = cairo_create(pdf);
    for (const PagePicture& p : pages) {
        // A picture wider than tall prints across a landscape page.
        PaperPoints page = size;
        if (p.width > p.height) std::swap(page.width, page.height);
        // Cairo accepts a new page size only before anything is drawn on that page.
        cairo_pdf_surface_set_size(pdf, page.width, page.height);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_surface_t* picture = SurfaceOf(p);
        const double roomW = page.width - 2 * kMarginPoints, roomH = page.height - 2 * kMarginPoints;
        // The tighter side decides. A 1600x1200 picture on landscape A4 has 769.89 x 523.276
        // points of room, so the scale is min(0.481, 0.436) = 0.436 and the height fills the room.
        const double scale = std::min(roomW / p.width, roomH / p.height);
        cairo_save(cr);
        cairo_translate(cr, (page.width - p.width * scale) / 2, (page.height - p.height * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, picture, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(picture);
        cairo_show_page(cr);
    }
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    // Finishing writes the rest of the PDF into bytes, so the vector is complete only after this,
    // and write errors show in the status read next.
    cairo_surface_finish(pdf);
    const cairo_status_t finished = cairo_surface_status(pdf);
    cairo_surface_destroy(pdf);
    if (drawn != CAIRO_STATUS_SUCCESS) return fail(cairo_status_to_string(drawn));
    if (finished != CAIRO_STATUS_SUCCESS) return fail(cairo_status_to_string(finished));
    return bytes;
}

}  // namespace engine
