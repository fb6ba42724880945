// Boundary recovery from a triangle list: every triangle's directed edges, the edges not
// shared by two triangles, and those edges ordered into a chain.
#pragma once
#include <vector>

class EdgeHelpers {
public:
    struct Edge {
        int v1 = 0;
        int v2 = 0;
        int triangleIndex = 0;
    };
    static std::vector<Edge> GetEdges(const std::vector<int>& aIndices);
    static std::vector<Edge> FindBoundary(const std::vector<Edge>& aEdges);
    static std::vector<Edge> SortEdges(const std::vector<Edge>& aEdges);
};
