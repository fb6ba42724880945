// Ear-clipping triangulation of a simple polygon (the body part's outline). Degenerate
// input (collinear points, too few points) yields what could be found, possibly nothing.
#pragma once
#include <glm/vec2.hpp>
#include <vector>

class Triangulator {
public:
    explicit Triangulator(std::vector<glm::vec2> points) : m_points(std::move(points)) {}

    std::vector<int> Triangulate();  // three vertex indices per triangle
    float Area() const;              // signed; > 0 counter-clockwise
    bool Snip(int u, int v, int w, int n, const std::vector<int>& V) const;
    static bool InsideTriangle(glm::vec2 A, glm::vec2 B, glm::vec2 C, glm::vec2 P);

    std::vector<glm::vec2> m_points;
};
