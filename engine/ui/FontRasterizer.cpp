/*
 * Holds the process's one shared rasterizer and its reported flag in function-local statics, built
 * on first use.
 */
#include "engine/ui/FontRasterizer.h"

namespace engine {
namespace {
std::shared_ptr<FontRasterizer>& Installed() {
    static std::shared_ptr<FontRasterizer> rasterizer;
    return rasterizer;
}
}  // namespace

void SetFontRasterizer(std::shared_ptr<FontRasterizer> rasterizer) {
    Installed() = std::move(rasterizer);
    MissingRasterizerReported() = false;
}

bool& MissingRasterizerReported() {
    static bool reported = false;
    return reported;
}
// The pointer is borrowed; a later SetFontRasterizer may destroy the object.
FontRasterizer* GetFontRasterizer() { return Installed().get(); }

}  // namespace engine
