// Plane meshes, ear clipping and boundary edges.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/geometry/EdgeHelpers.h"
#include "game/geometry/MeshUtil.h"
#include "game/geometry/Triangulator.h"

// The plane is centred on the origin, so a size of 2 by 1 puts its corners at x = ±1 and y = ±0.5.
// Its two triangles have three vertices each and share none, hence six. The polygon tests below
// join two helpers: triangle indices go in as edges, shared edges drop out, and the outline that
// remains is sorted into a chain.
TEST(MeshUtilTest, PlaneOfTwoByOne) {
    auto m = MeshUtil::createPlaneMesh(2, 1);
    ASSERT_EQ(m->vertices.size(), 6u);
    for (auto& v : m->vertices) {
        EXPECT_FLOAT_EQ(std::abs(v.x), 1.0f);
        EXPECT_FLOAT_EQ(std::abs(v.y), 0.5f);
        EXPECT_FLOAT_EQ(v.z, 0.0f);
    }
    EXPECT_EQ(m->triangles, (std::vector<uint32_t>{0, 1, 2, 3, 5, 4}));
    EXPECT_EQ(m->bounds.center, glm::vec3(0.0f));
    EXPECT_EQ(m->bounds.extents, glm::vec3(1, 0.5f, 0));
    EXPECT_EQ(m->uv[4], glm::vec2(1, 1));
}

TEST(TriangulatorTest, SquareBothWindings) {
    std::vector<glm::vec2> ccw{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Triangulator t(ccw);
    EXPECT_FLOAT_EQ(t.Area(), 1.0f);
    std::vector<int> tri = t.Triangulate();
    ASSERT_EQ(tri.size(), 6u);
    // Two triangles have six edges. The diagonal occurs in both and is dropped as interior, which
    // leaves the four sides.
    auto boundary = EdgeHelpers::FindBoundary(EdgeHelpers::GetEdges(tri));
    EXPECT_EQ(boundary.size(), 4u);
    auto chain = EdgeHelpers::SortEdges(boundary);
    for (size_t i = 0; i + 1 < chain.size(); ++i) EXPECT_EQ(chain[i].v2, chain[i + 1].v1);
    EXPECT_EQ(chain.back().v2, chain.front().v1) << "the chain closes";

    std::vector<glm::vec2> cw(ccw.rbegin(), ccw.rend());
    std::vector<int> triCw = Triangulator(cw).Triangulate();
    ASSERT_EQ(triCw.size(), 6u);
    // Same triangles as point sets: the clockwise polygon's index k is point 3 - k.
    std::vector<int> mapped;
    for (int i : triCw) mapped.push_back(3 - i);
    // Sorting inside each triangle and then across triangles makes the comparison ignore start
    // corner, winding and order: 2, 0, 1 and 1, 2, 0 both become 0, 1, 2.
    auto sortedTriangles = [](std::vector<int> v) {
        std::vector<std::vector<int>> out;
        for (size_t i = 0; i < v.size(); i += 3) {
            std::vector<int> t{v[i], v[i + 1], v[i + 2]};
            std::sort(t.begin(), t.end());
            out.push_back(t);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(sortedTriangles(mapped), sortedTriangles(tri));
}

TEST(TriangulatorTest, DegenerateAndConcavePolygons) {
    EXPECT_TRUE(Triangulator({{0, 0}, {1, 1}}).Triangulate().empty());
    EXPECT_TRUE(Triangulator({{0, 0}, {1, 0}, {2, 0}}).Triangulate().empty()) << "collinear: no triangle";
    // An L: six points, four triangles, six boundary edges.
    std::vector<glm::vec2> L{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    std::vector<int> tri = Triangulator(L).Triangulate();
    // A simple polygon of n points gives n - 2 triangles, here 4 with 12 indices. Of their 12
    // edges, 3 diagonals count twice, which leaves 12 - 6 = 6 on the boundary.
    EXPECT_EQ(tri.size(), 12u);
    EXPECT_EQ(EdgeHelpers::FindBoundary(EdgeHelpers::GetEdges(tri)).size(), 6u);
    EXPECT_TRUE(Triangulator::InsideTriangle({0, 0}, {1, 0}, {0, 1}, {0.5f, 0}));  // on an edge counts
    EXPECT_FALSE(Triangulator::InsideTriangle({0, 0}, {1, 0}, {0, 1}, {1, 1}));
}
