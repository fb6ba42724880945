// Point paths in 3D: the polyline through the points (Linear) or a smooth Catmull-Rom
// curve through them, measured by length and walked by distance, so a movement along a
// path keeps a constant speed whatever the spacing of the points. Pure geometry; the
// movement itself is MovePath in TransformTweens.h.
#pragma once
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace tween {

enum class PathType {
    Linear,      // straight segments from point to point
    CatmullRom,  // a smooth curve through every point (uniform Catmull-Rom; the first and
                 // last points are repeated as their own outer neighbours)
};

// The length of the path through points: the sum of the segment lengths for Linear, the
// length of the curve (measured on 16 pieces per segment) for CatmullRom. Fewer than two
// points: 0.
float PathLength(std::span<const glm::vec3> points, PathType type);

class Path {
public:
    Path() = default;
    Path(std::span<const glm::vec3> points, PathType type);

    float Length() const { return cumulative.empty() ? 0.0f : cumulative.back(); }
    bool Empty() const { return samples.empty(); }
    // The point at the given distance from the start, clamped to the path; an empty path
    // gives the origin.
    glm::vec3 PointAtDistance(float distance) const;
    // The point at a share of the length: 0 the first point, 1 the last (clamped).
    glm::vec3 PointAt(float fraction) const { return PointAtDistance(fraction * Length()); }

private:
    std::vector<glm::vec3> samples;  // the polyline that stands for the path
    std::vector<float> cumulative;   // distance from the start to each sample
};

}  // namespace tween
