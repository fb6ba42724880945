// libpng's classic API over memory buffers: write rows into a vector, read rows from one
// into a caller buffer through row pointers (no per-call image allocation once sized).
#if SKETCHORY_BENCH_LIBPNG
#include "bench/gfx/LibpngYardstick.h"

#include <png.h>

#include <cstring>

namespace bench {

namespace {

// Appends, because libpng hands over the file in many pieces.
void Write(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

struct Reader {
    const std::vector<uint8_t>* file;
    size_t at = 0;
};

// libpng expects exactly `size` bytes. png_error does not return: it jumps back to the setjmp in
// LibpngDecode, so a truncated file never reaches the memcpy.
void Read(png_structp png, png_bytep data, png_size_t size) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (r->at + size > r->file->size()) png_error(png, "read past end");
    std::memcpy(data, r->file->data() + r->at, size);
    r->at += size;
}

}  // namespace

std::vector<uint8_t> LibpngEncode(const uint8_t* rgba, int w, int h) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here with a non-zero value, so the structs are freed
    // here and the caller gets an empty vector.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, Write, nullptr);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are tightly packed: w * 4 bytes each, with no padding.
    for (int y = 0; y < h; ++y) png_write_row(png, rgba + size_t(y) * w * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The file must already be 8-bit RGBA, since no libpng conversion is requested and the buffer is
// sized at 4 bytes per pixel. Passing the same `rgba` and `rows` again reuses their storage.
bool LibpngDecode(const std::vector<uint8_t>& file, std::vector<uint8_t>& rgba, std::vector<uint8_t*>& rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Reader reader{&file};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, Read);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    rgba.resize(size_t(w) * h * 4);
    rows.resize(h);
    // Row pointers are taken only after the resize, which may move the buffer.
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = rgba.data() + size_t(y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace bench
#endif
