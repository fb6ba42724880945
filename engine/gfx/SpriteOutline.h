// Contour tracing of an image's opaque area into closed polygons: each 4-connected group
// of pixels with alpha >= a threshold gives one counter-clockwise outer path (and one
// clockwise path per hole), following pixel edges and then simplified (Ramer-Douglas-
// Peucker) so a body part's outline has tens of points, not thousands. Paths come outer
// first, largest first. Pure geometry on a pixel buffer; the outline component that reads
// a sprite lives in PolygonOutline.h.
#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

namespace engine {

using Path2D = std::vector<glm::vec2>;

struct OutlineOptions {
    uint8_t minAlpha = 1;     // a pixel is opaque when its alpha is at least this
    float tolerance = 1.0f;   // simplification, in pixels (0 keeps every corner)
    size_t minPoints = 3;     // smaller paths are dropped
};

// rgba: width x height pixels of 4 bytes, rows bottom-up (row 0 is y = 0). Points are in
// pixel units with the origin at the image's lower-left corner.
std::vector<Path2D> TraceOutlines(const uint8_t* rgba, int width, int height, const OutlineOptions& options = {});

float SignedArea(const Path2D& path);  // > 0 counter-clockwise

}  // namespace engine
