// Region texture coordinates and lookups.
// Nominal page sizes, not texture sizes: a scaled page keeps its UVs.
#include "skeleton/Atlas.h"

namespace skeleton {
namespace {
float Ratio(int value, int size) { return size > 0 ? float(value) / float(size) : 0.0f; }
}  // namespace

float AtlasRegion::U() const { return page ? Ratio(x, page->width) : 0.0f; }
float AtlasRegion::V() const { return page ? Ratio(y, page->height) : 0.0f; }
float AtlasRegion::U2() const { return page ? Ratio(x + width, page->width) : 1.0f; }
float AtlasRegion::V2() const { return page ? Ratio(y + height, page->height) : 1.0f; }

std::shared_ptr<AtlasRegion> Atlas::FindRegion(std::string_view name) const {
    for (const auto& r : regions)
        if (r->name == name) return r;
    return nullptr;
}

}  // namespace skeleton
