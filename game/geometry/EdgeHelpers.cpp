/*
 * Turns a triangle index list into an ordered outline in three passes, each taking the previous
 * one's result: list the directed edges, drop those that two triangles share, then chain the rest
 * end to end. Shared edges are recognised by running in opposite directions, so all triangles must
 * have the same winding. Each pass returns a new list and leaves its input alone.
 */
#include "game/geometry/EdgeHelpers.h"

#include <cstddef>
#include <utility>

std::vector<EdgeHelpers::Edge> EdgeHelpers::GetEdges(const std::vector<int>& aIndices) {
    std::vector<Edge> result;
    // An incomplete triple at the end is ignored. triangleIndex is the offset of the triangle's
    // first index, so the second triangle gets 3, not 1.
    for (std::size_t i = 0; i + 2 < aIndices.size(); i += 3) {
        int v1 = aIndices[i], v2 = aIndices[i + 1], v3 = aIndices[i + 2];
        result.push_back({v1, v2, int(i)});
        result.push_back({v2, v3, int(i)});
        result.push_back({v3, v1, int(i)});
    }
    return result;
}

std::vector<EdgeHelpers::Edge> EdgeHelpers::FindBoundary(const std::vector<Edge>& aEdges) {
    std::vector<Edge> result = aEdges;
    // Triangles 0,1,2 and 2,1,3 lose 1-2 and 2-1, which leaves 0-1, 2-0, 1-3 and 3-2. Walking down
    // with n below i lets i be erased first without moving n, and the extra i-- accounts for the
    // second removal.
    for (int i = int(result.size()) - 1; i > 0; i--) {
        for (int n = i - 1; n >= 0; n--) {
            if (result[i].v1 == result[n].v2 && result[i].v2 == result[n].v1) {
                result.erase(result.begin() + i);  // shared edge: both go
                result.erase(result.begin() + n);
                i--;
                break;
            }
        }
    }
    return result;
}

std::vector<EdgeHelpers::Edge> EdgeHelpers::SortEdges(const std::vector<Edge>& aEdges) {
    std::vector<Edge> result = aEdges;
    // Swaps the edge that starts where this one ends into the next slot: 0-1, 2-0, 1-3, 3-2
    // becomes 0-1, 1-3, 3-2, 2-0. If no edge follows, the order stays and the next edge begins a
    // new chain.
    for (int i = 0; i < int(result.size()) - 2; i++) {
        Edge E = result[i];
        for (int n = i + 1; n < int(result.size()); n++) {
            Edge a = result[n];
            if (E.v2 == a.v1) {
                if (n == i + 1) break;  // already in place
                std::swap(result[i + 1], result[n]);
                break;
            }
        }
    }
    return result;
}
