// BoneWeightContainer: the bone influences of one mesh vertex, gathered in the order the
// attachment lists them, before they are sorted and cut to the four a vertex can carry.
#pragma once
#include <vector>

#include "engine/core/Transform.h"

namespace Quillby::Sketchory {

class BoneWeightContainer {
public:
    struct Pair {
        Pair(engine::Transform* bone, float weight) : bone(bone), weight(weight) {}
        engine::Transform* bone;
        float weight;
    };

    std::vector<engine::Transform*> bones;
    std::vector<float> weights;
    std::vector<Pair> pairs;  // the list that is sorted and used

    void Add(engine::Transform* transform, float weight) {
        bones.push_back(transform);
        weights.push_back(weight);
        pairs.emplace_back(transform, weight);
    }
};

}  // namespace Quillby::Sketchory
