// Paths of Path.h: the curve is flattened into a fine polyline once, and distances along
// it are found by binary search over the running lengths.
#include "tween/Path.h"

#include <algorithm>

namespace tween {
namespace {

constexpr int kPiecesPerSegment = 16;

glm::vec3 CatmullRom(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

std::vector<glm::vec3> Flatten(std::span<const glm::vec3> points, PathType type) {
    std::vector<glm::vec3> out;
    if (type == PathType::Linear || points.size() < 3) {
        out.assign(points.begin(), points.end());
        return out;
    }
    size_t n = points.size();
    out.reserve((n - 1) * kPiecesPerSegment + 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        glm::vec3 p0 = points[i == 0 ? 0 : i - 1];
        glm::vec3 p3 = points[i + 2 < n ? i + 2 : n - 1];
        for (int k = 0; k < kPiecesPerSegment; ++k)
            out.push_back(CatmullRom(p0, points[i], points[i + 1], p3, float(k) / kPiecesPerSegment));
    }
    out.push_back(points[n - 1]);  // exactly the last point, not the curve's rounding of it
    return out;
}

}  // namespace

float PathLength(std::span<const glm::vec3> points, PathType type) { return Path(points, type).Length(); }

Path::Path(std::span<const glm::vec3> points, PathType type) : samples(Flatten(points, type)) {
    cumulative.reserve(samples.size());
    double total = 0.0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (i > 0) total += double(glm::length(samples[i] - samples[i - 1]));
        cumulative.push_back(float(total));
    }
}

glm::vec3 Path::PointAtDistance(float distance) const {
    if (samples.empty()) return glm::vec3(0.0f);
    if (!(distance > 0.0f)) return samples.front();
    if (distance >= Length()) return samples.back();
    // The first sample at or beyond the distance; the one before it starts its segment.
    size_t hi = size_t(std::lower_bound(cumulative.begin(), cumulative.end(), distance) - cumulative.begin());
    size_t lo = hi - 1;
    float span = cumulative[hi] - cumulative[lo];
    float f = span > 0.0f ? (distance - cumulative[lo]) / span : 0.0f;
    return samples[lo] + (samples[hi] - samples[lo]) * f;
}

}  // namespace tween
