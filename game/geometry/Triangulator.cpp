/*
 * Splits a polygon into triangles by cutting off one corner at a time. Triangulate keeps a ring of
 * indices into m_points, ordered counter-clockwise with the help of Area. It offers three
 * neighbours at a time to Snip, which accepts a convex corner only if InsideTriangle finds no
 * other ring point in it. Each accepted corner leaves the ring until two points remain, and
 * m_points itself is never changed.
 */
#include "game/geometry/Triangulator.h"

#include <algorithm>
#include <limits>

float Triangulator::Area() const {
    int n = int(m_points.size());
    float A = 0.0f;
    // Starting p at the last point includes the closing edge. A unit square listed
    // counter-clockwise sums to 2 and returns 1; listed clockwise it returns -1.
    for (int p = n - 1, q = 0; q < n; p = q++) A += m_points[p].x * m_points[q].y - m_points[q].x * m_points[p].y;
    return A * 0.5f;
}

bool Triangulator::InsideTriangle(glm::vec2 A, glm::vec2 B, glm::vec2 C, glm::vec2 P) {
    float ax = C.x - B.x, ay = C.y - B.y, bx = A.x - C.x, by = A.y - C.y, cx = B.x - A.x, cy = B.y - A.y;
    float apx = P.x - A.x, apy = P.y - A.y, bpx = P.x - B.x, bpy = P.y - B.y, cpx = P.x - C.x, cpy = P.y - C.y;
    float aCROSSbp = ax * bpy - ay * bpx;
    float cCROSSap = cx * apy - cy * apx;
    float bCROSScp = bx * cpy - by * cpx;
    // Holds only for a counter-clockwise A, B, C. Points on an edge count as inside.
    return aCROSSbp >= 0.0f && bCROSScp >= 0.0f && cCROSSap >= 0.0f;
}

bool Triangulator::Snip(int u, int v, int w, int n, const std::vector<int>& V) const {
    glm::vec2 A = m_points[V[u]], B = m_points[V[v]], C = m_points[V[w]];
    // The cross product is twice the corner's signed area, so reflex and collinear corners are
    // rejected.
    if ((B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x) < std::numeric_limits<float>::denorm_min()) return false;
    for (int p = 0; p < n; ++p) {
        // Skips the corners by ring position, not by coordinates, so another point at the same
        // place as a corner still blocks the cut.
        if (p == u || p == v || p == w) continue;
        if (InsideTriangle(A, B, C, m_points[V[p]])) return false;
    }
    return true;
}

std::vector<int> Triangulator::Triangulate() {
    std::vector<int> indices;
    int n = int(m_points.size());
    if (n < 3) return indices;
    std::vector<int> V(n);
    if (Area() > 0) {
        for (int v = 0; v < n; ++v) V[v] = v;
    } else {
        // A clockwise outline is read backwards, because Snip accepts only counter-clockwise
        // corners.
        for (int v = 0; v < n; ++v) V[v] = (n - 1) - v;
    }
    int nv = n;
    // Allows two rounds of failed tries, 8 for a ring of 4, and is renewed after each cut. Without
    // it, a ring with no corner left to cut would loop forever.
    int count = 2 * nv;
    for (int v = nv - 1; nv > 2;) {
        if ((count--) <= 0) return indices;  // degenerate: what was found so far
        int u = v;
        if (nv <= u) u = 0;
        v = u + 1;
        if (nv <= v) v = 0;
        int w = v + 1;
        if (nv <= w) w = 0;
        if (Snip(u, v, w, nv, V)) {
            indices.push_back(V[u]);
            indices.push_back(V[v]);
            indices.push_back(V[w]);
            // Closes the gap left by the removed corner, so v now refers to the point after it.
            for (int s = v, t = v + 1; t < nv; s++, t++) V[s] = V[t];
            nv--;
            count = 2 * nv;
        }
    }
    // Reversing the whole list flips each triangle from counter-clockwise to clockwise, and also
    // puts the last one cut first.
    std::reverse(indices.begin(), indices.end());
    return indices;
}
